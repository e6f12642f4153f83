#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

#include "workspace/mobile/HelperServiceController.h"

namespace lumora::ui {

// The two segments "View Only" and "Control" of a device card, 70 x 20 each on a black 20 %
// track, the selected one filled with the accent. A click hands its level to `select`, also
// when it is the selected one; what shows as selected is what the owner sets. Assistive
// technologies read one element "Access for <device>" whose value is the selected level.
class HelperDeviceAccessPicker final : public QWidget {
    Q_OBJECT

public:
    HelperDeviceAccessPicker(const QString& deviceName, const QColor& accent,
                             std::function<void(HelperDeviceAccessLevel)> select,
                             QWidget* parent = nullptr);

    void setSelection(HelperDeviceAccessLevel level);
    HelperDeviceAccessLevel selection() const { return selection_; }
    const QColor& accent() const { return accent_; }
    QAbstractButton* segment(HelperDeviceAccessLevel level) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySelection();

    QColor accent_;
    HelperDeviceAccessLevel selection_ = HelperDeviceAccessLevel::viewOnly;
    QAbstractButton* viewOnly_;
    QAbstractButton* control_;
};

}  // namespace lumora::ui

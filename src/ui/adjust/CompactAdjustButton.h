#pragma once

#include <QAbstractButton>
#include <QColor>
#include <string>

#include "ui/ThemePalette.h"

namespace lumora::ui {

// An action button of an Adjust popover: a small symbol and a bold title, centred on a rounded
// surface of radius 6 whose fill and border follow `isActive`, the tint and the press. The
// whole button, surface included, is drawn at `contentOpacity`.
class CompactAdjustButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int buttonHeight = 24;

    CompactAdjustButton(std::string symbolName, const QString& title, bool isActive,
                        QWidget* parent = nullptr);

    void setActiveTint(const SrgbColor& tint);
    SrgbColor activeTint() const { return activeTint_; }
    bool isActiveStyle() const { return isActive_; }
    void setContentOpacity(double opacity);
    double contentOpacity() const { return contentOpacity_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbolName_;
    bool isActive_;
    SrgbColor activeTint_ = makeSRGBColor(1, 1, 1);
    double contentOpacity_ = 1;
};

}  // namespace lumora::ui

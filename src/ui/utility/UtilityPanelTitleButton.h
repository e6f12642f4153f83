#pragma once

#include <QAbstractButton>
#include <functional>

#include "model/SettingsEnumerations.h"
#include "ui/utility/UtilityPanelTitles.h"

namespace lumora::ui {

class FittedLabel;

// One panel title of the utility region's title row: the title in capitals on one line, 12
// high, shrinking to 0.78 of its size before it elides, drawn at the look's scale about its
// centre and in white at the look's opacity. It reports the pointer entering and leaving it.
class UtilityPanelTitleButton final : public QAbstractButton {
    Q_OBJECT

public:
    UtilityPanelTitleButton(UtilityPanel panel, std::function<void(UtilityPanel, bool)> onHover,
                            QWidget* parent = nullptr);

    UtilityPanel panel() const { return panel_; }
    void setLook(UtilityPanelTitleLook look);
    const UtilityPanelTitleLook& look() const { return look_; }
    FittedLabel* label() const { return label_; }
    // The strip's scale, its text scale and whether the panel is compact.
    void setTypography(double stripScale, double typographyScale, bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont(double scale) const;
    void restyle();

    UtilityPanel panel_;
    std::function<void(UtilityPanel, bool)> onHover_;
    FittedLabel* label_;
    UtilityPanelTitleLook look_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    bool compact_ = false;
};

}  // namespace lumora::ui

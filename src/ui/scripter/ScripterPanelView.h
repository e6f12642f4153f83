#pragma once

#include <QWidget>
#include <vector>

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class ScripterErrorAlert;
class ScripterSlotButton;

// The strip's Scripter panel: the six slots as a grid of three columns and two rows of compact
// buttons, 46 points high where the region leaves that much and fitted into less where it does
// not; the preset menu sits in the utility region's title row.
class ScripterPanelView final : public QWidget {
    Q_OBJECT

public:
    explicit ScripterPanelView(DockViewModel& viewModel, QWidget* parent = nullptr);

    const std::vector<ScripterSlotButton*>& slotButtons() const { return buttons_; }
    ScripterErrorAlert* errorAlert() const { return alert_; }

    // The strip draws the panel at its scale.
    void setStripScale(double stripScale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCells();

    std::vector<ScripterSlotButton*> buttons_;
    double stripScale_ = 1;
    ScripterErrorAlert* alert_;
};

}  // namespace lumora::ui

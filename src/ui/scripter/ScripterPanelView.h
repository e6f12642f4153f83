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
// buttons, 46 points high whatever the region's size; the preset menu sits in the utility
// region's title row.
class ScripterPanelView final : public QWidget {
    Q_OBJECT

public:
    explicit ScripterPanelView(DockViewModel& viewModel, QWidget* parent = nullptr);

    const std::vector<ScripterSlotButton*>& slotButtons() const { return buttons_; }
    ScripterErrorAlert* errorAlert() const { return alert_; }

private:
    std::vector<ScripterSlotButton*> buttons_;
    ScripterErrorAlert* alert_;
};

}  // namespace lumora::ui

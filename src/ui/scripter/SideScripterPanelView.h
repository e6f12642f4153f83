#pragma once

#include <QWidget>
#include <vector>

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class ScripterErrorAlert;
class ScripterPresetMenu;
class ScripterSlotButton;

// The sidebar's Scripter column: a "PRESETS" header with the preset menu above one row-shaped
// button per slot, exactly `width` wide.
class SideScripterPanelView final : public QWidget {
    Q_OBJECT

public:
    SideScripterPanelView(DockViewModel& viewModel, int width, QWidget* parent = nullptr);

    const std::vector<ScripterSlotButton*>& slotButtons() const { return buttons_; }
    ScripterPresetMenu* presetMenu() const { return presetMenu_; }
    ScripterErrorAlert* errorAlert() const { return alert_; }

private:
    std::vector<ScripterSlotButton*> buttons_;
    ScripterPresetMenu* presetMenu_;
    ScripterErrorAlert* alert_;
};

}  // namespace lumora::ui

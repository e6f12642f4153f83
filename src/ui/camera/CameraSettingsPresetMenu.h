#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include "model/Uuid.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class CameraPresetEditor;
class CameraSettingsPresetList;
class Popover;

// The menu button in the camera settings header and its panel: the preset list, from which a
// named preset loads into the current Set (the panel closes first, the load runs on the next
// turn of the run loop), or the editor that creates or deletes presets. The panel always
// reopens on the list.
class CameraSettingsPresetMenu final : public QWidget {
    Q_OBJECT

public:
    CameraSettingsPresetMenu(DockViewModel& viewModel, platform::RunLoop& runLoop, bool compact,
                             QWidget* parent = nullptr);
    ~CameraSettingsPresetMenu() override;

    QAbstractButton& menuButton() const { return *button_; }
    // The strip's drawing scale of the button (32 x 20 at 1).
    void setScale(double scale);
    Popover& popover() const { return *popover_; }
    CameraSettingsPresetList& list() const { return *list_; }
    CameraPresetEditor& editor() const { return *editor_; }
    bool isShowingPanel() const { return showingPanel_; }
    bool isShowingEditor() const { return showingEditor_; }

    void togglePanel();
    void openEditor(bool deleting);
    void loadPreset(const Uuid& id);
    void submitEditor();

private:
    void refresh();
    void setShowingPanel(bool showing);
    void showPage();
    void refreshPreview();

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    bool showingPanel_ = false;
    bool showingEditor_ = false;
    QColor accent_ = Qt::white;

    QAbstractButton* button_;
    Popover* popover_;
    QWidget* panel_;
    CameraSettingsPresetList* list_;
    CameraPresetEditor* editor_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui

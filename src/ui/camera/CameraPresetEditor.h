#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/Uuid.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora::ui {

// The editor of the camera preset menu: in create mode a name for a new preset made from the
// Set's saved settings, in delete mode a tick for each preset to remove. Its button is
// disabled while there is nothing to submit, but Return in the name field always submits, so
// the view model's refusal shows on the error line.
class CameraPresetEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 340;

    struct Actions {
        std::function<void()> cancel;
        std::function<void()> submit;
        // The typed name changed; the preview follows it.
        std::function<void()> nameEdited;
    };

    explicit CameraPresetEditor(Actions actions, QWidget* parent = nullptr);

    // A fresh editor: empty name, nothing ticked, no error.
    void open(bool deleting);
    bool isDeleting() const { return deleting_; }
    void setPresets(const std::vector<OrvoHelperCameraSettingsPreset>& presets);
    void setPreviewTitle(const std::optional<std::string>& title);
    void setError(const std::optional<std::string>& error);

    std::string name() const;
    const std::set<Uuid>& selectedIDs() const { return selectedIDs_; }

    QLabel& title() const { return *title_; }
    QLineEdit& nameField() const { return *nameField_; }
    QLabel& preview() const { return *preview_; }
    QLabel& errorLine() const { return *error_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    // "Save Preset" in create mode, "Delete Selected" in delete mode.
    QAbstractButton& submitButton() const { return *submit_; }
    std::vector<QCheckBox*> checkboxes() const { return checkboxes_; }

private:
    void updateControls();

    Actions actions_;
    bool deleting_ = false;
    std::set<Uuid> selectedIDs_;
    std::vector<OrvoHelperCameraSettingsPreset> presets_;

    QLabel* title_;
    QLabel* explanation_;
    QLineEdit* nameField_;
    QLabel* preview_;
    QScrollArea* checkboxArea_;
    QWidget* checkboxColumn_;
    QVBoxLayout* checkboxLayout_;
    std::vector<QCheckBox*> checkboxes_;
    QLabel* error_;
    QAbstractButton* cancel_;
    QAbstractButton* submit_;
};

}  // namespace lumora::ui

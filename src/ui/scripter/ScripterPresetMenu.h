#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "scripter/ScripterRecords.h"
#include "ui/kit/OnScreenRefresh.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class Popover;
class UtilityPanelHamburgerButton;

// One row of the preset popover: a symbol and a title across the full width, all of it
// clickable.
class ScripterPresetActionLabel final : public QAbstractButton {
    Q_OBJECT

public:
    ScripterPresetActionLabel(const QString& title, const QString& systemImage,
                              QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
};

// The "Save Scripter Preset" alert: a name field, Cancel, and Save, which stays disabled while
// the name is only blanks.
class ScripterSavePresetDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ScripterSavePresetDialog(QWidget* parent);

    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* name_;
    QPushButton* save_;
    QPushButton* cancel_;
};

// The Scripter's preset menu: a small menu button whose popover saves the six slots as a
// preset (asking for the name in an alert) or loads a saved one.
class ScripterPresetMenu final : public QWidget {
    Q_OBJECT

public:
    ScripterPresetMenu(DockViewModel& viewModel, bool compact, QWidget* parent = nullptr);

    UtilityPanelHamburgerButton* menuButton() const { return button_; }
    Popover* popover() const { return popover_; }
    bool isShowingPresetActions() const;
    // The popover's rows: the save row first, then one per preset (none when there are none).
    QAbstractButton* saveRow() const { return saveRow_; }
    const std::vector<QAbstractButton*>& presetRows() const { return presetRows_; }
    // The text of the popover's labels, in order ("LOAD PRESET", "No saved presets").
    QStringList captionTexts() const;
    ScripterSavePresetDialog* saveDialog() const { return saveDialog_; }
    bool isShowingSavePreset() const;
    const QString& presetName() const { return presetName_; }

private:
    void refresh();
    void rebuildList();
    void setShowingPresetActions(bool showing);
    void chooseSave();
    void showSaveDialog();

    DockViewModel& viewModel_;
    UtilityPanelHamburgerButton* button_;
    Popover* popover_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QAbstractButton* saveRow_ = nullptr;
    std::vector<QAbstractButton*> presetRows_;
    std::vector<ScripterPreset> listedPresets_;
    bool listBuilt_ = false;
    ScripterSavePresetDialog* saveDialog_;
    QString presetName_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui

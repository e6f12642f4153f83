#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QMenu;

namespace lumora::ui {

class FittedLabel;

// The row at the top of a capture-mode popover: the preset menu under its caption ("None", then
// the presets in the order given), Save, and Delete, which is dimmed and inert while no preset
// is selected.
class ModePresetHeader final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> selectCustom;
        std::function<void(const std::string& id)> selectPreset;
        std::function<void()> save;
        std::function<void()> remove;
    };
    // Preset (id, name) pairs.
    using Presets = std::vector<std::pair<std::string, std::string>>;

    explicit ModePresetHeader(Actions actions, QWidget* parent = nullptr);

    void setState(const std::string& selectedTitle, const Presets& presets, bool canDelete);

    QAbstractButton* menuButton() const { return menuButton_; }
    QMenu* menu() const { return menu_; }
    FittedLabel* selectedTitle() const { return title_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* deleteButton() const { return delete_; }

private:
    Actions actions_;
    Presets shownPresets_;
    bool hasMenu_ = false;
    QAbstractButton* menuButton_;
    FittedLabel* title_;
    QMenu* menu_;
    QAbstractButton* save_;
    QAbstractButton* delete_;
};

}  // namespace lumora::ui

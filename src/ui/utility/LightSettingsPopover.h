#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "model/OrvoLightSettingsTable.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/utility/LightSettingsTableLayout.h"

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class LightSettingsTableRow;
class Popover;
class SettingsPickerOptionRow;
class UtilityPanelHamburgerButton;

// The editor of the selected Set's light table: a header bar (title, column picker, reset, add)
// above a scrolling table of one row per visible group and one column per shown field. Every
// change goes straight to the view model; arrow keys move the focused cell, clamped to the
// table. The picker's flag and the focused cell live with this view and start afresh with it.
class LightSettingsPopover final : public QWidget {
    Q_OBJECT

public:
    explicit LightSettingsPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    bool isShowingColumnPicker() const { return isShowingColumnPicker_; }
    const std::optional<LightSettingsCellFocus>& focusedCell() const { return focusedCell_; }
    void moveFocus(LightSettingsMoveDirection direction);
    void focusFirstCell();

    UtilityPanelHamburgerButton* columnPickerButton() const { return columnPickerButton_; }
    Popover* columnPicker() const { return columnPicker_; }
    std::vector<SettingsPickerOptionRow*> columnPickerRows() const { return pickerRows_; }
    QAbstractButton* resetButton() const { return resetButton_; }
    QAbstractButton* addButton() const { return addButton_; }
    QScrollArea* tableArea() const { return tableArea_; }
    // The rows in the order shown.
    std::vector<LightSettingsTableRow*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildColumns(const std::vector<LightSettingsField>& fields);
    void dropRow(LightSettingsTableRow* row);
    void setShowingColumnPicker(bool showing);
    void setFocusedCell(const std::optional<LightSettingsCellFocus>& cell);
    LightSettingsTableRow* rowOf(const QObject* editor) const;
    std::vector<Uuid> visibleGroupIDs() const;

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool isShowingColumnPicker_ = false;
    std::optional<LightSettingsCellFocus> focusedCell_;

    UtilityPanelHamburgerButton* columnPickerButton_;
    Popover* columnPicker_;
    std::vector<SettingsPickerOptionRow*> pickerRows_;
    QAbstractButton* resetButton_;
    QAbstractButton* addButton_;
    QScrollArea* tableArea_;
    QWidget* table_;
    QVBoxLayout* tableStack_;
    QWidget* headerRow_ = nullptr;
    std::vector<LightSettingsTableRow*> rows_;
    std::optional<std::vector<LightSettingsField>> shownFields_;
};

}  // namespace lumora::ui

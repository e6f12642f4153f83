#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/CaptureOneAdjustState.h"
#include "ui/adjust/AdjustPopoverContent.h"
#include "ui/kit/OnScreenRefresh.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class AdjustPresetListRow;
class CompactAdjustButton;
class FittedLabel;
class IconButton;
class SmallSpinner;

// The popover of one Adjust tool for the selected Set: which saved preset is selected, the
// list of presets to select or remove, a name for the next save (not for styles, whose name
// comes from Capture One's own dialog), Save, Apply and Clear, and the feedback of the last
// adjustment of this tool. Every action is a view-model operation; the popover keeps only
// whether the list is open and the typed name, both dropped when the selected Set changes.
class CaptureOneAdjustPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 232;

    CaptureOneAdjustPopover(DockViewModel& viewModel, CaptureOneAdjustTool tool,
                            std::function<void()> close, QWidget* parent = nullptr);
    ~CaptureOneAdjustPopover() override;

    CaptureOneAdjustTool tool() const { return tool_; }
    bool showsPresets() const { return showsPresets_; }
    std::string presetName() const { return presetName_; }

    QAbstractButton* closeButton() const;
    QAbstractButton* savedRow() const { return savedRow_; }
    QString savedValueText() const;
    // Shown while the list is open and the tool has presets.
    QScrollArea* presetList() const { return presetList_; }
    // Shown in place of the list when the tool has none.
    QLabel* emptyListText() const { return emptyListText_; }
    // The rows top to bottom.
    std::vector<AdjustPresetListRow*> presetRows() const { return rows_; }
    // None for styles.
    QLineEdit* nameField() const { return nameField_; }
    QWidget* actionRow() const { return actionRow_; }
    CompactAdjustButton* saveButton() const { return saveButton_; }
    CompactAdjustButton* applyButton() const { return applyButton_; }
    CompactAdjustButton* clearButton() const { return clearButton_; }
    QWidget* feedbackRow() const { return feedbackRow_; }
    QLabel* feedbackText() const { return feedbackText_; }
    SmallSpinner* progress() const { return progress_; }

private:
    void refresh();
    void refreshRows(const std::vector<AdjustPresetRow>& rows);
    void setShowsPresets(bool shows);
    void save();
    void fitHeight();

    DockViewModel& viewModel_;
    CaptureOneAdjustTool tool_;
    std::function<void()> close_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool showsPresets_ = false;
    std::string presetName_;
    std::optional<int> shownSetSlot_;

    QLabel* symbol_;
    IconButton* closeButton_;
    QAbstractButton* savedRow_;
    FittedLabel* savedValue_;
    QLabel* chevron_;
    QScrollArea* presetList_;
    QVBoxLayout* rowStack_;
    std::vector<AdjustPresetListRow*> rows_;
    QLabel* emptyListText_;
    QLineEdit* nameField_ = nullptr;
    QWidget* actionRow_;
    CompactAdjustButton* saveButton_;
    CompactAdjustButton* applyButton_;
    CompactAdjustButton* clearButton_;
    QWidget* feedbackRow_;
    SmallSpinner* progress_;
    QLabel* feedbackText_;
};

}  // namespace lumora::ui

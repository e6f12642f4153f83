#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class FittedLabel;
class Popover;
class SetNotesPopover;
class SetPopover;

// The sidebar's first region: a full-width notes capsule above the Set tile, 4 apart, both
// exactly `width` wide. The capsule opens the selected Set's notes, whose open flag is the view
// model's, shared with the strip; the tile names the workspace's Capture One session and opens
// the Set popover, whose open flag is the region's own and starts closed.
class SideSetRegionView final : public QWidget {
    Q_OBJECT

public:
    SideSetRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop, int width,
                      QWidget* parent = nullptr);
    ~SideSetRegionView() override;

    bool isShowingSetPopover() const { return isShowingSetPopover_; }
    QAbstractButton& notesButton() const { return *notesButton_; }
    QAbstractButton& setTile() const { return *setTile_; }
    const FittedLabel& sessionTitle() const { return *sessionTitle_; }
    // The colour the notes symbol is drawn in.
    QColor notesIconColour() const;
    Popover& setPopoverWindow() const { return *setPopover_; }
    Popover& notesPopoverWindow() const { return *notesPopover_; }
    // The Set popover's content while it is shown.
    SetPopover* setPopover() const;

private:
    void refresh();
    void showSetPopover(bool shown);

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    bool isShowingSetPopover_ = false;
    QAbstractButton* notesButton_;
    QAbstractButton* setTile_;
    FittedLabel* sessionTitle_;
    Popover* setPopover_;
    Popover* notesPopover_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui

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

// The first region of the strip: which Capture One session the workspace works in, and the
// way to its Sets. The session button opens the Set popover (its own flag); the Notes button
// opens the selected Set's notes, whose open flag is the view model's, shared with every view
// that shows them.
class SetRegionView final : public QWidget {
    Q_OBJECT

public:
    SetRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop, QWidget* parent = nullptr);
    ~SetRegionView() override;

    void setScales(double stripScale, double typographyScale);

    bool isShowingSetPopover() const { return isShowingSetPopover_; }
    QAbstractButton& notesButton() const { return *notesButton_; }
    QAbstractButton& sessionButton() const { return *sessionButton_; }
    const FittedLabel& sessionLabel() const { return *sessionLabel_; }
    // The Set popover's content while it is shown, and the notes popover's content.
    SetPopover* setPopover() const;
    SetNotesPopover* notesPopover() const;
    Popover& setPopoverWindow() const { return *setPopover_; }
    Popover& notesPopoverWindow() const { return *notesPopover_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutContent();
    void showSetPopover(bool shown);

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    bool isShowingSetPopover_ = false;

    QWidget* caption_;
    QAbstractButton* notesButton_;
    QAbstractButton* sessionButton_;
    FittedLabel* sessionLabel_;
    Popover* setPopover_;
    Popover* notesPopover_;
};

}  // namespace lumora::ui

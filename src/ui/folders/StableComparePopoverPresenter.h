#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Observable.h"
#include "platform/qt/QtFocusReturn.h"
#include "ui/PopoverGeometry.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FolderComparePopover;

// Shows the compare popover beside this 1 x 1 anchor while the view model says it is open and
// the anchor is on screen (the strip's and the sidebar's compare sections each hold one), in
// a window of its own that strip updates never close: only Escape, a click in the strip outside
// it, or the application going inactive (a click in another application) close it, and none of
// them while a folder panel is up. Clicks in the popover or in another window of the
// application leave it open. Its watch on the application's events lasts only while it shows.
class StableComparePopoverPresenter final : public QWidget {
    Q_OBJECT

public:
    StableComparePopoverPresenter(DockViewModel& viewModel, PopoverEdge preferredEdge,
                                  QWidget* parent = nullptr);
    ~StableComparePopoverPresenter() override;

    // The popover's window; none before the first presentation.
    QWidget* popoverWindow() const { return window_; }
    FolderComparePopover* popover() const { return popover_; }
    bool isShowingPopover() const;
    bool isWatchingEvents() const { return isWatching_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followOpenFlag();
    void present();
    void dismiss();
    void requestClose();
    void keepWithTheStrip();
    void fitAndPlace();
    void installEventWatch();
    void removeEventWatch();
    void popoverDidClose();

    DockViewModel& viewModel_;
    PopoverEdge preferredEdge_;
    platform::Observable::Subscription subscription_;
    QWidget* window_ = nullptr;
    platform::QtFocusReturn focusReturn_;
    FolderComparePopover* popover_ = nullptr;
    bool isClosingProgrammatically_ = false;
    bool isWatching_ = false;
    bool isPresenting_ = false;
    // Closing because another application took the activation: nothing of ours takes it back.
    bool isLeavingForAnotherApplication_ = false;
};

}  // namespace lumora::ui

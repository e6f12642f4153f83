#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "platform/Observable.h"

class QWidget;

namespace lumora::ui {

// Keeps a view in step with the view model it observes without working for views nobody sees:
// while the view is on screen every change refreshes it at once; a change that comes while it is
// off screen (hidden inside its shown window, such as the layout the dock does not use, or in a
// window that has been closed, or in a closed popover) is kept, and the view refreshes once as it
// is shown again, before it is drawn. A view whose window (other than a popover) has never been
// shown is being built and refreshes at once.
class OnScreenRefresh final : public QObject {
    Q_OBJECT

public:
    // Subscribes to `changes`; the view's first refresh is its own to run.
    static std::unique_ptr<OnScreenRefresh> observe(QWidget& view, platform::Observable& changes,
                                                    std::function<void()> refresh);
    ~OnScreenRefresh() override;

    // Whether a change waits for the view to be shown.
    bool isStale() const { return isStale_; }
    // Runs a waiting refresh now, on screen or not.
    void refreshIfStale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OnScreenRefresh(QWidget& view, std::function<void()> refresh);
    void changed();

    QWidget& view_;
    std::function<void()> refresh_;
    platform::Observable::Subscription subscription_;
    bool isStale_ = false;
};

// Off screen: not visible, while its window is shown or has been closed, or in a closed popover.
bool isOffScreen(const QWidget& view);

// Brings the views in `root` that wait for a change up to date now: a popover's content before
// the popover measures it to open.
void refreshWaitingViews(QWidget& root);

}  // namespace lumora::ui

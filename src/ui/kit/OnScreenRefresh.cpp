#include "ui/kit/OnScreenRefresh.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "ui/kit/Popover.h"

namespace lumora::ui {

bool isOffScreen(const QWidget& view) {
    if (view.isVisible()) {
        return false;
    }
    // A window hidden by hand stays so until shown by hand; one never shown is still being
    // built, unless it is a popover, which opens only through setPresented.
    const QWidget* window = view.window();
    return window->isVisible() || window->testAttribute(Qt::WA_WState_ExplicitShowHide) ||
           qobject_cast<const Popover*>(window) != nullptr;
}

std::unique_ptr<OnScreenRefresh> OnScreenRefresh::observe(QWidget& view,
                                                          platform::Observable& changes,
                                                          std::function<void()> refresh) {
    std::unique_ptr<OnScreenRefresh> observer(new OnScreenRefresh(view, std::move(refresh)));
    observer->subscription_ = changes.subscribe([owner = observer.get()] { owner->changed(); });
    return observer;
}

void refreshWaitingViews(QWidget& root) {
    // A refresh may rebuild the views below it, and their observers with them.
    QList<QPointer<OnScreenRefresh>> observers;
    for (auto* observer : root.findChildren<OnScreenRefresh*>()) {
        observers.append(observer);
    }
    for (const auto& observer : observers) {
        if (observer) {
            observer->refreshIfStale();
        }
    }
}

// A child of the view, so that the view's tree lists it.
OnScreenRefresh::OnScreenRefresh(QWidget& view, std::function<void()> refresh)
    : QObject(&view), view_(view), refresh_(std::move(refresh)) {
    view_.installEventFilter(this);
}

OnScreenRefresh::~OnScreenRefresh() {
    subscription_.cancel();
    view_.removeEventFilter(this);
}

void OnScreenRefresh::changed() {
    if (isOffScreen(view_)) {
        isStale_ = true;
        return;
    }
    isStale_ = false;
    refresh_();
}

void OnScreenRefresh::refreshIfStale() {
    if (isStale_) {
        isStale_ = false;
        refresh_();
    }
}

bool OnScreenRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Show) {
        refreshIfStale();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lumora::ui

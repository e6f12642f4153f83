#include "ui/folders/StableComparePopoverPresenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/X11Desktop.h"
#include "ui/FolderComparePopoverRules.h"
#include "ui/folders/FolderComparePopover.h"
#include "ui/kit/ReadingOrder.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The popover's own window: frameless, above the strip, and telling when it goes away.
class StableComparePopoverWindow final : public QWidget {
public:
    explicit StableComparePopoverWindow(std::function<void()> didClose)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), didClose_(std::move(didClose)) {
        setObjectName(QStringLiteral("StableComparePopoverWindow"));
        setWindowTitle(FolderComparePopover::title());
    }

protected:
    // The window takes the keyboard as it opens, on its first control, so a screen reader
    // announces it and reads from there.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        platform::QtWindowActivation::bringToFront(*this);
        if (QWidget* first = firstControl(*this); first != nullptr) {
            first->setFocus(Qt::PopupFocusReason);
        }
    }

    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (didClose_) {
            didClose_();
        }
    }

private:
    std::function<void()> didClose_;
};

}  // namespace

StableComparePopoverPresenter::StableComparePopoverPresenter(DockViewModel& viewModel,
                                                             PopoverEdge preferredEdge,
                                                             QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), preferredEdge_(preferredEdge) {
    setObjectName(QStringLiteral("StableComparePopoverPresenter"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(1, 1);
    subscription_ = viewModel_.changes().subscribe([this] { followOpenFlag(); });
    followOpenFlag();
}

StableComparePopoverPresenter::~StableComparePopoverPresenter() {
    // The watch goes with the presenter, so no event is held back after it.
    removeEventWatch();
    if (window_ != nullptr) {
        isClosingProgrammatically_ = true;
        delete window_;
    }
}

bool StableComparePopoverPresenter::isShowingPopover() const {
    return window_ != nullptr && window_->isVisible();
}

void StableComparePopoverPresenter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followOpenFlag();
}

void StableComparePopoverPresenter::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    dismiss();
}

void StableComparePopoverPresenter::followOpenFlag() {
    // Only a presenter on screen shows the popover: the strip and the sidebar each hold one,
    // and one of them is always hidden.
    if (viewModel_.folders().state().isFolderComparePopoverOpen && isVisible()) {
        present();
    } else {
        dismiss();
    }
}

void StableComparePopoverPresenter::present() {
    if (window_ == nullptr) {
        window_ = new StableComparePopoverWindow([this] { popoverDidClose(); });
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        // On a screen lower than the report, the report scrolls inside a window that stays on
        // the screen.
        auto* scroll = new QScrollArea(window_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        popover_ = new FolderComparePopover(viewModel_, window_);
        scroll->setWidget(popover_);
        layout->addWidget(scroll);
    }
    if (window_->isVisible() || isPresenting_) {
        return;
    }
    keepWithTheStrip();
    // The preparation announces changes, which come back here before the window shows.
    isPresenting_ = true;
    popover_->prepareFoldersIfNeeded();
    fitAndPlace();
    focusReturn_.remember(this);
    window_->show();
    window_->raise();
    installEventWatch();
    isPresenting_ = false;
}

void StableComparePopoverPresenter::keepWithTheStrip() {
    // A window of the strip's, not an application of its own: the window manager keeps it over
    // the strip and lists it in no task bar or window switcher.
    QWidget* strip = window();
    if (strip != this && strip->windowHandle() != nullptr) {
        window_->winId();
        window_->windowHandle()->setTransientParent(strip->windowHandle());
    }
    platform::X11Desktop::setOutOfTaskList(*window_, true);
}

void StableComparePopoverPresenter::fitAndPlace() {
    const QSize fitting = popover_->sizeHint().expandedTo(popover_->minimumSizeHint());
    const QRect anchor(mapToGlobal(QPoint(0, 0)),
                       QSize(std::max(1, width()), std::max(1, height())));
    // The screen the anchor is on, which the window stays inside.
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (screen == nullptr) {
        screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    }
    const std::optional<double> visibleHeight =
        screen != nullptr ? std::optional<double>(screen->availableGeometry().height())
                          : std::nullopt;
    const auto size = fittedComparePopoverSize({double(fitting.width()), double(fitting.height())},
                                               visibleHeight);
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    const auto placement = placePopover(
        {double(anchor.x()), double(anchor.y()), double(anchor.width()), double(anchor.height())},
        size.width, size.height, preferredEdge_,
        {double(available.x()), double(available.y()), double(available.width()),
         double(available.height())},
        PopoverArrow{.length = 0});
    const PixelFrame frame =
        windowFrameOnScreen(placement.frame,
                            {double(available.x()), double(available.y()),
                             double(available.width()), double(available.height())},
                            screen != nullptr ? screen->devicePixelRatio() : 1);
    window_->setGeometry(frame.x, frame.y, frame.width, frame.height);
}

void StableComparePopoverPresenter::dismiss() {
    removeEventWatch();
    if (isShowingPopover()) {
        // The report is a window of its own, which the strip would not take the keyboard back
        // from by itself.
        const bool hadFocus = window_->isActiveWindow() && !isLeavingForAnotherApplication_;
        isClosingProgrammatically_ = true;
        window_->hide();
        isClosingProgrammatically_ = false;
        if (hadFocus) {
            focusReturn_.giveBack();
        }
    }
}

void StableComparePopoverPresenter::requestClose() {
    if (viewModel_.folders().state().isChoosingCompareFolder) {
        return;
    }
    viewModel_.folders().setFolderComparePopoverOpen(false);
    dismiss();
}

void StableComparePopoverPresenter::popoverDidClose() {
    removeEventWatch();
    if (!isClosingProgrammatically_) {
        viewModel_.folders().setFolderComparePopoverOpen(false);
    }
}

void StableComparePopoverPresenter::installEventWatch() {
    if (!isWatching_) {
        qApp->installEventFilter(this);
        isWatching_ = true;
    }
}

void StableComparePopoverPresenter::removeEventWatch() {
    if (isWatching_) {
        qApp->removeEventFilter(this);
        isWatching_ = false;
    }
}

bool StableComparePopoverPresenter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                watched->isWidgetType()) {
                requestClose();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                const bool keeps = compareClickKeepsPopoverOpen(
                    widget->window(), window_, window() != this ? window() : nullptr);
                if (!keeps) {
                    requestClose();
                }
            }
            break;
        case QEvent::ApplicationStateChange:
            // A click in another application makes this one inactive: the popover closes and
            // that application keeps the keyboard.
            if (watched == qApp &&
                static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                    Qt::ApplicationActive) {
                isLeavingForAnotherApplication_ = true;
                requestClose();
                isLeavingForAnotherApplication_ = false;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace lumora::ui

/*
 * Holds the guide's top-level window and the object the controller drives it through. The guide
 * passes through the window into WelcomeExperienceView, which fills it. A close request runs
 * closeEvent, which asks windowShouldClose_, while the controller's own close() sets
 * closingFromController_ first and so skips the question.
 */
#include "app/qt/welcome/QtWelcomeWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/qt/welcome/WelcomeButton.h"
#include "app/qt/welcome/WelcomeExperienceView.h"
#include "app/welcome/WelcomeLayout.h"
#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/QtWindowPlacement.h"

namespace lumora {

WelcomeWindowWidget::WelcomeWindowWidget(std::unique_ptr<WelcomeExperience> guide,
                                         std::function<bool()> windowShouldClose)
    : QWidget(nullptr, Qt::Window), windowShouldClose_(std::move(windowShouldClose)) {
    setObjectName(QStringLiteral("WelcomeWindow"));
    setWindowTitle(QStringLiteral("Welcome to Lumora"));
    setMinimumSize(static_cast<int>(welcomeMinimumSize.width),
                   static_cast<int>(welcomeMinimumSize.height));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new WelcomeExperienceView(std::move(guide), this);
    layout->addWidget(view_);

    // Stays empty when there is no screen, and the size is then chosen without knowing the space
    // available.
    std::optional<WelcomeSize> visible;
    QScreen* screen = platform::QtWindowPlacement::stripScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        visible = WelcomeSize{static_cast<double>(available.width()),
                              static_cast<double>(available.height())};
    }
    const auto size = welcomeWindowContentSize(visible);
    resize(static_cast<int>(size.width), static_cast<int>(size.height));
    platform::QtWindowPlacement::place(*this);
}

void WelcomeWindowWidget::keyPressEvent(QKeyEvent* event) {
    // Return presses the button the keyboard is on, as Space does, and else the primary one;
    // the guide has no other keys.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // focusWidget() can name a button that is hidden or disabled, such as Back on a page that
        // doesn't offer it, so both are checked before the press goes there and not to the primary
        // button.
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        auto* pressed = focused != nullptr && focused->isVisible() && focused->isEnabled()
                            ? focused
                            : view_->primaryButton();
        pressed->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeWindowWidget::closeFromController() {
    // Set before close(), because closeEvent runs inside that call and reads it. It is not reset,
    // so later closes of this widget are accepted without asking.
    closingFromController_ = true;
    // Inside a close request this does nothing; the request then sees the flag and lets the
    // window close.
    close();
}

void WelcomeWindowWidget::closeEvent(QCloseEvent* event) {
    // With no callback there is no one to ask, and the window closes as an ordinary one would.
    if (closingFromController_ || !windowShouldClose_) {
        event->accept();
        return;
    }
    const bool allowed = windowShouldClose_();
    // The flag is read again because the callback may itself have called closeFromController. A
    // callback that does so and returns false still gets the window closed.
    if (allowed || closingFromController_) {
        event->accept();
    } else {
        event->ignore();
    }
}

QtWelcomeWindow::QtWelcomeWindow(std::unique_ptr<WelcomeExperience> guide,
                                 std::function<bool()> windowShouldClose)
    : widget_(new WelcomeWindowWidget(std::move(guide), std::move(windowShouldClose))) {}

QtWelcomeWindow::~QtWelcomeWindow() {
    if (widget_) {
        widget_->hide();
        widget_->deleteLater();
    }
}

void QtWelcomeWindow::show() {
    // Placed only when coming from hidden, so showing a window that is already open doesn't pull
    // it away from where the user moved it.
    if (!widget_->isVisible()) {
        platform::QtWindowPlacement::place(*widget_);
    }
    widget_->show();
    platform::QtWindowActivation::bringToFront(*widget_);
}

void QtWelcomeWindow::orderOut() {
    widget_->hide();
}

void QtWelcomeWindow::close() {
    widget_->closeFromController();
}

}  // namespace lumora

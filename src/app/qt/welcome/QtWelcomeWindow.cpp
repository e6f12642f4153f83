#include "app/qt/welcome/QtWelcomeWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/qt/welcome/WelcomeButton.h"
#include "app/qt/welcome/WelcomeExperienceView.h"
#include "app/welcome/WelcomeLayout.h"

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

    // Return runs the primary button; the guide has no other keys.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, view_->primaryButton(), &QAbstractButton::click);
    }

    std::optional<WelcomeSize> visible;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        visible = WelcomeSize{static_cast<double>(available.width()),
                              static_cast<double>(available.height())};
    }
    const auto size = welcomeWindowContentSize(visible);
    resize(static_cast<int>(size.width), static_cast<int>(size.height));
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void WelcomeWindowWidget::closeFromController() {
    closingFromController_ = true;
    // Inside a close request this does nothing; the request then sees the flag and lets the
    // window close.
    close();
}

void WelcomeWindowWidget::closeEvent(QCloseEvent* event) {
    if (closingFromController_ || !windowShouldClose_) {
        event->accept();
        return;
    }
    const bool allowed = windowShouldClose_();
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
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void QtWelcomeWindow::orderOut() {
    widget_->hide();
}

void QtWelcomeWindow::close() {
    widget_->closeFromController();
}

}  // namespace lumora

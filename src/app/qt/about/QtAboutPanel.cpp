/*
 * Wraps LumoraAboutView in a top-level window of the same size and shows, raises or hides it for
 * its owner. The close callback goes straight to the view, whose Close button runs it; close() and
 * orderOut() here act on the window and don't call it.
 */
#include "app/qt/about/QtAboutPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "app/qt/about/LumoraAboutView.h"
#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtWindowActivation.h"

namespace lumora {

QtAboutPanel::QtAboutPanel(const AboutPanelContent& content, std::function<void()> close)
    : window_(new QWidget(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                                       Qt::MSWindowsFixedSizeDialogHint)) {
    window_->setObjectName(QStringLiteral("LumoraAboutPanel"));
    window_->setWindowTitle(AboutPanelContent::title);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new LumoraAboutView(content, std::move(close), window_);
    layout->addWidget(view_);
    window_->setFixedSize(LumoraAboutView::width, LumoraAboutView::height);
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Lines up the two centres. With 1920 x 1040 available at the origin they are (959, 519)
        // and (279, 244), so the window goes to (680, 275).
        window_->move(available.center() - window_->rect().center());
    }
    // However the panel goes (Close, Escape, the window manager's close), the keyboard goes
    // back to where it was; with no window manager nothing else would hand it on.
    platform::QtFocusReturn::returnAcross(*window_, nullptr);
}

QtAboutPanel::~QtAboutPanel() {
    // The QPointer turns null if the widget was destroyed elsewhere, in which case there is
    // nothing to hide or delete.
    if (window_) {
        window_->hide();
        window_->deleteLater();
    }
}

void QtAboutPanel::makeKeyAndOrderFront() {
    window_->show();
    platform::QtWindowActivation::bringToFront(*window_);
}

void QtAboutPanel::orderOut() {
    window_->hide();
}

void QtAboutPanel::close() {
    window_->close();
}

}  // namespace lumora

#include "app/qt/QtPreferencesWindowController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <functional>

#include "platform/Defaults.h"
#include "platform/qt/QtWindowActivation.h"
#include "platform/qt/QtWindowPlacement.h"
#include "ui/preferences/AppPreferencesView.h"

namespace lumora {

// Closing hides the window and tells the controller; the controller keeps it.
class QtPreferencesWindowController::Window final : public QWidget {
public:
    explicit Window(std::function<void()> willClose) : willClose_(std::move(willClose)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        hide();
        willClose_();
    }

private:
    std::function<void()> willClose_;
};

QtPreferencesWindowController::QtPreferencesWindowController(DockViewModel& viewModel,
                                                             LoginItemManager& loginItems,
                                                             platform::Defaults& defaults,
                                                             std::string frameAutosaveName)
    : PreferencesWindowController(viewModel),
      loginItems_(loginItems),
      defaults_(defaults),
      frameAutosaveName_(std::move(frameAutosaveName)),
      window_(new Window([this] { windowWillClose(); })) {
    window_->setObjectName(QStringLiteral("PreferencesWindow"));
    window_->setWindowTitle(QStringLiteral("Lumora Preferences"));
    window_->setMinimumSize(640, 460);
    window_->resize(720, 600);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuildContent();
    // A frame kept from the last time the window closed wins over the centred one, where it
    // still lies whole on a screen.
    if (!frameAutosaveName_.empty()) {
        if (const auto saved = defaults_.textValue(frameAutosaveName_)) {
            const auto parts = QString::fromStdString(*saved).split(' ');
            if (parts.size() == 4) {
                savedPlace_ =
                    QRect(parts[0].toInt(), parts[1].toInt(), std::max(parts[2].toInt(), 640),
                          std::max(parts[3].toInt(), 460));
            }
        }
    }
}

QtPreferencesWindowController::~QtPreferencesWindowController() {
    delete window_;
}

void QtPreferencesWindowController::rebuildContent() {
    auto* layout = window_->layout();
    while (auto* item = layout->takeAt(0)) {
        // A choice in the old content may be what switched the strip: it goes once that click
        // has returned.
        if (auto* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    layout->addWidget(new ui::AppPreferencesView(viewModel(), loginItems_, [this] { close(); }));
}

bool QtPreferencesWindowController::isKeyWindow() const {
    return window_->isActiveWindow();
}

void QtPreferencesWindowController::showWindow() {
    if (!window_->isVisible()) {
        focusReturn_.remember(QApplication::activeWindow());
        // Centred on the strip's monitor the first time; later where it was, unless that
        // monitor has gone.
        platform::QtWindowPlacement::place(*window_, hasShown_ ? std::nullopt : savedPlace_);
        hasShown_ = true;
    }
    window_->show();
    platform::QtWindowActivation::bringToFront(*window_);
}

void QtPreferencesWindowController::orderOut() {
    window_->hide();
}

void QtPreferencesWindowController::close() {
    window_->close();
}

void QtPreferencesWindowController::saveFrame() {
    if (frameAutosaveName_.empty()) {
        return;
    }
    const auto frame = window_->geometry();
    // Only where the window opens next; on a full disk it opens at its default place.
    (void)defaults_.setText(frameAutosaveName_, QStringLiteral("%1 %2 %3 %4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .toStdString());
}

void QtPreferencesWindowController::windowWillClose() {
    saveFrame();
    // Without a window manager nothing would take the keyboard back from the closed window.
    focusReturn_.giveBack();
    if (onClose) {
        onClose();
    }
}

}  // namespace lumora

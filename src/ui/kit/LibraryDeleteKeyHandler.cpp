/*
 * Turns the application's key presses into deletions of the host's selected item. An event filter
 * on the application object sees each press before its receiver does, gathers what matters about
 * it into a LibraryDeleteKeyPress and leaves the verdict to libraryDeleteKeyRemovesSelection. On a
 * yes the callback runs inside the filter and the press ends there; otherwise it travels on.
 */
#include "ui/kit/LibraryDeleteKeyHandler.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "ui/kit/LibraryDeleteKeyRule.h"

namespace lumora::ui {

namespace {

// A null focus fails each cast and so counts as not editing.
bool libraryDeleteKeyEditsText(const QWidget* focus) {
    if (const auto* combo = qobject_cast<const QComboBox*>(focus)) {
        return combo->isEditable();
    }
    return qobject_cast<const QLineEdit*>(focus) != nullptr ||
           qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

LibraryDeleteKeyPress::Key libraryDeleteKeyOf(int key) {
    switch (key) {
        case Qt::Key_Backspace:
            return LibraryDeleteKeyPress::Key::deleteBackward;
        case Qt::Key_Delete:
            return LibraryDeleteKeyPress::Key::deleteForward;
        default:
            return LibraryDeleteKeyPress::Key::other;
    }
}

}  // namespace

// The host is also the QObject parent, so the handler never outlives it by more than the host's
// own destruction.
LibraryDeleteKeyHandler::LibraryDeleteKeyHandler(QWidget& host,
                                                 std::function<void()> deleteSelectedItem)
    : QObject(&host), host_(host), deleteSelectedItem_(std::move(deleteSelectedItem)) {
    // The application object must exist before a handler is made.
    QCoreApplication::instance()->installEventFilter(this);
}

LibraryDeleteKeyHandler::~LibraryDeleteKeyHandler() {
    // At shutdown the application may already be gone, and its filter list with it.
    if (auto* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool LibraryDeleteKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnabled_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt passes a key press to the native window object before the widget; that object is no
    // QWidget, so target is null and the rule declines until the widget's turn.
    const auto* target = qobject_cast<QWidget*>(watched);
    // The widget the press went to, and the window's own focus widget, which it keeps while
    // another window is active.
    const bool editsText = libraryDeleteKeyEditsText(target) ||
                           libraryDeleteKeyEditsText(host_.window()->focusWidget());
    const LibraryDeleteKeyPress press{
        .isEnabled = isEnabled_,
        .isHostInWindow = host_.isVisible(),
        .isInHostWindow = target != nullptr && target->window() == host_.window(),
        .key = libraryDeleteKeyOf(key->key()),
        .hasCommandModifier =
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0,
        .focusEditsText = editsText,
    };
    if (!libraryDeleteKeyRemovesSelection(press)) {
        return false;
    }
    deleteSelectedItem_();
    return true;
}

}  // namespace lumora::ui

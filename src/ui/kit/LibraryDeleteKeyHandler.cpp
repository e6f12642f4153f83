#include "ui/kit/LibraryDeleteKeyHandler.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace lumora::ui {

namespace {

bool libraryDeleteKeyEditsText(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) != nullptr ||
           qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

}  // namespace

LibraryDeleteKeyHandler::LibraryDeleteKeyHandler(QWidget& host,
                                                 std::function<void()> deleteSelectedItem)
    : QObject(&host), host_(host), deleteSelectedItem_(std::move(deleteSelectedItem)) {
    QCoreApplication::instance()->installEventFilter(this);
}

LibraryDeleteKeyHandler::~LibraryDeleteKeyHandler() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool LibraryDeleteKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnabled_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete) {
        return false;
    }
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || !host_.isVisible() || target->window() != host_.window()) {
        return false;
    }
    // The window's own focus widget, which it keeps while another window is active.
    if (libraryDeleteKeyEditsText(target) ||
        libraryDeleteKeyEditsText(host_.window()->focusWidget())) {
        return false;
    }
    deleteSelectedItem_();
    return true;
}

}  // namespace lumora::ui

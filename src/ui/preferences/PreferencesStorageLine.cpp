#include "ui/preferences/PreferencesStorageLine.h"

#include <QFocusEvent>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

PreferencesStorageLine::PreferencesStorageLine(const QString& path, QWidget* parent)
    : LineField(parent), full_(QStringLiteral("Storage: ") + path) {
    setObjectName(QStringLiteral("PreferencesStorageLine"));
    setReadOnly(true);
    setAccessibleName(QStringLiteral("Storage"));
    setFrame(false);
    setFont(systemFont(9.5, QFont::Normal));
    setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0;"
                       " color: rgba(255,255,255,97); }"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    showFitted();
}

void PreferencesStorageLine::resizeEvent(QResizeEvent* event) {
    LineField::resizeEvent(event);
    if (!holdsFocus_) {
        showFitted();
    }
}

void PreferencesStorageLine::focusInEvent(QFocusEvent* event) {
    // Reached with Tab, a line selects all it holds, and a reader says "selected" on arrival
    // and "selection deleted" on leaving, every visit: this one is only read, so it takes the
    // focus as if clicked, with nothing selected.
    QFocusEvent unselected(event->type(), Qt::OtherFocusReason);
    LineField::focusInEvent(&unselected);
    holdsFocus_ = true;
    // The whole text comes once a reader has been told of the focus: changed while the focus
    // arrives, its caret's move reaches a reader first, which then takes the focus as already
    // there and says nothing of it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (holdsFocus_ && text() != full_) {
                setText(full_);
                setCursorPosition(0);
            }
        },
        Qt::QueuedConnection);
}

void PreferencesStorageLine::focusOutEvent(QFocusEvent* event) {
    holdsFocus_ = false;
    LineField::focusOutEvent(event);
    showFitted();
}

void PreferencesStorageLine::showFitted() {
    const int available = std::max(0, contentsRect().width() - 4);
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, available));
    setCursorPosition(0);
}

}  // namespace lumora::ui

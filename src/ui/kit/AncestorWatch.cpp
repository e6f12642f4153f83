/*
 * Walks the parentWidget chain from a widget to its top-level window, adding or removing one event
 * filter; a null widget ends both loops at once.
 */
#include "ui/kit/AncestorWatch.h"

#include <QWidget>

namespace lumora::ui {

void watchAncestors(QWidget* widget, QObject& filter) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        widget->removeEventFilter(&filter);
        widget->installEventFilter(&filter);
    }
}

void unwatchAncestors(QWidget* widget, QObject& filter) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        widget->removeEventFilter(&filter);
    }
}

}  // namespace lumora::ui

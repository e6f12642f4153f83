/*
 * Remembers focus by object name and position among visible namesakes rather than by pointer,
 * because the widget may be deleted between `in` and `restore`. Both calls count through the same
 * helper, so the ordinals agree.
 */
#include "ui/kit/FocusPlace.h"

#include <QWidget>

namespace lumora::ui {

namespace {

QList<QWidget*> shownNamed(const QWidget& root, const QString& name) {
    QList<QWidget*> named = root.findChildren<QWidget*>(name);
    named.removeIf([&root](const QWidget* widget) { return !widget->isVisibleTo(&root); });
    return named;
}

}  // namespace

FocusPlace FocusPlace::in(const QWidget& root) {
    QWidget* focused = root.window()->focusWidget();
    if (focused == nullptr || !root.isAncestorOf(focused) || focused->objectName().isEmpty()) {
        return {};
    }
    const auto named = shownNamed(root, focused->objectName());
    // A focused widget hidden within `root` gives -1 here, which `restore` takes as nothing to do.
    return {focused->objectName(), static_cast<int>(named.indexOf(focused))};
}

void FocusPlace::restore(QWidget& root) const {
    if (ordinal < 0) {
        return;
    }
    const auto named = shownNamed(root, name);
    if (ordinal < named.size() && root.window()->focusWidget() != named[ordinal]) {
        named[ordinal]->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace lumora::ui

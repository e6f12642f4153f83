#include "ui/kit/ReadingOrder.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace lumora::ui {

namespace {

// One above the other when their heights do not overlap; otherwise the leading one first.
bool readsBefore(const QWidget& first, const QWidget& second) {
    const QRect a = first.geometry();
    const QRect b = second.geometry();
    if (a.bottom() < b.top() + std::min(a.height(), b.height()) / 2 && a.top() < b.top()) {
        return true;
    }
    if (b.bottom() < a.top() + std::min(a.height(), b.height()) / 2 && b.top() < a.top()) {
        return false;
    }
    return a.left() < b.left();
}

void collectInReadingOrder(const QWidget& parent, const std::function<bool(const QWidget&)>& wanted,
                           std::vector<QWidget*>& found) {
    std::vector<QWidget*> children;
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && !child->isWindow() && child->isVisibleTo(&parent) &&
            !child->isHidden()) {
            children.push_back(child);
        }
    }
    // An insertion sort keeps creation order among children the rule cannot tell apart, and
    // stays well-defined where overlapping rows make the rule intransitive.
    for (std::size_t index = 1; index < children.size(); ++index) {
        QWidget* child = children[index];
        std::size_t place = index;
        while (place > 0 && readsBefore(*child, *children[place - 1])) {
            children[place] = children[place - 1];
            --place;
        }
        children[place] = child;
    }
    for (QWidget* child : children) {
        if (wanted(*child)) {
            found.push_back(child);
        }
        collectInReadingOrder(*child, wanted, found);
    }
}

// A widget that takes focus for the keys its controls leave to it (Return in an editor) is not
// a control itself. Controls in a window the widget owns (the popover a button opens) are not
// its own: they sit in another window's cycle.
bool holdsFocusableControls(const QWidget& widget) {
    const auto children = widget.findChildren<QWidget*>();
    const QWidget* window = widget.window();
    return std::ranges::any_of(children, [window](const QWidget* child) {
        return child->window() == window && (child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    });
}

bool isTextField(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

}  // namespace

std::vector<QWidget*> inReadingOrder(const QWidget& root,
                                     const std::function<bool(const QWidget&)>& wanted) {
    std::vector<QWidget*> found;
    collectInReadingOrder(root, wanted, found);
    return found;
}

bool takesTabFocus(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isEnabled() &&
           widget.isVisible() && widget.focusProxy() == nullptr && !holdsFocusableControls(widget);
}

bool moveFocusInReadingOrder(QWidget& root, bool next) {
    const auto stops = inReadingOrder(root, takesTabFocus);
    if (stops.empty()) {
        return false;
    }
    // The window's own focus widget: the window may not be the active one (a popover opening).
    QWidget* focused = root.window()->focusWidget();
    while (focused != nullptr && focused->focusProxy() != nullptr) {
        focused = focused->focusProxy();
    }
    const auto current = std::ranges::find(stops, focused);
    std::size_t target = 0;
    if (current == stops.end()) {
        target = next ? 0 : stops.size() - 1;
    } else {
        const auto index = static_cast<std::size_t>(current - stops.begin());
        target = next ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
    }
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* firstControl(const QWidget& root) {
    const auto controls = inReadingOrder(root, [](const QWidget& widget) {
        // Before the popover shows, nothing in it is visible yet: only what it will show counts.
        return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isEnabled() &&
               !widget.isHidden() && widget.focusProxy() == nullptr && !isTextField(widget) &&
               widget.width() > 1 && !holdsFocusableControls(widget);
    });
    return controls.empty() ? nullptr : controls.front();
}

}  // namespace lumora::ui

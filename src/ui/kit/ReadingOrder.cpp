#include "ui/kit/ReadingOrder.h"

#include <QAbstractSpinBox>
#include <QAccessible>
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

const char* const keptFromFirstFocusProperty = "lumoraKeptFromFirstFocus";
const char* const keptFocusWhileDisabledProperty = "lumoraKeptFocusWhileDisabled";

// Qt hands the focus of a control being disabled on to the next one; a control disabled for a
// moment (Refresh while its scan runs) would send the focus, and what a reader says, far away.
// It keeps the focus instead, once: a Tab while it is still disabled moves on from it.
class FocusKeptWhileDisabled final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) {
            watched->setProperty(keptFocusWhileDisabledProperty, QVariant());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

bool keepsFocusWhileDisabled(QWidget& focused) {
    if (focused.isEnabled() || focused.property(keptFocusWhileDisabledProperty).isValid()) {
        return false;
    }
    focused.setProperty(keptFocusWhileDisabledProperty, true);
    focused.installEventFilter(new FocusKeptWhileDisabled(&focused));
    return true;
}

// Tab on the only control of a cycle, or in a window without one, leaves the focus where it is;
// a reader still hears where it is, as it does on every other Tab.
void announceFocus(QWidget& focused) {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(&focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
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

bool isDisabledControl(const QWidget& widget) {
    return !widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           widget.isVisible() && widget.focusProxy() == nullptr && !holdsFocusableControls(widget);
}

bool moveFocusInReadingOrder(QWidget& root, bool next) {
    const auto stops = inReadingOrder(root, takesTabFocus);
    // The window's own focus widget: the window may not be the active one (a popover opening).
    QWidget* focused = root.window()->focusWidget();
    while (focused != nullptr && focused->focusProxy() != nullptr) {
        focused = focused->focusProxy();
    }
    if (stops.empty()) {
        // Nothing to move to (a list with no entries yet): a reader still hears where it is.
        const bool inRoot = focused != nullptr && (focused == &root || root.isAncestorOf(focused));
        if (inRoot || (focused == nullptr && root.isWindow())) {
            announceFocus(inRoot ? *focused : root);
            return true;
        }
        return false;
    }
    if (focused != nullptr && root.isAncestorOf(focused) && keepsFocusWhileDisabled(*focused)) {
        return true;
    }
    const auto current = std::ranges::find(stops, focused);
    if (current == stops.end() && focused != nullptr && root.isAncestorOf(focused)) {
        // Moving on from a control Tab would not stop at (disabled): from its place.
        const auto places = inReadingOrder(root, [focused](const QWidget& widget) {
            return &widget == focused || takesTabFocus(widget);
        });
        const auto place = std::ranges::find(places, focused);
        if (place != places.end()) {
            QWidget* neighbour = nullptr;
            if (next) {
                neighbour = place + 1 != places.end() ? *(place + 1) : stops.front();
            } else {
                neighbour = place != places.begin() ? *(place - 1) : stops.back();
            }
            neighbour->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    std::size_t target = 0;
    if (current == stops.end()) {
        target = next ? 0 : stops.size() - 1;
    } else {
        const auto index = static_cast<std::size_t>(current - stops.begin());
        target = next ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
    }
    if (stops[target] == focused) {
        announceFocus(*focused);
        return true;
    }
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* firstControl(const QWidget& root) {
    const auto controls = inReadingOrder(root, [](const QWidget& widget) {
        // Before the popover shows, nothing in it is visible yet: only what it will show counts.
        return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isEnabled() &&
               !widget.isHidden() && widget.focusProxy() == nullptr && !isTextField(widget) &&
               widget.width() > 1 && !widget.property(keptFromFirstFocusProperty).toBool() &&
               !holdsFocusableControls(widget);
    });
    return controls.empty() ? nullptr : controls.front();
}

void keepFromFirstFocus(QWidget& control) {
    control.setProperty(keptFromFirstFocusProperty, true);
}

}  // namespace lumora::ui

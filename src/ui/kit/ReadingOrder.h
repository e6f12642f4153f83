#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace lumora::ui {

// The shown descendants of `root` that `wanted` picks, in the order the eye reads them: the
// children of each widget row by row from the top (children whose heights overlap share a row),
// each row from the leading edge, every child's own descendants before its next sibling.
// Windows of their own (popovers) are not descended into.
std::vector<QWidget*> inReadingOrder(const QWidget& root,
                                     const std::function<bool(const QWidget&)>& wanted);

// Whether Tab may stop on the widget now: shown, enabled and taking focus from Tab, and a
// control rather than a container that takes the keys its controls leave.
bool takesTabFocus(const QWidget& widget);

// Whether the widget is a control Tab would stop at were it enabled: one that a moment's
// disabling (a run starting) leaves holding the focus.
bool isDisabledControl(const QWidget& widget);

// Moves the focus to the next (or previous) widget that takes Tab focus in `root`, in reading
// order, wrapping at the ends; false when there is none. Containers whose creation order is not
// their screen order call this from focusNextPrevChild, so Tab follows the screen.
bool moveFocusInReadingOrder(QWidget& root, bool next);

// The first control in `root` that takes Tab focus and is not a text field, which would start
// editing, nor a control kept from the first focus; none when there is no such control.
QWidget* firstControl(const QWidget& root);

// A destructive command (clearing an assignment) or a closing button: Tab reaches it, but the
// focus never starts on it, where a Return or Space meant for the first value would run it.
void keepFromFirstFocus(QWidget& control);

}  // namespace lumora::ui

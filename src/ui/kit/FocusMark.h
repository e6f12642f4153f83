#pragma once

#include <QColor>

class QWidget;

namespace lumora::ui {

// The mark of the control that holds the keyboard focus: a ring in the accent colour just
// inside the control's surface, lined on its inside with a light and a dark hairline so that it
// reads on a control filled with the accent too. It shows while the keyboard moves the focus (Tab,
// Shift+Tab, the arrow keys of a list, a window opened or closed from the keys) and goes with
// the next click, so that a pointer user never sees it. It is drawn over every control's own
// picture, in every window, Qt's own controls included, so no control draws it itself; a
// control whose surface lies inside its area says where with `setFocusMarkShape`.
void installFocusMark();
void setFocusMarkAccent(const QColor& accent);
// The ring follows a surface `inset` inside the control's edges with corners of `radius`
// (by default: on the edges, corners rounded by up to 8).
void setFocusMarkShape(QWidget& control, double inset, double radius);
// Whether the control shows the mark now.
bool showsFocusMark(const QWidget& control);

}  // namespace lumora::ui

#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QWidget;

// How the strip's popovers dress Qt's own text widgets and plain text buttons.
namespace lumora::ui {

// The popover grey behind the whole widget.
void fillWithPopoverBackground(QWidget& widget);

// Text drawn in `colour`, whichever text role the widget draws with: a label inside a button
// takes the button's, and a role left unset falls back to the platform's black.
void setTextColour(QWidget& widget, const QColor& colour);

// A borderless field on white at 0.06 in a rounded rectangle stroked in white at 0.1, its text
// white at `textOpacity`.
QString fieldStyleSheet(double cornerRadius, double horizontalPadding, double textOpacity);

// A narrow vertical scroll bar: a faint white handle on nothing, without arrows.
QString thinScrollBarStyleSheet();

// A plain text button without chrome in `colour`; dimmed while disabled.
void setButtonStyle(QAbstractButton& button, const QColor& colour);

}  // namespace lumora::ui

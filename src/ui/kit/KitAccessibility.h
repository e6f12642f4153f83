#pragma once

#include <QString>

class QWidget;

namespace lumora::ui {

// The kit draws its own controls, so what a native control would tell a screen reader by itself
// is told here: a button is named by what it shows (its text, else the texts of its labels,
// else its help text, else what its symbol means), a fitted label by its text, a popover is a
// window named by its title that the application lists among its windows while it shows. Installed
// once per process, after the QApplication (the factory installed last is asked first); the kit's
// widgets install it when the first of them is made.
void installKitAccessibility();

// What a drawn control carries beyond its name. Each call announces a change, and only a change.
// Selected: the chosen one of a group (a tab, a scope, a mode).
void setAccessibleSelected(QWidget& control, bool selected);
// Checked: an on/off control (the Lock); the control becomes checkable and reads as a check box.
void setAccessibleChecked(QWidget& control, bool checked);
// Expanded or collapsed: a control that opens and closes a section beneath it.
void setAccessibleExpanded(QWidget& control, bool expanded);
// A drawn button that chooses the page shown beneath a row of them reads as a page tab; its
// selected state says which page shows.
void markAsPageTab(QWidget& control);
// The value the control shows, read as its value and as its text. A drawn widget that is not a
// button sets its value (empty at first) before anything reads it, to be read as a value.
void setAccessibleValue(QWidget& control, const QString& value);
QString accessibleValue(const QWidget& control);

// Qt announces every name and description it is given, also the same one again: views that
// pass theirs on every refresh set them through these, which announce only a change.
void updateAccessibleName(QWidget& widget, const QString& name);
void updateAccessibleDescription(QWidget& widget, const QString& description);

// The texts a control shows in its labels, in the order they are laid out, joined by spaces.
QString shownText(const QWidget& control);

}  // namespace lumora::ui

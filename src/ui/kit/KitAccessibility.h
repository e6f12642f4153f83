#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QObject;
class QWidget;

namespace lumora::ui {

// The kit draws its own controls, so what a native control would tell a screen reader by itself
// is told here: a button is named by what it shows (its text, else the texts of its labels,
// else its help text, else what its symbol means), a fitted label by its text, a popover is a
// panel named by its title inside the control that opened it while it shows (one opened from a
// hidden marker is a window the application lists). Installed once per process, after the
// QApplication (the factory installed last is asked first); the kit's widgets install it when
// the first of them is made.
void installKitAccessibility();

// A reader's action (a press, a menu) is carried out on the next turn of the event loop, once
// the request that asked it is answered, as Qt's own buttons do: what it opens may run a loop of
// its own (an alert, a menu), which inside the request would leave the reader without an answer
// and serve its next requests inside this one, on a tree that changes under it. Nothing is done
// once `context` is gone.
void performReaderAction(QObject& context, std::function<void()> action);

// What a drawn control carries beyond its name. Each call announces a change, and only a change.
// Selected: the chosen one of a group (a tab, a scope, a mode).
void setAccessibleSelected(QWidget& control, bool selected);
// Checked: an on/off control (the Lock); the control becomes checkable and reads as a check box.
void setAccessibleChecked(QWidget& control, bool checked);
// An on/off control (a switch, a button marked checked): it reads as a check box and changes
// with Space only.
bool isToggle(const QAbstractButton& button);
// Expanded or collapsed: a control that opens and closes a section beneath it.
void setAccessibleExpanded(QWidget& control, bool expanded);
// A drawn button that chooses the page shown beneath a row of them reads as a page tab; its
// selected state says which page shows.
void markAsPageTab(QWidget& control);
// A row of page tabs reads as a page tab list named `name` that holds its page tabs alone (what
// sits between them is drawing), so a reader counts the tabs. The open tab's description says
// it is open: a reader reads no selected state on a tab.
void markAsPageTabList(QWidget& row, const QString& name);
// A column of choices (a picker's values) reads as a list named `name` holding its shown rows
// alone, each a list item that a reader gives its place in ("2 of 4"); the current one reads
// checked (see setAccessibleCurrentItem).
void markAsList(QWidget& list, const QString& name);
void markAsListItem(QAbstractButton& row);
void setAccessibleCurrentItem(QAbstractButton& row, bool current);
// A region of the strip (a caption over its controls) reads as a panel named by the caption,
// which a reader says on entering it.
void markAsGroup(QWidget& region, const QString& name);
// A control that shows a value and opens a list to choose another (a camera value) reads as a
// combo box whose value is the value it shows (setAccessibleValue).
void markAsPicker(QWidget& control);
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

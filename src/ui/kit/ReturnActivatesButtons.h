#pragma once

class QWidget;

namespace lumora::ui {

// In `area` (the strip, a popover), Return and Enter press the focused drawn button (a field
// cell, a picker's row, a tab, a tool button) as Space does, except a toggle (a switch, the
// Lock), which changes with Space only: the kit's buttons are bare QAbstractButtons, which take
// only Space, as do tool buttons. Only a key nothing on the way to the area took is used, so a
// view that gives Return a meaning of its own (a form's default action) keeps it; Qt's own push
// buttons, check boxes and radio buttons keep their keys.
void pressFocusedButtonOnReturn(QWidget& area);

}  // namespace lumora::ui

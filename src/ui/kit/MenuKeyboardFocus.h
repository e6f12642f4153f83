#pragma once

class QMenu;

namespace lumora::ui {

// Puts a menu opened from the keyboard on its first item, as a desktop's menus do, without
// opening that item's submenu: a screen reader then says the menu and the item at once, not
// nothing until the first arrow key.
void activateFirstItem(QMenu& menu);

// Tells a screen reader the item a menu is back on when one of its submenus closes (Left,
// Escape): Qt's menus return there without the focus event a reader speaks from, so leaving a
// submenu said nothing. Installed once for the whole application, with its look.
void installMenuKeyboardFocus();

}  // namespace lumora::ui

#pragma once

#include <QMenu>
#include <functional>
#include <vector>

#include "app/MenuModel.h"

namespace lumora {

using MenuPerformer = std::function<void(const MenuItem&)>;

// Adds the items to the menu: titles, icons by symbol, shortcuts shown beside them, check marks
// on choices, disabled items greyed; choosing one hands the item to `perform`.
void renderMenuItems(QMenu& menu, const std::vector<MenuItem>& items, const MenuPerformer& perform);

// Adds the items below what the menu already holds, after a separator; nothing when there are
// none.
void appendMenuSection(QMenu& menu, const std::vector<MenuItem>& items,
                       const MenuPerformer& perform);

// The Qt key sequence of a model shortcut ("Ctrl+,").
QKeySequence keySequence(const MenuItem& item);

// Every command item with a shortcut, depth first.
std::vector<MenuItem> shortcutItems(const std::vector<MenuItem>& menus);

}  // namespace lumora

/*
 * Looks menu items up by title, one level at a time. The pointers handed back lead into the
 * caller's own vectors, so they hold only while those stay alive and unchanged.
 */
#include "app/MenuModel.h"

namespace lumora {

const MenuItem* MenuItem::find(std::string_view wanted) const {
    for (const auto& item : items) {
        if (item.kind != Kind::separator && item.title == wanted) {
            return &item;
        }
    }
    return nullptr;
}

const MenuItem* findMenuItem(const std::vector<MenuItem>& menus,
                             const std::vector<std::string_view>& path) {
    if (path.empty()) {
        return nullptr;
    }
    const MenuItem* current = nullptr;
    for (const auto& menu : menus) {
        if (menu.title == path.front()) {
            current = &menu;
            break;
        }
    }
    // A title that isn't found makes `current` null and ends the walk.
    for (std::size_t index = 1; current && index < path.size(); ++index) {
        current = current->find(path[index]);
    }
    return current;
}

}  // namespace lumora

#include "scripter/ScripterRecords.h"

namespace lumora {

std::string ScripterSlot::displayName() const {
    if (!scriptURL) {
        return "Slot " + std::to_string(id + 1);
    }
    // A bundle's URL is a folder's and may end with a separator.
    auto path = *scriptURL;
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    return path.stem().string();
}

}  // namespace lumora

#include "storage/OrvoStorage.h"

namespace lumora {

namespace {

// Decoded with text keys first, as stored, so that one bad key drops its entry only.
template <typename T>
SlotMap<T> slotKeyed(std::optional<std::map<std::string, T>> stored) {
    SlotMap<T> result;
    if (!stored) {
        return result;
    }
    for (auto& [key, value] : *stored) {
        if (auto slot = slotKeyValue(key)) {
            result.insert_or_assign(*slot, std::move(value));
        }
    }
    return result;
}

template <typename T>
std::map<std::string, T> textKeyed(const SlotMap<T>& map) {
    std::map<std::string, T> result;
    for (const auto& [slot, value] : map) {
        result.emplace(std::to_string(slot), value);
    }
    return result;
}

}  // namespace

SlotMap<std::string> OrvoStorage::loadSetNames() const {
    return slotKeyed(readStoredValue<std::map<std::string, std::string>>(setNamesURL_));
}

void OrvoStorage::saveSetNames(const SlotMap<std::string>& names) {
    writeStoredValue(textKeyed(names), setNamesURL_);
}

SlotMap<std::string> OrvoStorage::loadSetNotes() const {
    return slotKeyed(readStoredValue<std::map<std::string, std::string>>(setNotesURL_));
}

void OrvoStorage::saveSetNotes(const SlotMap<std::string>& notes) {
    writeStoredValue(textKeyed(notes), setNotesURL_);
}

}  // namespace lumora

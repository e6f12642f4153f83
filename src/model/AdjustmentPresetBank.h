#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/StoredJson.h"
#include "model/Uuid.h"
#include "model/detail/CanonicalText.h"

namespace lumora {

// Named saved adjustments of one Adjust tool, of which at most one is selected.
template <typename Value>
struct AdjustmentPresetBank {
    struct Entry {
        // Unique within its bank.
        Uuid id;
        // Shown to the user; unique within its bank regardless of letter case.
        std::string name;
        Value value;

        bool operator==(const Entry& other) const {
            return id == other.id && detail::sameText(name, other.name) && value == other.value;
        }

        friend void to_json(Json& json, const Entry& entry) {
            json = Json::object();
            writeField(json, "id", entry.id);
            writeField(json, "name", entry.name);
            writeField(json, "value", entry.value);
        }

        // All three keys are required; the name is kept as stored.
        friend void from_json(const Json& json, Entry& entry) {
            Entry decoded;
            requireField(json, "id", decoded.id);
            requireField(json, "name", decoded.name);
            requireField(json, "value", decoded.value);
            entry = std::move(decoded);
        }
    };

    // In the order they were added.
    std::vector<Entry> entries;
    // May name no entry; that counts as no selection for selectedEntry.
    std::optional<Uuid> selectedID;

    const Entry* selectedEntry() const {
        if (!selectedID) {
            return nullptr;
        }
        for (const auto& entry : entries) {
            if (entry.id == *selectedID) {
                return &entry;
            }
        }
        return nullptr;
    }

    bool operator==(const AdjustmentPresetBank&) const = default;

    friend void to_json(Json& json, const AdjustmentPresetBank& bank) {
        json = Json::object();
        writeField(json, "entries", bank.entries);
        writeField(json, "selectedID", bank.selectedID);
    }

    // "entries" is required.
    friend void from_json(const Json& json, AdjustmentPresetBank& bank) {
        AdjustmentPresetBank decoded;
        requireField(json, "entries", decoded.entries);
        readField(json, "selectedID", decoded.selectedID);
        bank = std::move(decoded);
    }
};

}  // namespace lumora

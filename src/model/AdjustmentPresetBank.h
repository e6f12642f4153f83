#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/JsonFwd.h"
#include "model/StoredFields.h"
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

        // All three keys are required; the name is kept as stored.
        static auto storedFields() {
            return std::tuple{requiredField("id", &Entry::id), requiredField("name", &Entry::name),
                              requiredField("value", &Entry::value)};
        }

        friend void to_json(Json& json, const Entry& entry) {
            writeFields(json, entry, storedFields());
        }

        friend void from_json(const Json& json, Entry& entry) {
            entry = decodedFields(json, storedFields());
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

    // "entries" is required.
    static auto storedFields() {
        return std::tuple{requiredField("entries", &AdjustmentPresetBank::entries),
                          field("selectedID", &AdjustmentPresetBank::selectedID)};
    }

    friend void to_json(Json& json, const AdjustmentPresetBank& bank) {
        writeFields(json, bank, storedFields());
    }

    friend void from_json(const Json& json, AdjustmentPresetBank& bank) {
        bank = decodedFields(json, storedFields());
    }
};

}  // namespace lumora

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/JsonFwd.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"
#include "model/detail/CanonicalText.h"

namespace lumora {

// The name an added entry starts from: trimmed, cut to its first 120 characters, "Untitled"
// when nothing is left.
std::string adjustmentPresetBaseName(const std::string& name);
// The base name, or "<base> (2)", "<base> (3)", ... : the first that none of the taken names
// equals regardless of letter case.
std::string uniqueAdjustmentPresetName(const std::string& baseName,
                                       const std::vector<std::string>& takenNames);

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

    // Appends the value under a name unique within the bank and selects it.
    void add(Value value, const std::string& name, const Uuid& id) {
        std::vector<std::string> takenNames;
        takenNames.reserve(entries.size());
        for (const auto& entry : entries) {
            takenNames.push_back(entry.name);
        }
        entries.push_back({id,
                           uniqueAdjustmentPresetName(adjustmentPresetBaseName(name), takenNames),
                           std::move(value)});
        selectedID = id;
    }

    // None clears the selection; an id naming no entry changes nothing and fails.
    bool select(const std::optional<Uuid>& id) {
        if (id && !contains(*id)) {
            return false;
        }
        selectedID = id;
        return true;
    }

    // Removing the selected entry selects the last remaining one.
    bool remove(const std::optional<Uuid>& id) {
        if (!id) {
            return false;
        }
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->id == *id) {
                entries.erase(it);
                if (selectedID == id) {
                    selectedID =
                        entries.empty() ? std::nullopt : std::optional<Uuid>(entries.back().id);
                }
                return true;
            }
        }
        return false;
    }

    bool contains(const Uuid& id) const {
        for (const auto& entry : entries) {
            if (entry.id == id) {
                return true;
            }
        }
        return false;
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

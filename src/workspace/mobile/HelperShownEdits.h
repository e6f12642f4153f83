#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperSnapshot.h"
#include "model/SlotMap.h"

namespace lumora {

// What a device was last shown of the parts of the snapshot it may edit and send back (Set
// texts, theme, select filter, the Set's light table). An app sends its whole copy back: a value
// it returns exactly as it was shown is not its edit, and writing it would undo whatever the
// other strip changed since the app looked.
struct HelperShownEdits {
    struct SetTexts {
        std::string name;
        std::string notes;
        std::string cameraHeight;
        std::string distanceToSubject;

        bool operator==(const SetTexts&) const = default;
    };

    SlotMap<SetTexts> sets;
    std::string themeColor;
    std::optional<OrvoHelperSelectFilter> selectFilter;
    // The light table shown is the snapshot's Set's.
    std::int64_t lightTableSetSlot = 0;
    std::vector<OrvoHelperLightGroup> lightGroups;
    std::optional<std::vector<std::string>> lightSettingsEnabledColumns;

    static HelperShownEdits of(const OrvoHelperSnapshot& snapshot);

    // Whether the device changed the Set's name, notes or measurements from what it was shown;
    // true for a Set it was not shown.
    bool editedName(const OrvoHelperSetSlot& sent) const;
    bool editedNotes(const OrvoHelperSetSlot& sent) const;
    bool editedMeasurements(const OrvoHelperSetSlot& sent) const;
    bool editedTheme(const OrvoHelperSnapshot& sent) const;
    bool editedSelectFilter(const OrvoHelperSnapshot& sent) const;
    bool editedLightTable(const OrvoHelperSnapshot& sent) const;

    bool operator==(const HelperShownEdits&) const = default;

private:
    const SetTexts* shownSet(std::int64_t slot) const;
};

}  // namespace lumora

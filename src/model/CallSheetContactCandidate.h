#pragma once

#include <string>
#include <vector>

#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// One person found on a call sheet, as the user reviews and edits it before adding it to the
// contacts; it lives in memory only.
struct CallSheetContactCandidate {
    // Stays the same through edits and merges.
    Uuid id;
    std::string name;
    // The role on the shoot; may be empty.
    std::string position;
    std::vector<std::string> phoneNumbers;
    std::vector<std::string> emails;
    bool isSelected = true;

    bool operator==(const CallSheetContactCandidate&) const = default;
};

void to_json(Json& json, const CallSheetContactCandidate& candidate);
// Every key is required.
void from_json(const Json& json, CallSheetContactCandidate& candidate);

}  // namespace lumora

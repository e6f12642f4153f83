#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"

// The crew department of a parsed contact, read from the words of its position, and the two
// orders and the department filter the contact review offers. Pure; the department is never
// stored in the contact.
namespace lumora::references {

enum class CallSheetContactOrderMode { name, role };

inline constexpr CallSheetContactOrderMode callSheetContactOrderModes[] = {
    CallSheetContactOrderMode::name, CallSheetContactOrderMode::role};

// "Name", "Role".
std::string rawValue(CallSheetContactOrderMode mode);
std::optional<CallSheetContactOrderMode> callSheetContactOrderMode(std::string_view raw);

// The role filter's option that keeps every contact.
inline constexpr std::string_view allRolesFilter = "All Roles";

// One of "Producers", "Directors", "Photo", "Camera", "Lighting", "Art", "Styling", "Talent",
// "Background", "PAs", "Other", and "Unknown" for a blank position. Keywords match anywhere in
// the lower-cased position, inside longer words too ("Makeup Artist" is Art).
std::string callSheetDepartment(const CallSheetContactCandidate& contact);
// The department's place in the fixed order (lower first); 120 for any other text.
int callSheetDepartmentRank(std::string_view department);
bool callSheetDepartmentPrecedes(std::string_view a, std::string_view b);
bool callSheetContactPrecedes(const CallSheetContactCandidate& a,
                              const CallSheetContactCandidate& b, CallSheetContactOrderMode mode);
// "All Roles", then the departments the contacts have, in department order.
std::vector<std::string> callSheetRoleFilterOptions(
    const std::vector<CallSheetContactCandidate>& contacts);
// The contacts of the department (all of them for "All Roles"), stably sorted in the mode.
std::vector<CallSheetContactCandidate> filteredCallSheetContacts(
    const std::vector<CallSheetContactCandidate>& contacts, std::string_view roleFilter,
    CallSheetContactOrderMode mode);

}  // namespace lumora::references

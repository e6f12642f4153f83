/*
 * Places each contact in a department by testing its position against keyword groups in a fixed
 * order, where the first group that matches decides. The department's text is then looked up as a
 * rank, and the order by role and the order of the filter options both rest on that rank. Nothing
 * is cached: the department is worked out again for each comparison and each filter test, so a
 * changed position takes effect at the next call.
 */
#include "references/callsheet/CallSheetDepartments.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "text/Text.h"

namespace lumora::references {

namespace {

// The names must equal the texts callSheetDepartment returns, letter for letter: a department
// missing here gets rank 120 and sorts behind "Unknown". Only the order of the numbers counts, not
// their distance.
constexpr std::array<std::pair<std::string_view, int>, 12> callSheetDepartmentRanks = {{
    {"Producers", 10},
    {"Directors", 20},
    {"Photo", 30},
    {"Camera", 35},
    {"Lighting", 40},
    {"Art", 50},
    {"Styling", 60},
    {"Talent", 70},
    {"Background", 80},
    {"PAs", 90},
    {"Other", 100},
    {"Unknown", 110},
}};

bool callSheetDepartmentContainsAny(std::string_view text,
                                    std::initializer_list<std::string_view> keywords) {
    return std::any_of(keywords.begin(), keywords.end(), [text](std::string_view keyword) {
        return text.find(keyword) != std::string_view::npos;
    });
}

bool callSheetDepartmentIsBefore(std::string_view a, std::string_view b) {
    return text::compareLocalizedStandard(a, b) < 0;
}

}  // namespace

std::string rawValue(CallSheetContactOrderMode mode) {
    return mode == CallSheetContactOrderMode::name ? "Name" : "Role";
}

// The match is exact, case included, so "name" gives no mode.
std::optional<CallSheetContactOrderMode> callSheetContactOrderMode(std::string_view raw) {
    if (raw == "Name") {
        return CallSheetContactOrderMode::name;
    }
    if (raw == "Role") {
        return CallSheetContactOrderMode::role;
    }
    return std::nullopt;
}

std::string callSheetDepartment(const CallSheetContactCandidate& contact) {
    const std::string trimmed = text::trimmedWhiteSpace(contact.position);
    if (trimmed.empty()) {
        return "Unknown";
    }
    const std::string l = text::lowercased(trimmed);
    // The view points into `l`, which therefore has to stay alive and unchanged through all the
    // tests below.
    const std::string_view v = l;
    // The groups overlap, so their order is part of the result: "Art Director" is Art and
    // "Director of Photography" is Photo, because both groups are tested before "director".
    if (callSheetDepartmentContainsAny(v, {"producer"})) {
        return "Producers";
    }
    // "pa" also occurs inside words such as "company", so it counts only as the whole position or
    // as its last word: "Set PA" matches through the ending.
    if (callSheetDepartmentContainsAny(v, {"production assistant", " set pa"}) || v == "pa" ||
        v.ends_with(" pa")) {
        return "PAs";
    }
    if (callSheetDepartmentContainsAny(v, {"background", "extra", "bg "})) {
        return "Background";
    }
    if (callSheetDepartmentContainsAny(v, {"talent", "cast", "actor", "model", "performer"})) {
        return "Talent";
    }
    if (callSheetDepartmentContainsAny(v, {"art", "prop", "set dec"})) {
        return "Art";
    }
    if (callSheetDepartmentContainsAny(v, {"wardrobe", "stylist", "makeup", "hair", "hmua"})) {
        return "Styling";
    }
    if (callSheetDepartmentContainsAny(v, {"gaffer", "grip", "electric", "lighting"})) {
        return "Lighting";
    }
    // A bare "photo" counts only as the whole position. "digital tech" has to be tested here,
    // before the Camera group takes every other "digital".
    if (v == "photo" ||
        callSheetDepartmentContainsAny(v, {"photographer", "photography", "photo assist",
                                           "photo dept", "digital tech", "digitech"})) {
        return "Photo";
    }
    if (callSheetDepartmentContainsAny(v, {"camera", "dit", "digital"})) {
        return "Camera";
    }
    if (callSheetDepartmentContainsAny(v, {"director", "1st ad", "2nd ad"}) || v == "ad") {
        return "Directors";
    }
    return "Other";
}

int callSheetDepartmentRank(std::string_view department) {
    for (const auto& [name, rank] : callSheetDepartmentRanks) {
        if (name == department) {
            return rank;
        }
    }
    return 120;
}

bool callSheetDepartmentPrecedes(std::string_view a, std::string_view b) {
    const int rankA = callSheetDepartmentRank(a);
    const int rankB = callSheetDepartmentRank(b);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    return callSheetDepartmentIsBefore(a, b);
}

bool callSheetContactPrecedes(const CallSheetContactCandidate& a,
                              const CallSheetContactCandidate& b, CallSheetContactOrderMode mode) {
    if (mode == CallSheetContactOrderMode::name) {
        const int names = text::compareLocalizedStandard(a.name, b.name);
        if (names != 0) {
            return names < 0;
        }
        return callSheetDepartmentIsBefore(a.position, b.position);
    }
    // Rank decides first, then position, then name: a "Gaffer" (Lighting, 40) comes before a "Hair
    // Stylist" (Styling, 60) whatever their names are.
    const int rankA = callSheetDepartmentRank(callSheetDepartment(a));
    const int rankB = callSheetDepartmentRank(callSheetDepartment(b));
    if (rankA != rankB) {
        return rankA < rankB;
    }
    const int positions = text::compareLocalizedStandard(a.position, b.position);
    if (positions != 0) {
        return positions < 0;
    }
    return callSheetDepartmentIsBefore(a.name, b.name);
}

std::vector<std::string> callSheetRoleFilterOptions(
    const std::vector<CallSheetContactCandidate>& contacts) {
    std::vector<std::string> departments;
    for (const auto& contact : contacts) {
        std::string department = callSheetDepartment(contact);
        // A linear search is enough, since callSheetDepartment returns at most twelve different
        // texts.
        if (std::find(departments.begin(), departments.end(), department) == departments.end()) {
            departments.push_back(std::move(department));
        }
    }
    std::sort(departments.begin(), departments.end(),
              [](const std::string& a, const std::string& b) {
                  return callSheetDepartmentPrecedes(a, b);
              });
    // Added after the sort, because its text has no rank of its own and would sort last with 120.
    departments.insert(departments.begin(), std::string(allRolesFilter));
    return departments;
}

std::vector<CallSheetContactCandidate> filteredCallSheetContacts(
    const std::vector<CallSheetContactCandidate>& contacts, std::string_view roleFilter,
    CallSheetContactOrderMode mode) {
    std::vector<CallSheetContactCandidate> kept;
    for (const auto& contact : contacts) {
        // A filter text that is no department keeps nothing, and the result is then empty.
        if (roleFilter == allRolesFilter || callSheetDepartment(contact) == roleFilter) {
            kept.push_back(contact);
        }
    }
    // Contacts that tie on both name and position keep the order they had in the input.
    std::stable_sort(
        kept.begin(), kept.end(),
        [mode](const CallSheetContactCandidate& a, const CallSheetContactCandidate& b) {
            return callSheetContactPrecedes(a, b, mode);
        });
    return kept;
}

}  // namespace lumora::references

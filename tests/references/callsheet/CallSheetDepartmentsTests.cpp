/*
 * Pins down how a contact's position text is turned into a department and how departments then
 * drive the filter menu and the order of the contact list. Rules are tried in a fixed order and
 * the first match wins, so many cases are there to hold that order. Each department has a rank
 * that sorts the menu and the role order, with name and position deciding within it. Sorting is
 * stable and follows the current locale.
 */
#include <gtest/gtest.h>

#include "references/callsheet/CallSheetDepartments.h"
#include "text/Text.h"

namespace lumora::references {
namespace {

// Gives each contact a fresh id, so that two with the same name and position can still be told
// apart after sorting.
CallSheetContactCandidate contact(std::string name, std::string position) {
    CallSheetContactCandidate candidate;
    candidate.id = Uuid::random();
    candidate.name = std::move(name);
    candidate.position = std::move(position);
    return candidate;
}

std::vector<std::string> names(const std::vector<CallSheetContactCandidate>& contacts) {
    std::vector<std::string> result;
    for (const auto& candidate : contacts) {
        result.push_back(candidate.name);
    }
    return result;
}

TEST(CallSheetDepartmentsTest, FirstMatchingRuleDecidesTheDepartment) {
    // Several positions fit more than one rule: Producer's PA goes to Producers before PAs, and
    // Casting Director to Talent before Directors. Some words match inside others, as in
    // Startline, which contains art and so lands in Art although the text begins with Camera.
    // Short forms are narrower: PA counts alone or after another word, but not at the start of PA
    // - Set. Blank text gives Unknown, and text that no rule takes gives Other.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unknown"},
        {" \n\t ", "Unknown"},
        {"Executive Producer", "Producers"},
        {"Producer's PA", "Producers"},
        {"Production Assistant", "PAs"},
        {"PA", "PAs"},
        {"pa", "PAs"},
        {"Camera PA", "PAs"},
        {"Set PA", "PAs"},
        {"Key set PA runner", "PAs"},
        {"PA - Set", "Other"},
        {"PA - Truck", "Other"},
        {"Extras", "Background"},
        {"BG Actor", "Background"},
        {"BG", "Other"},
        {"Casting Director", "Talent"},
        {"Model", "Talent"},
        {"Art Director", "Art"},
        {"Makeup Artist", "Art"},
        {"Prop Stylist", "Art"},
        {"Camera - Startline Rentals", "Art"},
        {"Wardrobe Stylist", "Styling"},
        {"HMUA", "Styling"},
        {"HMU", "Other"},
        {"Key Grip", "Lighting"},
        {"Gaffer", "Lighting"},
        {"Electrician", "Lighting"},
        {"Photo", "Photo"},
        {"Director of Photography", "Photo"},
        {"Digital Tech", "Photo"},
        {"Digitech", "Photo"},
        {"DIT", "Camera"},
        {"Editor", "Camera"},
        {"Camera Operator", "Camera"},
        {"AD", "Directors"},
        {"1st AD", "Directors"},
        {"2nd 2nd AD", "Directors"},
        {"DP", "Other"},
        {"EP", "Other"},
        {"UPM", "Other"},
    };
    for (const auto& [position, department] : cases) {
        EXPECT_EQ(callSheetDepartment(contact("Someone", position)), department) << position;
    }
}

TEST(CallSheetDepartmentsTest, RanksAndOptionsFollowTheDepartmentTable) {
    EXPECT_EQ(callSheetDepartmentRank("Producers"), 10);
    EXPECT_EQ(callSheetDepartmentRank("Unknown"), 110);
    // A name that is not in the table, here because of its lower-case p, ranks at 120, behind
    // Unknown at 110.
    EXPECT_EQ(callSheetDepartmentRank("producers"), 120) << "case-sensitive";
    EXPECT_TRUE(callSheetDepartmentPrecedes("Other", "Unknown"));
    EXPECT_TRUE(callSheetDepartmentPrecedes("Unknown", "Zeta"));
    EXPECT_TRUE(callSheetDepartmentPrecedes("Alpha", "Zeta")) << "equal ranks compare texts";
    // Both rank 120, so the texts decide. Plain byte order would put the capital A first and make
    // this true.
    EXPECT_FALSE(callSheetDepartmentPrecedes("Alpha", "alpha"));

    EXPECT_EQ(callSheetRoleFilterOptions({}), std::vector<std::string>{"All Roles"});
    const std::vector<CallSheetContactCandidate> crew = {
        contact("A", ""), contact("B", "Gaffer"), contact("C", "Key Grip"),
        contact("D", "Executive Producer"), contact("E", "Runner")};
    // Departments that nobody has are left out, and Gaffer and Key Grip together add Lighting
    // once. The order is by rank, not by first appearance, so Unknown comes last although contact
    // A is first.
    EXPECT_EQ(callSheetRoleFilterOptions(crew),
              (std::vector<std::string>{"All Roles", "Producers", "Lighting", "Other", "Unknown"}));
}

TEST(CallSheetDepartmentsTest, FiltersAndOrdersStably) {
    // Must stay alive through the sorting calls: the comparison depends on the locale, and here it
    // reads digits as numbers, putting Runner 2 before Runner 10.
    text::LocaleScope english("en_US");
    const std::vector<CallSheetContactCandidate> crew = {contact("Runner 10", "Key Grip"),
                                                         contact("Runner 2", "Gaffer"),
                                                         contact("Ana", "Producer"),
                                                         contact("Ana", "Director"),
                                                         contact("Ben", "Gaffer"),
                                                         contact("Ben", "Gaffer"),
                                                         contact("Cid", "")};
    EXPECT_EQ(
        names(filteredCallSheetContacts(crew, "All Roles", CallSheetContactOrderMode::name)),
        (std::vector<std::string>{"Ana", "Ana", "Ben", "Ben", "Cid", "Runner 2", "Runner 10"}));
    const auto byName =
        filteredCallSheetContacts(crew, "All Roles", CallSheetContactOrderMode::name);
    EXPECT_EQ(byName[0].position, "Director") << "same names: by position";
    EXPECT_EQ(byName[2].id, crew[4].id) << "equal contacts keep their parsed order";
    EXPECT_EQ(byName[3].id, crew[5].id);

    const auto byRole =
        filteredCallSheetContacts(crew, "All Roles", CallSheetContactOrderMode::role);
    // The department's rank comes first and the name second, so the Ana in Producers now precedes
    // the Ana in Directors, the reverse of the name order. Cid has no position and moves to the
    // end.
    EXPECT_EQ(names(byRole), (std::vector<std::string>{"Ana", "Ana", "Ben", "Ben", "Runner 2",
                                                       "Runner 10", "Cid"}));
    EXPECT_EQ(byRole[0].position, "Producer");
    EXPECT_EQ(byRole[1].position, "Director");

    // The filter compares departments, not position texts, so it keeps gaffers and the key grip
    // alike.
    EXPECT_EQ(names(filteredCallSheetContacts(crew, "Lighting", CallSheetContactOrderMode::role)),
              (std::vector<std::string>{"Ben", "Ben", "Runner 2", "Runner 10"}));
    EXPECT_TRUE(filteredCallSheetContacts(crew, "Talent", CallSheetContactOrderMode::name).empty())
        << "a filter no contact has keeps nobody";
}

TEST(CallSheetDepartmentsTest, OrderModesHaveRawValues) {
    EXPECT_EQ(rawValue(CallSheetContactOrderMode::name), "Name");
    EXPECT_EQ(callSheetContactOrderMode("Role"), CallSheetContactOrderMode::role);
    // Raw values are matched with their exact case, and other text gives no mode instead of a
    // default.
    EXPECT_EQ(callSheetContactOrderMode("role"), std::nullopt);
}

}  // namespace
}  // namespace lumora::references

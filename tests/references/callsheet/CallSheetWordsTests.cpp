/*
 * Checks the text helpers for call sheets one by one: predicates that tell a person, a role, a
 * header row or a section end from other text, and steps that trim, cut or merge strings. The
 * predicate tests run tables of inputs and verdicts through one loop that prints the failing
 * input. The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include "references/callsheet/CallSheetWords.h"

namespace lumora::references {
namespace {

struct TestCase {
    const char* input;
    bool expected;
};

// Size is deduced from the array reference, so the loop covers the whole table without a count to
// keep in step.
template <typename Test, std::size_t Size>
void expectEach(Test test, const TestCase (&cases)[Size]) {
    for (const TestCase& item : cases) {
        EXPECT_EQ(test(item.input), item.expected) << item.input;
    }
}

// Word count matters at both ends: "Jane" is too short, the five words of "Mary Ann de la Cruz"
// pass and a sixth fails. Two capitalized words are not enough, since "Key Grip" is a role.
// Letters and digits go beyond ASCII: the Arabic digit U+0663 rejects a name just as 2 does.
TEST(CallSheetWordsTest, IsLikelyPersonName) {
    const TestCase cases[] = {
        {"Jane Doe", true},
        {"Jane", false},
        {"Mary Ann de la Cruz Diaz", false},
        {"Mary Ann de la Cruz", true},
        {"Jane Doe 2", false},
        {"Key Grip", false},
        {"Nearest Hospital", false},
        {"JANE DOE (Cell)", true},
        {"\u201CJane\u201D Doe", true},
        {"J\u00F6rg M\u00FCller", true},
        {"Jane Doe\u0663", false},
        {"555 123", false},
        {"", false},
    };
    expectEach(isLikelyPersonName, cases);
}

// cleanField drops a leading label such as "Cell:" but leaves "Telephone", which merely begins
// like one. collapseSpaces shrinks runs of spaces yet keeps an inner tab, which splitCells needs
// as a cell border.
TEST(CallSheetWordsTest, TextSteps) {
    const struct {
        std::string (*step)(std::string_view);
        const char* input;
        const char* expected;
    } cases[] = {
        {cleanField, "Cell: 555-1212 |", "555-1212"},
        {cleanField, "  # Phone:  Jane   Doe ;", "Jane Doe"},
        {cleanField, "Telephone", "Telephone"},
        {collapseSpaces, "  a   b\tc  ", "a b\tc"},
        {cleanPhone, " ;555-123-4567 x12,", "555-123-4567 x12"},
        {normalizedPosition, "Gaffer 7:00 AM Stage 2", "Gaffer"},
        {normalizedPosition, "PA N/A", "PA"},
        {normalizedPosition, "Art Dept (o/c)", "Art Dept ("},
        {normalizedPosition, "Producer", "Producer"},
        {cleanNamePart, "1ST AD Jane Doe Call 7:00 AM", "Jane Doe"},
        {cleanNamePart, "2ND 2ND AD Ann Lee", "Ann Lee"},
        {cleanNamePart, "PA - TRUCK Sam Poe", "Sam Poe"},
        // "SET" is also a column header word: it and all after it go first.
        {cleanNamePart, "PA - SET Sam Poe", "PA"},
        {cleanNamePart, "Jane Doe", "Jane Doe"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(item.step(item.input), item.expected) << item.input;
    }
}

TEST(CallSheetWordsTest, ListSteps) {
    EXPECT_EQ(uniqueNonEmpty({" Ab", "ab", ""}), (std::vector<std::string>{"Ab"}));
    // Entries are trimmed and compared without case, and the first spelling keeps its place: " a "
    // stays as "a" and the later "A" goes.
    EXPECT_EQ(uniqueNonEmpty({"b", " a ", "B", "A"}), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(joinUnique({"Producer", "PRODUCER", "Cell"}, " / "), "Producer");
    // Duplicates are judged by whole entries, so "Line Producer" inside the first entry doesn't
    // count as already present.
    EXPECT_EQ(joinUnique({"Producer / Line Producer", "Line Producer"}, " / "),
              "Producer / Line Producer / Line Producer");
}

TEST(CallSheetWordsTest, RegexMatchesTrimsEachMatch) {
    EXPECT_EQ(
        regexMatches("Call 555-123-4567 or (555) 987 6543 ext 12.", callSheetPatterns().phone),
        (std::vector<std::string>{"555-123-4567", "(555) 987 6543 ext 12"}));
    EXPECT_EQ(regexMatches("JANE@Example.COM, x@y.io", callSheetPatterns().email),
              (std::vector<std::string>{"JANE@Example.COM", "x@y.io"}));
    EXPECT_TRUE(regexMatches("anything", std::nullopt).empty());
}

// Other words may follow a title, but it must end at a word border and match the table's case.
// "2nd 2nd AD" passes because the table holds that spelling besides the uppercase one.
TEST(CallSheetWordsTest, IsKnownRoleTitle) {
    const TestCase cases[] = {
        {"PRODUCER Jane Doe", true}, {"PRODUCER", true},   {"Producer", false},
        {"PRODUCERS", false},        {"2nd 2nd AD", true}, {"PA - SET: ", true},
        {"G&E Acme", true},          {"KEY GRIPS", false},
    };
    expectEach(isKnownRoleTitle, cases);
}

TEST(CallSheetWordsTest, IsRoleLabel) {
    const TestCase cases[] = {
        {"Wardrobe", true},
        {"Hair and Makeup", true},
        {"Jane Doe", false},
        {"Producer jane@example.com", false},
        {"Producer 555-123-4567", false},
        {"1234", false},
        {"", false},
        // 61 characters.
        {"Producer of a very long title that goes on and on and on xxxx", false},
    };
    expectEach(isRoleLabel, cases);
}

// Unlike isKnownRoleTitle, this accepts mixed case such as "Line Producer".
TEST(CallSheetWordsTest, IsRoleText) {
    const TestCase cases[] = {
        {"KEY GRIP", true},  {"Line Producer", true},      {"Audio Mixer", true},
        {"1st AD", true},    {"Sr. Art (Director)", true}, {"Jane Doe", false},
        {"Catering", false}, {"7:00 AM", false},           {"", false},
    };
    expectEach(isRoleText, cases);
}

TEST(CallSheetWordsTest, IsColumnHeaderRowAndSectionCutoff) {
    EXPECT_TRUE(isColumnHeaderRow("NAME ROLE PHONE EMAIL"));
    EXPECT_TRUE(isColumnHeaderRow("name role"));
    EXPECT_FALSE(isColumnHeaderRow("Jane Doe Producer"));
    EXPECT_FALSE(isColumnHeaderRow("NAME ROLE PHONE EMAIL ONE TWO THREE FOUR FIVE"));

    const TestCase cutoffs[] = {
        {"Sunrise  Sunset 6:12 AM", true},
        {"  nearest hospital: St. Mary", true},
        {"", true},
        {"Jane Doe", false},
    };
    expectEach(isSectionCutoffText, cutoffs);
}

TEST(CallSheetWordsTest, RoleTitlesAreLongestFirstInTableOrder) {
    const auto& titles = roleTitlesByLength();
    // Stops the test before front() and back() could touch an empty list.
    ASSERT_EQ(titles.size(), 51u);
    EXPECT_EQ(titles.front(), "PHOTO ASSIST 1 & DIGITECH");
    // Equal lengths keep table order.
    const auto position = [&](std::string_view title) {
        return std::find(titles.begin(), titles.end(), title) - titles.begin();
    };
    // These titles are 10 characters long, and DP and EP are 2, so length can't order them; a sort
    // that isn't stable could swap them.
    EXPECT_LT(position("2ND 2ND AD"), position("2nd 2nd AD"));
    EXPECT_LT(position("2nd 2nd AD"), position("PA - TRUCK"));
    EXPECT_LT(position("DP"), position("EP"));
    EXPECT_EQ(titles.back(), "EP");
}

}  // namespace
}  // namespace lumora::references

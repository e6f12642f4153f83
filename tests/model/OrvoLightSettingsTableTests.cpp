/*
 * Checks a table of light settings with one lettered row per group. The tests follow it from
 * single letters and rows, through the constructor and the row normalizer, to the stored JSON
 * form. Construction and decoding treat small tables differently: the constructor widens one
 * without content to six groups, while decoding keeps the stored count. Whether a row has content
 * is judged against the defaults for its index, which is why helpers build rows by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/OrvoLightSettingsTable.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// Reduces rows to their letters so that order and length can be checked in one comparison.
std::vector<std::string> lettersOf(const std::vector<OrvoLightGroupSettings>& groups) {
    std::vector<std::string> letters;
    for (const auto& row : groups) {
        letters.push_back(row.group);
    }
    return letters;
}

OrvoLightGroupSettings rowAt(int index) {
    return OrvoLightGroupSettings::newGroup(index);
}

using Letters = std::vector<std::string>;

TEST(OrvoLightSettingsTable, GroupLettersClampToAToZ) {
    EXPECT_EQ(lightGroupLetter(0), "A");
    EXPECT_EQ(lightGroupLetter(2), "C");
    EXPECT_EQ(lightGroupLetter(25), "Z");
    EXPECT_EQ(lightGroupLetter(30), "Z");
    EXPECT_EQ(lightGroupLetter(-3), "A");

    // Surrounding whitespace is trimmed and the letter is raised to upper case. Accented letters
    // and the sharp s are refused along with digits, blanks and longer texts, as the result must
    // lie in A to Z.
    EXPECT_EQ(OrvoLightGroupSettings::normalizedGroupLetter("  b \n"), "B");
    for (const char* text : {"AB", "1", "\u00e9", "", " ", "\u00df"}) {
        EXPECT_FALSE(OrvoLightGroupSettings::normalizedGroupLetter(text)) << text;
    }
}

TEST(OrvoLightSettingsTable, DefaultTableHasSixGroupsAndEveryColumnWithStableIds) {
    const auto& table = OrvoLightSettingsTable::default_();
    EXPECT_EQ(table.groupCount, 6);
    EXPECT_EQ(lettersOf(table.groups), (Letters{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(table.enabledColumns.size(), 9u);
    for (const auto& row : table.groups) {
        EXPECT_EQ(row.colorTemperature, "5600");
        EXPECT_FALSE(row.id.isNil());
    }
    // A default-constructed table repeats the same ids, so two untouched tables compare equal,
    // though the ids differ from row to row.
    EXPECT_EQ(OrvoLightSettingsTable(), table) << "the same rows, ids included";
    EXPECT_NE(table.groups[0].id, table.groups[1].id);
}

TEST(OrvoLightSettingsTable, ConstructorWidensAnUntouchedSmallTableToSix) {
    // The empty row list is filled up to the count, and the empty column set stands for every
    // column.
    const OrvoLightSettingsTable untouched(3, {}, {});
    EXPECT_EQ(untouched.groupCount, 6);
    EXPECT_EQ(lettersOf(untouched.groups), (Letters{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(untouched.enabledColumns, OrvoLightSettingsTable::allColumns());

    for (const int count : {0, -4}) {
        EXPECT_EQ(OrvoLightSettingsTable(count, {}, {}).groupCount, 6) << count;
    }
}

TEST(OrvoLightSettingsTable, ConstructorKeepsASmallTableThatHoldsContent) {
    auto keyLight = rowAt(1);
    keyLight.power = "1/2";
    // The power value on row B is content, so the count stays at 3, and the absent third row is
    // added as C.
    const OrvoLightSettingsTable table(3, {rowAt(0), keyLight},
                                       {LightSettingsField::power, LightSettingsField::group});
    EXPECT_EQ(table.groupCount, 3);
    EXPECT_EQ(lettersOf(table.groups), (Letters{"A", "B", "C"}));
    EXPECT_EQ(table.groups[1], keyLight);
    EXPECT_EQ(table.enabledColumns,
              (std::set<LightSettingsField>{LightSettingsField::group, LightSettingsField::power}));

    // Content beyond the shown rows does not keep the table small.
    auto hidden = rowAt(4);
    hidden.label = "rim";
    // Widening keeps the rows that were passed in, so the label at index 4 ends up on a row that
    // is now shown.
    const OrvoLightSettingsTable widened(2, {rowAt(0), rowAt(1), rowAt(2), rowAt(3), hidden}, {});
    EXPECT_EQ(widened.groupCount, 6);
    EXPECT_EQ(widened.groups[4].label, "rim");
}

TEST(OrvoLightSettingsTable, ConstructorClampsLargeCounts) {
    // The ceiling is the number of letters, so 40 becomes 26 and the last row is Z.
    const OrvoLightSettingsTable table(40, {}, {});
    EXPECT_EQ(table.groupCount, 26);
    EXPECT_EQ(table.groups.size(), 26u);
    EXPECT_EQ(table.groups.back().group, "Z");
}

TEST(OrvoLightSettingsTable, NormalizingCapsAppendsAndLettersBlankGroups) {
    std::vector<OrvoLightGroupSettings> thirty;
    for (int index = 0; index < 30; ++index) {
        thirty.push_back(rowAt(index));
    }
    // The count is a minimum for the number of rows, not a cut: thirty rows with a count of 4 are
    // reduced to 26, not to 4.
    const auto capped = OrvoLightSettingsTable::normalizedGroups(thirty, 4);
    EXPECT_EQ(capped.size(), 26u) << "rows beyond the count stay";
    EXPECT_EQ(capped[25], thirty[25]);

    auto blank = rowAt(0);
    blank.group = "  ";
    auto named = rowAt(1);
    named.group = "key";
    // Index 0 keeps "key" and index 1 keeps J, although neither matches its position. The blank
    // row at index 2 gets C and keeps its id, and D and E are appended to reach five.
    const auto grown = OrvoLightSettingsTable::normalizedGroups({named, rowAt(9), blank}, 5);
    EXPECT_EQ(lettersOf(grown), (Letters{"key", "J", "C", "D", "E"}));
    EXPECT_EQ(grown[2].id, blank.id);
    EXPECT_TRUE(grown[0].hasContent(0));
    EXPECT_FALSE(grown[2].hasContent(2));
}

TEST(OrvoLightSettingsTable, ContentIsJudgedOnTrimmedValues) {
    // Each edit is a lambda without captures, so it converts to a plain function pointer. It is
    // applied to a fresh row at index 2, whose default letter is C.
    struct Case {
        void (*edit)(OrvoLightGroupSettings&);
        bool hasContent;
    };
    // An emptied color temperature is content because it differs from the default 5600, whereas a
    // blank meter value equals its default once trimmed. Trimming also removes the no-break space.
    // The letter comparison respects case, so "c" is content at the index of C.
    for (const auto& c : std::vector<Case>{
             {[](OrvoLightGroupSettings&) {}, false},
             {[](OrvoLightGroupSettings& r) { r.colorTemperature = " 5600 "; }, false},
             {[](OrvoLightGroupSettings& r) { r.colorTemperature = ""; }, true},
             {[](OrvoLightGroupSettings& r) { r.colorTemperature = "3200"; }, true},
             {[](OrvoLightGroupSettings& r) { r.group = " C\n"; }, false},
             {[](OrvoLightGroupSettings& r) { r.group = "c"; }, true},
             {[](OrvoLightGroupSettings& r) { r.meter = "\u00a0\t"; }, false},
             {[](OrvoLightGroupSettings& r) { r.distance = "2 m"; }, true},
             {[](OrvoLightGroupSettings& r) { r.channel = "4"; }, true},
         }) {
        auto row = rowAt(2);
        c.edit(row);
        EXPECT_EQ(row.hasContent(2), c.hasContent) << row.group << "|" << row.colorTemperature;
    }
    EXPECT_TRUE(rowAt(2).hasContent(3)) << "a letter that is not its own index is content";
}

TEST(OrvoLightSettingsTable, JsonRoundTripsEveryKey) {
    auto row = rowAt(0);
    row.power = "1/4";
    // The power value keeps the count at 2 here; without content the constructor would widen the
    // table to six.
    const OrvoLightSettingsTable table(2, {row}, {LightSettingsField::colorTemperature});
    const Json json = table;
    EXPECT_EQ(json["groupCount"], 2);
    EXPECT_EQ(json["enabledColumns"], Json::array({"colorTemperature"}));
    EXPECT_EQ(json["groups"][0]["id"], row.id.string());
    EXPECT_EQ(json["groups"][0].size(), 10u);
    EXPECT_EQ(decodeStored<OrvoLightSettingsTable>(json.dump()), table);
}

TEST(OrvoLightSettingsTable, DecodingFillsMissingKeysWithoutWidening) {
    // With no stored count the table gets six groups: the two stored rows keep their ids and C to
    // F are added.
    Json twoRows = Json::array({rowAt(0), rowAt(1)});
    const auto missingCount =
        decodeStored<OrvoLightSettingsTable>(Json{{"groups", twoRows}}.dump());
    ASSERT_TRUE(missingCount);
    EXPECT_EQ(missingCount->groupCount, 6);
    EXPECT_EQ(lettersOf(missingCount->groups), (Letters{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(missingCount->groups[1].id.string(), twoRows[1]["id"]);
    EXPECT_EQ(missingCount->enabledColumns, OrvoLightSettingsTable::allColumns());

    // The count stays at 3 while six rows are still created, so there can be more rows than the
    // count shows. An empty column list reads as all nine columns.
    const auto missingRows =
        decodeStored<OrvoLightSettingsTable>(R"({"groupCount":3,"enabledColumns":[]})");
    ASSERT_TRUE(missingRows);
    EXPECT_EQ(missingRows->groupCount, 3) << "decoding never widens";
    EXPECT_EQ(missingRows->groups.size(), 6u);
    EXPECT_EQ(missingRows->enabledColumns.size(), 9u);

    // Stored counts are clamped at both ends: 99 becomes 26, and -2 leaves a single row.
    EXPECT_EQ(decodeStored<OrvoLightSettingsTable>(R"({"groupCount":99,"groups":[]})")->groupCount,
              26);
    EXPECT_EQ(
        decodeStored<OrvoLightSettingsTable>(R"({"groupCount":-2,"groups":[]})")->groups.size(),
        1u);
}

TEST(OrvoLightSettingsTable, DecodingFailsOnAnIncompleteRowOrUnknownColumn) {
    // Absent keys of the table are filled in, but an absent key inside a row fails the whole
    // table, as do an unknown column and a count stored as text.
    Json row = rowAt(0);
    row.erase("meter");
    EXPECT_FALSE(decodeStored<OrvoLightSettingsTable>(Json{{"groups", {row}}}.dump()));
    EXPECT_FALSE(decodeStored<OrvoLightSettingsTable>(R"({"enabledColumns":["gel"]})"));
    EXPECT_FALSE(decodeStored<OrvoLightSettingsTable>(R"({"groupCount":"3"})"));
}

}  // namespace
}  // namespace lumora

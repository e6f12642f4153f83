/*
 * Exercises the preset bank's three editing calls, add, select and remove, against a bank whose
 * entries carry an id, a name and a value. What ties the calls together is selectedID: add points
 * it at the new entry, select changes it on request, and remove has to repair it when the selected
 * entry goes. Each test therefore checks the list and the selection together after a call. Overlay
 * references serve as the value type.
 */
#include <gtest/gtest.h>

#include "model/CaptureOneAdjustState.h"

namespace lumora {
namespace {

using Bank = AdjustmentPresetBank<SavedOverlayReference>;

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::vector<std::string> namesOf(const Bank& bank) {
    std::vector<std::string> names;
    for (const auto& entry : bank.entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST(AdjustmentPresetBank, AddMakesNamesUniqueRegardlessOfCaseAndSelectsTheEntry) {
    struct Case {
        std::vector<std::string> existing;
        std::string typed;
        std::string expected;
    };
    // Exactly at the length limit, so one more typed character is cut while this text passes
    // whole.
    const auto long120 = repeated("x", 120);
    const Case cases[] = {
        {{}, " Portrait \n", "Portrait"},
        {{"Portrait"}, "portrait", "portrait (2)"},
        {{"Portrait", "PORTRAIT (2)"}, "Portrait", "Portrait (3)"},
        // The suffix goes on the base name, not on the candidate before it.
        {{"A", "A (2)", "a (3)"}, "A", "A (4)"},
        {{}, "   ", "Untitled"},
        {{"Untitled"}, "", "Untitled (2)"},
        {{}, long120 + "yz", long120},
        // The cut is not applied again to a suffixed name.
        {{long120}, long120 + "y", long120 + " (2)"},
        // Characters, not bytes: 121 accented letters keep 120.
        {{}, repeated("\xC3\xA9", 121), repeated("\xC3\xA9", 120)},
    };
    for (const auto& c : cases) {
        Bank bank;
        // Existing names go straight into the list, since add would rename them and could not set
        // up a chosen clash. With "Portrait" and "PORTRAIT (2)" present, typing "Portrait" finds
        // both the plain name and suffix 2 taken when case is ignored, and so ends at "Portrait
        // (3)".
        for (const auto& name : c.existing) {
            bank.entries.push_back({Uuid::random(), name, {}});
        }
        const auto id = Uuid::random();
        SavedOverlayReference value;
        // Differs from the typed names, so the value check below would notice if add wrote the
        // entry's name into the value.
        value.name = "kept";
        bank.add(value, c.typed, id);
        ASSERT_EQ(bank.entries.size(), c.existing.size() + 1) << c.typed;
        EXPECT_EQ(bank.entries.back().name, c.expected) << c.typed;
        EXPECT_EQ(bank.entries.back().id, id);
        EXPECT_EQ(bank.entries.back().value, value);
        // Compares addresses: selectedEntry points into the bank's own vector, so the pointer must
        // not be kept across a change to entries.
        EXPECT_EQ(bank.selectedEntry(), &bank.entries.back());
    }
}

TEST(AdjustmentPresetBank, SelectAcceptsNoneOrAKnownIdAndRefusesAnUnknownOne) {
    Bank bank;
    const auto first = Uuid::random();
    const auto second = Uuid::random();
    bank.add({}, "One", first);
    bank.add({}, "Two", second);

    EXPECT_TRUE(bank.select(first));
    EXPECT_EQ(bank.selectedID, first);
    // A refused id must leave the earlier selection in place, not clear it.
    EXPECT_FALSE(bank.select(Uuid::random()));
    EXPECT_EQ(bank.selectedID, first);
    EXPECT_TRUE(bank.select(std::nullopt));
    EXPECT_EQ(bank.selectedID, std::nullopt);
    EXPECT_EQ(namesOf(bank), (std::vector<std::string>{"One", "Two"}));
}

TEST(AdjustmentPresetBank, RemoveMovesAnEmptiedSelectionToTheLastEntry) {
    struct Case {
        const char* what;
        int removed;         // index into the ids; -1 none, 3 unknown
        int selectedBefore;  // index, -1 none
        bool succeeds;
        std::vector<std::string> namesAfter;
        int selectedAfter;  // index into the ids, -1 none
    };
    const Case cases[] = {
        {"selected middle", 1, 1, true, {"A", "C"}, 2},
        {"selected last", 2, 2, true, {"A", "B"}, 1},
        {"other than selected", 0, 1, true, {"B", "C"}, 1},
        {"with no selection", 0, -1, true, {"B", "C"}, -1},
        {"no id", -1, 1, false, {"A", "B", "C"}, 1},
        {"unknown id", 3, 1, false, {"A", "B", "C"}, 1},
    };
    for (const auto& c : cases) {
        // Four ids for three entries: the last is never added and stands for the unknown id.
        const std::vector<Uuid> ids{Uuid::random(), Uuid::random(), Uuid::random(), Uuid::random()};
        Bank bank;
        bank.add({}, "A", ids[0]);
        bank.add({}, "B", ids[1]);
        bank.add({}, "C", ids[2]);
        // Set by hand because the adds above leave C selected. Removing the selected B then moves
        // the selection to C, the last entry left, while removing A with B selected leaves it on
        // B.
        bank.selectedID =
            c.selectedBefore < 0 ? std::nullopt : std::optional<Uuid>(ids[c.selectedBefore]);
        const auto removed = c.removed < 0 ? std::nullopt : std::optional<Uuid>(ids[c.removed]);
        EXPECT_EQ(bank.remove(removed), c.succeeds) << c.what;
        EXPECT_EQ(namesOf(bank), c.namesAfter) << c.what;
        EXPECT_EQ(bank.selectedID,
                  c.selectedAfter < 0 ? std::nullopt : std::optional<Uuid>(ids[c.selectedAfter]))
            << c.what;
    }

    // With no entry left to fall back on, the selection has to become empty, not keep the removed
    // id.
    Bank single;
    const auto only = Uuid::random();
    single.add({}, "Only", only);
    EXPECT_TRUE(single.remove(only));
    EXPECT_TRUE(single.entries.empty());
    EXPECT_EQ(single.selectedID, std::nullopt);
}

}  // namespace
}  // namespace lumora

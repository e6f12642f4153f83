/*
 * Checks three text helpers by calling them with plain values: the session button's title, the
 * title that counts Sets, and the note that tells where a session is assigned.
 */
#include <gtest/gtest.h>

#include "ui/sets/SetRegionTexts.h"

namespace lumora {
namespace {

// A soft hyphen allows a line break and shows nothing unless the line breaks there. The no-break
// space below keeps the line from breaking at a space.
const std::string shy = "\u00ad";
const std::string nbsp = "\u00a0";

std::optional<CaptureOneSessionAssignment> assigned(int slot = 1) {
    return CaptureOneSessionAssignment{.slot = slot, .sessionID = "S", .sessionName = "x"};
}

CaptureOneSessionDescriptor named(std::string name) {
    return CaptureOneSessionDescriptor{.sessionID = "S", .sessionName = std::move(name)};
}

TEST(SessionButtonTitle, WithoutAnAssignmentAsksForASessionOnTwoLines) {
    EXPECT_EQ(sessionButtonTitle(std::nullopt, std::nullopt), "SELECT\nSESSION");
    // An open session alone does not count; without an assignment its name is not used.
    EXPECT_EQ(sessionButtonTitle(std::nullopt, named("Morning")), "SELECT\nSESSION");
}

TEST(SessionButtonTitle, NamesBreakOnlyInsideWords) {
    const std::string e = "e\u0301";  // e with a combining acute: one character
    // Emoji joined by zero-width joiners are one character to the reader, so the expected title
    // has no soft hyphen inside them.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    struct Case {
        std::string name;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"Ab Cd", "A" + shy + "b" + shy + nbsp + "C" + shy + "d"},
             {"A", "A"},
             {"a ", "a"},  // trimmed by the display name
             {"Ab.cosessiondb", "A" + shy + "b"},
             {"Ab.COSESSIONDB", "A" + shy + "b"},
             {"Ab.cosessiondb.cosessiondb", "A" + shy + "b"},
             {"a\tb\nc", "a" + shy + nbsp + "b" + shy + nbsp + "c"},
             {"caf" + e + family, "c" + shy + "a" + shy + "f" + shy + e + shy + family},
             {"   ", "U" + shy + "n" + shy + "t" + shy + "i" + shy + "t" + shy + "l" + shy + "e" +
                         shy + "d" + shy + nbsp + "S" + shy + "e" + shy + "s" + shy + "s" + shy +
                         "i" + shy + "o" + shy + "n"},
         }) {
        EXPECT_EQ(sessionButtonTitle(assigned(), named(c.name)), c.expected) << c.name;
    }
    // Two suffixes where the display name keeps nothing else: nothing is left.
    EXPECT_EQ(sessionButtonTitle(assigned(), named(".cosessiondb.cosessiondb")), "");
}

TEST(SetCountTitle, CountsClampedToOneToTen) {
    // Counts outside the range take the nearest limit: -1 gives 1 and 14 gives 10.
    const std::pair<int, std::string> cases[] = {
        {-1, "1 set"}, {0, "1 set"},    {1, "1 set"},    {2, "2 sets"},
        {3, "3 sets"}, {10, "10 sets"}, {14, "10 sets"},
    };
    for (const auto& [count, title] : cases) {
        EXPECT_EQ(setCountTitle(count), title) << count;
    }
}

TEST(SessionAssignmentNote, TellsWhereTheSessionIsAssigned) {
    CaptureOneSessionDescriptor session = named("Shoot");
    EXPECT_EQ(sessionAssignmentNote(session, std::nullopt, 1), "Open Capture One session");
    // The note is the last part of the path; the slash at the end does not make it empty.
    session.capturePath = "/Volumes/Work/Shoot/Capture/";
    EXPECT_EQ(sessionAssignmentNote(session, std::nullopt, 1), "Capture");
    // With both paths set the document folder wins: Shoot, not Capture.
    session.documentFolderPath = "/Volumes/Work/Shoot";
    EXPECT_EQ(sessionAssignmentNote(session, std::nullopt, std::nullopt), "Shoot");

    EXPECT_EQ(sessionAssignmentNote(session, 1, 1), "Assigned to this slot");
    EXPECT_EQ(sessionAssignmentNote(session, 2, 1), "Assigned to Slot 2 - selecting will reassign");
    // Without a current slot the session counts as assigned elsewhere.
    EXPECT_EQ(sessionAssignmentNote(session, 2, std::nullopt),
              "Assigned to Slot 2 - selecting will reassign");
}

}  // namespace
}  // namespace lumora

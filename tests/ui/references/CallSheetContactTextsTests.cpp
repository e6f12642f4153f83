/*
 * Checks the texts, colours and sizes shown for contacts found in a call sheet, as plain values
 * without widgets. The first two tests deal with one contact: how its lists are split, written as
 * a line and outlined. The last deals with the whole set: its subtitle, which body is shown, and
 * how high that is.
 */
#include <gtest/gtest.h>

#include "ui/references/CallSheetContactTexts.h"

namespace lumora {
namespace {

CallSheetContactCandidate reached(std::vector<std::string> phones, std::vector<std::string> emails,
                                  bool selected = true) {
    CallSheetContactCandidate contact;
    contact.name = "Jane Doe";
    contact.phoneNumbers = std::move(phones);
    contact.emails = std::move(emails);
    contact.isSelected = selected;
    return contact;
}

TEST(CallSheetContactTextsTest, SplitsListsAtCommasSemicolonsAndLineFeeds) {
    // The separators give five pieces; the blank last two are dropped and the others trimmed,
    // which leaves three. The space within a number doesn't split it.
    EXPECT_EQ(splitCallSheetList("555 0100; 555 0101\n555 0102,,  "),
              (std::vector<std::string>{"555 0100", "555 0101", "555 0102"}));
    EXPECT_TRUE(splitCallSheetList("   ").empty());
    EXPECT_EQ(splitCallSheetList("JANE@EXAMPLE.COM, 555 0100, 555 0100"),
              (std::vector<std::string>{"JANE@EXAMPLE.COM", "555 0100", "555 0100"}))
        << "kept verbatim, duplicates too";
}

// Red needs both lists to be empty. Lists with just blank entries give the same line, since blanks
// are left out of the text, but keep the plain outline.
TEST(CallSheetContactTextsTest, DetailLineAndRedOutlineRule) {
    const struct {
        CallSheetContactCandidate contact;
        const char* line;
        bool isRed;
    } cases[] = {
        {reached({}, {}), "No phone or email found", true},
        {reached({" "}, {""}), "No phone or email found", false},
        {reached({"555 0100", "555 0101"}, {}), "555 0100, 555 0101", false},
        {reached({"555 0100", "555 0101"}, {"jane@example.com"}),
         "555 0100, 555 0101  |  jane@example.com", false},
        {reached({}, {"jane@example.com"}), "jane@example.com", false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(callSheetDetailLine(item.contact), item.line);
        const auto look = callSheetContactRowLook(item.contact, true);
        EXPECT_EQ(look.outlineWidth, item.isRed ? 1.3 : 1) << item.line;
        EXPECT_EQ(look.outline, (item.isRed ? SrgbColor{1, 0, 0, 0.7} : SrgbColor{1, 1, 1, 0.14}));
        EXPECT_EQ(look.detailText,
                  (item.isRed ? SrgbColor{1, 0, 0, 0.78} : SrgbColor{1, 1, 1, 0.54}));
    }
    // With false as the second argument the white outline drops from 0.14 to 0.06 opacity.
    EXPECT_EQ(callSheetContactRowLook(reached({"1"}, {}), false).outline,
              (SrgbColor{1, 1, 1, 0.06}));
}

TEST(CallSheetContactTextsTest, AnalysisSubtitleBodyAndHeights) {
    EXPECT_EQ(callSheetAnalysisSubtitle({}), "Choose which parsed contacts to add.");
    std::vector<CallSheetContactCandidate> contacts(12, reached({"1"}, {}, false));
    contacts[0].isSelected = contacts[4].isSelected = contacts[7].isSelected = true;
    EXPECT_EQ(callSheetAnalysisSubtitle(contacts), "3 selected of 12");

    using Body = CallSheetAnalysisBody;
    // While reading, the counts don't matter. After that 0 of 0 is noContacts, but 0 of 12 is
    // noMatch.
    EXPECT_EQ(callSheetAnalysisBody(true, 12, 12), Body::reading);
    EXPECT_EQ(callSheetAnalysisBody(false, 0, 0), Body::noContacts);
    EXPECT_EQ(callSheetAnalysisBody(false, 12, 0), Body::noMatch);
    EXPECT_EQ(callSheetAnalysisBody(false, 12, 3), Body::list);

    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::reading, 5), 92);
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::noMatch, 0), 92);
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::noContacts, 0), 112);
    // A row takes 38 and the gap between two rows 1: two rows give 38 + 1 + 38 = 77, fifteen give
    // 15 * 38 + 14 = 584. Forty rows get no more than that.
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::list, 1), 38);
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::list, 2), 77);
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::list, 15), 584);
    EXPECT_EQ(callSheetAnalysisBodyHeight(Body::list, 40), 584);
}

}  // namespace
}  // namespace lumora

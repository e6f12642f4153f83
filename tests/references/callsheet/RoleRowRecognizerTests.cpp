/*
 * Checks two recognizers: one for rows that open with an uppercase role title, and one for
 * background rows that pair a name with a call time. Contact markers such as phones, times and
 * dashes show where a name ends, and roles come out in the display spelling that roleDisplayName
 * gives, "1ST AD" as "1st AD". An empty expected list means that the row must be refused.
 */
#include <gtest/gtest.h>

#include "references/callsheet/CallSheetCandidateExpectation.h"
#include "references/callsheet/RoleRowRecognizer.h"

namespace lumora::references {
namespace {

struct RoleRowCase {
    const char* line;
    std::vector<ExpectedCandidate> expected;
};

// A second title starts a new person, so each phone stays with its own name. For G&E, the company
// joins the role and the person is read after the phone: "G&E - Acme Lighting" with John Roe. A
// call time can replace the phone or email, as the "PA - SET" row shows.
TEST(RoleRowRecognizerTest, RoleRowCandidates) {
    const RoleRowCase cases[] = {
        {"1ST AD Jane Doe 555-123-4567 2ND AD John Roe 555-987-6543",
         {{"Jane Doe", "1st AD", {"555-123-4567"}, {}},
          {"John Roe", "2nd AD", {"555-987-6543"}, {}}}},
        {"2ND 2ND AD Ann Lee 555-123-4567", {{"Ann Lee", "2nd 2nd AD", {"555-123-4567"}, {}}}},
        {"KEY GRIP Sam Poe 555-123-4567", {{"Sam Poe", "Key Grip", {"555-123-4567"}, {}}}},
        {"HMU ASSIST Kim Day 555-123-4567", {{"Kim Day", "HMU Assist", {"555-123-4567"}, {}}}},
        {"Producer Jane Doe 555-123-4567", {}},
        {"PRODUCERX Jane Doe", {}},
        {"Jane Doe PRODUCER", {}},
        {"G&E Acme Lighting 555-123-4567 John Roe",
         {{"John Roe", "G&E - Acme Lighting", {"555-123-4567"}, {}}}},
        {"G&E Acme Lighting 555-123-4567 John Roe set 2",
         {{"John Roe", "G&E - Acme Lighting", {"555-123-4567"}, {}}}},
        {"TALENT Jane Doe Agent: Max Poe 555-123-4567", {}},
        {"PRODUCER Jane Doe Agent: Max Poe 555-123-4567",
         {{"Jane Doe", "Producer", {"555-123-4567"}, {}}}},
        {"PRODUCER NAME PHONE EMAIL", {}},
        {"PRODUCER Jane Doe JANE@Example.com 7:00 AM",
         {{"Jane Doe", "Producer", {}, {"jane@example.com"}}}},
        {"PA - SET Sam Poe - 6:30 AM", {{"Sam Poe", "PA - Set", {}, {}}}},
        {"STYLIST Lou Park Cell: 555.123.4567", {{"Lou Park", "Stylist", {"555.123.4567"}, {}}}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(found(roleRowCandidates(item.line)), item.expected) << item.line;
    }
}

// "N/A" or "o/c" may stand where the time would be, and one line can hold several people. The time
// needs uppercase AM, and a role such as "KEY GRIP" isn't taken for a person.
TEST(RoleRowRecognizerTest, BackgroundCandidates) {
    const RoleRowCase cases[] = {
        {"Jane Doe - 7:00 AM", {{"Jane Doe", "Background", {}, {}}}},
        {"Jane Doe - 7:00 am", {}},
        {"KEY GRIP - 7:00 AM", {}},
        {"Jane O'Doe - - N/A Sam Poe - o/c",
         {{"Jane O'Doe", "Background", {}, {}}, {"Sam Poe", "Background", {}, {}}}},
        {"Jane - 7:00 AM", {}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(found(backgroundCandidates(item.line)), item.expected) << item.line;
    }
}

// Ordinary words get one capital and ordinals a lowercase ending, while short forms such as AD,
// HMU and PA stay uppercase.
TEST(RoleRowRecognizerTest, RoleDisplayName) {
    const std::pair<const char*, const char*> cases[] = {
        {"1ST AD", "1st AD"},
        {"2nd 2nd AD", "2nd 2nd AD"},
        {"KEY GRIP", "Key Grip"},
        {"HMU ASSIST", "HMU Assist"},
        {"G&E", "G&E"},
        {"PA - VAN", "PA - Van"},
        {"PHOTO ASSIST 1 & DIGITECH", "Photo Assist 1 & Digitech"},
    };
    for (const auto& [title, shown] : cases) {
        EXPECT_EQ(roleDisplayName(title), shown) << title;
    }
}

TEST(RoleRowRecognizerTest, ContactMarkerRangesComeInPatternOrder) {
    const auto ranges = contactMarkerRanges("Jane Doe - 7:00 AM 555-123-4567 set 2");
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[0].location, 19u);  // phone
    EXPECT_EQ(ranges[1].location, 11u);  // call time
    // The dash itself is at offset 9; its range starts at the space before it. The list isn't
    // sorted by position, so a caller that wants the first marker must take the smallest location,
    // here 8 and not the 19 at the front.
    EXPECT_EQ(ranges[2].location, 8u);   // dash
    EXPECT_EQ(ranges[3].location, 32u);  // set marker
}

}  // namespace
}  // namespace lumora::references

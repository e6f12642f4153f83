/*
 * Feeds call sheet lines to three recognizers that turn text into contact candidates, and checks
 * the splitters that separate names from roles. One recognizer judges a line by itself, one can
 * find several people in a row by their emails, and one also takes the line above plus the emails
 * and phones already matched. Results are compared as name, role, phones and emails, where an
 * empty list means that the line must give no candidate.
 */
#include <gtest/gtest.h>

#include "references/callsheet/CallSheetCandidateExpectation.h"
#include "references/callsheet/CallSheetWords.h"
#include "references/callsheet/ContactLineRecognizer.h"

namespace lumora::references {
namespace {

struct ContactLineCase {
    const char* line;
    std::vector<ExpectedCandidate> expected;
};

// A person needs a phone or an email here: a call time or "N/A" alone gives nothing. A line with
// two people still gives one candidate, and Jane Doe gets both phones; roleRowCandidates splits
// that same line into two people.
TEST(ContactLineRecognizerTest, SingleLineCandidate) {
    const ContactLineCase cases[] = {
        {"7:00 AM PRODUCER Jane Doe 555-123-4567",
         {{"Jane Doe", "PRODUCER", {"555-123-4567"}, {}}}},
        {"Jane Doe Producer 555-123-4567", {{"Jane Doe", "Producer", {"555-123-4567"}, {}}}},
        {"Jane Doe - 7:00 AM", {}},
        {"1ST AD Jane Doe 555-123-4567 2ND AD John Roe 555-987-6543",
         {{"Jane Doe", "1ST AD", {"555-123-4567", "555-987-6543"}, {}}}},
        {"1ST AD Jane Doe 2ND AD John Roe 555-987-6543",
         {{"John Roe", "1ST AD Jane Doe 2ND AD", {"555-987-6543"}, {}}}},
        {"G&E Acme Lighting 555-123-4567", {{"G&E Acme Lighting", "", {"555-123-4567"}, {}}}},
        {"Jane Doe \u2014 Producer \u2013 jane@Example.com",
         {{"Jane Doe", "Producer", {}, {"jane@example.com"}}}},
        {"Jane Doe N/A", {}},
        {"Key Grip 555-123-4567", {}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(found(singleLineCandidate(item.line)), item.expected) << item.line;
    }
}

// An email closes one person's stretch of the row, and the next stretch starts after it. In the
// second row, "Stage 4 Camera Dept KEY GRIP Sam Poe" lies between the two emails; taking off the
// name leaves a prefix from which roleFromPrefix gets "KEY GRIP".
TEST(ContactLineRecognizerTest, EmailRowCandidates) {
    const ContactLineCase cases[] = {
        {"KEY GRIP Sam Poe 555-123-4567 Sam.Poe@Example.com",
         {{"Sam Poe", "KEY GRIP", {"555-123-4567"}, {"sam.poe@example.com"}}}},
        {"Call 7:00 AM | 1ST AC Ann Lee - ann@example.com Stage 4 Camera Dept KEY GRIP Sam Poe "
         "sam@example.com",
         {{"Ann Lee", "1ST AC", {}, {"ann@example.com"}},
          {"Sam Poe", "KEY GRIP", {}, {"sam@example.com"}}}},
        {"jane@example.com", {}},
        {"Producer Jane Doe jane@example.com",
         {{"Jane Doe", "Producer", {}, {"jane@example.com"}}}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(found(emailRowCandidates(item.line)), item.expected) << item.line;
    }
}

// The line above decides what the words mean. "Catering" is the name under a heading, but becomes
// the role when a person stands above it; "Wardrobe" above a person supplies the role instead.
TEST(ContactLineRecognizerTest, ContextLineCandidate) {
    const struct {
        const char* line;
        const char* previous;
        std::vector<ExpectedCandidate> expected;
    } cases[] = {
        {"Catering 555-123-4567", "LOCATION INFORMATION", {{"Catering", "", {"555-123-4567"}, {}}}},
        {"Catering 555-123-4567", "Jane Doe", {{"Jane Doe", "Catering", {"555-123-4567"}, {}}}},
        {"555-123-4567", "Jane Doe", {{"Jane Doe", "", {"555-123-4567"}, {}}}},
        {"555-123-4567", "Weather Report", {}},
        {"Jane Doe | Producer 555-123-4567", "", {{"Jane Doe", "Producer", {"555-123-4567"}, {}}}},
        {"Jane Doe 555-123-4567", "Wardrobe", {{"Jane Doe", "Wardrobe", {"555-123-4567"}, {}}}},
        {"Lead\tJane Doe 555-123-4567", "", {{"Jane Doe", "Lead", {"555-123-4567"}, {}}}},
        {"Jane Doe Agent: Max Poe 555-123-4567",
         "",
         {{"Jane Doe", "Talent", {"555-123-4567"}, {}}}},
    };
    for (const auto& item : cases) {
        // The matches come from the line itself, so a phone in the line above would not be passed
        // on.
        const auto emails = regexMatches(item.line, callSheetPatterns().email);
        const auto phones = regexMatches(item.line, callSheetPatterns().phone);
        EXPECT_EQ(found(contextLineCandidate(item.line, item.previous, emails, phones)),
                  item.expected)
            << item.line << " after " << item.previous;
    }
}

void PrintTo(const NameAndRole& value, std::ostream* out) {
    *out << "{" << value.name << " | " << value.role << "}";
}

TEST(ContactLineRecognizerTest, Splitters) {
    EXPECT_EQ(roleFromPrefix("Call 7:00 AM | 1ST AC"), "1ST AC");
    EXPECT_EQ(roleFromPrefix("Stage 4 Camera Dept KEY GRIP"), "KEY GRIP");
    EXPECT_EQ(roleFromPrefix("Lead Stylist"), "Lead Stylist");
    EXPECT_EQ(roleFromPrefix("basecamp 2nd AC"), "2nd AC");

    // The agent's name is dropped and the marker itself makes the person "Talent".
    EXPECT_EQ(nameAndRoleFromWords("Jane Doe Agent: Max Poe"), (NameAndRole{"Jane Doe", "Talent"}));
    EXPECT_EQ(nameAndRoleFromWords("Gaffer Jane Doe Set"), (NameAndRole{"Jane Doe", "Gaffer Set"}));
    // With no known role beside the name, the words stay together as the name. A tab after "Lead"
    // would separate it, as the context table shows.
    EXPECT_EQ(nameAndRoleFromWords("Lead Jane Doe Stage"),
              (NameAndRole{"Lead Jane Doe Stage", ""}));
    EXPECT_EQ(nameAndRoleFromWords("Wardrobe"), (NameAndRole{"Wardrobe", ""}));
    EXPECT_EQ(nameAndRoleFromWords(""), (NameAndRole{}));

    EXPECT_EQ(nameAndRoleFromCells({"Jane Doe", "Producer", "Stage 2"}),
              (NameAndRole{"Jane Doe", "Producer Stage 2"}));
    // When the role comes first, the cell after the name is left out; with the name first, the
    // remaining cells join into the role.
    EXPECT_EQ(nameAndRoleFromCells({"Producer", "Jane Doe", "Stage 2"}),
              (NameAndRole{"Jane Doe", "Producer"}));
    EXPECT_EQ(nameAndRoleFromCells({"Producer", "Stage 2"}), (NameAndRole{"Producer", "Stage 2"}));

    // A tab or a wide gap splits cells, and the em space counts towards the gap. "Cell:" is a bare
    // label and leaves no cell behind.
    EXPECT_EQ(splitCells("Jane Doe\t Producer  \u2003Cell:"),
              (std::vector<std::string>{"Jane Doe", "Producer"}));
    EXPECT_EQ(splitNameAndRole("Jane"), std::nullopt);
    // N/A starts at offset 5 and the phone at 9, so the smaller offset wins.
    EXPECT_EQ(earliestContactMarker("Jane N/A 555-123-4567"), 5u);
    EXPECT_EQ(earliestContactMarker("Jane Doe"), std::nullopt);
}

}  // namespace
}  // namespace lumora::references

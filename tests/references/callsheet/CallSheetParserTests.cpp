/*
 * Follows a call sheet from file to contact list: bytes become text, text is split into lines and
 * read into candidates, and candidates are merged into a list sorted by name. Text comes from a
 * PDF's pages if the probe can read them, otherwise from UTF-8, and from rich text as the last
 * resort. Merging folds people by name or shared email into the one kept first. Size limits keep
 * the pattern matching from running for too long, and the rich text reader is also tested on its
 * own.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "references/callsheet/CallSheetCandidateExpectation.h"
#include "references/callsheet/CallSheetParser.h"
#include "references/callsheet/RichTextReader.h"
#include "support/FakeImageProbe.h"
#include "support/GeneratedPdf.h"
#include "support/PopplerPdfProbe.h"
#include "support/TemporaryDirectory.h"
#include "support/TestSourcePath.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora::references {
namespace {

using testing::readFile;
using testing::TemporaryDirectory;
using testing::writeFile;

// Fills the fields by position, ending with isSelected as true. The fresh id lets a test see which
// of several merged candidates gave its id to the result.
CallSheetContactCandidate candidate(std::string name, std::string position,
                                    std::vector<std::string> phones = {},
                                    std::vector<std::string> emails = {}) {
    return {Uuid::random(),    std::move(name),   std::move(position),
            std::move(phones), std::move(emails), true};
}

TEST(CallSheetParserTest, ParsesASheetIntoMergedSortedCandidates) {
    const std::string sheet =
        readFile(testing::testSourcePath("references/callsheet/fixtures/call-sheet.txt"));

    const auto parsed = parseCallSheetText(sheet);
    const auto merged = mergeCallSheetCandidates(parsed);

    // The line after the sunrise line is read as usual; a cut-off line skips only itself.
    ASSERT_FALSE(parsed.empty());
    EXPECT_EQ(parsed.front().name, "Jane Doe");
    EXPECT_EQ(parsed.front().position, "Producer");
    // Each line goes to the first recogniser that takes it: the single-line one takes a
    // company whose words pass the name test and a name with only an address, before the
    // role-row and context readings are tried.
    EXPECT_EQ(found(merged),
              (std::vector<ExpectedCandidate>{
                  {"Ann Lee", "1ST AD", {"555-123-4567", "555-987-6543"}, {}},
                  {"G&E Acme Lighting", "", {"555-444-5555"}, {}},
                  {"Jane Doe", "Producer / Line Producer", {"555-000-1234"}, {"jane@example.com"}},
                  {"Kim Day", "", {}, {"kim@example.com"}},
                  {"Lou Park", "Background", {}, {}},
                  {"Rita Moss", "", {"555-333-1111"}, {}},
                  {"Sam Poe", "KEY GRIP", {"555-222-3333"}, {"sam.poe@example.com"}},
                  {"St. Mary", "Medical Center", {"555-111-0000"}, {}},
              }));
    // Jane Doe was built from more than one candidate, as her joined position shows, and keeps the
    // id of the first, which is also the first one parsed.
    EXPECT_EQ(merged[2].id, parsed.front().id);
}

TEST(CallSheetParserTest, MergeFoldsSameNamesAndSharedEmails) {
    const auto first = candidate("Jane Doe", "Producer", {"555-123-4567"}, {"jane@example.com"});
    const auto shared = candidate("Jane Q. Doe", "", {}, {"JANE@example.com", "jd@example.com"});
    // Joins by name regardless of case. The time is cut from the position before it is appended,
    // and the phone number is trimmed, so it equals the one already held and is not added twice.
    const auto upper = candidate("JANE DOE", "Line Producer 7:00 AM", {"555-123-4567 "}, {});
    const auto other = candidate("adam Roe", "Cell: Gaffer");
    // A heading taken for a name is dropped in the merge, and so is the next candidate, whose name
    // is empty once the bar and spaces are removed.
    const auto cutoff = candidate("NEAREST HOSPITAL", "");
    const auto empty = candidate(" | ", "Producer");

    const auto merged = mergeCallSheetCandidates({first, shared, upper, other, cutoff, empty});

    ASSERT_EQ(merged.size(), 2u);
    // The order ignores case; by bytes the capital J would come before the small a.
    EXPECT_EQ(merged[0].name, "adam Roe");
    EXPECT_EQ(merged[0].position, "Gaffer");
    EXPECT_EQ(merged[1], (CallSheetContactCandidate{first.id,
                                                    "Jane Doe",
                                                    "Producer / Line Producer",
                                                    {"555-123-4567"},
                                                    {"jane@example.com", "jd@example.com"},
                                                    true}));
}

TEST(CallSheetParserTest, MergeTakesTheFirstKeptCandidateThatMatchesEitherWay) {
    // The incoming Bob shares Ann's address and Bob's name: Ann was kept first, so Ann takes it,
    // and the address Ann gains then brings a later Cy to Ann as well.
    const auto merged = mergeCallSheetCandidates({
        candidate("Ann Lee", "", {}, {"ann@example.com"}),
        candidate("Bob Ray", "Grip"),
        candidate("Bob Ray", "", {}, {"ann@example.com", "shared@example.com"}),
        candidate("Cy Poe", "", {}, {"SHARED@example.com"}),
    });
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].name, "Ann Lee");
    EXPECT_EQ(merged[0].emails,
              (std::vector<std::string>{"ann@example.com", "shared@example.com"}));
    // Ann taking the third candidate does not join the two people: the Bob kept earlier remains an
    // entry of his own, without an address.
    EXPECT_EQ(merged[1].name, "Bob Ray");
    EXPECT_TRUE(merged[1].emails.empty());
}

TEST(CallSheetParserTest, MergingTensOfThousandsOfPeopleFinishes) {
    // Every kept candidate was once compared with every incoming one: 3,000 people took more
    // than 20 seconds, and these would take far longer than the test's time limit.
    std::vector<CallSheetContactCandidate> candidates;
    constexpr int people = 20000;
    // The second round shares nothing but the address with the first, so each of its 20,000
    // candidates must find its person by email. The name Someone Else never becomes an entry,
    // because the address matches first.
    for (int copy = 0; copy < 2; ++copy) {
        for (int person = 0; person < people; ++person) {
            const auto number = std::to_string(person);
            candidates.push_back(candidate(copy == 0 ? "Person Number " + number : "Someone Else",
                                           copy == 0 ? "Grip" : "Electric", {},
                                           {"p" + number + "@example.com"}));
        }
    }
    const auto merged = mergeCallSheetCandidates(candidates);
    // 40,000 candidates fold into 20,000 people, and the joined position shows that both rounds
    // reached each person.
    ASSERT_EQ(merged.size(), std::size_t(people));
    for (const auto& person : merged) {
        EXPECT_EQ(person.position, "Grip / Electric") << person.name;
    }
}

TEST(CallSheetParserTest, OverlongLinesAndTextsAreLeftOutAndLogged) {
    log::setEchoToStandardOutput(false);
    // The log is shared by the whole process, so earlier entries are removed before the exact
    // lines are compared below.
    log::clearForTests();
    // A word of 16 KB once took more than 20 seconds in the patterns; a line that long, or
    // with such a word, is nothing a call sheet holds.
    const std::string longWord(16 * 1024, 'a');
    // The second and third lines are over the limits, one with a 16 KB word and one with 3,000
    // letters. They are skipped one by one, so the lines around them are still read.
    const auto parsed = parseCallSheetText("KEY GRIP Sam Poe 555-123-4567\n" + longWord +
                                           "@example.com 555-123-4567\n" + std::string(3000, 'x') +
                                           " " + "\nKim Day 555-987-6543");
    EXPECT_EQ(found(parsed), (std::vector<ExpectedCandidate>{
                                 {"Sam Poe", "KEY GRIP", {"555-123-4567"}, {}},
                                 {"Kim Day", "", {"555-987-6543"}, {}},
                             }));
    // A text of megabytes never finished; it is not analysed.
    std::string large;
    // Stops just past the limit: 34,953 lines of 30 bytes make 1,048,590 bytes. Each line could be
    // read by itself, so the empty result comes from the total size.
    while (large.size() <= maximumCallSheetTextBytes) {
        large += "KEY GRIP Sam Poe 555-123-4567\n";
    }
    EXPECT_TRUE(parseCallSheetText(large).empty());

    std::vector<std::string> lines;
    for (const auto& entry : log::recentEntries()) {
        lines.push_back(entry.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Lumora call sheet analysis skipped 2 line(s) longer than 2000 bytes or "
                         "with a word longer than 256 bytes",
                         "Lumora call sheet not analysed: its text is longer than 1048576 bytes",
                     }));
}

TEST(CallSheetParserTest, MergeKeepsSelectionWhenEitherSideIsSelectedAndSortsStably) {
    auto unselected = candidate("Jane Doe", "");
    unselected.isSelected = false;
    // One selected side is enough to select the result; it stays unselected when neither side is.
    EXPECT_TRUE(mergedCandidate(unselected, candidate("Jane Doe", "")).isSelected);
    EXPECT_FALSE(mergedCandidate(unselected, unselected).isSelected);

    text::LocaleScope locale("en_US");
    const auto sorted =
        mergeCallSheetCandidates({candidate("Crew 10 Lee", ""), candidate("crew 9 Lee", ""),
                                  candidate("Ben Ode", ""), candidate("ben \u00D6de", "")});
    std::vector<std::string> names;
    for (const auto& item : sorted) {
        names.push_back(item.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Ben Ode", "ben \u00D6de", "crew 9 Lee", "Crew 10 Lee"}));
    EXPECT_TRUE(mergeCallSheetCandidates({}).empty());
    EXPECT_TRUE(parseCallSheetText("").empty());
}

TEST(CallSheetParserTest, LinesAreSplitAtEveryLineBreakAndNoBreakSpacesAreSpaces) {
    // The sample mixes CR LF, a line separator and a next-line character. The last one leaves a
    // name and a phone number on separate lines, which are read together as one candidate. The
    // escape takes exactly four hex digits, so the 555 after it belongs to the phone number.
    const auto parsed = parseCallSheetText(
        "PRODUCER\u00A0Jane   Doe\r\nKEY GRIP Sam Poe 555-123-4567\u2028"
        "Kim Day\u0085555-987-6543");
    EXPECT_EQ(found(parsed), (std::vector<ExpectedCandidate>{
                                 {"Jane Doe", "Producer", {}, {}},
                                 {"Sam Poe", "KEY GRIP", {"555-123-4567"}, {}},
                                 {"Kim Day", "", {"555-987-6543"}, {}},
                             }));
}

TEST(CallSheetParserTest, ReadsPdfPagesWhateverTheExtensionsCase) {
    TemporaryDirectory folder;
    // The empty page in the middle must not end the reading, since Kim Day is on the third.
    writeFile(folder / "sheet.PDF",
              testing::generatedPdf({{"PRODUCER Jane Doe 555-123-4567"}, {}, {"Kim Day"}}));
    writeFile(folder / "scan.PDF", testing::generatedPdf({{}, {}}));
    platform::PopplerPdfProbe probe;

    const std::string text = callSheetText(folder / "sheet.PDF", probe);
    EXPECT_NE(text.find("PRODUCER Jane Doe 555-123-4567"), std::string::npos);
    EXPECT_NE(text.find("Kim Day"), std::string::npos);

    // A PDF that opens but has no text on its pages gives an empty text; its raw bytes are not
    // read as text instead.
    EXPECT_EQ(callSheetText(folder / "scan.PDF", probe), "");
    EXPECT_TRUE(callSheetCandidates({folder / "scan.PDF"}, probe).empty());
}

TEST(CallSheetParserTest, FallsBackFromPdfToUtf8ToRichText) {
    TemporaryDirectory folder;
    // Not a PDF despite its name: read as text.
    writeFile(folder / "typed.pdf", "PRODUCER Jane Doe 555-123-4567\n");
    // RTF in valid UTF-8 stays as it is, control words and all.
    writeFile(folder / "utf8.rtf", "{\\rtf1\\ansi PRODUCER Jane Doe\\par}");
    // Windows-1252 bytes: not UTF-8, so read as rich text.
    writeFile(folder / "latin.rtf",
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Helvetica;}}{\\*\\generator Writer;}"
              "\\f0 PRODUCER J\xF6rg M\\'fcller\\par KEY GRIP Sam\\~Poe \\u8212?\\tab "
              "555-123-4567\\line}");
    writeFile(folder / "binary.dat", "\xFF\xFE\x00\x01");
    // No PDF content is set on this probe, so typed.pdf falls through to the text reading.
    platform::FakeImageProbe probe;

    EXPECT_EQ(callSheetText(folder / "typed.pdf", probe), "PRODUCER Jane Doe 555-123-4567\n");
    EXPECT_EQ(callSheetText(folder / "utf8.rtf", probe), "{\\rtf1\\ansi PRODUCER Jane Doe\\par}");
    EXPECT_EQ(callSheetText(folder / "latin.rtf", probe),
              "PRODUCER J\u00F6rg M\u00FCller\nKEY GRIP Sam\u00A0Poe \u2014\t555-123-4567\n");
    EXPECT_EQ(callSheetText(folder / "binary.dat", probe), "");
    EXPECT_EQ(callSheetText(folder / "missing.txt", probe), "");

    const auto candidates =
        callSheetCandidates({folder / "latin.rtf", folder / "typed.pdf"}, probe);
    // Candidates from both files form one list sorted by name, whatever the order of the files. A
    // row with a phone number keeps its role as typed, PRODUCER, while the row without one yields
    // Producer.
    EXPECT_EQ(found(candidates), (std::vector<ExpectedCandidate>{
                                     {"Jane Doe", "PRODUCER", {"555-123-4567"}, {}},
                                     {"J\u00F6rg M\u00FCller", "Producer", {}, {}},
                                     {"Sam Poe", "KEY GRIP", {"555-123-4567"}, {}},
                                 }));
}

TEST(RichTextReaderTest, ReadsUnicodeEscapesGroupsAndSurrogates) {
    EXPECT_EQ(richTextPlainText("plain text"), std::nullopt);
    // The count of 2 makes the reader skip two fallback characters after code 233, but it ends
    // with its group, so later codes skip one. Negative codes are 16-bit values: -10179 is D83D
    // and -8704 is DE00, which together make U+1F600.
    EXPECT_EQ(richTextPlainText("{\\rtf1{\\uc2 \\u233\\'e9\\'e9 x}\\u-10179?\\u-8704? \\{ok\\}}"),
              "\u00E9 x\U0001F600 {ok}");
    // Groups holding the title and picture data add nothing to the text, and each par becomes a
    // line break.
    EXPECT_EQ(richTextPlainText("{\\rtf1{\\info{\\title Sheet}}{\\pict 0123}Body\\par\\par}"),
              "Body\n\n");
}

TEST(RichTextReaderTest, EscapesOfNoCharacterBecomeTheReplacementCharacter) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    for (const auto& [rtf, text] : {
             // 1114112 is one past the last code point, 10FFFF. 4294967361 is 2 to the power of 32
             // plus 65, so cutting it to 32 bits would wrongly give the letter A. -99999 stays
             // negative even after 65536 is added. With two high surrogates in a row, the first is
             // replaced and the second still pairs with the low one.
             Case{"{\\rtf1 a\\u1114112?b}", "a\uFFFDb"},
             Case{"{\\rtf1 a\\u9999999999?b}", "a\uFFFDb"},
             Case{"{\\rtf1 a\\u4294967361?b}", "a\uFFFDb"},
             Case{"{\\rtf1 a\\u-99999?b}", "a\uFFFDb"},
             // Lone surrogates: a low one, a high one before text, two highs, one at the end.
             Case{"{\\rtf1 a\\u-8704?b}", "a\uFFFDb"},
             Case{"{\\rtf1 a\\u-10179?b}", "a\uFFFDb"},
             Case{"{\\rtf1 \\u-10179?\\u-10179?\\u-8704?}", "\uFFFD\U0001F600"},
             Case{"{\\rtf1 a\\u-10179?}", "a\uFFFD"},
         }) {
        const auto plain = richTextPlainText(rtf);
        // Has to stop the test on a missing value, because the lines below dereference it.
        ASSERT_TRUE(plain) << rtf;
        // Before a double colon just namespaces and types are looked up, so the loop variable text
        // does not hide the namespace of that name.
        EXPECT_TRUE(text::isValidUtf8(*plain)) << rtf;
        EXPECT_EQ(*plain, text) << rtf;
    }
}

}  // namespace
}  // namespace lumora::references

/*
 * Checks text extraction from PDFs that each test generates in a temporary folder. The result has
 * two levels: no value when the file can't be opened as a PDF, otherwise a list with one string
 * for each page that has text. The tests cover which pages appear, how lines are put together and
 * which files give no value.
 */
#include <gtest/gtest.h>

#include "platform/linux/PopplerPdfText.h"
#include "support/GeneratedPdf.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::generatedPdf;
using testing::generatedPdfOfPieces;
using testing::TemporaryDirectory;
using testing::writeFile;

TEST(PopplerPdfTextTest, GivesEachPageWithTextInPageOrderAndLeavesOutPagesWithout) {
    TemporaryDirectory folder;
    const auto file = folder / "sheet.pdf";
    // The middle page is empty, so index 1 of the result is the third page of the file: an index
    // counts pages with text and is not a page number.
    writeFile(file, generatedPdf({{"PRODUCER Jane Doe 555-123-4567", "KEY GRIP Sam Poe"},
                                  {},
                                  {"Catering 555-987-6543"}}));

    const auto pages = PopplerPdfText().pageTexts(file);

    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 2u);
    EXPECT_NE((*pages)[0].find("PRODUCER Jane Doe 555-123-4567\nKEY GRIP Sam Poe"),
              std::string::npos);
    EXPECT_NE((*pages)[1].find("Catering 555-987-6543"), std::string::npos);
}

TEST(PopplerPdfTextTest, APdfWithoutTextGivesNoPages) {
    TemporaryDirectory folder;
    const auto file = folder / "scan.PDF";
    writeFile(file, generatedPdf({{}, {}}));

    const auto pages = PopplerPdfText().pageTexts(file);

    // An opened PDF without text gives an empty list, which callers can tell apart from the
    // nullopt of a file that doesn't open.
    ASSERT_TRUE(pages.has_value());
    EXPECT_TRUE(pages->empty());
}

TEST(PopplerPdfTextTest, FilesThatDoNotOpenAsPdfGiveNone) {
    TemporaryDirectory folder;
    writeFile(folder / "notes.pdf", "Jane Doe 555-123-4567\n");
    // Keeps only the first 40 bytes, so the file begins like a PDF but lacks the rest of its
    // structure.
    writeFile(folder / "cut.pdf", generatedPdf({{"Jane Doe"}}).substr(0, 40));

    for (const char* name : {"notes.pdf", "cut.pdf", "missing.pdf"}) {
        EXPECT_EQ(PopplerPdfText().pageTexts(folder / name), std::nullopt) << name;
    }
}

// A row drawn right half first, as layout programs often do, still reads left to right on one
// line: the recognisers expect a crew row's name and number on one line.
TEST(PopplerPdfTextTest, ReadsARowDrawnOutOfOrderAsOneLineInReadingOrder) {
    TemporaryDirectory folder;
    const auto file = folder / "columns.pdf";
    // Each piece is x, y and text. PDF y grows upwards, so the row at 700 reads before the one at
    // 680. The first row is drawn right half first and the second left half first, so both orders
    // are covered.
    writeFile(file, generatedPdfOfPieces({{{300, 700, "555-123-4567"},
                                           {36, 700, "1ST AD Jane Doe"},
                                           {36, 680, "2ND AD John Roe"},
                                           {300, 680, "555-987-6543"}}}));

    const auto pages = PopplerPdfText().pageTexts(file);

    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 1u);
    // The columns' gap comes as a run of spaces.
    std::string text;
    // Squeezes each run of spaces to one and keeps line ends, so the checks below don't depend on
    // the gap's width but still fail if a row is split over two lines.
    for (const char character : (*pages)[0]) {
        if (character != ' ' || text.empty() || text.back() != ' ') {
            text += character;
        }
    }
    EXPECT_NE(text.find("1ST AD Jane Doe 555-123-4567\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2ND AD John Roe 555-987-6543"), std::string::npos) << text;
}

}  // namespace
}  // namespace lumora::platform

/*
 * Checks the compact totals of a folder summary, where images add up over capture, selects and
 * output, while the size is the session byte count if set and otherwise capture plus output.
 */
#include <gtest/gtest.h>

#include "model/SessionFolderSummary.h"
#include "text/Text.h"

namespace lumora {
namespace {

TEST(SessionFolderSummary, EmptySummaryShowsNoSessionAndZeroTotals) {
    text::LocaleScope english("en_US");
    const auto& empty = SessionFolderSummary::empty();
    EXPECT_EQ(empty.sessionName, "No Session");
    EXPECT_EQ(empty.capture, FolderCount::empty());
    EXPECT_FALSE(empty.capturePath || empty.selectsPath || empty.outputPath ||
                 empty.sessionByteCount || empty.selectInventory || empty.documentFolderPath ||
                 empty.captureOneCapturePath);
    EXPECT_EQ(empty.compactTotalsText(), "0 img\n0.00 GB");
}

TEST(SessionFolderSummary, CompactTotalsAddImagesOfAllFoldersAndBytesWithoutSelects) {
    SessionFolderSummary summary;
    // 1000 + 200 + 34 gives 1,234 images; 1.5 GB + 0.25 GB gives 1.75 GB, with the 0.9 GB of
    // selects left out.
    summary.capture.imageCount = 1000;
    summary.selects.imageCount = 200;
    summary.output.imageCount = 34;
    summary.capture.byteCount = 1'500'000'000;
    summary.output.byteCount = 250'000'000;
    summary.selects.byteCount = 900'000'000;
    {
        text::LocaleScope english("en_US");
        EXPECT_EQ(summary.compactTotalsText(), "1,234 img\n1.75 GB");
    }
    text::LocaleScope german("de_DE");
    // Replaces the folder sum: 12,345,678,901 bytes round to 12.35 decimal gigabytes.
    summary.sessionByteCount = 12'345'678'901;
    EXPECT_EQ(summary.compactTotalsText(), "1.234 img\n12.35 GB")
        << "the size keeps its point whatever the locale";
    // A negative count shows as zero and does not fall back to the 1.75 GB folder sum.
    summary.sessionByteCount = -5;
    EXPECT_EQ(summary.compactTotalsText(), "1.234 img\n0.00 GB");
}

}  // namespace
}  // namespace lumora

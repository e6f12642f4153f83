/*
 * Feeds a hand-built report to the file overview view and reads its table back through
 * QAccessible, the way a screen reader would. The interface queried for the view is the card, and
 * its children are the table's rows from top to bottom. The second half changes one list and calls
 * setReport again, because a row held from before has to stay the same element when the table
 * grows.
 */
#include <gtest/gtest.h>

#include <QAccessible>

#include "text/Text.h"
#include "ui/folders/AccessibleReading.h"
#include "ui/folders/FolderCompareFileOverviewView.h"

namespace lumora::ui {
namespace {

using testing::AccessibleReading;
using testing::childReadings;

TEST(FolderCompareReportAccessibilityTest, TheTablesRowsReadTheirTitlesAndBothRootsValues) {
    // The expected values hold grouped digits such as 12,345, which depend on the locale, so it is
    // fixed for the whole test.
    text::LocaleScope locale("en_US");
    FolderCompareRow root;
    root.captureFolderExists = true;
    root.outputFolderExists = true;
    root.captureFileCount = 3;
    root.missingFilenames = {"a.CR3", "b.CR3"};
    root.outputOnlyFilenames = {"c.CR3"};
    FolderCompareReport report;
    report.captureRootPath = "/Shoot/Capture";
    report.outputRootPath = "/Shoot/Output";
    report.rows = {root};
    // Matching Names reads 14 and 11 from these, which fits 10 + 4 and 11 + 0.
    report.overview = {10, 11, 4, 0};
    // Total files reads the root counts, not the rows: 12,345 appears although the row's
    // captureFileCount is 3.
    report.captureRootCount.fileCount = 12345;
    report.captureRootCount.byteCount = 999;
    report.outputRootCount.byteCount = 2'000'000'000;
    report.captureSelectCount = 7;

    FolderCompareFileOverviewView view;
    view.resize(900, 400);
    view.setReport(report);
    view.show();
    auto* card = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Issues Detected"));

    using Role = QAccessible::Role;
    const auto row = [](const char* title, const char* value) {
        return AccessibleReading{Role::Row, title, value, ""};
    };
    EXPECT_EQ(childReadings(*card), (std::vector<AccessibleReading>{
                                        row("Matching Names", "Capture: 14, Output: 11"),
                                        row("Missing Files", "Capture: 2, Output: 1"),
                                        row("Duplicates", "Capture: 0, Output: 0"),
                                        row("Empty Folders", "Capture: 0, Output: 0"),
                                        row("Total files", "Capture: 12,345, Output: 0"),
                                        row("Total selects", "Capture: 7, Output: 0"),
                                        row("Total Size", "Capture: 999 B, Output: 2.00 GB"),
                                    }));
    // The value reaches a screen reader as text, as a folder row's does.
    auto* missing = card->child(1);
    ASSERT_NE(missing->textInterface(), nullptr);
    EXPECT_EQ(missing->textInterface()->text(0, -1), QStringLiteral("Capture: 2, Output: 1"));
    EXPECT_EQ(card->indexOfChild(missing), 1);
    // rect() and childAt() both work in screen coordinates, so the row's centre needs no mapping.
    EXPECT_EQ(card->childAt(missing->rect().center().x(), missing->rect().center().y()), missing);

    // A row that joins the table moves the ones below without dropping them.
    report.rows[0].sizeMismatchedFilenames = {"x.CR3"};
    // Size Differences slides in at index 2, so Duplicates moves from 2 to 3. Comparing pointers
    // shows that child(1) was kept and not rebuilt.
    view.setReport(report);
    EXPECT_EQ(card->child(2)->text(QAccessible::Name), QStringLiteral("Size Differences"));
    EXPECT_EQ(card->child(1), missing);
    EXPECT_EQ(card->child(3)->text(QAccessible::Value), QStringLiteral("Capture: 0, Output: 0"));
}

}  // namespace
}  // namespace lumora::ui

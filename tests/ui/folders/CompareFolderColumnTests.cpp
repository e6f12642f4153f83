/*
 * Checks a folder column in two respects: how it shortens its root path to the width at hand, and
 * what it offers to assistive technology. The accessibility fixture builds a small folder tree,
 * gives the column callbacks that log to a list, and describes four lines to show. The test reads
 * the accessible tree back through readingOf and childReadings, triggers actions on it and
 * compares the log. The lines point into the fixture's tree, so the tree has to stay in place
 * while the column shows them.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>

#include "text/Text.h"
#include "ui/folders/AccessibleReading.h"
#include "ui/folders/CompareFolderColumn.h"
#include "ui/folders/FolderNodeSamples.h"

namespace lumora::ui {
namespace {

using testing::AccessibleReading;
using testing::childReadings;
using testing::readingOf;
using testing::sampleFolder;

TEST(CompareFolderColumnTest, TheRootPathIsCutAgainInTheMiddleAtEveryWidth) {
    const QString root =
        QStringLiteral("/Volumes/Studio Archive/Clients/2024/Northwind Spring Campaign/Capture");
    QWidget frame;
    frame.resize(1600, 400);
    // The frame owns the column and deletes it. No layout manages the column, so resize() alone
    // decides its width.
    auto* column = new CompareFolderColumn(&frame);
    column->resize(320, 400);
    frame.show();
    column->setHeader({.title = QStringLiteral("Left folder"), .rootPath = root.toStdString()});
    const QLabel* path = nullptr;
    // The path label is found by its tooltip, which holds the full path however much of it is
    // displayed.
    for (const auto* label : column->findChildren<QLabel*>()) {
        if (label->toolTip() == root) {
            path = label;
        }
    }
    ASSERT_NE(path, nullptr) << "the path line carries the whole path as its tooltip";

    // Narrow and wide widths alternate, so each fit has to start from the full path: cutting the
    // text already on display could not bring the whole path back at 1400 after 320.
    for (const int width : {320, 1400, 260, 900, 420}) {
        column->resize(width, 400);
        // No events are processed between the resize and this read, so the label's geometry and
        // text must be up to date as soon as resize() returns.
        const double available = path->contentsRect().width();
        const QString fitted =
            QFontMetricsF(path->font()).elidedText(root, Qt::ElideMiddle, available);
        EXPECT_EQ(path->text().toStdString(), fitted.toStdString())
            << "at a column width of " << width;
        if (width >= 900) {
            EXPECT_EQ(path->text().toStdString(), root.toStdString())
                << "the whole path fits at " << width;
        } else {
            EXPECT_NE(path->text().toStdString(), root.toStdString())
                << "the path is cut at " << width;
            EXPECT_TRUE(path->text().startsWith(QStringLiteral("/Volumes")));
            EXPECT_TRUE(path->text().endsWith(QStringLiteral("Capture")));
        }
    }
    // The last width, 420, leaves the label cut, yet pathText() still returns the full path.
    EXPECT_EQ(column->pathText(), root);

    // A header without a root path turns the same label into a placeholder. The test still holds
    // the old pointer, so the label must be reused and not replaced.
    column->setHeader({.title = QStringLiteral("Left folder")});
    EXPECT_EQ(path->text(), QStringLiteral("No folder selected"));
}

// A compared capture folder with an open day: the day's badges and its two file lines.
class CompareFolderColumnAccessibilityTest : public ::testing::Test {
protected:
    CompareFolderColumnAccessibilityTest() {
        auto day = sampleFolder("/Shoot/Capture/Day 1");
        day.count.extensionCounts = {{"CR3", 2}};
        // Sizes read in decimal units: 4'800'000 bytes becomes "4.8 MB" and the parent's
        // 1'250'000'000 becomes "1.25 GB".
        day.count.byteCount = 4'800'000;
        day.directCount.fileCount = 2;
        // Copies the day into the tree, so its counts have to be filled in before this point.
        capture = sampleFolder("/Shoot/Capture", {day});
        // Only the CR3 count turns up among the root line's badges; the four XMP files are not
        // listed there.
        capture.count.extensionCounts = {{"CR3", 1200}, {"XMP", 4}};
        capture.count.byteCount = 1'250'000'000;

        column.resize(520, 400);
        column.setActions({
            .toggleExpanded = [this](const std::string& id) { calls.push_back("expand " + id); },
            .toggleFileRows = [this](const std::string& id) { calls.push_back("files " + id); },
            .toggleMetadataFilter =
                [this](const std::string& id, CompareMetadataFilter filter) {
                    calls.push_back("filter " + id + " " + std::to_string(filter.value));
                },
        });
        column.setHeader({.title = QStringLiteral("Left folder"), .rootPath = "/Shoot/Capture"});
        column.show();
    }

    // Describes the open root, the day below it and the day's two file lines at depth 2. The nodes
    // are passed as pointers into capture, not as copies.
    std::vector<CompareColumnLine> lines() const {
        const auto& day = capture.children[0];
        CompareColumnLine root{
            .node = &capture, .state = FolderCompareVisualState::mismatched, .isExpanded = true};
        // The summary amounts to three badges: tags 0 and 2, then rating 3. The test expects the
        // two tags as buttons and the rating left to the "Selects Breakdown" button.
        CompareColumnLine dayLine{
            .node = &day,
            .depth = 1,
            .state = FolderCompareVisualState::duplicate,
            .hasFileRows = true,
            .isFileExpanded = true,
            .summary = {.ratingCounts = {{3, 4}}, .colorTagCounts = {{0, 2}, {2, 1}}},
            .activeFilter = CompareMetadataFilter::colorTag(2)};
        CompareColumnLine missing{.kind = CompareColumnLine::Kind::file, .depth = 2};
        missing.file = {.filename = "a.CR3",
                        .byteCount = 2'400'000,
                        .status = CompareFileStatus::missing,
                        .rating = 3,
                        .colorTag = 2};
        // Status, rating and tag keep their defaults, so this line reads as "Matched" and has its
        // size as the only part.
        CompareColumnLine matched{.kind = CompareColumnLine::Kind::file, .depth = 2};
        matched.file = {.filename = "b.CR3", .byteCount = 1'500};
        return {root, dayLine, missing, matched};
    }

    FolderNode capture;
    std::vector<std::string> calls;
    // Declared last and so destroyed first, while the tree its lines point to and the log its
    // callbacks write to still exist.
    CompareFolderColumn column;
};

TEST_F(CompareFolderColumnAccessibilityTest, LinesAreAccessibleWithWhatTheyShowAndAct) {
    // The expected texts such as "1,200 CR3" and "1.25 GB" depend on the locale's separators.
    text::LocaleScope locale("en_US");
    column.setLines(lines());
    auto* list = QAccessible::queryAccessibleInterface(&column.list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::Tree);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Left folder"));
    // The accessible tree is flat: folder and file lines are all direct children of the list,
    // whatever their depth.
    ASSERT_EQ(list->childCount(), 4);

    using Role = QAccessible::Role;
    // One line of the list: the reading of the row itself and those of its badges from left to
    // right.
    struct Expected {
        AccessibleReading row;
        std::vector<AccessibleReading> parts;
    };
    // A row's value is its state in words and a button's value is its count, so tag 0 with a count
    // of 2 reads as "No color" with value "2".
    const std::vector<Expected> expected = {
        {{Role::TreeItem, "Capture", "Mismatch", ""},
         {{Role::StaticText, "1,200 CR3", "", ""}, {Role::StaticText, "1.25 GB", "", ""}}},
        {{Role::TreeItem, "Day 1", "Duplicates", ""},
         {{Role::StaticText, "2 CR3", "", ""},
          {Role::StaticText, "4.8 MB", "", ""},
          {Role::Button, "No color", "2", ""},
          {Role::Button, "Orange", "1", ""},
          {Role::Button, "Selects Breakdown", "", ""}}},
        {{Role::TreeItem, "a.CR3", "missing", ""},
         {{Role::StaticText, "3 stars", "", ""},
          {Role::StaticText, "Orange", "", ""},
          {Role::StaticText, "2.4 MB", "", ""}}},
        {{Role::TreeItem, "b.CR3", "Matched", ""}, {{Role::StaticText, "1.5 KB", "", ""}}},
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const auto* row = list->child(static_cast<int>(index));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(readingOf(*row), expected[index].row);
        EXPECT_EQ(childReadings(*row), expected[index].parts) << expected[index].row.name;
    }
    auto* root = list->child(0);
    auto* day = list->child(1);
    EXPECT_TRUE(root->state().expandable);
    EXPECT_TRUE(root->state().expanded);
    EXPECT_TRUE(day->state().expanded) << "a folder without subfolders opens its file lines";
    EXPECT_FALSE(list->child(2)->state().expandable);
    // Children 0 and 1 are the two text badges, so 2 is "No color" and 3 is "Orange", the tag that
    // the line's active filter names.
    EXPECT_FALSE(day->child(2)->state().checked);
    EXPECT_TRUE(day->child(3)->state().checked) << "the active badge";

    // Acting on a line or a badge does what a click there does.
    root->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The day has no subfolders, so pressing it toggles its file rows, whereas the root's toggle
    // is logged as an expansion.
    day->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    day->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Delivers the queued calls at once, so the log can be checked without a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"expand /Shoot/Capture", "files /Shoot/Capture/Day 1",
                                        "filter /Shoot/Capture/Day 1 0"}));
    // Child 4 is the "Selects Breakdown" button, which opens the overflow in the list and calls
    // none of the logged actions.
    day->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(column.list().isShowingOverflow());

    // New lines make the old ones stale; an empty column says why it is empty.
    column.setHeader({.title = QStringLiteral("Left folder")});
    column.setLines({});
    // The pointer is used after its line is gone, so the interface object has to outlive the line
    // and report itself as invalid.
    EXPECT_FALSE(day->isValid());
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->text(QAccessible::Description),
              QStringLiteral("Drop folder here or choose folder\n"
                             "Drag a folder from the file manager into this side to select it."));
}

}  // namespace
}  // namespace lumora::ui

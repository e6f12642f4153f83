/*
 * Tests the folder tree popover as a user meets it: by clicks on parts of a row, by keyboard,
 * through accessibility actions, by context menu and by the pixels of the focus mark. The fixture
 * builds a small tree and passes callbacks that append the chosen paths to vectors, so a test acts
 * on the row list and then reads those vectors. Two numberings are in play. partRect, isSelected
 * and contextMenu count folders from 0, while rowRect, currentRow, rowCount and the accessible
 * children count the headings as row 0, so the first folder is 1 there.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "text/Text.h"
#include "ui/folders/AccessibleReading.h"
#include "ui/folders/FolderNodeRowList.h"
#include "ui/folders/FolderNodeSamples.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/MetadataBreakdownPopover.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {
namespace {

using testing::AccessibleReading;
using testing::childReadings;
using testing::readingOf;
using testing::sampleFolder;

// Holds the sample tree /S, /S/Day, /S/Day/Capture, /S/Day/Capture/A and /S/Other, which is also
// the order of the rows when all is open. Tests change nodes or selected and call setInputs again.
class FolderTreePopoverTest : public ::testing::Test {
protected:
    FolderTreePopoverTest() {
        auto capture = sampleFolder("/S/Day/Capture", {sampleFolder("/S/Day/Capture/A")});
        // The counts have to be set before the next statement copies capture into the tree; later
        // changes go through nodes instead. The two select counts differ so that a test can tell
        // which one is shown.
        capture.count.ratingCounts = {{0, 3}, {5, 2}};
        capture.selectCount = 2;
        capture.matchedSelectCount = 7;
        nodes = {sampleFolder("/S", {sampleFolder("/S/Day", {capture}), sampleFolder("/S/Other")})};
        popover.resize(590, 400);
        popover.setInputs(inputs());
        popover.show();
    }

    // Reads nodes and selected at the moment of the call, so a change to either reaches the
    // popover only through another setInputs(inputs()). The callbacks capture the fixture and
    // record into it whichever popover receives them.
    FolderTreePopover::Inputs inputs() {
        return {.title = "Capture Folder",
                .nodes = nodes,
                .selectedPath = selected,
                .showsSelectsTotal = true,
                .selectsTotal = 1234,
                .defaultOpenFolderNames = {"capture"},
                .select = [this](const std::string& path) { picked.push_back(path); },
                .showFolderInCaptureOne =
                    [this](const std::string& path) { shownInCaptureOne.push_back(path); },
                .reveal = [this](const std::string& path) { revealed.push_back(path); }};
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> list;
        for (const auto& entry : popover.visibleEntries()) {
            // Writes a row as path@depth, for example /S/Day@1, so that one comparison covers both
            // order and nesting.
            list.push_back(entry.id() + "@" + std::to_string(entry.depth));
        }
        return list;
    }

    // Sends only the press, on which the rows already act. It goes to the viewport, since that is
    // the widget of a scroll area that receives mouse events and the part rectangles are in its
    // coordinates.
    void clickIn(const QRectF& rect) {
        auto& list = popover.rowList();
        QMouseEvent press(QEvent::MouseButtonPress, rect.center(),
                          list.viewport()->mapToGlobal(rect.center()), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &press);
    }

    std::vector<FolderNode> nodes;
    std::optional<std::string> selected;
    std::vector<std::string> picked;
    std::vector<std::string> shownInCaptureOne;
    std::vector<std::string> revealed;
    // Declared last, so it is built after the vectors its callbacks write to and destroyed before
    // them.
    FolderTreePopover popover;
};

TEST_F(FolderTreePopoverTest, RowsArePreOrderFromTheDefaultExpansionAndToggle) {
    EXPECT_EQ(rows(), (std::vector<std::string>{"/S@0", "/S/Day@1", "/S/Day/Capture@2",
                                                "/S/Day/Capture/A@3", "/S/Other@1"}));
    // Capture is open at the start through the default name "capture", so the match ignores case.
    // Folder 0 is /S, and closing it hides the four rows below it.
    clickIn(popover.rowList().partRect(0, FolderNodeRowList::Part::disclosure));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/S@0"})) << "collapsing a root hides it all";
    popover.toggleExpansion("/S");
    EXPECT_EQ(rows().size(), 5u) << "descendants come back as they were";

    // Closing Capture hides only A, which makes 4 rows. That number then tells a kept expansion
    // (4) from a restored default (5) in the two updates that follow.
    popover.toggleExpansion("/S/Day/Capture");
    EXPECT_EQ(rows().size(), 4u);
    popover.setInputs(inputs());
    EXPECT_EQ(rows().size(), 4u) << "an update with the same roots keeps the expansion";
    selected = "/S/Other";
    popover.setInputs(inputs());
    EXPECT_EQ(rows().size(), 5u) << "a newly chosen folder brings back the default";
    // Row 4 counted over folders is /S/Other.
    EXPECT_TRUE(popover.rowList().isSelected(4));
    EXPECT_FALSE(popover.rowList().isSelected(0));
}

TEST_F(FolderTreePopoverTest, SelectsTotalReadsTheNumberOrUnavailable) {
    text::LocaleScope locale("en_US");
    popover.setInputs(inputs());
    EXPECT_EQ(popover.selectsTotalText(), QStringLiteral("1,234"));
    auto unavailable = inputs();
    // There are three outcomes: a number, "Unavailable" when the total is wanted but not known,
    // and no text at all when it is not wanted.
    unavailable.selectsTotal.reset();
    popover.setInputs(unavailable);
    EXPECT_EQ(popover.selectsTotalText(), QStringLiteral("Unavailable"));
    unavailable.showsSelectsTotal = false;
    popover.setInputs(unavailable);
    EXPECT_EQ(popover.selectsTotalText(), std::nullopt);
    EXPECT_FALSE(popover.showsFormatsSection()) << "no whole-folder counts";
    auto withCounts = inputs();
    // A default FolderCount is enough: the section depends on whether counts were given, not on
    // their being above zero.
    withCounts.formatCount = FolderCount{};
    popover.setInputs(withCounts);
    EXPECT_TRUE(popover.showsFormatsSection());
    auto empty = inputs();
    empty.nodes.clear();
    // Counts are given here too, so it is the lack of folders alone that hides the section.
    empty.formatCount = FolderCount{};
    popover.setInputs(empty);
    EXPECT_FALSE(popover.showsFormatsSection()) << "only the hint without folders";
}

TEST_F(FolderTreePopoverTest, NameAndSizePickTheFolderAndTheCountOpensItsBreakdown) {
    auto& list = popover.rowList();
    // Folder 2 is /S/Day/Capture and folder 4 is /S/Other. Name and size both pick, so the order
    // in picked is the order of the clicks.
    clickIn(list.partRect(2, FolderNodeRowList::Part::name));
    clickIn(list.partRect(4, FolderNodeRowList::Part::size));
    EXPECT_EQ(picked, (std::vector<std::string>{"/S/Day/Capture", "/S/Other"}));

    clickIn(list.partRect(2, FolderNodeRowList::Part::selectCount));
    EXPECT_EQ(picked.size(), 2u) << "the count does not pick the folder";
    ASSERT_NE(list.breakdownPopover(), nullptr);
    EXPECT_TRUE(list.breakdownPopover()->isPresented());
    EXPECT_EQ(list.breakdownNodeID(), "/S/Day/Capture");
    // The breakdown is looked up among the popover's children, so it has to exist as soon as the
    // popover is presented.
    auto* breakdown = list.breakdownPopover()->findChild<MetadataBreakdownPopover*>();
    ASSERT_NE(breakdown, nullptr);
    ASSERT_EQ(breakdown->rows().size(), 14u);
    for (auto* row : breakdown->rows()) {
        // With this attribute Qt passes mouse events on to whatever lies beneath, so a click
        // cannot switch a row on as a filter would.
        EXPECT_TRUE(row->testAttribute(Qt::WA_TransparentForMouseEvents)) << "read only";
        EXPECT_FALSE(row->property("isActive").toBool());
    }
    list.breakdownPopover()->setPresented(false);
}

TEST_F(FolderTreePopoverTest, RowsAreAccessibleWithTheLabelsValuesAndHelpOfTheirButtons) {
    text::LocaleScope locale("en_US");
    // This is the Capture folder. Its selectCount is still 2, so the 1,234 expected in its row
    // shows that the matched count is the one being read.
    nodes[0].children[0].children[0].matchedSelectCount = 1234;
    nodes[0].children[0].children[0].count.extensionCounts = {{"CR3", 2}, {"JPG", 1}};
    nodes[0].children[0].children[0].count.byteCount = 48'000'000;
    selected = "/S/Other";
    auto withCounts = inputs();
    // The headings take their values from here, 5 folders and 3 images, and not from adding up the
    // rows.
    withCounts.formatCount = FolderCount{.imageCount = 3, .folderCount = 5};
    popover.setInputs(withCounts);
    auto& rowList = popover.rowList();
    auto* list = QAccessible::queryAccessibleInterface(&rowList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::Tree);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Capture Folder"));
    ASSERT_EQ(list->childCount(), 6) << "the headings and five folders";

    using Role = QAccessible::Role;
    const auto headings = list->child(0);
    EXPECT_EQ(headings->role(), QAccessible::Row);
    EXPECT_EQ(childReadings(*headings),
              (std::vector<AccessibleReading>{{Role::ColumnHeader, "Folders", "5", ""},
                                              {Role::ColumnHeader, "Images / formats", "3", ""},
                                              {Role::ColumnHeader, "Selects", "", ""},
                                              {Role::ColumnHeader, "Size", "", ""}}));

    // Only the count button carries help text; the name and size buttons have none.
    const std::string help = "Show rating and color-tag breakdown";
    struct Expected {
        std::string name;
        bool expandable;
        bool chosen;
        std::vector<AccessibleReading> parts;
    };
    const std::vector<Expected> expected = {
        {"S",
         true,
         false,
         {{Role::Button, "S", "0", ""},
          {Role::Button, "Show metadata breakdown for S", "0", help},
          {Role::Button, "0 B", "", ""}}},
        {"Day",
         true,
         false,
         {{Role::Button, "Day", "0", ""},
          {Role::Button, "Show metadata breakdown for Day", "0", help},
          {Role::Button, "0 B", "", ""}}},
        {"Capture",
         true,
         false,
         {{Role::Button, "Capture", "2 CR3 \u00b7 1 JPG", ""},
          {Role::Button, "Show metadata breakdown for Capture", "1,234", help},
          {Role::Button, "48.0 MB", "", ""}}},
        {"A",
         false,
         false,
         {{Role::Button, "A", "0", ""},
          {Role::Button, "Show metadata breakdown for A", "0", help},
          {Role::Button, "0 B", "", ""}}},
        {"Other",
         false,
         true,
         {{Role::Button, "Other", "0", ""},
          {Role::Button, "Show metadata breakdown for Other", "0", help},
          {Role::Button, "0 B", "", ""}}},
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        // Child 0 is the headings row, so the folder at index i is child i + 1.
        const auto* row = list->child(static_cast<int>(index) + 1);
        ASSERT_NE(row, nullptr);
        const auto& want = expected[index];
        EXPECT_EQ(readingOf(*row), (AccessibleReading{Role::TreeItem, want.name, "", ""}));
        EXPECT_EQ(childReadings(*row), want.parts) << want.name;
        EXPECT_EQ(row->state().expandable, want.expandable) << want.name;
        // Every folder with children starts open in this tree, so expanded has to equal
        // expandable.
        EXPECT_EQ(row->state().expanded, want.expandable) << want.name << " starts open";
        // Two states are kept apart: checked marks the folder chosen in the inputs, selected marks
        // the row the keyboard is on.
        EXPECT_EQ(row->state().checked, want.chosen) << want.name << ": the chosen folder";
        EXPECT_FALSE(row->state().selected) << "nothing is selected before the keyboard comes";
        EXPECT_EQ(list->indexOfChild(row), static_cast<int>(index) + 1);
        EXPECT_EQ(row->parent(), list);
    }

    // The parts act as their clicks do.
    auto* capture = list->child(3);
    capture->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Delivers queued calls at once, so an action that is carried out through the event loop has
    // taken effect before the next check. The same line follows the other actions below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_NE(rowList.breakdownPopover(), nullptr);
    EXPECT_EQ(rowList.breakdownNodeID(), "/S/Day/Capture");
    rowList.breakdownPopover()->setPresented(false);
    // Child 0 of a row is the name button and child 1 the count button, which opened the breakdown
    // above without picking the folder.
    capture->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(picked, (std::vector<std::string>{"/S/Day/Capture"}));

    // Collapsing the root through its row leaves only the headings and the root; a folder
    // under it is hidden, and is the same element when the root opens again.
    auto* root = list->child(1);
    EXPECT_TRUE(root->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    root->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(list->childCount(), 2);
    // A screen reader may keep hold of an element while its row is hidden. It must stay valid and
    // still know its name, with the invisible state as the only sign that it is gone from the
    // tree.
    EXPECT_TRUE(capture->isValid());
    EXPECT_TRUE(capture->state().invisible);
    EXPECT_EQ(capture->text(QAccessible::Name), QStringLiteral("Capture"));
    EXPECT_FALSE(list->child(1)->state().expanded);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("S"));
    root->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Compares pointers, since an equal name would also be found on a newly made element.
    EXPECT_EQ(list->child(3), capture);
    EXPECT_TRUE(root->state().expanded);
}

// Sends press and release together because a QPushButton emits clicked only when Space is
// released. The events go straight to the widget, so the caller has to pass the one that should
// have the focus.
void sendKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(FolderTreePopoverTest, TheKeyboardOpensMovesThroughAndActsOnTheRows) {
    QWidget strip;
    auto* opener = new QPushButton(QStringLiteral("Capture Folder"), &strip);
    strip.show();
    Popover host(opener);
    // Uses a popover of its own inside a real host rather than the fixture's, because opening and
    // moving the focus are part of the test. Its picks still land in the fixture's picked.
    auto* content = new FolderTreePopover;
    content->setInputs(inputs());
    host.setContent(content);
    // Connected before Space is sent, as that key press is what opens the host.
    QObject::connect(opener, &QPushButton::clicked, &host, [&host] { host.setPresented(true); });
    opener->setFocus();
    sendKey(*opener, Qt::Key_Space);
    ASSERT_TRUE(host.isPresented());
    ASSERT_NE(host.focusWidget(), nullptr) << "the popover opens with the focus on a control";
    EXPECT_TRUE(host.isAncestorOf(host.focusWidget()));

    auto& list = content->rowList();
    // The number of tabs is bounded so that a focus chain that misses the list ends in the failed
    // check below and not in an endless loop.
    for (int tab = 0; tab < 10 && host.focusWidget() != &list; ++tab) {
        sendKey(*host.focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(host.focusWidget(), &list) << "Tab reaches the rows";
    EXPECT_EQ(list.currentRow(), 1) << "the first folder: the headings are no stop";
    sendKey(list, Qt::Key_Up);
    EXPECT_EQ(list.currentRow(), 1) << "nor are they above the first folder";
    sendKey(list, Qt::Key_Home);
    EXPECT_EQ(list.currentRow(), 1);

    // The selection follows the keyboard.
    auto* rows = QAccessible::queryAccessibleInterface(&list);
    auto* first = rows->child(1);
    // Two steps down from row 1 lead past Day to row 3, Capture.
    for (int down = 0; down < 2; ++down) {
        sendKey(list, Qt::Key_Down);
    }
    EXPECT_EQ(list.currentRow(), 3);
    auto* third = rows->child(3);
    EXPECT_TRUE(third->state().selected);
    EXPECT_TRUE(third->state().focused);
    EXPECT_FALSE(first->state().selected);

    sendKey(list, Qt::Key_Return);
    EXPECT_EQ(picked, (std::vector<std::string>{"/S/Day/Capture"})) << "Return picks as a click";

    // Closing Capture hides A, so 6 rows become 5, headings included. The second Left changes
    // nothing: it does not go on to close the parent.
    sendKey(list, Qt::Key_Left);
    EXPECT_EQ(list.rowCount(), 5) << "Left closes the folder";
    sendKey(list, Qt::Key_Left);
    EXPECT_EQ(list.rowCount(), 5) << "a closed folder stays closed";
    sendKey(list, Qt::Key_Right);
    EXPECT_EQ(list.rowCount(), 6) << "Right opens it again";

    // Row 5 is /S/Other, the last of the six rows.
    sendKey(list, Qt::Key_End);
    EXPECT_EQ(list.currentRow(), 5);
    sendKey(list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 5) << "the last row stays the last";
    sendKey(list, Qt::Key_Space);
    EXPECT_EQ(picked.back(), "/S/Other") << "Space acts as Return does";
    host.setPresented(false);
}

// Pixels of the image within `rect` drawn in `colour`, whatever their coverage.
int pixelsIn(const QImage& image, const QRect& rect, const QColor& colour) {
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Accepts a difference below 24 in each channel, which allows for small rounding in
            // drawing, and skips pixels with an alpha of 60 or less. The comparison adds 0 or 1 to
            // the count.
            found += pixel.alpha() > 60 && std::abs(pixel.red() - colour.red()) < 24 &&
                     std::abs(pixel.green() - colour.green()) < 24 &&
                     std::abs(pixel.blue() - colour.blue()) < 24;
        }
    }
    return found;
}

TEST_F(FolderTreePopoverTest, TheKeyboardsMarkIsOnTheFolderRowsInTheAccentNeverOnTheHeadings) {
    const QColor accent(0xE0, 0x40, 0x90);
    auto withAccent = inputs();
    // The accent is set to a known colour so that its pixels can be told from the palette's
    // highlight, which must not appear on these rows.
    withAccent.accent = accent;
    popover.setInputs(withAccent);
    auto& list = popover.rowList();
    // hasFocus() is true only in the active window, so the popover is activated before the list
    // takes the focus. Without both the mark might not be drawn and the test would say nothing
    // about it.
    QApplication::setActiveWindow(&popover);
    list.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list.hasFocus());
    const QImage drawn = list.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = drawn.devicePixelRatio();
    // On a screen with a higher pixel ratio the grabbed image is larger than the widget. At a
    // ratio of 2 a row from y 20 to 40 lies at 40 to 80 in the image, so the rectangles are scaled
    // before pixels are counted.
    const auto inImage = [scale](const QRectF& rect) {
        return QRect(QPointF(rect.topLeft() * scale).toPoint(),
                     QPointF(rect.bottomRight() * scale).toPoint());
    };
    const QColor highlight = list.palette().color(QPalette::Highlight);
    EXPECT_EQ(pixelsIn(drawn, inImage(list.rowRect(0)), accent), 0) << "the headings: no ring";
    EXPECT_EQ(pixelsIn(drawn, inImage(list.rowRect(0)), highlight), 0);
    // Asks for more than 20 pixels so that a few stray ones of a similar colour do not pass for
    // the mark.
    EXPECT_GT(pixelsIn(drawn, inImage(list.rowRect(1)), accent), 20)
        << "the first folder carries the mark, in the accent";
    EXPECT_EQ(pixelsIn(drawn, inImage(list.rowRect(1)), highlight), 0);
}

TEST_F(FolderTreePopoverTest, MenuRevealsAndShowsInCaptureOne) {
    // The menu counts folders without the headings, so 1 is /S/Day, where currentRow 1 would be
    // /S.
    auto menu = popover.rowList().contextMenu(1);
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Show in File Manager"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Show in Capture One"));
    // Each action is triggered once, and the two separate vectors show that neither callback
    // stands in for the other.
    actions[0]->trigger();
    actions[1]->trigger();
    EXPECT_EQ(revealed, (std::vector<std::string>{"/S/Day"}));
    EXPECT_EQ(shownInCaptureOne, (std::vector<std::string>{"/S/Day"}));
}

}  // namespace
}  // namespace lumora::ui

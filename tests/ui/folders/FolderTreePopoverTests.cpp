#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "text/Text.h"
#include "ui/folders/FolderNodeRowList.h"
#include "ui/folders/FolderNodeSamples.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/MetadataBreakdownPopover.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {
namespace {

using testing::sampleFolder;

class FolderTreePopoverTest : public ::testing::Test {
protected:
    FolderTreePopoverTest() {
        auto capture = sampleFolder("/S/Day/Capture", {sampleFolder("/S/Day/Capture/A")});
        capture.count.ratingCounts = {{0, 3}, {5, 2}};
        capture.selectCount = 2;
        capture.matchedSelectCount = 7;
        nodes = {sampleFolder("/S", {sampleFolder("/S/Day", {capture}), sampleFolder("/S/Other")})};
        popover.resize(590, 400);
        popover.setInputs(inputs());
        popover.show();
    }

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
            list.push_back(entry.id() + "@" + std::to_string(entry.depth));
        }
        return list;
    }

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
    FolderTreePopover popover;
};

TEST_F(FolderTreePopoverTest, RowsArePreOrderFromTheDefaultExpansionAndToggle) {
    EXPECT_EQ(rows(), (std::vector<std::string>{"/S@0", "/S/Day@1", "/S/Day/Capture@2",
                                                "/S/Day/Capture/A@3", "/S/Other@1"}));
    clickIn(popover.rowList().partRect(0, FolderNodeRowList::Part::disclosure));
    EXPECT_EQ(rows(), (std::vector<std::string>{"/S@0"})) << "collapsing a root hides it all";
    popover.toggleExpansion("/S");
    EXPECT_EQ(rows().size(), 5u) << "descendants come back as they were";

    popover.toggleExpansion("/S/Day/Capture");
    EXPECT_EQ(rows().size(), 4u);
    popover.setInputs(inputs());
    EXPECT_EQ(rows().size(), 4u) << "an update with the same roots keeps the expansion";
    selected = "/S/Other";
    popover.setInputs(inputs());
    EXPECT_EQ(rows().size(), 5u) << "a newly chosen folder brings back the default";
    EXPECT_TRUE(popover.rowList().isSelected(4));
    EXPECT_FALSE(popover.rowList().isSelected(0));
}

TEST_F(FolderTreePopoverTest, SelectsTotalReadsTheNumberOrUnavailable) {
    text::LocaleScope locale("en_US");
    popover.setInputs(inputs());
    EXPECT_EQ(popover.selectsTotalText(), QStringLiteral("1,234"));
    auto unavailable = inputs();
    unavailable.selectsTotal.reset();
    popover.setInputs(unavailable);
    EXPECT_EQ(popover.selectsTotalText(), QStringLiteral("Unavailable"));
    unavailable.showsSelectsTotal = false;
    popover.setInputs(unavailable);
    EXPECT_EQ(popover.selectsTotalText(), std::nullopt);
    EXPECT_FALSE(popover.showsFormatsSection()) << "no whole-folder counts";
    auto withCounts = inputs();
    withCounts.formatCount = FolderCount{};
    popover.setInputs(withCounts);
    EXPECT_TRUE(popover.showsFormatsSection());
    auto empty = inputs();
    empty.nodes.clear();
    empty.formatCount = FolderCount{};
    popover.setInputs(empty);
    EXPECT_FALSE(popover.showsFormatsSection()) << "only the hint without folders";
}

TEST_F(FolderTreePopoverTest, NameAndSizePickTheFolderAndTheCountOpensItsBreakdown) {
    auto& list = popover.rowList();
    clickIn(list.partRect(2, FolderNodeRowList::Part::name));
    clickIn(list.partRect(4, FolderNodeRowList::Part::size));
    EXPECT_EQ(picked, (std::vector<std::string>{"/S/Day/Capture", "/S/Other"}));

    clickIn(list.partRect(2, FolderNodeRowList::Part::selectCount));
    EXPECT_EQ(picked.size(), 2u) << "the count does not pick the folder";
    ASSERT_NE(list.breakdownPopover(), nullptr);
    EXPECT_TRUE(list.breakdownPopover()->isPresented());
    EXPECT_EQ(list.breakdownNodeID(), "/S/Day/Capture");
    auto* breakdown = list.breakdownPopover()->findChild<MetadataBreakdownPopover*>();
    ASSERT_NE(breakdown, nullptr);
    ASSERT_EQ(breakdown->rows().size(), 14u);
    for (auto* row : breakdown->rows()) {
        EXPECT_TRUE(row->testAttribute(Qt::WA_TransparentForMouseEvents)) << "read only";
        EXPECT_FALSE(row->property("isActive").toBool());
    }
    list.breakdownPopover()->setPresented(false);
}

TEST_F(FolderTreePopoverTest, MenuRevealsAndShowsInCaptureOne) {
    auto menu = popover.rowList().contextMenu(1);
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Show in Finder"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Show in Capture One"));
    actions[0]->trigger();
    actions[1]->trigger();
    EXPECT_EQ(revealed, (std::vector<std::string>{"/S/Day"}));
    EXPECT_EQ(shownInCaptureOne, (std::vector<std::string>{"/S/Day"}));
}

}  // namespace
}  // namespace lumora::ui

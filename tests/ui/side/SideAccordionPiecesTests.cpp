/*
 * Builds the side accordion's widgets (section header, children column and section label) and
 * checks their geometry, texts and clicks. A header takes its content from a Fields value and its
 * click action from a callback, and setExpanded() later switches its look in place. Most headers
 * here are never shown, so visibility is asked relative to the header itself.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideAccordionChildren.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideClicks.h"
#include "ui/side/SideSectionLabel.h"

namespace lumora::ui {
namespace {

// Gives a complete set of fields with no subtitle and with the chevron on. A test changes single
// fields of its copy before building the next header, so the headers it compares differ in nothing
// else.
SideAccordionSectionHeader::Fields headerFields(std::string title, bool isExpanded = false) {
    return {.title = std::move(title),
            .subtitle = std::nullopt,
            .systemImage = "terminal",
            .isExpanded = isExpanded,
            .width = 120,
            .accent = accentColor(ThemeColor::blue),
            .showsChevron = true};
}

TEST(SideAccordionPiecesTest, AClickAnywhereInTheHeaderRunsItsActionOnce) {
    int runs = 0;
    SideAccordionSectionHeader header(headerFields("Scripter"), [&runs] { ++runs; });
    EXPECT_EQ(header.size(), QSize(120, 56));
    // The transparent corners, away from the icon and the title, count as well.
    for (const QPointF point : {QPointF(2, 2), QPointF(118, 54), QPointF(60, 28)}) {
        clickAt(header, point);
    }
    EXPECT_EQ(runs, 3);
}

TEST(SideAccordionPiecesTest, HeaderSwitchesTitleChevronAndHelpWithItsExpandedState) {
    SideAccordionSectionHeader header(headerFields("Light"), {});
    EXPECT_EQ(header.titleLabel().text(), QStringLiteral("LIGHT"));
    EXPECT_EQ(header.titleLabel().fittedFont().weight(), QFont::Bold);
    EXPECT_EQ(header.chevron()->systemImage(), "chevron.down");
    EXPECT_EQ(header.toolTip(), QStringLiteral("Expand Light"));
    EXPECT_EQ(header.accessibleDescription(), QStringLiteral("Collapsed"));

    // The same header is switched, not a second one built, so this also proves that the weight,
    // chevron and help text are refreshed after construction.
    header.setExpanded(true);
    EXPECT_EQ(header.titleLabel().fittedFont().weight(), QFont::Black);
    EXPECT_EQ(header.chevron()->systemImage(), "chevron.up");
    EXPECT_EQ(header.icon().colour(), toQColor(accentColor(ThemeColor::blue)));
    EXPECT_EQ(header.toolTip(), QStringLiteral("Collapse Light"));
    EXPECT_EQ(header.accessibleDescription(), QStringLiteral("Expanded"));
}

// The chevron widget exists in both headers and is merely hidden in one, while chevron() answers
// nullptr for it. It therefore has to be looked up by object name to see its real state. Equal
// icon and title geometry is the point of the test: headers with and without a chevron line up.
TEST(SideAccordionPiecesTest, WithoutTheChevronNothingElseMoves) {
    auto fields = headerFields("Capture");
    SideAccordionSectionHeader withChevron(fields, {});
    fields.showsChevron = false;
    SideAccordionSectionHeader without(fields, {});
    EXPECT_EQ(without.chevron(), nullptr);
    EXPECT_TRUE(
        withChevron.findChild<DockTileSymbol*>("SideAccordionChevron")->isVisibleTo(&withChevron));
    EXPECT_FALSE(without.findChild<DockTileSymbol*>("SideAccordionChevron")->isVisibleTo(&without));
    EXPECT_EQ(without.icon().geometry(), withChevron.icon().geometry());
    EXPECT_EQ(without.titleLabel().geometry(), withChevron.titleLabel().geometry());
}

TEST(SideAccordionPiecesTest, AnEmptySubtitleShowsNoLineButTightensTheColumn) {
    auto fields = headerFields("Folders");
    SideAccordionSectionHeader absent(fields, {});
    fields.subtitle = "";
    SideAccordionSectionHeader empty(fields, {});
    fields.subtitle = "Capture 24 · Output 3";
    SideAccordionSectionHeader given(fields, {});

    EXPECT_EQ(absent.contentSpacing(), 5);
    EXPECT_EQ(empty.contentSpacing(), 3);
    // isVisibleTo() tells whether the label would show if the header did; isVisible() would be
    // false for all three, as none of them is on screen.
    EXPECT_FALSE(empty.subtitleLabel().isVisibleTo(&empty));
    EXPECT_TRUE(given.subtitleLabel().isVisibleTo(&given));
    EXPECT_EQ(given.subtitleLabel().text(), QStringLiteral("Capture 24 · Output 3"));
    // The title sits right under the icon, 3 or 5 below it.
    EXPECT_EQ(empty.titleLabel().y() - empty.icon().geometry().bottom() - 1, 3);
    EXPECT_EQ(absent.titleLabel().y() - absent.icon().geometry().bottom() - 1, 5);
}

// Uses one width at the floor (50 gives 42, not 36) and one above it (176 - 14 = 162). The labels
// are made exactly as wide as the inner width they are expected to get.
TEST(SideAccordionPiecesTest, ChildrenStandBehindTheRailInTheInnerWidth) {
    for (const auto& [width, inner] : {std::pair{50, 42}, std::pair{176, 162}}) {
        SCOPED_TRACE(width);
        SideAccordionChildren children(width);
        auto* first = new QLabel(QStringLiteral("one"));
        first->setFixedSize(inner, 20);
        auto* second = new QLabel(QStringLiteral("two"));
        second->setFixedSize(inner, 30);
        children.addChild(first);
        children.addChild(second);
        children.adjustSize();
        children.show();
        EXPECT_EQ(children.width(), width);
        EXPECT_EQ(children.innerWidth(), inner);
        // The first label is 20 high and the gap is 5, so the second starts 25 below it. mapTo()
        // needs `children` to be an ancestor of both labels, which addChild() has to bring about.
        EXPECT_EQ(second->mapTo(&children, QPoint()).y() - first->mapTo(&children, QPoint()).y(),
                  25);
        // The rail runs the children's height, 4 short at both ends, left of them.
        EXPECT_EQ(children.railRect(), QRect(5, 4, 1, children.height() - 8));
        EXPECT_GT(first->mapTo(&children, QPoint()).x(), children.railRect().right());
    }
}

TEST(SideAccordionPiecesTest, SectionLabelIsUpperCasedAcrossTheWidth) {
    SideSectionLabel label("Tools");
    // The width is set by hand and only the height comes from the hint, so the inner label has to
    // stretch over all 150 pixels to match the widget's rectangle.
    label.resize(150, label.sizeHint().height());
    label.show();
    EXPECT_EQ(label.label().text(), QStringLiteral("TOOLS"));
    EXPECT_EQ(label.label().geometry(), label.rect());
}

}  // namespace
}  // namespace lumora::ui

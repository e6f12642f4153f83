/*
 * Checks the building blocks of the capture-mode popovers by themselves: cards, toggle and action
 * rows, the preset header and the token layout. The tests hand in callbacks that count or record,
 * push state through the setters and click the child controls. The widgets keep no options of
 * their own: a click is reported to the callback, and the setters decide what is shown. Some tests
 * go further and look at rendered pixels, elision, icon sizes and layout geometry.
 */
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeMenuCard.h"
#include "ui/capture/ModeNumberCard.h"
#include "ui/capture/ModeOptionsSection.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/capture/ModeStepperButton.h"
#include "ui/capture/ModeToggleRow.h"
#include "ui/capture/NamingTokenFlowLayout.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"

namespace lumora::testing {
namespace {

// The cards, rows and header on their own, without a strip.
class ModeCardsTest : public ::testing::Test {};

TEST_F(ModeCardsTest, ANumberCardStepsOnlyWhereAllowedAndDimsWhenDisabled) {
    int ups = 0;
    int downs = 0;
    ui::ModeNumberCard card(
        "Shots", [&] { ++ups; }, [&] { ++downs; });
    card.resize(120, 58);
    card.show();
    card.setValue({.value = "5", .canIncrement = false, .canDecrement = true});
    EXPECT_FALSE(card.incrementButton()->isEnabled());
    EXPECT_TRUE(card.decrementButton()->isEnabled());
    card.decrementButton()->click();
    // This button is disabled, so the click must not reach the callback and ups stays 0.
    card.incrementButton()->click();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_DOUBLE_EQ(card.cardOpacity(), 1);

    // Both steps are allowed here, so it is isEnabled alone that disables the buttons and dims the
    // card.
    card.setValue({.value = "5", .canIncrement = true, .canDecrement = true, .isEnabled = false});
    EXPECT_FALSE(card.incrementButton()->isEnabled());
    EXPECT_FALSE(card.decrementButton()->isEnabled());
    EXPECT_DOUBLE_EQ(card.incrementButton()->drawnOpacity(), 0.35);
    EXPECT_DOUBLE_EQ(card.cardOpacity(), 0.45);
    EXPECT_EQ(card.incrementButton()->toolTip(), "Increase value");
    EXPECT_EQ(card.decrementButton()->toolTip(), "Decrease value");
    // Beside other cards, a reader hears which value each pair steps.
    EXPECT_EQ(card.incrementButton()->accessibleName(), "Increase Shots");
    EXPECT_EQ(card.decrementButton()->accessibleName(), "Decrease Shots");
    EXPECT_EQ(card.caption()->text(), "Shots");
    // The capitals come from the font, which is why text() above still returns Shots in mixed
    // case.
    EXPECT_EQ(card.caption()->font().capitalization(), QFont::AllUppercase);
}

TEST_F(ModeCardsTest, TheDoubleTapSwitchShowsOnlyAtExactlyTwo) {
    std::vector<bool> writes;
    ui::FocusStepNumberCard card([] {}, [] {}, [&](bool on) { writes.push_back(on); });
    card.resize(120, 58);
    card.show();
    // The value is compared as text and not as a number, so 2.0 doesn't bring up the switch.
    for (const auto& [value, shows] : std::vector<std::pair<std::string, bool>>{
             {"2", true}, {"1", false}, {"3", false}, {"2.0", false}}) {
        card.setState({.value = value}, false, Qt::red);
        EXPECT_EQ(card.doubleTapSwitch()->isVisibleTo(&card), shows) << value;
    }
    // Shown as on, the switch reports false when clicked, the value being asked for. That this is
    // the sole entry in writes also shows that setState() doesn't call the callback.
    card.setState({.value = "2"}, true, Qt::red);
    card.doubleTapSwitch()->click();
    EXPECT_EQ(writes, (std::vector<bool>{false}));
    EXPECT_EQ(card.doubleTapSwitch()->toolTip(),
              "Double-tap focus step 2 for a larger focus move.");
}

TEST_F(ModeCardsTest, MenuCardsShowASubtitleOnlyWhenGivenOneAndTheColourTagsLookUpTheirName) {
    ui::ModeMenuCard card("Order");
    card.show();
    // An explicit null string and a left-out subtitle both have to hide the label.
    card.setValue("- = +", QString());
    EXPECT_FALSE(card.subtitleLabel()->isVisibleTo(&card));
    card.setValue("- = +");
    EXPECT_FALSE(card.subtitleLabel()->isVisibleTo(&card));
    card.setValue("- = +", QStringLiteral("Auto"));
    EXPECT_TRUE(card.subtitleLabel()->isVisibleTo(&card));

    std::vector<std::optional<int>> written;
    ui::ModeColorTagMenuCard tags([&](std::optional<int> tag) { written.push_back(tag); });
    EXPECT_EQ(entries(*tags.menu()),
              (QStringList{"None", "Red", "Orange", "Yellow", "Green", "Blue", "Pink", "Purple"}));
    tags.setColorTag(std::nullopt);
    EXPECT_EQ(tags.valueLabel()->text(), "None");
    // No entry has tag 99, so the card falls back to None instead of showing an empty name.
    tags.setColorTag(99);
    EXPECT_EQ(tags.valueLabel()->text(), "None");
    tags.setColorTag(1);
    EXPECT_EQ(tags.toolTip(), "Choose Color Tag: Red");
    choose(*tags.menu(), "None");
    choose(*tags.menu(), "Purple");
    // The setColorTag() calls above left no trace: just the two menu choices are written, None as
    // no tag and Purple as 7.
    EXPECT_EQ(written, (std::vector<std::optional<int>>{std::nullopt, 7}));
}

// The darkest pixel of the card: its grey fill, or the captions drawn lighter over it, never
// text in the platform's black.
int darkestLevel(QWidget& card) {
    // A fixed pixel format makes the levels comparable whatever format the grab comes in.
    const QImage picture = card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at white, so the first darker pixel replaces it; an empty picture would give 255.
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
        }
    }
    return darkest;
}

TEST_F(ModeCardsTest, EveryCardDrawsItsCaptionInWhiteOverItsGrey) {
    ui::ModeMenuCard order("Order");
    order.setValue("- = +", QStringLiteral("-1 > 0 > +1"));
    ui::ModeColorTagMenuCard tags([](std::optional<int>) {});
    ui::ModeNumberCard shots(
        "Shots", [] {}, [] {});
    shots.setValue({.value = "5", .canIncrement = true, .canDecrement = true});
    // The expected level is taken from the fill colour itself, so the test follows when that
    // colour changes.
    const int fill = qGray(ui::toQColor(dockControlFill).rgb());
    // A single caption pixel darker than the fill pulls the minimum down, so black text fails the
    // check below, while a difference of two grey levels is tolerated.
    for (QWidget* card : std::initializer_list<QWidget*>{&order, &tags, &shots}) {
        card->resize(120, 64);
        card->show();
        // The hairline border darkens nothing: white at 0.08 over the fill.
        EXPECT_GE(darkestLevel(*card), fill - 2) << card->objectName().toStdString();
    }
}

TEST_F(ModeCardsTest, AMenuCardEndsALineTooLongForItWithAnEllipsis) {
    ui::ModeMenuCard order("Order");
    order.setValue("- = +", QStringLiteral("-1 > -.7 > -.3 > 0 > +.3 > +.7 > +1"));
    order.resize(110, 64);
    order.show();
    // At 110 wide the seven exposures don't fit. The font check shows that the label is cut at its
    // normal size and not shrunk, and the short value line above it isn't affected.
    EXPECT_TRUE(order.subtitleLabel()->isElided());
    EXPECT_EQ(order.subtitleLabel()->fittedFont(), ui::systemFont(8.5, QFont::Medium))
        << "one line at its size, cut with an ellipsis";
    EXPECT_FALSE(order.valueLabel()->isElided());
    // Widening the card is enough to bring the full line back, without setting the value again.
    order.resize(400, 64);
    EXPECT_FALSE(order.subtitleLabel()->isElided());
}

TEST_F(ModeCardsTest, ColourTagSwatchesAreDrawnForTheScreensPixelRatio) {
    ui::ModeColorTagMenuCard tags([](std::optional<int>) {});
    for (auto* action : tags.menu()->actions()) {
        for (const qreal ratio : {1.0, 2.0}) {
            // The size asked for is in logical pixels and the pixmap's own size in device pixels,
            // so ratio 2 must give 32 x 32. QIcon doesn't enlarge a pixmap, so an icon holding
            // just a 16 x 16 one would fail here.
            const QPixmap swatch = action->icon().pixmap(QSize(16, 16), ratio);
            EXPECT_EQ(swatch.size(), QSize(16, 16) * ratio) << action->text().toStdString();
            EXPECT_EQ(swatch.devicePixelRatio(), ratio);
        }
    }
}

TEST_F(ModeCardsTest, RowsSectionsAndTheActionRow) {
    std::vector<bool> writes;
    ui::ModeToggleRow plain("Enable naming", std::nullopt, [&](bool on) { writes.push_back(on); });
    EXPECT_EQ(plain.symbol(), nullptr) << "no gap for a symbol";
    // Setting the value from code isn't reported; the one entry in writes comes from the click
    // that follows.
    plain.setOn(true);
    plain.toggle()->click();
    plain.setRowDisabled(true);
    plain.toggle()->click();
    EXPECT_EQ(writes, (std::vector<bool>{false})) << "a disabled row ignores clicks";
    // The earlier click asked for false, but nobody called setOn(false), so the toggle still shows
    // true. The row displays what it was last given and leaves applying the change to its
    // callback.
    EXPECT_TRUE(plain.toggle()->isOn()) << "and keeps showing its value";
    EXPECT_DOUBLE_EQ(plain.rowOpacity(), 0.55);

    ui::ModeOptionsSection section("Capture Behavior");
    EXPECT_EQ(section.caption()->font().capitalization(), QFont::AllUppercase);

    int cancels = 0;
    int starts = 0;
    ui::ModeActionRow actions([&] { ++cancels; }, [&] { ++starts; });
    actions.setStartTitle("Stop");
    actions.setStartDisabled(true);
    // Clicking a disabled button does nothing, so starts stays 0, while Cancel keeps working
    // beside it.
    actions.startButton()->click();
    actions.cancelButton()->click();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(actions.startButton()->text(), "Stop");
    EXPECT_DOUBLE_EQ(actions.startOpacity(), 0.45);
    EXPECT_EQ(actions.cancelButton()->text(), "Cancel");
}

TEST_F(ModeCardsTest, ThePresetHeaderListsNoneThenThePresetsAsGiven) {
    std::vector<std::string> calls;
    // Choosing a preset passes on its id and not its title, so the recorded calls hold a for
    // Alpha.
    ui::ModePresetHeader header(
        {.selectCustom = [&] { calls.push_back("none"); },
         .selectPreset = [&](const std::string& id) { calls.push_back(id); },
         .save = [&] { calls.push_back("save"); },
         .remove = [&] { calls.push_back("delete"); }});
    header.setState("None", {}, false);
    EXPECT_EQ(entries(*header.menu()), (QStringList{"None"}));
    // The last argument of setState() was false, so this click is dropped and calls begins with
    // save.
    header.deleteButton()->click();
    header.saveButton()->click();
    // The presets are deliberately out of alphabetical order: the menu has to keep the order given
    // and put None first.
    header.setState("Zeta", {{"z", "Zeta"}, {"a", "Alpha"}}, true);
    EXPECT_EQ(entries(*header.menu()), (QStringList{"None", "Zeta", "Alpha"}));
    EXPECT_EQ(header.selectedTitle()->text(), "Zeta");
    choose(*header.menu(), "Alpha");
    choose(*header.menu(), "None");
    header.deleteButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "a", "none", "delete"}));
}

TEST_F(ModeCardsTest, TheTokenLayoutWrapsAndCentresItsButtons) {
    QWidget host;
    // The host owns the layout and the items as their parent, so nothing here is deleted by hand.
    auto* flow = new ui::NamingTokenFlowLayout(5, 5, &host);
    std::vector<QWidget*> items;
    for (int index = 0; index < 3; ++index) {
        auto* item = new QWidget(&host);
        item->setFixedSize(60, 23);
        flow->addWidget(item);
        items.push_back(item);
    }
    // Two items and a gap take 60 + 5 + 60 = 125, so they just fit and the third wraps, giving 23
    // + 5 + 23 = 51. At 200 all three fit in one row, as they need 190.
    EXPECT_EQ(flow->heightForWidth(125), 51);
    EXPECT_EQ(flow->heightForWidth(200), 23);
    // The host is never shown, so the geometry is set directly. The second item then starts at 60
    // + 5 = 65, and the third opens the next row at 23 + 5 = 28.
    flow->setGeometry(QRect(0, 0, 125, 51));
    EXPECT_EQ(items[1]->geometry(), QRect(65, 0, 60, 23));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 28, 60, 23));
}

}  // namespace
}  // namespace lumora::testing

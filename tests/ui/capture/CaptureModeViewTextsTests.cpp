/*
 * Checks the functions that turn capture-mode options into the strings and card values the views
 * show, without any widget or session. The table-driven tests fill an options struct from a row,
 * call the function and compare, streaming the row's inputs so that a failure names its case. A
 * number-card result holds the shown text and whether stepping up and down is allowed, which the
 * popover tests meet again as enabled or disabled stepper buttons.
 */
#include <gtest/gtest.h>

#include "ui/capture/CaptureModeViewTexts.h"

namespace lumora {
namespace {

using enum ExposureBracketOrder;

TEST(CaptureModeViewTextsTest, ThePreviewListsTheExposuresInShotOrder) {
    struct Case {
        int shots;
        int clicks;
        ExposureBracketOrder order;
        std::string preview;
    };
    // One click is a third, so 7 shots at 2 clicks put three exposures on either side of 0, at
    // 2/3, 4/3 and 6/3, shown as .7, 1.3 and 2. With neutralLowHigh the lows still run from the
    // furthest to the nearest, -5 to -1; it is the 0 that moves to the front.
    const std::vector<Case> cases = {
        {5, 1, lowNeutralHigh, "-.7 > -.3 > 0 > +.3 > +.7"},
        {3, 3, neutralLowHigh, "0 > -1 > +1"},
        {3, 2, lowHighNeutral, "-.7 > +.7 > 0"},
        {7, 2, lowNeutralHigh, "-2 > -1.3 > -.7 > 0 > +.7 > +1.3 > +2"},
        {11, 3, neutralLowHigh, "0 > -5 > -4 > -3 > -2 > -1 > +1 > +2 > +3 > +4 > +5"},
        // Fewer than two shots still preview three exposures.
        {1, 1, lowNeutralHigh, "-.3 > 0 > +.3"},
        {0, 1, lowNeutralHigh, "-.3 > 0 > +.3"},
        // An even count previews the odd count above it.
        {4, 1, lowNeutralHigh, "-.7 > -.3 > 0 > +.3 > +.7"},
    };
    for (const auto& [shots, clicks, order, preview] : cases) {
        ExposureBracketOptions options;
        options.shotCount = shots;
        options.incrementClicks = clicks;
        options.order = order;
        EXPECT_EQ(exposureBracketPreviewText(options), preview)
            << shots << " shots, " << clicks << " clicks";
    }
}

TEST(CaptureModeViewTextsTest, OrderDriverAndPositionTexts) {
    // The menu text separates the signs with > and the card text leaves it out, so a menu entry
    // can't be found by the text its card shows.
    EXPECT_EQ(exposureOrderMenuText(lowNeutralHigh), "- > = > +");
    EXPECT_EQ(exposureOrderMenuText(neutralLowHigh), "= > - > +");
    EXPECT_EQ(exposureOrderMenuText(lowHighNeutral), "- > + > =");
    EXPECT_EQ(exposureOrderCardText(lowNeutralHigh), "- = +");
    EXPECT_EQ(exposureOrderCardText(neutralLowHigh), "= - +");
    EXPECT_EQ(exposureOrderCardText(lowHighNeutral), "- + =");
    EXPECT_EQ(exposureDriverText(ExposureBracketDriver::iso), "ISO");
    EXPECT_EQ(exposureDriverText(ExposureBracketDriver::shutter), "Shutter");
    EXPECT_EQ(plateAffixPositionText(PlateAffixPosition::prefix), "Prefix");
    EXPECT_EQ(plateAffixPositionText(PlateAffixPosition::suffix), "Suffix");
    EXPECT_EQ(captureModeTexts(CaptureMode::focusBracket).buttonTitle, "Focus\nBracket");
    EXPECT_EQ(captureModeTexts(CaptureMode::exposureBracket).title, "EXPOSURE BRACKET");
    EXPECT_EQ(captureModeTexts(CaptureMode::plates).symbolName, "rectangle.stack");
}

TEST(CaptureModeViewTextsTest, ExposureCardsStepWithinTheirLimits) {
    struct Case {
        int shots;
        int clicks;
        ModeNumberCardValue shotsCard;
        ModeNumberCardValue incrementCard;
    };
    // Clicks outside 1 to 3 read as the nearest end: 0 shows 1/3 and steps only up, 7 shows 1 and
    // steps only down. The shot count is shown as stored, even at 12 or 1.
    const std::vector<Case> cases = {
        {3, 1, {"3", true, false}, {"1/3", true, false}},
        {5, 2, {"5", true, true}, {"2/3", true, true}},
        {11, 3, {"11", false, true}, {"1", false, true}},
        // A stored count outside the card's steps: no step up, and down by two from it.
        {12, 0, {"12", false, true}, {"1", true, false}},
        {1, 7, {"1", true, false}, {"1", false, true}},
    };
    for (const auto& [shots, clicks, shotsCard, incrementCard] : cases) {
        ExposureBracketOptions options;
        options.shotCount = shots;
        options.incrementClicks = clicks;
        EXPECT_EQ(exposureShotsCard(options), shotsCard) << shots;
        EXPECT_EQ(exposureIncrementCard(options), incrementCard) << clicks;
    }
}

TEST(CaptureModeViewTextsTest, FocusCardsStepWithinTheirLimitsAndTheCounterOnlyWhileOn) {
    FocusBracketOptions options;
    options.shotCount = 1;
    options.focusStep = 1;
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(focusShotsCard(options), (ModeNumberCardValue{"1", true, false}));
    EXPECT_EQ(focusStepCard(options), (ModeNumberCardValue{"1", true, false}));
    options.shotCount = 30;
    options.focusStep = 4;
    EXPECT_EQ(focusShotsCard(options), (ModeNumberCardValue{"30", false, true}));
    EXPECT_EQ(focusStepCard(options), (ModeNumberCardValue{"4", false, true}));

    struct Case {
        bool on;
        int value;
        ModeNumberCardValue card;
    };
    // The text is padded to two digits but not cut, so 7 reads 07 and 123 stays 123. A stored 0
    // reads 01 and can't step down; 9999 can't step up. With the counter off the value still
    // shows, but both steps and the enabled flag are false.
    const std::vector<Case> cases = {
        {true, 0, {"01", true, false, true}},      {true, 1, {"01", true, false, true}},
        {true, 7, {"07", true, true, true}},       {true, 123, {"123", true, true, true}},
        {true, 9999, {"9999", false, true, true}}, {false, 7, {"07", false, false, false}},
    };
    for (const auto& [on, value, card] : cases) {
        options.useTwoDigitCounter = on;
        options.focusCounterValue = value;
        EXPECT_EQ(focusCounterCard(options), card) << on << " " << value;
    }
}

TEST(CaptureModeViewTextsTest, TheColourTagCardShowsNoneForNoTagAndAnUnknownOne) {
    EXPECT_EQ(colorTagCardOption(std::nullopt).name, "None");
    EXPECT_EQ(colorTagCardOption(4).name, "Green");
    EXPECT_EQ(colorTagCardOption(0).name, "None");
    EXPECT_EQ(colorTagCardOption(12).name, "None");
    // Tag 0 has an option of its own, yet choosing it yields no tag rather than a stored 0.
    EXPECT_EQ(colorTagChoice(*colorTagOption(0)), std::nullopt);
    EXPECT_EQ(colorTagChoice(*colorTagOption(7)), 7);
}

TEST(CaptureModeViewTextsTest, TokenHelpSaysWhatAPressDoes) {
    // The flag is true for a token already in use, where a press removes it, and false for one a
    // press would insert.
    EXPECT_EQ(namingTokenHelpText("[BRKT]", true), "Drag to reorder or click to remove [BRKT]");
    EXPECT_EQ(namingTokenHelpText("[BRKT]", false), "Insert the [BRKT] naming token");
}

}  // namespace
}  // namespace lumora

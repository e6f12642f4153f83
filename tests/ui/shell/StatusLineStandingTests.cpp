#include <gtest/gtest.h>

#include <optional>

#include "ui/shell/StatusLineStanding.h"

namespace lumora::ui {
namespace {

constexpr auto reading = StatusLineStanding::reading;
constexpr auto note = StatusLineStanding::note;
constexpr auto outcome = StatusLineStanding::outcome;

TEST(StatusLineStandingTest, OnlyAnOutcomeTakesTheLineFromAnOutcome) {
    struct Case {
        StatusLineStanding arriving;
        std::optional<StatusLineStanding> showing;
        bool repeatsLastReading;
        bool takes;
    };
    const Case cases[] = {
        // An action's message, a refusal or a failure replaces anything at once.
        {outcome, outcome, false, true},
        {outcome, note, false, true},
        {outcome, reading, false, true},
        {outcome, std::nullopt, false, true},
        // The live read's readings, however often they come, never push a message off.
        {reading, outcome, false, false},
        {reading, note, false, false},
        {reading, std::nullopt, false, true},
        {reading, reading, false, true},
        // The same reading as the last one shown tells nothing new.
        {reading, std::nullopt, true, false},
        {reading, reading, true, false},
        // The Lock's correction does not take the capture check's verdict off the line: it
        // joins it (below).
        {note, outcome, false, false},
        {note, note, false, true},
        {note, reading, false, true},
        {note, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusLineTakes(c.arriving, c.showing, c.repeatsLastReading), c.takes)
            << static_cast<int>(c.arriving) << " over "
            << (c.showing ? static_cast<int>(*c.showing) : -1);
    }
}

TEST(StatusLineStandingTest, OnlyANoteJoinsAnOutcome) {
    for (const auto arriving : {reading, note, outcome}) {
        for (const auto showing : {std::optional(reading), std::optional(note),
                                   std::optional(outcome), std::optional<StatusLineStanding>()}) {
            EXPECT_EQ(statusLineJoins(arriving, showing), arriving == note && showing == outcome)
                << static_cast<int>(arriving) << " over "
                << (showing ? static_cast<int>(*showing) : -1);
        }
    }
}

TEST(StatusLineStandingTest, AFailureStaysLongerThanAConfirmation) {
    EXPECT_GE(statusLineLifetimeFor(StatusLineTone::confirmation), 4);
    EXPECT_GE(statusLineLifetimeFor(StatusLineTone::failure), 8);
}

}  // namespace
}  // namespace lumora::ui

/*
 * Checks how a status text is sorted into failure or confirmation, and which texts are worth
 * showing. With no flag from the writer the wording decides; a flag given with the text outranks
 * the wording. Blank texts are a separate question, answered by statusLineShows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "ui/shell/StatusLineTone.h"

namespace lumora::ui {
namespace {

constexpr auto failure = StatusLineTone::failure;
constexpr auto confirmation = StatusLineTone::confirmation;

// Each text is passed without a flag, so its wording alone gives the tone. A new message whose
// wording is unlike these belongs in the table, with the tone it should have.
TEST(StatusLineToneTest, TheSystemsWordingTellsFailuresFromConfirmations) {
    struct Case {
        std::string_view text;
        StatusLineTone tone;
    };
    // Near neighbours are here on purpose to be told apart: "Lock verified on last capture"
    // confirms while "Lock warning: last shot ISO 200 vs target 100" fails, and "Folder compare:"
    // opens both a match and its failures.
    const Case cases[] = {
        // The Lock's capture check, its arming and its restore.
        {"Lock verified on last capture", confirmation},
        {"Lock warning: last shot ISO 200 vs target 100", failure},
        {"Lock armed from current camera settings", confirmation},
        {"Lock correction sent - verifying", confirmation},
        {"Lock restore failed - Capture One did not respond", failure},
        {"Lock restore failed for Session 2 - Capture One is not running.", failure},
        {"Lock has no valid saved camera settings", failure},
        {"Lock check retrying", failure},
        // Refusals that have no alert.
        {"No saved settings to apply", failure},
        {"Connect the selected camera before using Lock", failure},
        {"Read live settings before locking", failure},
        {"Choose Capture and Output folders before comparing", failure},
        {"Select a Capture One session for this slot", failure},
        {"Assigned Capture One session is not open", failure},
        {"Camera command already in progress", failure},
        {"Saved preset has no Sets to load", failure},
        // Failures that come back from Capture One or the system.
        {"Capture One did not respond", failure},
        {"Capture One could not apply saved settings", failure},
        {"AirDrop is unavailable on this computer", failure},
        {"Couldn't remove folder access. Please try again.", failure},
        {"Aster K7 disconnected", failure},
        {"Folder compare: Issues Detected", failure},
        {"Folder compare: Comparison Incomplete", failure},
        // Confirmations.
        {"Folder compare: Perfect Match", confirmation},
        {"Plate protocol applied", confirmation},
        {"Added 1 reference", confirmation},
        {"Language: German", confirmation},
        {"Dock position: Left side", confirmation},
        {"Applied saved settings", confirmation},
        {"Lock armed for SET 2", confirmation},
        {"Ready", confirmation},
        // A user's name after a confirmation's opening does not make it a failure.
        {"Saved preset: Do not use", confirmation},
        {"Loaded No Flash. Lock off.", confirmation},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusLineTone(c.text), c.tone) << c.text;
    }
}

// The first text gets true and becomes a failure; with nullopt the same text is a confirmation, so
// the flag made the difference. The second sounds like a refusal, yet false makes it a
// confirmation.
TEST(StatusLineToneTest, AWriterThatSaysWhetherItFailedIsTakenAtItsWord) {
    EXPECT_EQ(statusLineTone("Lumora bracket: 5 captures", true), failure);
    EXPECT_EQ(statusLineTone("No capture mode is running", false), confirmation);
    EXPECT_EQ(statusLineTone("Lumora bracket: 5 captures", std::nullopt), confirmation);
}

// Spaces, tabs and line breaks alone count as blank, like the empty text. Blanks around a word do
// not hide it.
TEST(StatusLineToneTest, BlankTextsShowNothing) {
    for (const std::string_view text : {"", " ", " \t\n"}) {
        EXPECT_FALSE(statusLineShows(text)) << '"' << text << '"';
    }
    EXPECT_TRUE(statusLineShows(" Ready "));
}

}  // namespace
}  // namespace lumora::ui

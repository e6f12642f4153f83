/*
 * Decides from a status text's wording whether it is a failure or a confirmation. A verdict from
 * the writer settles it without a look at the text; otherwise the failure openings, the
 * confirmation openings and the failure phrases are tried in that order, and a text that matches
 * none counts as a confirmation. Matching is case sensitive.
 */
#include "ui/shell/StatusLineTone.h"

#include <algorithm>
#include <array>

namespace lumora::ui {

namespace {

// Confirmations that go on with something of the user's: a Set's label, a preset's, a device's
// or a file's name.
constexpr std::array<std::string_view, 9> confirmationOpenings = {
    "Saved ",   "Loaded ",    "Added ",
    "Applied ", "Deleted ",   "Removed ",
    "Forgot ",  "Recalling ", "Control granted to ",
};

// Refusals ask for something first; failures and warnings say what went wrong. Looked at before
// the confirmations, whose openings are wider.
constexpr std::array<std::string_view, 30> failureOpenings = {
    "Lock warning",
    "Saved preset has no Sets",
    "Lock restore failed",
    "Lock has no valid",
    "Lock follows the selected set",
    "Could not ",
    "Couldn't ",
    "Couldn\u2019t ",
    "No ",
    "Connect ",
    "Assign or connect ",
    "Read live settings before ",
    "Choose ",
    "Select ",
    "Add a call sheet before ",
    "Enter a ",
    "Finish the ",
    "Turn off ",
    "Preset name required",
    "Camera is busy",
    "Camera command already in progress",
    "Camera command in progress",
    "Camera preset operation finished after",
    "The camera or session changed",
    "Session Not Active",
    "Lens is read-only",
    "Reference file missing",
    "Queued settings are still pending",
    "Access denied",
    "Vura Zezarud uses manual camera assignment",
};

// Keep the count equal to the entries: one too high leaves an empty view at the end, which is
// found in every text and would turn each unmatched one into a failure.
constexpr std::array<std::string_view, 17> failurePhrases = {
    "retrying",      "failed",          "Failed",
    "could not",     "couldn't",        "couldn\u2019t",
    " not ",         "not running",     "n't ",
    "no longer",     "unavailable",     "denied",
    " disconnected", "Issues Detected", "Comparison Incomplete",
    "has no ",       "timed out",
};

}  // namespace

StatusLineTone statusLineTone(std::string_view text, std::optional<bool> writerReportsFailure) {
    // Tests whether a verdict is present, not what it says: false also returns here, as a
    // confirmation.
    if (writerReportsFailure) {
        return *writerReportsFailure ? StatusLineTone::failure : StatusLineTone::confirmation;
    }
    const auto opens = [text](std::string_view opening) { return text.starts_with(opening); };
    if (std::ranges::any_of(failureOpenings, opens)) {
        return StatusLineTone::failure;
    }
    // Settled before the phrases so that a name inside the text cannot change the tone: "Loaded Do
    // not use" contains " not " yet stays a confirmation.
    if (std::ranges::any_of(confirmationOpenings, opens)) {
        return StatusLineTone::confirmation;
    }
    const bool phrasedAsFailure = std::ranges::any_of(
        failurePhrases,
        [text](std::string_view phrase) { return text.find(phrase) != std::string_view::npos; });
    return phrasedAsFailure ? StatusLineTone::failure : StatusLineTone::confirmation;
}

// A text that is empty or holds only spaces, tabs and line breaks has no such position, so it does
// not show.
bool statusLineShows(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace lumora::ui

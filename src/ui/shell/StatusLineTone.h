#pragma once

#include <optional>
#include <string_view>

namespace lumora::ui {

// How the strip's status line draws a text: a failure (a warning, a refusal, something that did
// not happen) stands out from a confirmation.
enum class StatusLineTone { confirmation, failure };

// How long a text stays on the status line, seconds: a confirmation as long as the camera notice,
// a failure longer.
inline constexpr double statusLineLifetime = 6;
inline constexpr double statusLineFailureLifetime = 9;

// The tone of a status text. A writer that says whether its text reports a failure is taken at
// its word; otherwise the system's own wording tells: its failures, refusals and warnings open
// or are phrased in fixed ways ("Lock warning: ...", "Could not ...", "No saved settings to
// apply", "... did not respond"). A confirmation that names something of the user's ("Saved
// preset: <name>") is known by its opening, so the name cannot make it read as a failure.
StatusLineTone statusLineTone(std::string_view text,
                              std::optional<bool> writerReportsFailure = std::nullopt);

// A text of blanks only shows nothing.
bool statusLineShows(std::string_view text);

}  // namespace lumora::ui

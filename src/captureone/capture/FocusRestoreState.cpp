/*
 * Decodes the focus setup's reply into the state that the restore needs later. Empty camera values
 * stay unset, so that they can be told from values to put back.
 */
#include "captureone/capture/FocusRestoreState.h"

#include "captureone/runner/detail/CameraReplyText.h"
#include "text/Text.h"

namespace lumora {

std::optional<FocusRestoreState> parseFocusSetupReply(std::string_view reply, bool startLiveView) {
    const auto fields = detail::splitAtSeparator(reply, "||");
    if (fields.front() != "true") {
        return std::nullopt;
    }
    FocusRestoreState state;
    if (const auto mode = detail::partOrEmpty(fields, 1); !mode.empty()) {
        state.liveViewAFMode = mode;
    }
    if (const auto drive = detail::partOrEmpty(fields, 2); !drive.empty()) {
        state.afDrive = drive;
    }
    // Live view is ended later only if this run asked for it and it was not already running or
    // paused; an empty status counts as not running.
    const std::string previousStatus = text::lowercased(detail::partOrEmpty(fields, 3));
    state.endLiveViewOnRestore =
        startLiveView && previousStatus != "running" && previousStatus != "paused";
    if (fields.size() >= 5) {
        for (const auto& row : detail::splitAtSeparator(fields[4], "\x1d")) {
            const auto parts = detail::splitAtSeparator(row, "\x1e");
            // Rows without exactly a name and a value are skipped, which also covers an empty
            // attribute field.
            if (parts.size() == 2) {
                state.attributes.push_back({parts[0], parts[1]});
            }
        }
    }
    return state;
}

}  // namespace lumora

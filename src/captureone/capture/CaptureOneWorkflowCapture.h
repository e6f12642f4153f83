#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// One captured image as the capture modes follow it: the file Capture One wrote and the
// document's naming state around it.
struct CaptureOneWorkflowCapture {
    // POSIX path of the captured file; empty in a naming state read before the first capture.
    std::string path;
    // Capture One's id of the image; empty when not known.
    std::string imageID;
    // The document's capture name format.
    std::string namingFormat;
    // The document's capture counter after this capture.
    std::optional<std::int64_t> counterValue;
    std::int64_t counterIncrement = 1;
    // The document's capture name.
    std::optional<std::string> captureName;

    // The capture after the capture modes renamed it in Capture One: none when it was not
    // renamed; unchanged without a new name; otherwise the file's new path (same folder, the
    // new name, the old extension).
    std::optional<CaptureOneWorkflowCapture> applyingRename(
        const std::optional<std::string>& newName, bool renamed) const;

    bool operator==(const CaptureOneWorkflowCapture&) const = default;
};

// The replies of the capture templates (fields joined by ASCII 30) read into records; none for
// a reply of the wrong shape.

// Path, capture name format, capture name and counter increment; no counter value.
std::optional<CaptureOneWorkflowCapture> captureNamingStateFromReply(std::string_view reply);
// Path and counter; the naming fields come from the baseline. None without a new file.
std::optional<CaptureOneWorkflowCapture> lastCaptureWithCounterFromReply(
    std::string_view reply, const CaptureOneWorkflowCapture& baseline);
// Path, image id, capture name format, counter, counter increment and capture name.
std::optional<CaptureOneWorkflowCapture> lastCaptureDetailsFromReply(std::string_view reply);

}  // namespace lumora

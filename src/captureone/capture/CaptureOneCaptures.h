#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/capture/CaptureOneWorkflowCapture.h"

namespace lumora {

class BridgeContext;
class CaptureOneCameras;

// Captures for the capture modes. None of these throws or reports a message: a missing
// Capture One, a failed or timed-out script and a reply of the wrong shape all give the empty
// result.
class CaptureOneCaptures final {
public:
    CaptureOneCaptures(BridgeContext& context, CaptureOneCameras& cameras)
        : context_(context), cameras_(cameras) {}

    // The document's last captured file; with the fallback (current document only) the
    // viewer's or the selection's file. The camera is made active first when one is named:
    // none when that fails. The empty text when nothing was captured.
    std::optional<std::string> lastCapturedFilePath(
        const std::optional<std::string>& cameraIdentifier, bool fallbackToSelection,
        const std::optional<std::string>& documentID);
    // The naming state before the first shot of a run: its path is the run's baseline.
    std::optional<CaptureOneWorkflowCapture> captureNamingState(
        const std::optional<std::string>& documentID) const;
    std::optional<std::string> captureNameFormat(
        const std::optional<std::string>& documentID) const;
    // True when Capture One captured; false when it refused or is not running; none when the
    // script gave no answer.
    std::optional<bool> capture(const std::optional<std::string>& documentID) const;
    // The newest capture once it differs from the known path, with the counter; the naming
    // fields are the baseline's.
    std::optional<CaptureOneWorkflowCapture> lastCaptureWithCounter(
        std::string_view knownPath, const CaptureOneWorkflowCapture& baseline,
        const std::optional<std::string>& documentID) const;
    std::optional<CaptureOneWorkflowCapture> lastCaptureDetails(
        const std::optional<std::string>& documentID) const;
    // True only when everything asked for worked; what worked stays done.
    bool renameAndTagCapture(std::string_view path, const std::optional<std::string>& directName,
                             const std::optional<std::string>& renameSuffix,
                             bool insertBeforeCounter, std::optional<std::int64_t> colorTag,
                             const std::optional<std::string>& documentID) const;

private:
    BridgeContext& context_;
    CaptureOneCameras& cameras_;
};

}  // namespace lumora

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/runner/Script.h"

// The script templates the capture modes drive Capture One with, one shot at a time: the
// naming state, a capture, the newest captured file and its details, and the rename and colour
// tag of a capture. Every template takes the bundle identifier of the running Capture One
// (argument "bundleIdentifier") and binds `docRef` to the document with the given identifier
// (argument "documentID", absent for the current document). Replies with several fields join
// them with ASCII 30.

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view captureNamingState = "captureNamingState";
inline constexpr std::string_view captureNameFormat = "captureNameFormat";
inline constexpr std::string_view capture = "capture";
inline constexpr std::string_view lastCaptureWithCounter = "lastCaptureWithCounter";
inline constexpr std::string_view lastCaptureDetails = "lastCaptureDetails";
inline constexpr std::string_view renameAndTagCapture = "renameAndTagCapture";
inline constexpr std::string_view lastCapturedFilePath = "lastCapturedFilePath";
}  // namespace templates

// Last captured file (empty before the first capture), capture name format, capture name and
// counter increment; "" without the document.
Script captureNamingStateScript(std::string_view bundleIdentifier,
                                const std::optional<std::string>& documentID);

// The capture name format; "" without the document.
Script captureNameFormatScript(std::string_view bundleIdentifier,
                               const std::optional<std::string>& documentID);

// Makes the document current and captures: "true", or "false" when Capture One refused or the
// document is not open.
Script captureScript(std::string_view bundleIdentifier,
                     const std::optional<std::string>& documentID);

// The newest captured file and the capture counter, or "" while the newest file is still the
// known one (argument "knownPath").
Script lastCaptureWithCounterScript(std::string_view bundleIdentifier, std::string_view knownPath,
                                    const std::optional<std::string>& documentID);

// Newest captured file, its image id, capture name format, capture counter, counter increment
// and capture name; "" before the first capture.
Script lastCaptureDetailsScript(std::string_view bundleIdentifier,
                                const std::optional<std::string>& documentID);

// What the rename-and-tag template is given, already prepared: the standardised path, the
// trimmed direct name and suffix (empty when absent) and the tag clamped to 0...255 (0 leaves
// the tag alone).
struct CaptureRenameRequest {
    std::string path;
    std::string directName;
    std::string renameSuffix;
    bool insertBeforeCounter = false;
    std::int64_t colorTag = 0;

    bool operator==(const CaptureRenameRequest&) const = default;
};

// The request from the operation's raw inputs.
CaptureRenameRequest preparedCaptureRenameRequest(std::string_view path,
                                                  const std::optional<std::string>& directName,
                                                  const std::optional<std::string>& renameSuffix,
                                                  bool insertBeforeCounter,
                                                  std::optional<std::int64_t> colorTag);

// Finds the captured image, renames it (a direct name wins over a suffix) and colour-tags it:
// "true" when everything asked for worked. Arguments "targetPath", "directName",
// "renameSuffix", "insertBeforeCounter" and "colorTag".
Script renameAndTagCaptureScript(std::string_view bundleIdentifier,
                                 const CaptureRenameRequest& request,
                                 const std::optional<std::string>& documentID);

// The POSIX path of the document's last captured file; with the selection fallback (argument
// "fallbackToSelection", only used for the current document) the primary variant's or the
// first selected variant's file; "" when there is none.
Script lastCapturedFilePathScript(std::string_view bundleIdentifier, bool fallbackToSelection,
                                  const std::optional<std::string>& documentID);

}  // namespace lumora::scripts

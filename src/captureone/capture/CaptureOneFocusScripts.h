#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/capture/FocusRestoreState.h"
#include "captureone/runner/Script.h"

// The script templates of focus moves, the single-shot focus setup and its restore, and live
// view. Every template takes the bundle identifier of the running Capture One (argument
// "bundleIdentifier") and, where it works on one document, the document identifier (argument
// "documentID", absent for the current document).

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view adjustFocus = "adjustFocus";
inline constexpr std::string_view beginLiveView = "beginLiveView";
inline constexpr std::string_view liveViewStatus = "liveViewStatus";
inline constexpr std::string_view singleFocusSetup = "singleFocusSetup";
inline constexpr std::string_view restoreFocusAttributes = "restoreFocusAttributes";
}  // namespace templates

// The preferred single-shot values of a focus-mode attribute, best first.
const std::vector<std::string>& singleFocusValues();
// The attribute names (or "/"-ended suffixes) of the focus mode.
const std::vector<std::string>& focusModeAttributeNames();

// Moves the focus of the document's camera by the signed number of steps (argument "amount")
// and waits for it: "true", "false" without the document, or "ERROR:<number>:<message>".
Script adjustFocusScript(std::string_view bundleIdentifier,
                         const std::optional<std::string>& documentID, std::int64_t amount);

// Makes the document current and starts live view: "true" or "false".
Script beginLiveViewScript(std::string_view bundleIdentifier,
                           const std::optional<std::string>& documentID);

// Capture One's live view status as text, "unknown" without documents or on error.
Script liveViewStatusScript(std::string_view bundleIdentifier);

// Sets the camera's focus-mode attributes to single-shot and its AF drive to Off, starting live
// view first when asked (argument "startLiveView"); the reply is read by parseFocusSetupReply.
// "false||||" without documents, "false" when the document is not open.
Script singleFocusSetupScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID, bool startLiveView);

// Puts the changed attributes back in reverse order, then the AF drive and the live view AF
// mode when the state has them, and ends live view when the setup started it. Arguments
// "attributeNames" and "attributeValues" in the order they are put back, "afDrive",
// "liveViewAFMode" and "endLiveView".
Script restoreFocusAttributesScript(std::string_view bundleIdentifier,
                                    const std::optional<std::string>& documentID,
                                    const FocusRestoreState& state);

}  // namespace lumora::scripts

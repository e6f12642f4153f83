#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captureone/runner/Script.h"

// The script templates of Capture One's styles. Every template takes the bundle identifier of
// the running Capture One (argument "bundleIdentifier"). The document templates answer
// "NO_DOCUMENT" without documents and, when a camera identifier is given, make that camera
// active first without stopping when they cannot (arguments "selectCamera" and
// "selectCameraFailOnError").

namespace lumora::scripts {

namespace templates {
inline constexpr std::string_view selectedVariantReference = "selectedVariantReference";
inline constexpr std::string_view applyStyleByName = "applyStyleByName";
inline constexpr std::string_view copyStyleAdjustments = "copyStyleAdjustments";
inline constexpr std::string_view prepareStyleMenuTarget = "prepareStyleMenuTarget";
inline constexpr std::string_view availableStyleNames = "availableStyleNames";
inline constexpr std::string_view setNextCaptureStyle = "setNextCaptureStyle";
}  // namespace templates

// Variant id, image path and image name of the first selected variant joined by "||"; "" without
// documents or selection. Answers "" rather than "NO_DOCUMENT".
Script selectedVariantReferenceScript(std::string_view bundleIdentifier,
                                      const std::optional<std::string>& cameraIdentifier);

// Applies the style (argument "styleName") to the primary variant's first layer: "OK",
// "NO_TARGET" or "STYLE_FAILED:" with Capture One's message.
Script applyStyleByNameScript(std::string_view bundleIdentifier, std::string_view styleName,
                              const std::optional<std::string>& cameraIdentifier);

// Copies the adjustments of the source (arguments "variantID" and "imagePath") onto the first
// selected variant, else the primary one: "OK", "NO_SOURCE", "NO_TARGET", "COPY_FAILED:" or
// "APPLY_FAILED:" with Capture One's message.
Script copyStyleAdjustmentsScript(std::string_view bundleIdentifier, std::string_view variantID,
                                  std::string_view imagePath,
                                  const std::optional<std::string>& cameraIdentifier);

// Makes the primary variant's first layer current, so that a style chosen from the menu lands
// there: "OK" or "NO_TARGET".
Script prepareStyleMenuTargetScript(std::string_view bundleIdentifier,
                                    const std::optional<std::string>& cameraIdentifier);

// The names of Capture One's available styles, one per line; "" when it lists none.
Script availableStyleNamesScript(std::string_view bundleIdentifier);

// Sets the style (argument "styleName") as the only style of the document's next captures
// (argument "documentID", the current document without one) with other adjustments reset:
// "OK"; otherwise puts the previous styles and adjustments back and answers "STYLE_FAILED",
// or "NO_DOCUMENT" when the document is not open.
Script setNextCaptureStyleScript(std::string_view bundleIdentifier, std::string_view styleName,
                                 const std::optional<std::string>& documentID);

}  // namespace lumora::scripts

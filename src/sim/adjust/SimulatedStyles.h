#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/adjust/SimulatedStyleState.h"
#include "sim/capture/SimulatedCaptureState.h"
#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;

// The style files below the Styles folder in walk order (names sorted per folder), hidden
// files and folders skipped.
std::vector<std::filesystem::path> simulatedStyleFiles(const SimulatedStyleState& styles);
// The names the application lists as its available styles: each style file's name without
// its extension, unless a test replaced the listing.
std::vector<std::string> listedStyleNames(const SimulatedCaptureOneState& state);

// The current document's primary variant (the one its viewer shows) and its image.
std::pair<SimulatedImage*, SimulatedVariant*> primaryVariant(SimulatedCaptureOneState& state);
// The current document's first selected variant and its image.
std::pair<SimulatedImage*, SimulatedVariant*> firstSelectedVariant(SimulatedCaptureOneState& state);

// Applies a listed style to the primary variant; false when there is none or no such style.
bool applyStyleNamed(SimulatedCaptureOneState& state, std::string_view styleName);
// Applies the style saved in that file to the primary variant.
bool applyStyleFile(SimulatedCaptureOneState& state, const std::filesystem::path& file);
// Writes a style file named after the style into the Styles folder, with a fresh UUID and the
// first selected variant as its source; the file's path, or none when it cannot be written.
std::optional<std::filesystem::path> saveStyleFile(SimulatedCaptureOneState& state,
                                                   std::string_view styleName);

// The style templates: selected variant, available styles, applying a style by name or by
// copying adjustments, preparing the menu target and the next capture's style.
void registerStyleHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim

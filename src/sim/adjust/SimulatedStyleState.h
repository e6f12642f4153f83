#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/CaptureOnePaths.h"

namespace lumora::sim {

// What the next capture of a document gets.
struct SimulatedNextCaptureSettings {
    std::vector<std::string> applyStyles;
    std::string otherAdjustments = "default";

    bool operator==(const SimulatedNextCaptureSettings&) const = default;
};

// Styles and what was done with them. Style files live in the Styles folder below `paths`, the
// simulated application's own folders; the listed style names are read from there. Variants
// are the documents' own (their images), named here by identifier.
struct SimulatedStyleState {
    platform::CaptureOnePaths paths;

    // Style names applied to each variant's current layer, in order, by variant identifier.
    std::map<std::string, std::vector<std::string>, std::less<>> appliedStyles;
    // The variant whose adjustments were last pasted onto each variant.
    std::map<std::string, std::string, std::less<>> adjustmentsCopiedFrom;
    // By document identifier.
    std::map<std::string, SimulatedNextCaptureSettings, std::less<>> nextCapture;

    // Replaces the names read from the Styles folder (for a listing that differs from the disk).
    std::optional<std::vector<std::string>> listedStyleNamesOverride;
    // Fault: the next capture's other adjustments cannot be reset.
    bool otherAdjustmentsStick = false;
};

}  // namespace lumora::sim

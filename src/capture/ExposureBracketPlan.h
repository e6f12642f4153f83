#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CaptureModeOptions.h"

// The values an exposure bracket sets, one per shot, from the camera's current value and the
// list of values it offers. A click is one step of that list; negative clicks are darker shots.
// Everything here is pure and never talks to Capture One.
namespace lumora {

// -(n / 2) ... n / 2, ascending.
std::vector<int> bracketOffsets(int shotCount);

// The comparison form of an ISO or shutter text: "ISO 100" and "100", "1/250s" and "1/250"
// compare equal.
std::string normalizedExposureText(std::string_view value);
// The first entry equal in comparison form, else the first equal once spaces are ignored.
std::optional<std::size_t> indexOfExposureValue(std::string_view value,
                                                const std::vector<std::string>& available);

// The brightness level of an ISO text; the low-ISO settings count below 100. None for "Auto"
// and texts without a number.
std::optional<double> isoLevel(std::string_view value);
// A shutter text as seconds ("1/250 s", "0.5 sec", "2\""); none when unreadable.
std::optional<double> shutterDurationSeconds(std::string_view value);

// One offered value with its level, a larger level being a brighter picture.
struct ExposureValueCandidate {
    std::size_t originalIndex = 0;
    std::string value;
    double exposureValue = 0;

    bool operator==(const ExposureValueCandidate&) const = default;
};

// The offered values sorted by level, stepped from the base by the clicks. None when no value
// has a level or the base is not among them; an empty plan when a step leaves the list, which
// the run reports as out of range instead of trying another method.
std::optional<std::vector<std::string>> exposureValuesByLevel(
    ExposureBracketDriver driver, std::string_view base, const std::vector<std::string>& available,
    const std::vector<int>& clicks);
// +1 when the shutter list runs from short to long times, else -1.
int shutterListDirection(const std::vector<std::string>& available);
// The list stepped by position from the base index (shutter lists in either direction, ISO
// lists low to high); none when a step leaves the list.
std::optional<std::vector<std::string>> exposureValuesByListIndex(
    ExposureBracketDriver driver, std::size_t baseIndex, const std::vector<std::string>& available,
    const std::vector<int>& clicks);
// By level, else by list position when no level plan could be made.
std::optional<std::vector<std::string>> exposureValuePlan(ExposureBracketDriver driver,
                                                          std::string_view base,
                                                          std::size_t baseIndex,
                                                          const std::vector<std::string>& available,
                                                          const std::vector<int>& clicks);

}  // namespace lumora

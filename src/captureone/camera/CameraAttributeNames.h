#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the camera settings tool's rows say, as the Accessibility reader of that tool decides
// it: which row names the camera, which attribute is the aperture, the camera's serial digits
// and the identifiers the camera is known by.

namespace lumora {

// Trimmed, lower-cased, every run of characters that are neither letters nor numbers removed:
// "F-Number" gives "fnumber".
std::string normalizedAttributeName(std::string_view name);

// A normalised name of a value itself, not of a list, a range, a limit, a default, the lens or
// the battery that describe one.
bool isPlainValueAttributeKey(std::string_view key);

// Whether a normalised name speaks of the ISO ("iso", "isospeed"), the shutter ("shutter",
// "exposuretime", "tv") or the aperture ("aperture", "fnumber", "fstop", "av", "iris"); whether
// it names the value itself is `isPlainValueAttributeKey`'s to say.
bool isISOAttributeKey(std::string_view key);
bool isShutterAttributeKey(std::string_view key);
bool isApertureAttributeKey(std::string_view key);

// A plain value attribute (not a list, a range, a limit, the lens or the battery) whose
// normalised name speaks of the aperture: "Aperture", "F-Number", "f/stop", "Av", "Iris".
bool isApertureAttributeName(std::string_view name);

// The text names a camera maker ("PHASE ONE IQ4"; inner blanks count, so "PhaseOne" does not).
bool isCameraBrandText(std::string_view text);

// The numeric characters of the text in order; none when there are none.
std::optional<std::string> digitsOnly(std::string_view text);

// The active identifier and the display name, trimmed, without blanks and "missing value",
// the second dropped when it equals the first ignoring case.
std::vector<std::string> cameraIdentifierCandidates(const std::optional<std::string>& identifier,
                                                    const std::optional<std::string>& name);

}  // namespace lumora

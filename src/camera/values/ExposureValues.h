#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraSettings.h"

// The one place that decides what an ISO, shutter-speed or aperture text means: whether it is
// usable, how a missing value is written ("-"), which values a camera is assumed to offer, how
// a wanted value moves onto the nearest offered one, and how an aperture and a named preset
// are shown. A field value is "normalised" when it passes normalizedCameraValue and then,
// unless that gave "-", its field's own normaliser. Accepting normalisers return their input
// unchanged; only normalizedISO re-spells low-ISO values.
namespace lumora {

// The no-value text of every exposure field.
inline constexpr std::string_view noCameraValue = "-";

// The trimmed text, or "-" when it is empty, "-", a missing-value word ("missing value",
// "not available", "unknown", "n/a", "none"), holds "|", or is 49 characters or longer.
std::string normalizedCameraValue(std::optional<std::string_view> value);

// "Lo 0.3", "Lo 0.7" or "Lo 1.0" for the many spellings of a low ISO setting.
std::optional<std::string> canonicalLowISO(std::string_view value);

// A canonical low-ISO text, the value unchanged ("Auto", "ISO 100", "1,600"), or "-".
std::string normalizedISO(std::string_view value);
// The value unchanged (a fraction up to 1/64000, seconds up to 60, "B" or "Bulb"), or "-".
std::string normalizedShutter(std::string_view value);
// The value unchanged (an f-number from 1 to 128), "0" for an aperture that cannot be
// reported or set, or "-".
std::string normalizedAperture(std::string_view value);

// The aperture without a leading f-number prefix ("f/", "F ", "ƒ"), trimmed.
std::string strippedAperturePrefix(std::string_view value);
// "f/5.6" for every spelling of an f-number, "Unavailable" for "0", else the placeholder.
std::string apertureDisplayText(std::optional<std::string_view> value,
                                std::string_view placeholder);

// What a value picker offers when Capture One has not listed the camera's own values.
// The model hint is the camera's model and display names; Nikon bodies start at ISO 64.
// The lens is never picked from a list and gets no options.
std::vector<std::string> defaultValueOptions(FieldKey field,
                                             std::optional<std::string_view> modelHint = {});

std::optional<double> isoNumericValue(std::string_view value);
std::optional<double> shutterSeconds(std::string_view value);
std::optional<double> apertureNumericValue(std::string_view value);

// The offered value that equals the wanted one once both are normalised, else the nearest by
// number (ISO), by stops (shutter) or by f-number (aperture), the earlier on a tie; the value
// itself when nothing can be compared.
std::string snapISOToOptions(std::string_view value, const std::vector<std::string>& options,
                             std::optional<std::string_view> modelHint = {});
std::string snapShutterToOptions(std::string_view value, const std::vector<std::string>& options);
std::string snapApertureToOptions(std::string_view value, const std::vector<std::string>& options);

// The title of a named camera preset, "Portrait (ISO 100, 1/125, f/8)"; a name that already
// ends with its summary is not extended again. Duplicate presets are refused by this title.
std::string presetDisplayTitle(std::string_view name, std::string_view iso,
                               std::string_view shutter, std::string_view aperture);

}  // namespace lumora

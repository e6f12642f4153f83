/*
 * Reduces lens, aperture and focal-length texts to short forms, with constant patterns that are
 * compiled once and kept in statics. All three conversions start with normalizedCameraValue, so a
 * missing-value word ends as no value before a number is looked for. The lens text hands its
 * f-number to the aperture formatter, which keeps both spelled alike: "50mm f/4" becomes "50mm
 * f/4.0".
 */
#include "camera/values/LensText.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "camera/values/ExposureValues.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::constantRegex;
using camera_detail::lowered;
using camera_detail::posixNumber;
using camera_detail::removingAll;
using camera_detail::replacingAll;
using camera_detail::trimmed;

namespace {

// Texts that Capture One shows in place of a lens it does not know.
bool isLensPlaceholder(std::string_view lowerText) {
    // The patterns are lower case and anchored at both ends, so the text must arrive lowered, and
    // a name that merely contains such words ("Generic Profile 50mm") is not a placeholder.
    static const std::array<text::Regex, 5> placeholders = {
        constantRegex("^manufacturer\\s+profile$"), constantRegex("^generic\\s+profile$"),
        constantRegex("^no\\.?\\s*\\d+$"), constantRegex("^lens\\s*no\\.?\\s*\\d+$"),
        constantRegex("^lens\\s*number\\s*\\d+$")};
    for (const auto& placeholder : placeholders) {
        if (placeholder.contains(lowerText)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> formattedApertureNumber(std::string_view value) {
    // "f/" has to go before the bare "f"; the other way round "f/4" would leave "/4", which is no
    // number.
    const auto text =
        trimmed(removingAll(removingAll(lowered(normalizedCameraValue(value)), "f/"), "f"));
    if (text.empty() || text == noCameraValue) {
        return std::nullopt;
    }
    const auto number = posixNumber(replacingAll(text, ",", "."));
    if (!number || !std::isfinite(*number)) {
        return text;
    }
    // Two decimals less one closing zero: 4 gives "4.00" and then "4.0", while 0.95 keeps both
    // digits.
    auto formatted = fmt::format("{:.2f}", *number);
    if (formatted.ends_with('0')) {
        formatted.pop_back();
    }
    return formatted;
}

std::optional<std::string> formattedFocalLength(std::string_view value) {
    static const auto firstNumber = constantRegex("\\d+(?:\\.\\d+)?");
    const auto text =
        trimmed(replacingAll(removingAll(lowered(normalizedCameraValue(value)), "mm"), ",", "."));
    if (text.empty() || text == noCameraValue) {
        return std::nullopt;
    }
    // A range yields its lower end, as the first number wins: "24-70mm" gives 24.
    const auto match = firstNumber.firstMatch(text);
    const auto number = posixNumber(match ? match->text() : text);
    if (!number || !(*number > 0) || !std::isfinite(*number)) {
        return std::nullopt;
    }
    // Rounds to tenths before testing for a whole number: 24.04 becomes 24.0 and prints "24",
    // 24.06 becomes 24.1 and prints "24.1".
    const double tenths = std::round(*number * 10) / 10;
    if (std::fabs(tenths - std::round(tenths)) < 0.05) {
        return fmt::format("{:.0f}", std::round(tenths));
    }
    return fmt::format("{:.1f}", tenths);
}

std::string normalizedLensText(std::string_view raw) {
    static const auto whiteSpaceRuns = constantRegex("\\s+");
    static const auto focalLength =
        constantRegex("(?i)\\b(\\d+(?:\\.\\d+)?(?:\\s*[-–]\\s*\\d+(?:\\.\\d+)?)?\\s*mm)\\b");
    // The number must not be cut short: with a closing word boundary, Canon's "f/2.8L" and
    // Nikon's "f/1.4G" would read as f/2 and f/1.
    static const auto fNumber =
        constantRegex("(?i)\\bf\\s*/?\\s*([0-9]+(?:\\.[0-9]+)?)(?![0-9]|\\.[0-9])");

    const auto value = normalizedCameraValue(raw);
    if (value == noCameraValue) {
        return value;
    }
    const auto cleaned = trimmed(whiteSpaceRuns.replacingAll(value, " "));
    if (cleaned.empty() || isLensPlaceholder(lowered(cleaned))) {
        return std::string(noCameraValue);
    }
    // From here on, maker and model words are dropped; just the first focal length and the first
    // f-number survive.
    const auto focal = focalLength.firstMatch(cleaned);
    if (!focal) {
        return cleaned;
    }
    const auto range = replacingAll(removingAll(lowered(focal->group(1)), " "), "–", "-");
    if (const auto aperture = fNumber.firstMatch(cleaned)) {
        if (auto formatted = formattedApertureNumber(aperture->group(1))) {
            return range + " f/" + *formatted;
        }
    }
    return range;
}

}  // namespace lumora

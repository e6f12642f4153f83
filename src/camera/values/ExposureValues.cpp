/*
 * Decides which ISO, shutter and aperture texts are usable, reads them as numbers, snaps them to a
 * list of options and formats them for display. The normalisers return an accepted text mostly in
 * its own spelling and noCameraValue for a rejected one; they expect input that
 * normalizedCameraValue has passed, which normalisedField takes care of. Snapping first looks for
 * an option equal after normalising and then for the one with the nearest number. The numeric
 * readers apply no upper limit, so a number from them does not mean that the normaliser accepts
 * the text. The option tables and patterns are built on first use and stay constant.
 */
#include "camera/values/ExposureValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::constantRegex;
using camera_detail::containsText;
using camera_detail::lowered;
using camera_detail::posixNumber;
using camera_detail::removingAll;
using camera_detail::replacingAll;
using camera_detail::splitKeepingEmpty;
using camera_detail::trimmed;

namespace {

// The fraction slash U+2044, which some cameras write instead of "/".
constexpr std::string_view fractionSlash = "\u2044";

// Counted in graphemes, not bytes: 48 are accepted, 49 are not.
constexpr std::size_t maximumValueLength = 48;

// Matched against the whole lower-cased text, so entries must be written in lower case.
constexpr std::array<std::string_view, 5> missingValueWords = {"missing value", "not available",
                                                               "unknown", "n/a", "none"};

// Holds the empty text as well, so a blank part of a title is shown as "-".
constexpr std::array<std::string_view, 7> titlePlaceholderWords = {
    "", "-", "--", "unknown", "missing value", "not available", "unavailable"};

// Built once, on the first call, and shared by reference afterwards. The ascending order settles
// ties in nearestOption, where the earlier entry stays: 90 lies 10 from both "80" and "100" and
// gives "80".
const std::vector<std::string>& isoOptions() {
    static const std::vector<std::string> options = {
        "50",    "64",    "80",    "100",   "125",   "160",   "200",   "250",   "320",
        "400",   "500",   "640",   "800",   "1000",  "1250",  "1600",  "2000",  "2500",
        "3200",  "4000",  "5000",  "6400",  "8000",  "10000", "12800", "16000", "20000",
        "25600", "32000", "40000", "51200", "64000", "80000", "102400"};
    return options;
}

// Runs from the longest time to the shortest. Times from 0.4 seconds up are written as decimals,
// shorter ones as fractions; shutterSeconds reads both forms.
const std::vector<std::string>& shutterOptions() {
    static const std::vector<std::string> options = {
        "30",     "25",     "20",     "15",     "13",     "10",     "8",      "6",
        "5",      "4",      "3.2",    "2.5",    "2",      "1.6",    "1.3",    "1",
        "0.8",    "0.6",    "0.5",    "0.4",    "1/3",    "1/4",    "1/5",    "1/6",
        "1/8",    "1/10",   "1/13",   "1/15",   "1/20",   "1/25",   "1/30",   "1/40",
        "1/50",   "1/60",   "1/80",   "1/100",  "1/125",  "1/160",  "1/200",  "1/250",
        "1/320",  "1/400",  "1/500",  "1/640",  "1/800",  "1/1000", "1/1250", "1/1600",
        "1/2000", "1/2500", "1/3200", "1/4000", "1/5000", "1/6400", "1/8000"};
    return options;
}

// Ascending, so a tie goes to the smaller number: 12 lies 1 from both "11" and "13" and gives
// "11".
const std::vector<std::string>& apertureOptions() {
    static const std::vector<std::string> options = {
        "1.2", "1.4", "1.6", "1.8", "2",  "2.2", "2.5", "2.8", "3.2", "3.5", "4",  "4.5",
        "5",   "5.6", "6.3", "7.1", "8",  "9",   "10",  "11",  "13",  "14",  "16", "18",
        "20",  "22",  "25",  "29",  "32", "36",  "40",  "45",  "51",  "57",  "64"};
    return options;
}

bool isNikonHint(std::optional<std::string_view> modelHint) {
    return modelHint && containsText(lowered(*modelHint), "nikon");
}

bool isOneOf(std::string_view value, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), value) != words.end();
}

// Runs the general check before the field's own, so the field normaliser receives trimmed,
// non-empty text and never "-".
template <typename Normaliser>
std::string normalisedField(std::string_view value, Normaliser fieldNormaliser) {
    auto general = normalizedCameraValue(value);
    if (general == noCameraValue) {
        return general;
    }
    return fieldNormaliser(general);
}

// The first option equal to the value once both are normalised.
template <typename Normaliser>
std::optional<std::string> optionEqualOnceNormalised(std::string_view value,
                                                     const std::vector<std::string>& options,
                                                     Normaliser fieldNormaliser) {
    // The normalisers keep most spellings, so "ISO 100" does not equal the option "100" here and
    // is matched later by number. Low ISO values do meet here: "LOW 0.3" and "Lo 0.3" both
    // normalise to "Lo 0.3".
    const auto target = normalisedField(value, fieldNormaliser);
    for (const auto& option : options) {
        if (normalisedField(option, fieldNormaliser) == target) {
            return option;
        }
    }
    return std::nullopt;
}

// The option whose number is nearest by the distance given; a later option replaces the best
// only when strictly nearer.
template <typename Reader, typename Distance>
std::optional<std::string> nearestOption(const std::vector<std::string>& options, Reader read,
                                         Distance distance) {
    std::optional<std::string> best;
    double bestDistance = 0;
    for (const auto& option : options) {
        const auto number = read(option);
        // Options that the reader finds no number in cannot be nearest, and if none has one the
        // result is empty.
        if (!number) {
            continue;
        }
        const double optionDistance = distance(*number);
        // The first readable option is taken whatever its distance; the starting 0 in bestDistance
        // is never compared.
        if (!best || optionDistance < bestDistance) {
            best = option;
            bestDistance = optionDistance;
        }
    }
    return best;
}

std::string titleField(std::string value) {
    if (isOneOf(lowered(value), titlePlaceholderWords)) {
        return std::string(noCameraValue);
    }
    return value;
}

}  // namespace

// An absent value is treated like an empty one. The placeholder words reject a text only when they
// make up the whole of it, whereas a "|" anywhere rejects it. An accepted text comes back trimmed
// but otherwise unchanged: " 1/125 " gives "1/125".
std::string normalizedCameraValue(std::optional<std::string_view> value) {
    auto text = trimmed(value.value_or(""));
    if (text.empty() || text == noCameraValue || isOneOf(lowered(text), missingValueWords) ||
        containsText(text, "|") || text::graphemeCount(text) > maximumValueLength) {
        return std::string(noCameraValue);
    }
    return text;
}

// Brings the known spellings of the low settings to one form, and gives nothing for any other
// text. "ISO LO 0,3" loses "iso", its comma becomes a point and its blanks go, leaving "lo0.3",
// which returns "Lo 0.3".
std::optional<std::string> canonicalLowISO(std::string_view value) {
    static const auto whiteSpaceRuns = constantRegex("\\s+");
    auto text = removingAll(lowered(trimmed(value)), "iso");
    // Every low spelling starts with "l" and removing white space adds none: most values
    // ("100", "Auto") are settled before the regular expression runs.
    if (text.find('l') == std::string::npos) {
        return std::nullopt;
    }
    // The comma counts as a decimal point here, unlike in isoNumericValue, which drops it as a
    // thousands separator.
    text = replacingAll(text, ",", ".");
    text = whiteSpaceRuns.replacingAll(text, "");
    if (text == "lo0.3" || text == "lo.3" || text == "low0.3" || text == "low.3") {
        return "Lo 0.3";
    }
    if (text == "lo0.7" || text == "lo.7" || text == "low0.7" || text == "low.7") {
        return "Lo 0.7";
    }
    if (text == "lo1" || text == "lo1.0" || text == "low1" || text == "low1.0") {
        return "Lo 1.0";
    }
    return std::nullopt;
}

// Low settings are the one case that is respelled; "Auto", "auto iso" and numbers from 1 to 409600
// come back as given. "ISO 1,600" is read as 1600 for the range check, yet "ISO 1,600" is
// returned.
std::string normalizedISO(std::string_view value) {
    if (auto lowISO = canonicalLowISO(value)) {
        return *lowISO;
    }
    const auto lowerValue = lowered(value);
    if (lowerValue == "auto" || lowerValue == "auto iso") {
        return std::string(value);
    }
    const auto number = posixNumber(trimmed(removingAll(removingAll(lowerValue, "iso"), ",")));
    if (number && *number >= 1 && *number <= 409600) {
        return std::string(value);
    }
    return std::string(noCameraValue);
}

// Accepts bulb, a fraction, or plain seconds, and returns the original text; the reworked copy is
// used for checking alone.
std::string normalizedShutter(std::string_view value) {
    auto text = lowered(value);
    // "sec" has to come last: earlier, it would break "seconds" apart and leave letters that are
    // no number, and "sec." would leave its dot.
    text = replacingAll(text, "seconds", "s");
    text = replacingAll(text, "second", "s");
    text = replacingAll(text, "sec.", "s");
    text = replacingAll(text, "sec", "s");
    text = trimmed(text);
    if (text == "bulb" || text == "b") {
        return std::string(value);
    }
    if (containsText(text, "/") || containsText(text, fractionSlash)) {
        text = replacingAll(text, fractionSlash, "/");
        text = trimmed(removingAll(removingAll(text, "s"), "\""));
        // Exactly one slash is allowed: "1/2/3" splits into three pieces and is rejected.
        const auto pieces = splitKeepingEmpty(text, "/");
        if (pieces.size() != 2) {
            return std::string(noCameraValue);
        }
        // Each piece is trimmed, so "1 / 250" is accepted.
        const auto numerator = posixNumber(trimmed(pieces[0]));
        const auto denominator = posixNumber(trimmed(pieces[1]));
        if (numerator && denominator && *numerator > 0 && *denominator > 0 &&
            *denominator <= 64000) {
            return std::string(value);
        }
        return std::string(noCameraValue);
    }
    // Plain seconds must be above 0 and at most 60; 2" is read as 2.
    const auto seconds = posixNumber(trimmed(removingAll(removingAll(text, "s"), "\"")));
    if (seconds && *seconds > 0 && *seconds <= 60) {
        return std::string(value);
    }
    return std::string(noCameraValue);
}

// Numbers from 1 to 128 return the text as given, and those between 0 and 1 give "-". Every
// spelling of zero, such as "f/0" or "0.0", gives "0", which isZeroAperture and
// apertureDisplayText rely on to tell a reported zero from a missing value.
std::string normalizedAperture(std::string_view value) {
    auto text = lowered(value);
    // The forms with a slash come first; otherwise "f/8" would be left as "/8", which is not a
    // number.
    for (std::string_view prefix : {"f/", "ƒ/", "ƒ", "f"}) {
        text = removingAll(text, prefix);
    }
    const auto number = posixNumber(trimmed(text));
    if (!number || *number < 0 || *number > 128) {
        return std::string(noCameraValue);
    }
    if (*number == 0) {
        return "0";
    }
    if (*number >= 1) {
        return std::string(value);
    }
    return std::string(noCameraValue);
}

// Takes the prefix off at the very start only, with optional blanks around the slash: "F / 2.8"
// gives "2.8". Leading blanks would stop the match, since trimming follows the replacement, so
// pass trimmed text.
std::string strippedAperturePrefix(std::string_view value) {
    static const auto prefix = constantRegex("(?i)^[fƒ]\\s*/?\\s*");
    return trimmed(prefix.replacingFirst(value, ""));
}

// Missing or rejected values give the caller's placeholder, while a reported zero gives
// "Unavailable". Anything else is rewritten with one prefix: "2.8" and "F2.8" both give "f/2.8".
std::string apertureDisplayText(std::optional<std::string_view> value,
                                std::string_view placeholder) {
    const auto text = trimmed(value.value_or(""));
    if (text.empty() || text == "-" || text == "--") {
        return std::string(placeholder);
    }
    const auto aperture = normalisedField(text, normalizedAperture);
    if (aperture == noCameraValue) {
        return std::string(placeholder);
    }
    if (aperture == "0") {
        return "Unavailable";
    }
    const auto number = strippedAperturePrefix(text);
    if (number.empty()) {
        return std::string(placeholder);
    }
    return "f/" + number;
}

// The model hint affects the ISO list alone: for a Nikon the "50" is dropped, so the list starts
// at "64". The lens has no default options.
std::vector<std::string> defaultValueOptions(FieldKey field,
                                             std::optional<std::string_view> modelHint) {
    switch (field) {
        case FieldKey::iso: {
            if (!isNikonHint(modelHint)) {
                return isoOptions();
            }
            std::vector<std::string> options;
            for (const auto& option : isoOptions()) {
                if (auto number = isoNumericValue(option); number && *number >= 64) {
                    options.push_back(option);
                }
            }
            return options;
        }
        case FieldKey::shutter:
            return shutterOptions();
        case FieldKey::aperture:
            return apertureOptions();
        case FieldKey::lens:
            return {};
    }
    return {};
}

std::optional<double> isoNumericValue(std::string_view value) {
    return posixNumber(trimmed(removingAll(removingAll(lowered(value), "iso"), ",")));
}

// Gives the time in seconds: "1/250 s" becomes 1 / 250 = 0.004. Units are removed longest first so
// that no letters remain. A zero denominator is never divided by; such a text goes on to be read
// as one number.
std::optional<double> shutterSeconds(std::string_view value) {
    auto text = lowered(value);
    for (std::string_view unit : {"seconds", "second", "sec.", "sec", "s", "\""}) {
        text = removingAll(text, unit);
    }
    text = trimmed(replacingAll(text, fractionSlash, "/"));
    const auto pieces = splitKeepingEmpty(text, "/");
    if (pieces.size() == 2) {
        // The pieces are read untrimmed: "1 / 250" is no fraction.
        const auto numerator = posixNumber(pieces[0]);
        const auto denominator = posixNumber(pieces[1]);
        if (numerator && denominator && *denominator > 0) {
            return *numerator / *denominator;
        }
    }
    return posixNumber(text);
}

// Has no range check, so "f/0.95" reads as 0.95 although normalizedAperture rejects it.
std::optional<double> apertureNumericValue(std::string_view value) {
    auto text = lowered(value);
    for (std::string_view prefix : {"f/", "ƒ/", "ƒ", "f"}) {
        text = removingAll(text, prefix);
    }
    return posixNumber(trimmed(text));
}

// Replaces the wanted ISO by one of the options if it can: an equal one, else the nearest number.
// A text without a number, such as "Auto", stays as it is when no option equals it.
std::string snapISOToOptions(std::string_view value, const std::vector<std::string>& options,
                             std::optional<std::string_view> modelHint) {
    std::string wanted(value);
    // Nikon bodies have no setting below ISO 64, whatever the camera lists.
    if (isNikonHint(modelHint)) {
        const auto number = isoNumericValue(wanted);
        // Low settings are tested by name, ordinary ones by number: "Lo 1.0" and "50" both become
        // "64". This comes before the check for empty options, so it holds without a list too.
        if (canonicalLowISO(wanted) || (number && *number < 64)) {
            wanted = "64";
        }
    }
    if (options.empty()) {
        return wanted;
    }
    if (auto equal = optionEqualOnceNormalised(wanted, options, normalizedISO)) {
        return *equal;
    }
    const auto number = isoNumericValue(wanted);
    if (!number) {
        return wanted;
    }
    // Distance is the plain difference: 300 lies 50 from "250" and 20 from "320", so "320" is
    // chosen.
    auto nearest = nearestOption(options, isoNumericValue,
                                 [&](double option) { return std::fabs(option - *number); });
    return nearest.value_or(wanted);
}

// With no options, or when the value has no readable positive time and no equal option, the value
// comes back unchanged.
std::string snapShutterToOptions(std::string_view value, const std::vector<std::string>& options) {
    if (options.empty()) {
        return std::string(value);
    }
    if (auto equal = optionEqualOnceNormalised(value, options, normalizedShutter)) {
        return *equal;
    }
    const auto seconds = shutterSeconds(value);
    // The time divides in the distance below, so it must be above zero.
    if (!seconds || !(*seconds > 0)) {
        return std::string(value);
    }
    const auto positiveSeconds = [](std::string_view option) -> std::optional<double> {
        auto optionSeconds = shutterSeconds(option);
        if (optionSeconds && *optionSeconds > 0) {
            return optionSeconds;
        }
        return std::nullopt;
    };
    // Distance is measured in stops, the base-2 logarithm of the ratio, because exposure times
    // scale by doubling. For 1/2 with the options "1" and "1/8", the distances are 1 and 2 stops
    // and "1" wins; plain differences of 0.5 and 0.375 would have picked "1/8".
    auto nearest = nearestOption(options, positiveSeconds, [&](double option) {
        return std::fabs(std::log2(option / *seconds));
    });
    return nearest.value_or(std::string(value));
}

std::string snapApertureToOptions(std::string_view value, const std::vector<std::string>& options) {
    if (options.empty()) {
        return std::string(value);
    }
    if (auto equal = optionEqualOnceNormalised(value, options, normalizedAperture)) {
        return *equal;
    }
    const auto fNumber = apertureNumericValue(value);
    if (!fNumber) {
        return std::string(value);
    }
    // Options reading as zero are left out of the nearest search; they can still be returned by
    // the equality test above.
    const auto positiveFNumber = [](std::string_view option) -> std::optional<double> {
        auto optionFNumber = apertureNumericValue(option);
        if (optionFNumber && *optionFNumber > 0) {
            return optionFNumber;
        }
        return std::nullopt;
    };
    // Plain difference of f-numbers: 6 lies 0.4 from "5.6" and 0.3 from "6.3", so "6.3" is chosen.
    auto nearest = nearestOption(options, positiveFNumber,
                                 [&](double option) { return std::fabs(option - *fNumber); });
    return nearest.value_or(std::string(value));
}

// Appends the exposure to the name: "Studio" with "ISO 100", "1/125" and "8" gives "Studio (ISO
// 100, 1/125, f/8)".
std::string presetDisplayTitle(std::string_view name, std::string_view iso,
                               std::string_view shutter, std::string_view aperture) {
    // The word is taken off the value because the summary writes its own "ISO".
    static const auto isoWord = constantRegex("(?i)^\\s*ISO\\s*");
    const auto isoText = titleField(trimmed(isoWord.replacingFirst(iso, "")));
    // titleField turns placeholder words into "-", which apertureDisplayText passes back as its
    // placeholder; that and a zero aperture then end in the same wording.
    auto apertureText = apertureDisplayText(titleField(trimmed(aperture)), "-");
    if (apertureText == "-" || apertureText == "Unavailable") {
        apertureText = "Aperture unavailable";
    }
    const auto shutterText = titleField(trimmed(shutter));
    const auto summary = " (ISO " + isoText + ", " + shutterText + ", " + apertureText + ")";
    const auto title = trimmed(name);
    // A name that already ends in this summary, in any letter case, is returned without a second
    // one, so passing a finished title through again with the same values leaves it unchanged.
    if (lowered(title).ends_with(lowered(summary))) {
        return title;
    }
    return title + summary;
}

}  // namespace lumora

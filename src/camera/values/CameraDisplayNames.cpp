/*
 * Turns raw camera names into readable ones by cutting addresses, serial-like numbers and
 * separators. There are two paths: cameraBaseName also drops the duplicate number and feeds the
 * functions that number a list anew, while cleanedCameraDisplayName keeps that number and feeds
 * displayTitle. Both take the first two "__" parts where there are any and then share
 * withoutAddressAndSerial. The patterns are function-local statics, built on first use and reused
 * afterwards.
 */
#include "camera/values/CameraDisplayNames.h"

#include <charconv>
#include <map>

#include "camera/values/CameraIdentity.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::constantRegex;
using camera_detail::trimmed;
using camera_detail::trimmedNonEmptyParts;

namespace {

// The checks at both ends keep a match from starting or ending inside a longer digit run, so
// neither "1234.1.1.1" nor "10.0.0.1234" holds an address.
constexpr std::string_view ipv4Pattern = "(?<!\\d)(?:\\d{1,3}\\.){3}\\d{1,3}(?!\\d)";

// The first two "__" parts joined by a blank when the text has two or more; Capture One
// identifiers put the model first and the body's address or serial after it.
std::optional<std::string> firstTwoParts(std::string_view name) {
    const auto parts = trimmedNonEmptyParts(name, "__");
    if (parts.size() < 2) {
        return std::nullopt;
    }
    return parts[0] + " " + parts[1];
}

// Trims "_", "-" and all white space from both ends.
std::string trimmedOfSeparators(std::string_view name) {
    std::string result(name);
    // Cutting separators can lay bare white space and the other way round, so both are repeated
    // until nothing changes: "- _ Z8" becomes "_ Z8" and then "Z8". A pass that changes the text
    // shortens it, so the loop ends.
    while (true) {
        auto next = trimmed(result);
        const auto first = next.find_first_not_of("_-");
        next = first == std::string::npos
                   ? std::string()
                   : next.substr(first, next.find_last_not_of("_-") + 1 - first);
        if (next == result) {
            return result;
        }
        result = std::move(next);
    }
}

// Removes an address and a trailing serial-like number with the separators before them, and
// turns underscores and white-space runs into single blanks.
std::string withoutAddressAndSerial(std::string_view name) {
    static const auto address = constantRegex(std::string("(?i)[_\\-\\s]*").append(ipv4Pattern));
    static const auto trailingSerial = constantRegex("(?i)[_\\-\\s]+(?:0{4,}[0-9]*|[0-9]{10,})$");
    static const auto underscores = constantRegex("_+");
    static const auto whiteSpaceRuns = constantRegex("\\s+");
    auto result = address.replacingAll(name, "");
    result = trailingSerial.replacingAll(result, "");
    result = underscores.replacingAll(result, " ");
    result = whiteSpaceRuns.replacingAll(result, " ");
    return trimmedOfSeparators(result);
}

}  // namespace

std::optional<std::string> firstIPv4Address(const std::vector<std::string>& texts) {
    static const auto address = constantRegex(ipv4Pattern);
    for (const auto& text : texts) {
        if (auto match = address.firstMatch(text)) {
            return match->text();
        }
    }
    return std::nullopt;
}

std::string strippingDuplicateSuffix(std::string_view name) {
    // Tied to the end, so one suffix is cut per call: "Z8 (2) (3)" gives "Z8 (2)".
    static const auto suffix = constantRegex("(?:\\s*\\(\\d+\\)|-\\d+)$");
    return trimmed(suffix.replacingAll(name, ""));
}

std::optional<int> duplicateSuffixNumber(std::string_view name) {
    static const auto suffix = constantRegex("(?:\\s*\\((\\d+)\\)|-(\\d+))$");
    const auto match = suffix.firstMatch(name);
    if (!match) {
        return std::nullopt;
    }
    // Group 1 is filled by the form in parentheses, group 2 by the hyphen form.
    const auto digits = match->groups[1] ? match->group(1) : match->group(2);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for an int, as in "Z8-99999999999", counts as no number.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

std::string cameraBaseName(std::string_view name) {
    const auto text = trimmed(name);
    // The duplicate suffix must go first, else it would hide a serial from the pattern tied to the
    // end: "Z8 0000123 (2)" becomes "Z8 0000123" and then "Z8".
    auto base = strippingDuplicateSuffix(firstTwoParts(text).value_or(text));
    base = withoutAddressAndSerial(base);
    return base.empty() ? text : base;
}

std::vector<std::string> disambiguatedCameraNames(const std::vector<std::string>& names) {
    std::map<std::string, int> countsByKey;
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const auto& name : names) {
        auto base = cameraBaseName(name);
        // A new key starts at zero and the count is raised after it is read, so earlier is the
        // number of cameras before this one. "Nikon Z8" and "nikon-z8" share a key and give "Nikon
        // Z8" and "nikon-z8 (2)".
        const int earlier = countsByKey[normalizedCameraNameKey(base)]++;
        result.push_back(earlier == 0 ? base : base + " (" + std::to_string(earlier + 1) + ")");
    }
    return result;
}

std::optional<std::string> disambiguatedCameraName(std::string_view name,
                                                   const std::vector<std::string>& names) {
    const auto key = normalizedCameraNameKey(name);
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (normalizedCameraNameKey(names[index]) == key) {
            return disambiguatedCameraNames(names)[index];
        }
    }
    return std::nullopt;
}

std::string indexedCameraDisplayName(std::optional<std::string_view> assignedDisplayName,
                                     std::string_view displayName, std::string_view modelName) {
    const auto assigned = trimmed(assignedDisplayName.value_or(""));
    const auto display = trimmed(displayName);
    const auto model = trimmed(modelName);
    auto number = duplicateSuffixNumber(display);
    if (!number) {
        number = duplicateSuffixNumber(assigned);
    }
    // A number below 2 is not treated as a duplicate number, so "Z8 (1)" is returned unchanged.
    if (!number || *number < 2) {
        return !display.empty() ? display : !assigned.empty() ? assigned : model;
    }
    // The model is preferred as the base: display name "Studio (2)" with model "Z8" gives "Z8
    // (2)". The suffix is cut from the other two, else the number would appear twice.
    const auto base = !model.empty()     ? model
                      : !display.empty() ? strippingDuplicateSuffix(display)
                                         : strippingDuplicateSuffix(assigned);
    return base + " (" + std::to_string(*number) + ")";
}

std::string cleanedCameraDisplayName(std::string_view name) {
    static const auto letterThenDigit = constantRegex("([A-Za-z])\\s+(\\d)");
    auto cleaned = withoutAddressAndSerial(firstTwoParts(name).value_or(std::string(name)));
    while (true) {
        // Runs after underscores have become blanks, so "Z_8" is joined to "Z8" too. Only a letter
        // before a digit is joined: "Alpha 7 III" becomes "Alpha7 III".
        auto joined = letterThenDigit.replacingAll(cleaned, "$1$2");
        if (joined == cleaned) {
            break;
        }
        cleaned = std::move(joined);
    }
    return cleaned.empty() ? trimmed(name) : cleaned;
}

std::string displayTitle(const CameraDescriptor& camera) {
    auto cleaned = cleanedCameraDisplayName(camera.displayName);
    // A display name that cleaning changed is taken at once. One that was already in clean form
    // gives way to the model: "Studio" with model "Nikon Z 8" shows "Nikon Z8". The display name
    // returns only when there is no model text.
    if (cleaned != trimmed(camera.displayName)) {
        return cleaned;
    }
    if (auto model = cleanedCameraDisplayName(camera.modelName); !model.empty()) {
        return model;
    }
    return camera.displayName;
}

std::optional<std::string> networkAddress(const CameraDescriptor& camera) {
    // The order sets the priority: an address in the display name wins over one in an identifier.
    return firstIPv4Address({camera.displayName, camera.modelName, camera.identifier,
                             camera.hiddenID, camera.captureOneIdentifier.value_or("")});
}

}  // namespace lumora

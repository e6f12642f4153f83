/*
 * Sorts camera attribute names and camera texts by plain text matching. Attribute names are first
 * reduced to keys by normalizedAttributeName, and the key tests rely on that form, since they
 * compare with lower-case words without blanks or signs. A caller combines two questions, whether
 * the key names a plain value and which exposure setting it speaks of. Maker names are matched in
 * lower-cased text that keeps its inner blanks.
 */
#include "captureone/camera/CameraAttributeNames.h"

#include <initializer_list>

#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

bool attributeKeyContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (text.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The pattern is constant, so it is compiled once on first use and shared by later calls.
const text::Regex& nonAlphanumericRuns() {
    static const text::Regex regex = *text::Regex::compile("[^\\p{L}\\p{N}]+");
    return regex;
}

const text::Regex& numericCharacters() {
    static const text::Regex regex = *text::Regex::compile("\\p{N}");
    return regex;
}

}  // namespace

std::string normalizedAttributeName(std::string_view name) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(name));
    return nonAlphanumericRuns().replacingAll(lowered, "");
}

// The parts match anywhere in the key, so "maxaperture" falls out through "max" and "isolist"
// through "list". A short part such as "min" also matches inside longer words, which matters when
// adding to this list.
bool isPlainValueAttributeKey(std::string_view key) {
    return !attributeKeyContainsAny(
        key, {"available", "possible", "supported", "minimum", "maximum", "min", "max", "count",
              "counter", "range", "list", "default", "lens", "battery"});
}

// "iso" must be the whole key, because as a part it would also match words such as "isolation".
bool isISOAttributeKey(std::string_view key) {
    return key == "iso" ||
           attributeKeyContainsAny(key, {"isosensitivity", "isospeed", "isosetting"});
}

bool isShutterAttributeKey(std::string_view key) {
    return attributeKeyContainsAny(key, {"shutter", "exposuretime"}) || key == "tv" ||
           key == "tvvalue" || key == "timevalue";
}

// The two-letter "av" is compared whole, as it would otherwise be found in words like "saved";
// "tv" in the shutter test is treated alike.
bool isApertureAttributeKey(std::string_view key) {
    return attributeKeyContainsAny(key, {"aperture", "fnumber", "fstop"}) || key == "av" ||
           key == "avvalue" || key == "iris";
}

// "F-Number" becomes "fnumber" and passes both tests, while "Max Aperture" becomes "maxaperture"
// and fails the first.
bool isApertureAttributeName(std::string_view name) {
    const std::string key = normalizedAttributeName(name);
    return isPlainValueAttributeKey(key) && isApertureAttributeKey(key);
}

bool isCameraBrandText(std::string_view text) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(text));
    if (lowered.empty()) {
        return false;
    }
    return attributeKeyContainsAny(lowered, {"nikon", "canon", "sony", "phase one", "fujifilm",
                                             "fuji", "leica", "hasselblad"});
}

// Joins the single matches, so "SN 12-34" gives "1234". The class \p{N} covers numeric characters
// of other scripts too, not just 0 to 9.
std::optional<std::string> digitsOnly(std::string_view text) {
    std::string digits;
    for (const auto& match : numericCharacters().allMatches(text)) {
        digits += match.text();
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    return digits;
}

std::vector<std::string> cameraIdentifierCandidates(const std::optional<std::string>& identifier,
                                                    const std::optional<std::string>& name) {
    std::vector<std::string> candidates;
    for (const auto* value : {&identifier, &name}) {
        if (!*value) {
            continue;
        }
        // Trimming comes before the tests, so a text of blanks counts as empty. "missing value" is
        // what AppleScript's empty value reads as in text.
        std::string candidate = text::trimmedWhiteSpace(**value);
        if (candidate.empty() || candidate == "missing value") {
            continue;
        }
        // The comparison is lower-cased but the earlier spelling is kept: "Cam1" and "CAM1 " leave
        // just "Cam1".
        const std::string lowered = text::lowercased(candidate);
        bool seen = false;
        for (const auto& earlier : candidates) {
            seen = seen || text::lowercased(earlier) == lowered;
        }
        if (!seen) {
            candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

}  // namespace lumora

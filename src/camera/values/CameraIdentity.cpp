/*
 * Decides whether two records mean the same camera, although one may know it by serial or UUID,
 * another by a Capture One identifier or just a name. Texts are mostly compared trimmed and
 * lower-cased or as the key from normalizedCameraNameKey. The strict route is matchesIdentity,
 * which rests on identifiers; the loose route is matches, which may fall back to cameraNamesMatch
 * and its likeness of names. cameraMatchingAssignment joins them, trying identity over the whole
 * list before anything looser. Apart from constant tables no state is kept.
 */
#include "camera/values/CameraIdentity.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::constantRegex;
using camera_detail::containsText;
using camera_detail::lowered;
using camera_detail::removingAll;
using camera_detail::replacingAll;
using camera_detail::trimmed;
using camera_detail::trimmedNonEmptyParts;

namespace {

// The prefixes are compared with lower-cased text, so they must be lower case themselves.
constexpr std::string_view serialPrefix = "serial:";
constexpr std::string_view uuidPrefix = "uuid:";
constexpr std::string_view namePrefix = "name:";

constexpr std::string_view captureOnePlaceholderName = "capture one camera";

// Searched in this order, so "fujifilm" is found before "fuji".
constexpr std::array<std::string_view, 9> cameraBrandKeys = {
    "canon", "nikon", "sony", "fujifilm", "fuji", "phaseone", "phase one", "hasselblad", "leica"};

// Names under which Capture One and the device browser report the same Sony body.
const std::set<std::string, std::less<>>& sonyA7IIIAliasKeys() {
    // Entries must have the form normalizedCameraNameKey produces, as they are looked up by such
    // keys: "ILCE-7M3" arrives as "ilce 7m3". An entry with a hyphen or a capital would not be
    // found.
    static const std::set<std::string, std::less<>> keys = {
        "sony a7 iii",   "sony a7 3",    "sony alpha 7 iii", "sony alpha7 iii",
        "sony ilce 7m3", "sony ilce7m3", "ilce 7m3",         "ilce7m3",
        "a7m3",          "a73"};
    return keys;
}

std::string lowerTrimmed(std::string_view value) {
    return lowered(trimmed(value));
}

bool sameText(std::string_view a, std::string_view b) {
    return text::canonicallyEqual(a, b);
}

std::string_view orEmpty(const std::optional<std::string>& value) {
    // The view points into the optional's string and must not outlive it. An absent value reads as
    // empty text.
    return value ? std::string_view(*value) : std::string_view();
}

// The text after a prefix that the lower-cased text begins with, trimmed and lower-cased; none
// when the text has another prefix.
std::optional<std::string> afterPrefix(std::string_view value, std::string_view prefix) {
    // Leading white space is not skipped before the prefix test, so callers pass trimmed text.
    const auto lower = lowered(value);
    if (!lower.starts_with(prefix)) {
        return std::nullopt;
    }
    return lowerTrimmed(std::string_view(lower).substr(prefix.size()));
}

std::string_view withoutLeadingZeros(std::string_view serial) {
    // A serial of nothing but zeros gives an empty view; identifierContainsSerial relies on that
    // to spot the case.
    const auto first = serial.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : serial.substr(first);
}

std::optional<std::string_view> brandOf(std::string_view key) {
    // The first brand in table order wins, not the one that stands first in the text.
    for (auto brand : cameraBrandKeys) {
        if (containsText(key, brand)) {
            return brand;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string normalizedCameraNameKey(std::string_view name) {
    // Every run of characters outside a-z and 0-9 becomes one space, with none at the ends.
    // The lowered text is valid UTF-8, so every byte of a non-ASCII character is outside the
    // set and a run of bytes is a run of characters.
    const auto lower = replacingAll(lowerTrimmed(name), "α", "alpha");
    const auto isKept = [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
    };
    std::string key;
    key.reserve(lower.size());
    bool pendingSpace = false;
    for (const char character : lower) {
        if (!isKept(character)) {
            // The space is only noted here and written once another kept character follows, so a
            // run at the end leaves nothing. At the start the key is still empty and no space is
            // noted. "Z-8 (2)" gives "z 8 2".
            pendingSpace = !key.empty();
            continue;
        }
        if (pendingSpace) {
            key.push_back(' ');
            pendingSpace = false;
        }
        key.push_back(character);
    }
    return key;
}

bool isCameraIdentityKey(std::optional<std::string_view> identifier) {
    const auto key = lowerTrimmed(identifier.value_or(""));
    return key.starts_with(serialPrefix) || key.starts_with(uuidPrefix) ||
           key.starts_with(namePrefix);
}

// The "name:" prefix is left out, since a name does not tell two bodies of one model apart.
// Callers use this test to choose between comparing by hardware identifier alone and also
// accepting other evidence.
bool isHardwareCameraKey(std::string_view identifier) {
    const auto key = lowerTrimmed(identifier);
    return key.starts_with(serialPrefix) || key.starts_with(uuidPrefix);
}

bool identifierContainsSerial(std::string_view identifier, std::string_view serial) {
    const auto lowerIdentifier = lowered(identifier);
    const auto lowerSerial = lowered(serial);
    // Device browsers and Capture One disagree on leading zero padding only; trailing zeros
    // are part of the number ("1200" must not match a camera "12"). A serial of zeros keeps
    // them, as there is no number left without.
    const auto wanted =
        withoutLeadingZeros(lowerSerial).empty() ? lowerSerial : withoutLeadingZeros(lowerSerial);
    // Reached with nothing to search for only when the serial itself is empty, as a serial of
    // zeros was kept whole above.
    if (wanted.empty()) {
        return false;
    }
    const std::string_view text = lowerIdentifier;
    const auto isDigit = [](char character) { return character >= '0' && character <= '9'; };
    // After a rejected place the search goes on one character later, as a valid one may follow.
    // For "12" in "3012 0012" the first hit has a 3 before its padding and is refused; the second
    // has only zeros and a blank before it and matches.
    for (auto found = text.find(wanted); found != std::string_view::npos;
         found = text.find(wanted, found + 1)) {
        // The serial must be a whole number of the identifier, not a part of a longer one
        // ("12" is not in "3012345"): zeros before it are padding, any other digit next to it
        // makes it part of another number.
        auto lead = found;
        while (lead > 0 && text[lead - 1] == '0') {
            --lead;
        }
        const auto end = found + wanted.size();
        const bool digitBefore = lead > 0 && isDigit(text[lead - 1]);
        const bool digitAfter = end < text.size() && isDigit(text[end]);
        if (!digitBefore && !digitAfter) {
            return true;
        }
    }
    return false;
}

// The two sides are not interchangeable: only the prefix of the known side is interpreted. A known
// "serial:12" matches the candidate "Z8__0012", but with the two swapped there is no match.
// Callers therefore put the side that may hold a hardware key first.
bool cameraIdentifiersMatch(std::optional<std::string_view> known,
                            std::optional<std::string_view> candidate) {
    const auto knownText = trimmed(known.value_or(""));
    const auto candidateText = trimmed(candidate.value_or(""));
    // Two missing identifiers would have equal keys, so blank text has to be refused before the
    // keys are compared.
    if (knownText.empty() || candidateText.empty()) {
        return false;
    }
    if (normalizedCameraNameKey(knownText) == normalizedCameraNameKey(candidateText)) {
        return true;
    }
    if (auto serial = afterPrefix(knownText, serialPrefix); serial && !serial->empty()) {
        return identifierContainsSerial(candidateText, *serial);
    }
    if (auto uuid = afterPrefix(knownText, uuidPrefix); uuid && !uuid->empty()) {
        // Hyphens are dropped on both sides, so a UUID matches whether or not it is written with
        // them. The candidate may hold other text around it.
        return containsText(removingAll(lowered(candidateText), "-"), removingAll(*uuid, "-"));
    }
    return false;
}

std::set<std::string> identityKeySet(const std::vector<std::string>& identifiers) {
    std::set<std::string> keys;
    for (const auto& identifier : identifiers) {
        // Blank identifiers are dropped, so two records that both lack one do not share a key.
        // Spelling variants fall together: "serial:12" and " Serial:12" give one entry.
        if (auto key = lowerTrimmed(identifier); !key.empty()) {
            keys.insert(std::move(key));
        }
    }
    return keys;
}

std::set<std::string> identityKeys(const CameraDescriptor& camera) {
    return identityKeySet(
        {camera.identifier, camera.hiddenID, std::string(orEmpty(camera.captureOneIdentifier))});
}

std::set<std::string> identityKeys(const CameraAssignment& assignment) {
    // A hardware key stands alone: adding the Capture One identifier would let the assignment
    // share a key with a camera of another serial.
    if (isHardwareCameraKey(assignment.cameraID)) {
        return identityKeySet({assignment.cameraID});
    }
    return identityKeySet(
        {assignment.cameraID, std::string(orEmpty(assignment.captureOneIdentifier))});
}

bool matchesIdentifier(const CameraDescriptor& camera, std::string_view identifier) {
    return cameraIdentifiersMatch(camera.identifier, identifier) ||
           cameraIdentifiersMatch(camera.hiddenID, identifier) ||
           normalizedCameraNameKey(orEmpty(camera.captureOneIdentifier)) ==
               normalizedCameraNameKey(identifier);
}

bool hasConflictingHardwareIdentifier(const CameraDescriptor& camera,
                                      std::string_view otherIdentifier) {
    // Matches a run of eight or more digits, or a UUID: eight hexadecimal digits, a hyphen and at
    // least 27 more characters, which is the 24 digits and three hyphens of the usual form.
    static const auto bodyNumber = constantRegex("(?:[0-9]{8,}|[0-9A-Fa-f]{8}-[0-9A-Fa-f-]{27,})");
    // A conflict needs a hardware key on the camera's side; without one there is nothing to
    // contradict.
    if (!isHardwareCameraKey(camera.identifier) && !isHardwareCameraKey(camera.hiddenID)) {
        return false;
    }
    // Agreement with either identifier rules out a conflict, so this has to come before the tests
    // on the shape of the other text.
    if (cameraIdentifiersMatch(camera.identifier, otherIdentifier) ||
        cameraIdentifiersMatch(camera.hiddenID, otherIdentifier)) {
        return false;
    }
    // More than two parts count as naming one particular body, even without a long number. For a
    // camera known only as "serial:5678", "Nikon__Z8__1234" conflicts, while "Nikon__Z8" names
    // just a model and does not.
    if (trimmedNonEmptyParts(otherIdentifier, "__").size() > 2) {
        return true;
    }
    return bodyNumber.contains(otherIdentifier);
}

bool matchesIdentity(const CameraAssignment& assignment, const CameraDescriptor& camera) {
    const auto& cameraID = assignment.cameraID;
    const auto& assigned = assignment.captureOneIdentifier;
    const auto& listed = camera.captureOneIdentifier;
    // With a hardware key the answer comes from that key alone. The assignment's Capture One
    // identifier is not consulted, so an outdated one cannot tie the assignment to another body.
    if (isHardwareCameraKey(cameraID)) {
        return cameraIdentifiersMatch(cameraID, camera.identifier) ||
               cameraIdentifiersMatch(cameraID, camera.hiddenID) ||
               cameraIdentifiersMatch(cameraID, orEmpty(listed));
    }
    if (sameText(cameraID, camera.identifier) || sameText(cameraID, camera.hiddenID)) {
        return true;
    }
    if (!assigned && !listed) {
        return true;
    }
    if (assigned && listed && sameText(*assigned, *listed)) {
        return true;
    }
    if (assigned && sameText(*assigned, camera.identifier)) {
        return true;
    }
    if (assigned && !trimmed(*assigned).empty()) {
        // The camera's own identifier takes the place of the Capture One identifier only when the
        // camera lists none.
        if (cameraIdentifiersMatch(*assigned, orEmpty(listed)) ||
            (!listed && cameraIdentifiersMatch(*assigned, camera.identifier))) {
            return true;
        }
    }
    return cameraIdentifiersMatch(cameraID, camera.identifier) ||
           cameraIdentifiersMatch(cameraID, camera.hiddenID) ||
           cameraIdentifiersMatch(cameraID, orEmpty(listed));
}

std::set<std::string> cameraNameDigitGroups(std::string_view text) {
    // Whole digit runs are kept as text: "ilce 7m3" gives "7" and "3", and "07" is a different
    // group from "7".
    static const auto digitRuns = constantRegex("\\d+");
    std::set<std::string> groups;
    for (const auto& match : digitRuns.allMatches(text)) {
        groups.insert(match.text());
    }
    return groups;
}

// Goes from exact to loose and stops at the first hit: equal keys, the serial inside the
// candidate, two Sony aliases, one key inside the other, and last the same brand with a shared
// digit group. By that last step "canon eos r5" matches "canon r5 mark ii" through the 5, while
// "nikon z8" and "nikon z9" share no group and differ.
bool cameraNamesMatch(std::string_view identifier, std::string_view displayName,
                      std::string_view modelName, std::string_view candidate) {
    const auto candidateKey = normalizedCameraNameKey(candidate);
    const std::array<std::string, 3> storedKeys = {normalizedCameraNameKey(identifier),
                                                   normalizedCameraNameKey(displayName),
                                                   normalizedCameraNameKey(modelName)};
    if (std::find(storedKeys.begin(), storedKeys.end(), candidateKey) != storedKeys.end()) {
        return true;
    }
    if (lowered(identifier).starts_with(serialPrefix)) {
        const auto serial = lowerTrimmed(identifier.substr(serialPrefix.size()));
        // The serial is searched in the key, where separators have become blanks, so "Z8_0012" is
        // seen as "z8 0012" and matches serial 12.
        if (!serial.empty() && identifierContainsSerial(candidateKey, serial)) {
            return true;
        }
    }
    const auto& aliases = sonyA7IIIAliasKeys();
    // Both sides must be in the alias set; one alias alone says nothing about the other name.
    if (aliases.contains(candidateKey) &&
        std::any_of(storedKeys.begin(), storedKeys.end(),
                    [&](const std::string& key) { return aliases.contains(key); })) {
        return true;
    }
    for (const auto& key : storedKeys) {
        // Containment counts in both directions, so a plain model name matches a longer text with
        // an address after it. A missing stored name has an empty key and is passed over.
        if (!key.empty() && (containsText(candidateKey, key) || containsText(key, candidateKey))) {
            return true;
        }
    }

    const auto candidateBrand = brandOf(candidateKey);
    std::optional<std::string_view> storedBrand;
    // The brands form the outer loop, so table order decides across all three names: "fujifilm" in
    // the last name wins over a bare "fuji" in the first.
    for (auto brand : cameraBrandKeys) {
        if (std::any_of(storedKeys.begin(), storedKeys.end(),
                        [&](const std::string& key) { return containsText(key, brand); })) {
            storedBrand = brand;
            break;
        }
    }
    // Without a known brand on both sides, shared digits are no evidence, as numbers such as 7
    // occur across makers.
    if (!storedBrand || !candidateBrand || *storedBrand != *candidateBrand) {
        return false;
    }
    const auto candidateGroups = cameraNameDigitGroups(candidateKey);
    std::set<std::string> storedGroups;
    for (const auto& key : storedKeys) {
        storedGroups.merge(cameraNameDigitGroups(key));
    }
    return std::any_of(candidateGroups.begin(), candidateGroups.end(),
                       [&](const std::string& group) { return storedGroups.contains(group); });
}

bool matches(const CameraAssignment& assignment, const CameraDescriptor& camera,
             bool strictIdentity) {
    const auto& cameraID = assignment.cameraID;
    const auto& assigned = assignment.captureOneIdentifier;
    const auto& listed = camera.captureOneIdentifier;
    // In strict mode a hardware key hands over the whole decision, so a failed identity check is
    // final and no likeness of names can overrule it.
    if (strictIdentity && isHardwareCameraKey(cameraID)) {
        return matchesIdentity(assignment, camera);
    }
    if (sameText(cameraID, camera.identifier) || sameText(cameraID, camera.hiddenID)) {
        return true;
    }
    if ((!assigned && !listed) || (assigned && listed && sameText(*assigned, *listed)) ||
        (assigned && sameText(*assigned, camera.identifier))) {
        return true;
    }
    // cameraNamesMatch weighs three names against one, so it is called both ways: first the
    // assignment's names against the camera's identifier, then the camera's names against the
    // assignment's. On each side the Capture One identifier is preferred when present.
    if (cameraNamesMatch(cameraID, assignment.displayName, assignment.modelName,
                         listed ? std::string_view(*listed) : camera.identifier)) {
        return true;
    }
    return cameraNamesMatch(camera.identifier, camera.displayName, camera.modelName,
                            assigned ? std::string_view(*assigned) : cameraID);
}

std::optional<CameraDescriptor> cameraMatchingAssignment(
    const CameraAssignment& assignment, const std::vector<CameraDescriptor>& cameras,
    bool strictIdentity) {
    // The whole list is searched by identity first, so that list order cannot favour a mere
    // lookalike. For "serial:12" and two Z8 bodies with serials 34 and 12, the second is returned.
    // In the loop below, a loose search may still settle for a similar name, while a strict one
    // repeats the identity test and finds nothing new.
    if (isHardwareCameraKey(assignment.cameraID)) {
        for (const auto& camera : cameras) {
            if (matchesIdentity(assignment, camera)) {
                return camera;
            }
        }
    }
    for (const auto& camera : cameras) {
        if (matches(assignment, camera, strictIdentity)) {
            return camera;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::vector<CameraDescriptor>> camerasByModelKey(
    const std::vector<CameraDescriptor>& cameras) {
    std::map<std::string, std::vector<CameraDescriptor>> groups;
    for (const auto& camera : cameras) {
        // Spelling variants of a model share one group, and cameras keep their list order within
        // it. Cameras without a model name gather under the empty key.
        groups[normalizedCameraNameKey(camera.modelName)].push_back(camera);
    }
    return groups;
}

bool isDuplicateModelGroup(std::string_view modelKey, std::size_t cameraCount) {
    // The empty key collects cameras of unknown model, which are not duplicates of each other, so
    // it is refused whatever its count.
    return !modelKey.empty() && cameraCount >= 2;
}

bool isGenericCaptureOneName(const CameraDescriptor& camera) {
    for (std::string_view name :
         {std::string_view(camera.identifier), std::string_view(camera.displayName),
          std::string_view(camera.hiddenID), std::string_view(camera.modelName),
          orEmpty(camera.captureOneIdentifier)}) {
        // The whole name must equal the placeholder, apart from case and outer blanks; a longer
        // name that merely contains it is kept. One such name among the five is enough.
        if (lowerTrimmed(name) == captureOnePlaceholderName) {
            return true;
        }
    }
    return false;
}

std::vector<CameraDescriptor> removingGenericCaptureOneCameras(
    const std::vector<CameraDescriptor>& cameras) {
    std::vector<CameraDescriptor> kept;
    std::copy_if(cameras.begin(), cameras.end(), std::back_inserter(kept),
                 [](const CameraDescriptor& camera) { return !isGenericCaptureOneName(camera); });
    return kept;
}

}  // namespace lumora

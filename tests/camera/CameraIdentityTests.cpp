/*
 * Checks how camera identities are compared, from the smallest piece up: text becomes a name key,
 * prefixed keys such as "serial:" are told apart from plain names, and serials are searched for
 * inside longer identifiers. Those pieces then carry the later tests, where an assignment is
 * matched against a camera, picked out of a list, or grouped by model. Two small builders make the
 * cameras and assignments, and the larger tables print the failing input. No test leaves state for
 * another, so they can run in whatever order or alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/values/CameraIdentity.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {
namespace {

// The first four arguments are all strings, so a swapped pair still compiles; the order is
// identifier, hiddenID, modelName, displayName. The battery text is fixed, which keeps it from
// affecting comparisons of whole descriptors. Leaving out the last argument gives an absent
// Capture One identifier, which is not the same as an empty one.
CameraDescriptor identityCamera(std::string identifier, std::string hiddenID, std::string modelName,
                                std::string displayName,
                                std::optional<std::string> captureOneIdentifier = std::nullopt) {
    return {.identifier = std::move(identifier),
            .hiddenID = std::move(hiddenID),
            .modelName = std::move(modelName),
            .displayName = std::move(displayName),
            .batteryText = "-",
            .captureOneIdentifier = std::move(captureOneIdentifier)};
}

// The slot is fixed at 1 because the tests here compare identities, not slots. As with
// identityCamera, an omitted last argument means that no Capture One identifier is stored.
CameraAssignment assignment(std::string cameraID, std::string modelName, std::string displayName,
                            std::optional<std::string> captureOneIdentifier = std::nullopt) {
    return {.slot = 1,
            .cameraID = std::move(cameraID),
            .modelName = std::move(modelName),
            .displayName = std::move(displayName),
            .captureOneIdentifier = std::move(captureOneIdentifier)};
}

// Tracing "Canon EOS R5 (2)": it is lowercased, the space and opening parenthesis become one
// space, and the closing parenthesis becomes a trailing space that is trimmed, leaving "canon eos
// r5 2". Alpha is spelled out and stays joined to the digit after it, giving "alpha7". A name with
// no letter or digit to keep gives an empty key, so callers have to expect one.
TEST(CameraIdentityTests, NameKeys) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Sony \u03b17 III ", "sony alpha7 iii"},
        {"ILCE-7M3", "ilce 7m3"},
        {"Canon EOS R5 (2)", "canon eos r5 2"},
        {"Capture-One__Camera", "capture one camera"},
        {"Fujifilm\tX-T4\n", "fujifilm x t4"},
        {"", ""},
        {"!!!", ""}};
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(normalizedCameraNameKey(name), key) << "name: \"" << name << "\"";
    }
}

// The name key as first written with two regular expressions; the key now takes a direct scan,
// which must agree with it on every text.
std::string regexNameKey(std::string_view name) {
    // Both patterns are compiled on the first call and reused by later ones.
    static const auto otherCharacters = *text::Regex::compile("[^a-z0-9]+");
    static const auto whiteSpaceRuns = *text::Regex::compile("\\s+");
    auto key =
        text::replacingAll(text::lowercased(text::trimmedWhiteSpace(name)), "\u03b1", "alpha");
    // A whole run becomes one space, so "--nikon--z8--" turns into " nikon z8 ". The outer spaces
    // this creates are why the key is trimmed a second time at the end.
    key = otherCharacters.replacingAll(key, " ");
    key = whiteSpaceRuns.replacingAll(key, " ");
    return text::trimmedWhiteSpace(key);
}

// The expected side is computed here, so this test proves that the two definitions agree, not that
// either is right; the literal keys in NameKeys do that. The texts sit where a direct scan could
// part from the expressions: case mappings that end in ASCII, multi-byte letters and spaces, and
// broken UTF-8.
TEST(CameraIdentityTests, NameKeysAgreeWithTheRegexDefinition) {
    const std::vector<std::string> names = {
        "",
        " ",
        "Canon EOS R5",
        "  Sony \u03b17 III ",
        "Sony \u03917 III",  // Capital alpha lowers to the replaced one.
        "ILCE-7M3__serial:0042",
        "--Nikon--Z8--",
        "Caf\u00e9 Cam\u00e9ra",  // Accented letters are outside the kept set.
        "\u00c9T\u00c9 \u00e9t\u00e9",
        "\u212aodak",                    // The Kelvin sign lowers to "k".
        "\u0130NSTAX",                   // Dotted capital I lowers to "i" plus a mark.
        "Nikon\u00a0Z\u20038\u3000",     // Non-ASCII spaces inside and at the end.
        "\u30ad\u30e4\u30ce\u30f3 EOS",  // Japanese.
        "Leica \U0001F4F7 M11",          // Outside the Basic Multilingual Plane.
        "Phase One\tIQ4\n150MP\r",
        "X\xff\xfeY \xc3",  // Invalid UTF-8.
        "a!b@c#d$e%f^g&h*i(j)k_l+m=n[o]p{q}r|s;t:u'v\"w,x.y<z>0/1?2`3~4\\5",
    };
    for (const auto& name : names) {
        EXPECT_EQ(normalizedCameraNameKey(name), regexNameKey(name)) << "name: \"" << name << "\"";
    }
}

// The prefix is recognized after trimming and without regard to case, and its colon is required,
// so a bare "serial" is no key. "name:" marks an identity key but not a hardware key, a difference
// that later decides whether an assignment may be matched by other means.
TEST(CameraIdentityTests, IdentityKeyPrefixes) {
    EXPECT_TRUE(isCameraIdentityKey(" Serial:ABC"));
    EXPECT_TRUE(isCameraIdentityKey("uuid:AB-CD"));
    EXPECT_TRUE(isCameraIdentityKey("name:Unknown Camera"));
    EXPECT_FALSE(isCameraIdentityKey("serial"));
    EXPECT_FALSE(isCameraIdentityKey(std::nullopt));

    EXPECT_TRUE(isHardwareCameraKey(" SERIAL:1"));
    EXPECT_TRUE(isHardwareCameraKey("uuid:x"));
    EXPECT_FALSE(isHardwareCameraKey("name:Canon EOS R5"));
}

// The two sides are not interchangeable: known is passed first and candidate second, and swapping
// them can change the result.
struct IdentifierCase {
    std::optional<std::string> known;
    std::optional<std::string> candidate;
    bool expected;
};

// A known serial is looked for inside the candidate, but not the other way round: "serial:1234"
// finds "Canon 1234", while a known "Canon 1234" does not accept "serial:1234". A uuid is compared
// without hyphens or case, so "AB-CD" is found in "cam abcd" but not in "cam ab". A key with
// nothing usable after its prefix, such as "serial:" or "uuid:-", must match nothing, or it would
// fit any camera.
TEST(CameraIdentityTests, IdentifierMatching) {
    const std::vector<IdentifierCase> cases = {{"serial:0001234", "Canon EOS R5 1234", true},
                                               {"serial:1234", "Canon EOS R5 1234", true},
                                               {"serial:", "Canon EOS R5", false},
                                               {"", "Canon EOS R5", false},
                                               {std::nullopt, "x", false},
                                               {"Canon EOS R5", std::nullopt, false},
                                               {"uuid:AB-CD", "cam abcd", true},
                                               {"uuid:AB-CD", "cam ab", false},
                                               {"uuid:-", "any camera", false},
                                               {"Serial:X1", "serial:x1", true},
                                               {"Canon 1234", "serial:1234", false},
                                               {"serial:1234", "Canon 1234", true},
                                               {"Canon_EOS_R5", "canon eos r5", true},
                                               {"Canon EOS R5", "Canon EOS R6", false}};
    for (const auto& [known, candidate, expected] : cases) {
        // Absent values print as "<absent>" so that a failure can be told from one with an empty
        // string.
        EXPECT_EQ(cameraIdentifiersMatch(known, candidate), expected)
            << "known: \"" << known.value_or("<absent>") << "\" candidate: \""
            << candidate.value_or("<absent>") << "\"";
    }
}

// Leading zeros are padding, while trailing zeros are part of the number. "000123" is searched for
// as 123, but "001200" becomes 1200 and must not be cut down to 12, which would point at another
// body.
TEST(CameraIdentityTests, SerialMatchingStripsOnlyLeadingZeros) {
    EXPECT_TRUE(identifierContainsSerial("EOS R5 00123", "00123"));
    EXPECT_TRUE(identifierContainsSerial("EOS R5 123", "000123"));
    EXPECT_FALSE(identifierContainsSerial("EOS R5 12", "1200"));
    EXPECT_FALSE(identifierContainsSerial("EOS R5 12", "001200"));
    // A serial made of zeros must not shrink to an empty text, which would be found in any
    // identifier. It can still be found where the zeros are written out, as "cam 0000" shows in
    // the next test.
    EXPECT_FALSE(identifierContainsSerial("EOS R5", "0000"));
    // The same rule is checked through cameraIdentifiersMatch and cameraNamesMatch, since both
    // accept a serial key as the stored side.
    EXPECT_FALSE(cameraIdentifiersMatch("serial:1200", "Canon EOS R5 12"));
    EXPECT_TRUE(cameraIdentifiersMatch("serial:1200", "Canon EOS R5 1200"));
    EXPECT_FALSE(cameraNamesMatch("serial:1200", "", "", "Canon 12"));
}

// A hit is refused when a digit touches it and so extends the number: "ab12" is not found in
// "ab123" or in "1ab12". A following letter or an underscore does not extend it, so 123 is found
// in "R5-123a" and in "EOS_123_456". Padding zeros in front of the hit are tolerated, as in "EOS
// 0123".
TEST(CameraIdentityTests, SerialMatchesOnlyAWholeNumber) {
    struct SerialCase {
        std::string identifier, serial;
        bool expected;
    };
    // In "3012345 then 12" the first 12 lies inside the longer number, so the search has to go on
    // past a refused hit and test the next one.
    const std::vector<SerialCase> cases = {
        // Nested in a longer number: another body.
        {"NIKON Z 8 (3012345)", "12", false},
        {"NIKON Z 8 (3012345)", "0012", false},
        {"EOS 1234", "123", false},
        {"EOS 10123", "0123", false},
        {"cam ab123", "ab12", false},
        {"cam 1ab12", "ab12", false},
        // Standing alone, with or without padding zeros on either side.
        {"Canon EOS R5 (12)", "0012", true},
        {"EOS 0123", "123", true},
        {"EOS 0123", "000123", true},
        {"123", "123", true},
        {"EOS_123_456", "123", true},
        {"R5-123a", "123", true},
        {"cam AB12", "ab12", true},
        {"3012345 then 12", "12", true},
        {"cam 0000", "0000", true},
    };
    for (const auto& [identifier, serial, expected] : cases) {
        EXPECT_EQ(identifierContainsSerial(identifier, serial), expected)
            << "identifier: \"" << identifier << "\" serial: \"" << serial << "\"";
    }
    EXPECT_FALSE(cameraIdentifiersMatch("serial:0012", "NIKON Z 8 (3012345)"));
    EXPECT_FALSE(cameraNamesMatch("serial:12", "", "", "Nikon Z 8 3012345"));
}

TEST(CameraIdentityTests, KeySets) {
    // Keys are trimmed and lowercased and blank ones are dropped, so two spellings of one serial
    // leave a single entry.
    EXPECT_EQ(identityKeySet({" Serial:ABC ", "", "  ", "serial:abc", "Canon"}),
              (std::set<std::string>{"serial:abc", "canon"}));
    // For a camera, identifier and hiddenID fold into one key here and the Capture One identifier
    // is added. The model and display names stay out, since bodies of one model share them.
    EXPECT_EQ(identityKeys(identityCamera("serial:1", "SERIAL:1", "R5", "R5", "Canon EOS R5")),
              (std::set<std::string>{"serial:1", "canon eos r5"}));
    // An assignment keyed by hardware contributes just that key. Adding its Capture One identifier
    // would let a second body with the same name pass as this one.
    EXPECT_EQ(identityKeys(assignment("serial:1", "R5", "R5", "Canon EOS R5")),
              (std::set<std::string>{"serial:1"}));
    // With a plain name as cameraID the Capture One identifier is included. These keys are not
    // name keys: "EOS-R5" keeps its hyphen and becomes "eos-r5", not "eos r5".
    EXPECT_EQ(identityKeys(assignment("Canon EOS R5", "R5", "R5", "EOS-R5")),
              (std::set<std::string>{"canon eos r5", "eos-r5"}));
}

TEST(CameraIdentityTests, OneIdentifierAgainstACamera) {
    const auto detected = identityCamera("serial:0042", "serial:0042", "Canon EOS R5",
                                         "Canon EOS R5", "Canon EOS R5 #42");
    // The serial 0042 is searched for as 42, which both accepted texts contain as a whole number.
    EXPECT_TRUE(matchesIdentifier(detected, "EOS R5 42"));
    EXPECT_TRUE(matchesIdentifier(detected, "canon eos r5 42"));
    EXPECT_FALSE(matchesIdentifier(detected, "Nikon Z 8"));
}

// A conflict needs a hardware key on the camera and a different hardware-like part in the text: a
// segment between double underscores, a long number or a uuid. "Canon EOS R5" has no such part,
// because the 5 belongs to the model name, and "__111__" repeats the camera's own serial.
TEST(CameraIdentityTests, ConflictingHardwareIdentifier) {
    const auto keyed = identityCamera("serial:111", "serial:111", "Canon EOS R5", "Canon EOS R5");
    EXPECT_TRUE(hasConflictingHardwareIdentifier(keyed, "Canon EOS R5__222__X"));
    EXPECT_FALSE(hasConflictingHardwareIdentifier(keyed, "Canon EOS R5"));
    EXPECT_FALSE(hasConflictingHardwareIdentifier(keyed, "Canon EOS R5__111__X"));
    EXPECT_TRUE(hasConflictingHardwareIdentifier(keyed, "EOS R5 12345678"));
    EXPECT_TRUE(
        hasConflictingHardwareIdentifier(keyed, "cam 0a1b2c3d-aaaa-bbbb-cccc-dddd4e5f6a7b"));

    const auto unkeyed =
        identityCamera("Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "Canon EOS R5");
    // A camera without a hardware key has nothing to contradict, so texts that conflicted with the
    // keyed camera are accepted here.
    EXPECT_FALSE(hasConflictingHardwareIdentifier(unkeyed, "Canon EOS R5__222__X"));
    EXPECT_FALSE(hasConflictingHardwareIdentifier(unkeyed, "EOS R5 12345678"));
}

TEST(CameraIdentityTests, HardwareKeyedAssignmentMatchesByIdentityOnly) {
    const auto keyed = assignment("serial:123", "Canon EOS R5", "Canon EOS R5");
    // The two bodies differ just in the number within hiddenID and the Capture One identifier.
    // Serial 123 is found in the first and not in the second, while their equal model names cannot
    // tell them apart.
    const auto sameBody = identityCamera("EOS", "Canon EOS R5 123", "Canon EOS R5", "Canon EOS R5",
                                         "Canon EOS R5 123");
    const auto otherBody = identityCamera("EOS", "Canon EOS R5 999", "Canon EOS R5", "Canon EOS R5",
                                          "Canon EOS R5 999");

    EXPECT_TRUE(matchesIdentity(keyed, sameBody));
    EXPECT_FALSE(matchesIdentity(keyed, otherBody));
    EXPECT_TRUE(matches(keyed, sameBody, true));
    EXPECT_FALSE(matches(keyed, otherBody, true));
    // Without strict identity the assignment's model name is enough.
    EXPECT_TRUE(matches(keyed, otherBody, false));
}

TEST(CameraIdentityTests, AssignmentAndCameraWithoutCaptureOneIdentifiersMatch) {
    const auto assigned = assignment("Canon EOS R5", "Canon EOS R5", "Canon EOS R5");
    const auto nikon = identityCamera("Nikon Z 8", "Nikon Z 8", "Nikon Z 8", "Nikon Z 8");
    EXPECT_TRUE(matchesIdentity(assigned, nikon));
    EXPECT_TRUE(matches(assigned, nikon, false));
    EXPECT_TRUE(matches(assigned, nikon, true));
}

TEST(CameraIdentityTests, CaptureOneIdentifiersDecideBeforeNames) {
    const auto assigned = assignment("Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "R5-A");
    EXPECT_TRUE(matchesIdentity(assigned, identityCamera("x", "y", "m", "d", "R5-A")));
    // The stored Capture One identifier is also tried against the camera's own identifier, so the
    // differing "other" does not prevent a match.
    EXPECT_TRUE(matchesIdentity(assigned, identityCamera("R5-A", "y", "m", "d", "other")));
    // Spelling differences are ignored here: "R5-A" and "r5 a" share the name key "r5 a".
    EXPECT_TRUE(matchesIdentity(assigned, identityCamera("x", "y", "m", "d", "r5 a")));
    EXPECT_FALSE(matchesIdentity(assigned, identityCamera("x", "y", "m", "d", "Nikon Z 8")));
    // The cameraID still names the body when Capture One's identifiers differ.
    EXPECT_TRUE(matchesIdentity(assigned, identityCamera("canon-eos-r5", "y", "m", "d", "R5-B")));
}

TEST(CameraIdentityTests, NameMatching) {
    struct NameCase {
        std::string identifier, displayName, modelName, candidate;
        bool expected;
    };
    // Equal digits are not enough, since "Nikon Z 5" is refused for a Canon R5, but differing
    // digits do separate like names such as R3 and R6. A stored name without digits, "Canon EOS
    // R", still accepts "Canon EOS R6". The ILCE row needs more than name keys, which would be
    // "ilce 7m3" and "sony alpha7 iii".
    const std::vector<NameCase> cases = {
        {"", "ILCE-7M3", "", "Sony \u03b17 III", true},
        {"Fujifilm X-T4", "Fujifilm X-T4", "Fujifilm X-T4", "Fuji X-T4", false},
        {"Canon EOS 5D Mark IV", "Canon EOS 5D Mark IV", "Canon EOS 5D Mark IV", "Canon EOS R5",
         true},
        {"Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "Canon EOS R5 (2)", true},
        {"Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "Nikon Z 5", false},
        {"Canon EOS R", "Canon EOS R", "Canon EOS R", "Canon EOS R6", true},
        {"Canon EOS R3", "Canon EOS R3", "Canon EOS R3", "Canon EOS R6", false},
        {"serial:00777", "Body", "Body", "Hasselblad X2D 777", true},
        {"Phase One IQ4", "Phase One IQ4", "Phase One IQ4", "phase one xf iq4", true}};
    for (const auto& [identifier, displayName, modelName, candidate, expected] : cases) {
        EXPECT_EQ(cameraNamesMatch(identifier, displayName, modelName, candidate), expected)
            << "stored: \"" << displayName << "\" candidate: \"" << candidate << "\"";
    }
}

// The input is already a name key. Letters end a group, so "5d" gives 5 and "4k" gives 4, while
// Roman numerals give nothing. The result is a set, so order and repeats are lost.
TEST(CameraIdentityTests, DigitGroups) {
    EXPECT_EQ(cameraNameDigitGroups("canon eos 5d mark iv"), (std::set<std::string>{"5"}));
    EXPECT_EQ(cameraNameDigitGroups("sony a7 3 4k"), (std::set<std::string>{"7", "3", "4"}));
    EXPECT_TRUE(cameraNameDigitGroups("leica sl").empty());
}

// The first camera fits by name and the second by serial, and the serial must win despite coming
// later. Taking the first camera that matches in one pass would return the wrong body.
TEST(CameraIdentityTests, IdentityMatchAnywhereWinsOverEarlierNameMatch) {
    const auto keyed = assignment("serial:555", "Canon EOS R5", "Canon EOS R5");
    const std::vector<CameraDescriptor> cameras = {
        identityCamera("Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "Canon EOS R5"),
        identityCamera("serial:555", "serial:555", "Canon EOS R5", "Canon EOS R5 (2)")};
    EXPECT_EQ(cameraMatchingAssignment(keyed, cameras, false), cameras[1]);

    // No camera carries serial 999, so the loose search falls back to names and takes the first
    // fit in list order. The strict search has no such fallback and returns nothing.
    const auto byName = assignment("serial:999", "Canon EOS R5", "Canon EOS R5");
    EXPECT_EQ(cameraMatchingAssignment(byName, cameras, false), cameras[0]);
    EXPECT_EQ(cameraMatchingAssignment(byName, cameras, true), std::nullopt);
}

// Groups are keyed by the name key of the model, which is why "canon eos-r5" joins "Canon EOS R5".
// Cameras keep their list order within a group, and those without a model gather under the empty
// key.
TEST(CameraIdentityTests, GroupingByModel) {
    const std::vector<CameraDescriptor> cameras = {
        identityCamera("a", "a", "Canon EOS R5", "Canon EOS R5"),
        identityCamera("b", "b", "Nikon Z 8", "Nikon Z 8"),
        identityCamera("c", "c", "canon eos-r5", "Canon EOS R5 (2)"),
        identityCamera("d", "d", "", ""), identityCamera("e", "e", "", "")};
    const auto groups = camerasByModelKey(cameras);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at("canon eos r5"), (std::vector<CameraDescriptor>{cameras[0], cameras[2]}));
    EXPECT_EQ(groups.at("").size(), 2u);

    // A group counts as duplicated from two cameras on. The empty key is excluded at the same
    // size, because sharing a missing model name does not make two cameras the same model.
    EXPECT_TRUE(isDuplicateModelGroup("canon eos r5", 2));
    EXPECT_FALSE(isDuplicateModelGroup("nikon z 8", 1));
    EXPECT_FALSE(isDuplicateModelGroup("", 2));
}

TEST(CameraIdentityTests, CaptureOnePlaceholderCamerasAreDropped) {
    // The second camera is caught by its display name, despite case and outer spaces, and the
    // third by its Capture One identifier alone. The remaining cameras keep their order.
    const std::vector<CameraDescriptor> cameras = {
        identityCamera("Canon EOS R5", "Canon EOS R5", "Canon EOS R5", "Canon EOS R5"),
        identityCamera("x", "x", "x", " CAPTURE ONE CAMERA "),
        identityCamera("y", "y", "y", "y", "capture one camera"),
        identityCamera("Nikon Z 8", "Nikon Z 8", "Nikon Z 8", "Nikon Z 8")};
    EXPECT_FALSE(isGenericCaptureOneName(cameras[0]));
    EXPECT_TRUE(isGenericCaptureOneName(cameras[1]));
    EXPECT_EQ(removingGenericCaptureOneCameras(cameras),
              (std::vector<CameraDescriptor>{cameras[0], cameras[3]}));
}

}  // namespace
}  // namespace lumora

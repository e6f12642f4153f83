/*
 * Covers the path of a camera setting from request to verdict. Raw request texts are normalised,
 * unusable ones drop out, the camera's read back is compared by a simplified key, and a failed
 * apply is turned into a message for the user. The helpers request() and applyResult() fill the
 * structures by hand, so a test can state combinations of read back, mismatches and failure reason
 * directly. The message tests share one set of previous settings, because the choice of message
 * depends on whether the camera moved away from them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/ExposureFixtures.h"
#include "camera/values/CameraControlRequest.h"

namespace lumora {
namespace {

using Field = CameraControlField;
using Fields = std::vector<CameraControlField>;

using testing::settings;

const std::optional<std::string> none;

// Stores the texts as given. Trimming and rejecting happen later, in normalizedValue() and
// requestedFields(), which is why tests can pass blanks and placeholders here.
CameraControlRequest request(std::optional<std::string> iso, std::optional<std::string> shutter,
                             std::optional<std::string> aperture) {
    CameraControlRequest result;
    result.iso = std::move(iso);
    result.shutter = std::move(shutter);
    result.aperture = std::move(aperture);
    return result;
}

// Mismatches are taken from the caller and not worked out from the two settings, so a test has to
// keep them consistent with the read back it passes.
CameraControlApplyResult applyResult(CameraControlRequest sent,
                                     std::optional<CameraSettings> verifiedSettings,
                                     Fields mismatchedFields = {},
                                     std::optional<std::string> failureReason = std::nullopt) {
    CameraControlApplyResult result;
    result.request = std::move(sent);
    result.verifiedSettings = std::move(verifiedSettings);
    result.mismatchedFields = std::move(mismatchedFields);
    result.failureReason = std::move(failureReason);
    return result;
}

// Normalising trims the text and tidies its form but keeps prefixes and units, so "ISO 200" and
// "1/250 s" survive. Placeholders and a zero aperture give no value.
TEST(CameraControlRequestTests, RequestValuesAreNormalised) {
    EXPECT_EQ(normalizedRequestValue("  ISO 200 ", Field::iso), "ISO 200");
    EXPECT_EQ(normalizedRequestValue("lo 1", Field::iso), "Lo 1.0");
    EXPECT_EQ(normalizedRequestValue("F0", Field::aperture), std::nullopt);
    EXPECT_EQ(normalizedRequestValue("f/5.6", Field::aperture), "f/5.6");
    EXPECT_EQ(normalizedRequestValue("missing value", Field::shutter), std::nullopt);
    EXPECT_EQ(normalizedRequestValue("1/250 s", Field::shutter), "1/250 s");

    const auto autoISO = request(" Auto ", none, none);
    EXPECT_EQ(autoISO.normalizedValue(Field::iso), "Auto");
    EXPECT_EQ(autoISO.normalizedValue(Field::shutter), std::nullopt);
}

// Fields come back in the order ISO, shutter, aperture. An unusable text counts the same as an
// absent one, so a request of nothing but placeholders asks for nothing.
TEST(CameraControlRequestTests, RequestedFieldsAreTheUsableOnes) {
    EXPECT_EQ(request("Auto", none, "f/5.6").requestedFields(),
              (Fields{Field::iso, Field::aperture}));
    EXPECT_EQ(request("Auto", none, "0").requestedFields(), (Fields{Field::iso}));
    EXPECT_EQ(request("-", "n/a", "").requestedFields(), Fields{});
    EXPECT_EQ(CameraControlRequest().requestedFields(), Fields{});
}

TEST(CameraControlRequestTests, RequestFromSettingsLeavesTheLensOut) {
    CameraSettings source = settings("100", "1/125", "8");
    source.lens = "EF 50mm";
    EXPECT_EQ(CameraControlRequest::from(source), request("100", "1/125", "8"));
}

// Three things can each spoil verification: no read back, a mismatched field, or a failure reason.
// The last case has a matching ISO and still fails because of its reason.
TEST(CameraControlRequestTests, VerifiedNeedsReadBackAndNoFailure) {
    const auto sent = request("200", none, none);
    EXPECT_TRUE(applyResult(sent, settings("200", "-", "-")).isVerified());
    EXPECT_FALSE(applyResult(sent, std::nullopt).isVerified());
    EXPECT_FALSE(applyResult(sent, settings("100", "-", "-"), {Field::iso}).isVerified());
    EXPECT_FALSE(applyResult(sent, settings("200", "-", "-"), {}, "Capture One did not respond")
                     .isVerified());
}

class ApplyFailureMessageTests : public ::testing::Test {
protected:
    // The state before the apply. A read back equal to it means that nothing changed on the
    // camera.
    const CameraSettings previous = settings("100", "1/125", "8");
};

TEST_F(ApplyFailureMessageTests, VerifiedApplyHasNoMessage) {
    const auto result = applyResult(request("200", none, none), settings("200", "1/125", "8"));
    EXPECT_EQ(result.applyFailureMessage(previous), std::nullopt);
}

// Both requested values differ from the previous ones and both read back unchanged, which is taken
// as a held shutter button. That message wins over the failure reason given in the result.
TEST_F(ApplyFailureMessageTests, SeveralChangesThatAllStayedPutMeanTheShutterWasHeld) {
    auto result = applyResult(request("200", "1/250", none), settings("100", "1/125", "8"),
                              {Field::iso, Field::shutter},
                              "Capture One readback did not match the requested settings");
    EXPECT_EQ(result.applyFailureMessage(previous),
              "Camera settings not applied. Release the shutter and try again.");

    // One of the changes took: the bridge's reason stands.
    result.verifiedSettings = settings("100", "1/250", "8");
    result.mismatchedFields = {Field::iso};
    EXPECT_EQ(result.applyFailureMessage(previous),
              "Capture One readback did not match the requested settings");
}

// A single unchanged field is too little to suggest a held shutter, so the reason is passed on as
// it is, or a general text is used when there is none.
TEST_F(ApplyFailureMessageTests, OneChangedFieldGivesTheReasonOrUnverified) {
    auto result = applyResult(request("200", none, none), settings("100", "1/125", "8"),
                              {Field::iso}, "Capture One failed to apply ISO");
    EXPECT_EQ(result.applyFailureMessage(previous), "Capture One failed to apply ISO");
    result.failureReason.reset();
    EXPECT_EQ(result.applyFailureMessage(previous), "Camera settings could not be verified.");
}

// The same two mismatches as in the held shutter case, but with nothing to compare the read back
// against the general text is used.
TEST_F(ApplyFailureMessageTests, WithoutPreviousSettingsNoHeldShutterIsAssumed) {
    const auto result = applyResult(request("200", "1/250", none), settings("100", "1/125", "8"),
                                    {Field::iso, Field::shutter});
    EXPECT_EQ(result.applyFailureMessage(std::nullopt), "Camera settings could not be verified.");
}

// The lens ring message needs an aperture request on its own. It appears when the old aperture of
// 8 is read back without a reason.
TEST_F(ApplyFailureMessageTests, ApertureAloneNotTakingPointsAtTheLensRing) {
    auto result =
        applyResult(request(none, none, "5.6"), settings("100", "1/125", "8"), {Field::aperture});
    EXPECT_EQ(result.applyFailureMessage(previous),
              "Aperture not applied. Check the lens aperture ring.");

    // A read back of "0" is no usable aperture, yet the ring message still appears because the
    // reason names the aperture.
    result.verifiedSettings = settings("100", "1/125", "0");
    result.failureReason = "Capture One failed to apply Aperture";
    EXPECT_EQ(result.applyFailureMessage(previous),
              "Aperture not applied. Check the lens aperture ring.");

    // With neither a usable aperture nor a reason, nothing points at the ring any more. A reason
    // that does not concern the aperture is shown unchanged.
    result.failureReason.reset();
    EXPECT_EQ(result.applyFailureMessage(previous), "Camera settings could not be verified.");

    result.failureReason = "Capture One did not respond";
    EXPECT_EQ(result.applyFailureMessage(previous), "Capture One did not respond");
}

// Keys serve comparison only, not display. They are lower case and without spaces, and lose
// shutter units and aperture prefixes, so "1/125 sec" equals "1/125". The ISO prefix stays, so
// "ISO 1,600" and "1,600" would not match. Unusable texts share the key "-".
TEST(CameraControlRequestTests, ReadBackComparisonKeys) {
    const std::vector<std::tuple<std::string, Field, std::string>> cases = {
        {"1/125 sec", Field::shutter, "1/125"},
        {"1/125", Field::shutter, "1/125"},
        {"2s", Field::shutter, "2"},
        {"30\"", Field::shutter, "30"},
        {"B", Field::shutter, "b"},
        {"f/5.6", Field::aperture, "5.6"},
        {"F5.6", Field::aperture, "5.6"},
        {"ISO 1,600", Field::iso, "iso1,600"},
        {"Lo 1", Field::iso, "lo1.0"},
        {"-", Field::iso, "-"},
        {"missing value", Field::shutter, "-"}};
    for (const auto& [value, field, key] : cases) {
        EXPECT_EQ(readBackComparisonKey(value, field), key) << "value: \"" << value << "\"";
    }
}

TEST(CameraControlRequestTests, MismatchedFieldsCompareByKey) {
    const auto sent = request("100", "1/125", "5.6");
    EXPECT_EQ(mismatchedFields(sent, settings("100", "1/125 sec", "f/5.6")), Fields{});
    // A placeholder in the read back counts as a mismatch when the requested value is usable, so
    // an ISO of 100 is not confirmed by "-".
    EXPECT_EQ(mismatchedFields(sent, settings("-", "1/125", "f/8")),
              (Fields{Field::iso, Field::aperture}));
    // Without a read back nothing can be confirmed, so the requested fields are all reported.
    EXPECT_EQ(mismatchedFields(sent, std::nullopt),
              (Fields{Field::iso, Field::shutter, Field::aperture}));
    // Unusable requested values are not compared at all.
    EXPECT_EQ(mismatchedFields(request("-", none, "0"), settings("100", "-", "8")), Fields{});
}

}  // namespace
}  // namespace lumora

/*
 * Checks how the camera reported live by Capture One is reconciled with the cameras detected over
 * USB and those Capture One lists. A generic live name is replaced by a real entry when the choice
 * is clear, the refreshed list is merged from both sources, and a reported camera or slot
 * assignment is matched by serial or name. When nothing fits, the resolver and the matcher return
 * the camera they were given, so callers get a descriptor either way.
 */
#include <gtest/gtest.h>

#include "camera/LiveCameraResolution.h"
#include "text/Text.h"

namespace lumora {
namespace {

// One identifier fills both identifier and hiddenID, and one name fills both name fields, so a
// test that needs them to differ must change the result afterwards.
CameraDescriptor camera(std::string identifier, std::string name, bool selected = false,
                        std::optional<std::string> captureOneIdentifier = std::nullopt) {
    return {.identifier = identifier,
            .hiddenID = identifier,
            .modelName = name,
            .displayName = name,
            .captureOneIdentifier = std::move(captureOneIdentifier),
            .isSelected = selected};
}

class LiveCameraResolutionTest : public ::testing::Test {
protected:
    // Held for the length of each test, so that locale-dependent text handling gives the same
    // result on any machine.
    text::LocaleScope locale{"en_US"};
};

TEST_F(LiveCameraResolutionTest, GenericLiveCameraResolvesToTheOnlyOrSelectedListedOne) {
    const auto generic = camera("capture one camera", "capture one camera");
    const auto sony = camera("Sony A1", "Sony A1");
    const auto leica = camera("Leica SL3", "Leica SL3");
    EXPECT_EQ(resolveLiveCaptureOneCamera(generic, {sony}), sony);
    auto selectedLeica = leica;
    selectedLeica.isSelected = true;
    EXPECT_EQ(resolveLiveCaptureOneCamera(generic, {sony, selectedLeica}), selectedLeica);
    // Two listed cameras with none selected leave no clear choice, so the generic one comes back.
    EXPECT_EQ(resolveLiveCaptureOneCamera(generic, {sony, leica}), generic);
    EXPECT_EQ(resolveLiveCaptureOneCamera(generic, {generic, camera("x", " Capture One Camera")}),
              generic);
    // A named live camera finds its entry by name key.
    EXPECT_EQ(resolveLiveCaptureOneCamera(camera("serial:9", "SONY A1"), {leica, sony}), sony);
}

TEST_F(LiveCameraResolutionTest, SingleSessionAlwaysOffersTheLiveCamera) {
    const auto detected = camera("serial:C1", "Canon EOS R5");
    const auto listed = camera("Canon EOS R5 (0120)", "Canon EOS R5", false, "Canon EOS R5 (0120)");
    const auto live = camera("Hasselblad X2D", "Hasselblad X2D", true);
    const auto single = resolveLiveRefreshCameras({detected}, {listed}, live, true, false, {});
    // The detected and the listed Canon pair up into one entry despite their different
    // identifiers; the live Hasselblad is in neither list and is put in front, which makes two.
    // The dual call below leaves it out and returns one.
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single.front(), live);
    const auto dual = resolveLiveRefreshCameras({detected}, {listed}, live, true, true, {});
    EXPECT_EQ(dual.size(), 1u);

    // A generic live camera, or none, leaves the list as paired; generic entries never reach it.
    const auto generic = camera("capture one camera", "Capture One Camera");
    const auto withoutLive =
        resolveLiveRefreshCameras({detected}, {listed, generic}, std::nullopt, true, false, {});
    EXPECT_EQ(withoutLive.size(), 1u);
    EXPECT_EQ(resolveLiveRefreshCameras({detected}, {listed, generic}, generic, true, false, {}),
              withoutLive);
}

TEST_F(LiveCameraResolutionTest, ReportedCameraPrefersASerialMatchOverAName) {
    const auto byName = camera("Canon EOS R5", "Canon EOS R5");
    const auto bySerial = camera("serial:0120", "Canon EOS R5");
    // The serial in parentheses, 0120, matches "serial:0120", so that entry wins even though the
    // one with the same name comes first in the list.
    const auto reported = camera("x", "x", true, "Canon EOS R5 (0120)");
    EXPECT_EQ(matchCaptureOneCamera(reported, {byName, bySerial}), bySerial);
    // An empty Capture One identifier looks the camera up by its identifier.
    EXPECT_EQ(matchCaptureOneCamera(camera("Leica SL3", "?", false, " "),
                                    {byName, camera("Leica SL3", "Leica")}),
              camera("Leica SL3", "Leica"));
    const auto stranger = camera("Pentax 645Z", "Pentax 645Z");
    EXPECT_EQ(matchCaptureOneCamera(stranger, {byName, bySerial}), stranger);
}

// The stored "serial:0120" is recognised in the listed "Canon EOS R5 (0120)". Without an
// assignment, or with the matching camera not selected, the answer is false.
TEST_F(LiveCameraResolutionTest, SelectedCameraConfirmsTheAssignment) {
    const CameraAssignment assignment{.slot = 1, .cameraID = "serial:0120"};
    const auto listed = camera("Canon EOS R5 (0120)", "Canon EOS R5", true);
    EXPECT_TRUE(assignmentMatchesSelectedCamera(assignment, {listed}));
    EXPECT_FALSE(assignmentMatchesSelectedCamera(std::nullopt, {listed}));
    auto unselected = listed;
    unselected.isSelected = false;
    EXPECT_FALSE(assignmentMatchesSelectedCamera(assignment, {unselected}));
}

}  // namespace
}  // namespace lumora

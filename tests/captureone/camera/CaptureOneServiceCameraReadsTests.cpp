/*
 * Tests how camera settings and a document's camera state are read by script, checking the values
 * and also which scripts ran and with what timeouts. Most tests change the simulated Capture One,
 * read through the service, then compare the result with the runs the bridge's executor recorded.
 * Fast polling favours few, short scripts and reuses recent replies, while a standard read runs
 * more of them to add the lens. The bridge's clock decides when a reply is too old to reuse. The
 * last tests call the reply parsing and merging functions directly, with no service.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameras.h"

namespace lumora {
namespace {

using sim::SimulatedCamera;
using sim::SimulatedFault;
using testing::RecordedRun;
using testing::SimulatedCameraBridge;

// Builds an expected value in the order ISO, shutter, aperture, lens. The lens defaults to "-",
// the mark for a missing value, because fast reads don't fetch it.
CameraSettings settings(std::string iso, std::string shutter, std::string aperture,
                        std::string lens = "-") {
    return {std::move(iso), std::move(shutter), std::move(aperture), std::move(lens)};
}

class CaptureOneServiceCameraReadsTest : public ::testing::Test {
protected:
    // The assertion catches a camera that isn't there, so a change that never took effect can't
    // pass unnoticed. ASSERT_TRUE returns from this helper only, not from the calling test.
    void changeNikon(const std::function<void(SimulatedCamera&)>& change) {
        ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, change));
    }
    std::vector<RecordedRun> runs() const { return bridge.executor.runs(); }

    SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(CaptureOneServiceCameraReadsTest, FastPollingAnswersFromOneBatchWhileItIsFresh) {
    const auto read = service->cameraReads().readCameraSettings(
        bridge.documentID, CameraSettingsReadMode::fastPolling);
    EXPECT_EQ(read, settings("200", "1/125", "5.6"));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].templateName, "fastDocumentBatch");
    EXPECT_DOUBLE_EQ(runs()[0].timeout, 0.65);

    bridge.clock.advance(0.1);
    // The change is made while the reply is still fresh, so the old ISO of 200 below proves that
    // no script ran, and the later 800 proves that one did.
    changeNikon([](SimulatedCamera& camera) { camera.iso = "800"; });
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::fastPolling),
              settings("200", "1/125", "5.6"));
    EXPECT_EQ(runs().size(), 1u);

    bridge.clock.advance(0.1);
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::fastPolling),
              settings("800", "1/125", "5.6"));
    EXPECT_EQ(runs().size(), 2u);
}

// A camera list that is readable but empty is taken as an answer: the active camera isn't there.
// The run list shows that no second script is tried.
TEST_F(CaptureOneServiceCameraReadsTest, FastPollingWithoutTheActiveCameraListedAnswersNothing) {
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().availableCameraIdentifiers.clear();
    });
    EXPECT_FALSE(service->cameraReads().readCameraSettings(bridge.documentID,
                                                           CameraSettingsReadMode::fastPolling));
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"fastDocumentBatch"});
}

// Here the list can't be read at all, which says nothing about the camera. The batch is then not
// enough and the settings script runs after it, unlike with an empty list.
TEST_F(CaptureOneServiceCameraReadsTest, FastPollingOfADocumentWithoutACameraListRunsTheScript) {
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().cameraListAvailable = false;
    });
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::fastPolling),
              settings("200", "1/125", "5.6"));
    EXPECT_EQ(bridge.templatesRun(),
              (std::vector<std::string>{"fastDocumentBatch", "cameraSettings"}));
}

// The batch needs a document to ask about. Without one, a fast read goes straight to the settings
// script, with a timeout of 0.32 s instead of the batch's 0.65 s.
TEST_F(CaptureOneServiceCameraReadsTest, FastPollingWithoutADocumentRunsTheShortScript) {
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              settings("200", "1/125", "5.6"));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].templateName, "cameraSettings");
    EXPECT_DOUBLE_EQ(runs()[0].timeout, 0.32);
}

// A plain ISO of 100 may hide a low setting, so it triggers a second script that reads the
// attributes. "Lo 1.0" found there replaces the 100, while shutter and aperture stay as first
// read.
TEST_F(CaptureOneServiceCameraReadsTest, AnISOOf100GivesWayToTheLowSettingTheAttributesName) {
    changeNikon([](SimulatedCamera& camera) {
        camera.iso = "100";
        camera.aperture = "8";
        camera.attributes.push_back({.name = "ISO", .value = "Lo 1.0"});
    });
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              settings("Lo 1.0", "1/125", "8"));
    ASSERT_EQ(runs().size(), 2u);
    EXPECT_EQ(runs()[1].templateName, "cameraAttributes");
    EXPECT_DOUBLE_EQ(runs()[1].timeout, 0.48);

    // Without a document the attribute check is shared for 0.75 s.
    changeNikon([](SimulatedCamera& camera) { camera.attribute("ISO")->value = "100"; });
    // The count grows from 2 to 3, not 4: the settings script runs again at the same clock time,
    // but the attribute check is reused.
    service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::fastPolling);
    EXPECT_EQ(runs().size(), 3u);
    // At 0.75 s the shared check has expired, so both scripts run and the count goes from 3 to 5.
    // The attributes now say 100 as well, so the plain reading stands.
    bridge.clock.advance(0.75);
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              settings("100", "1/125", "8"));
    EXPECT_EQ(runs().size(), 5u);
}

// An empty ISO and the text "missing value" both count as missing. The gaps are filled from
// attributes under other names, "ISO Speed" and "F-Number", and the shutter that was read is left
// alone.
TEST_F(CaptureOneServiceCameraReadsTest, AnIncompleteFastReadIsFilledFromTheAttributeList) {
    changeNikon([](SimulatedCamera& camera) {
        camera.iso = "";
        camera.aperture = "missing value";
        camera.attributes.push_back({.name = "ISO Speed", .value = "320"});
        camera.attributes.push_back({.name = "F-Number", .value = "4"});
    });
    EXPECT_EQ(service->cameraReads().readCameraSettings(std::nullopt,
                                                        CameraSettingsReadMode::fastPolling),
              settings("320", "1/125", "4"));
}

TEST_F(CaptureOneServiceCameraReadsTest, StandardReadAddsTheAttributesAndTheLens) {
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::standard),
              settings("200", "1/125", "5.6", "24-70mm f/2.8"));
    // The order matters as much as the names: two tries at the settings, then the attributes, and
    // the lens last. Comparing whole pairs also fixes each step's timeout.
    const std::vector<std::pair<std::string, double>> expected = {
        {"cameraSettings", 0.45},
        {"cameraSettings", 0.48},
        {"cameraAttributes", 0.6},
        {"cameraLensByName", 0.7},
    };
    std::vector<std::pair<std::string, double>> ran;
    for (const auto& run : runs()) {
        ran.emplace_back(run.templateName, run.timeout);
    }
    EXPECT_EQ(ran, expected);
}

// An aperture of "0" is a real reading, not a missing one. The standard read then stops after the
// two settings scripts, so neither the attributes nor the lens are asked for and the lens stays
// "-".
TEST_F(CaptureOneServiceCameraReadsTest, StandardReadOfALensWithoutApertureAnswersAtOnce) {
    changeNikon([](SimulatedCamera& camera) { camera.aperture = "0"; });
    EXPECT_EQ(service->cameraReads().readCameraSettings(bridge.documentID,
                                                        CameraSettingsReadMode::standard),
              settings("200", "1/125", "0"));
    EXPECT_EQ(bridge.templatesRun(),
              (std::vector<std::string>{"cameraSettings", "cameraSettings"}));
}

TEST_F(CaptureOneServiceCameraReadsTest, NothingToReadGivesNothing) {
    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_FALSE(service->cameraReads().readCameraSettings(std::nullopt,
                                                           CameraSettingsReadMode::fastPolling));
    EXPECT_FALSE(
        service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::standard));

    bridge.captureOne.quit();
    // Clearing the record drops the runs made above, so an empty list at the end proves that no
    // script is sent once Capture One has quit.
    bridge.executor.clear();
    EXPECT_FALSE(
        service->cameraReads().readCameraSettings(std::nullopt, CameraSettingsReadMode::standard));
    EXPECT_TRUE(runs().empty());
}

// One batch gives the settings, the selected camera's identity and the document's camera list,
// which is stored for later look-ups by other parts of the service.
TEST_F(CaptureOneServiceCameraReadsTest, DocumentStateFromTheBatchStoresTheCameraList) {
    const auto state = service->cameraReads().readDocumentCameraState(
        bridge.documentID, CameraSettingsReadMode::fastPolling);
    ASSERT_TRUE(state) << state.error().description();
    EXPECT_EQ(state->settings, settings("200", "1/125", "5.6"));
    EXPECT_EQ(state->camera.identifier, SimulatedCameraBridge::nikonID);
    EXPECT_EQ(state->camera.captureOneIdentifier, SimulatedCameraBridge::nikonID);
    EXPECT_EQ(state->camera.modelName, "NIKON Z 8");
    EXPECT_TRUE(state->camera.isSelected);
    EXPECT_EQ(bridge.templatesRun(), std::vector<std::string>{"fastDocumentBatch"});

    // The stored list answers the identity resolution without another script.
    EXPECT_EQ(service->cameras().resolveCaptureOneCameraIdentifier(std::string("serial:0120")),
              SimulatedCameraBridge::canonID);
    EXPECT_EQ(bridge.templatesRun().size(), 1u);
}

// The name contains the "||" that separates fields in a reply. Split naively, it would yield 3200,
// 1/8000 and 22 as settings, so the real values must come through in both modes.
TEST_F(CaptureOneServiceCameraReadsTest, ACameraNameHoldingTheSeparatorCannotPoseAsValues) {
    ASSERT_TRUE(bridge.captureOne.withCamera(SimulatedCameraBridge::nikonID, [](auto& camera) {
        camera.name = "NIKON||3200||1/8000||22";
    }));
    for (const auto mode :
         {CameraSettingsReadMode::standard, CameraSettingsReadMode::fastPolling}) {
        const auto state = service->cameraReads().readDocumentCameraState(bridge.documentID, mode);
        ASSERT_TRUE(state) << state.error().description();
        EXPECT_EQ(state->settings.iso, "200");
        EXPECT_EQ(state->settings.shutter, "1/125");
        EXPECT_EQ(state->settings.aperture, "5.6");
        // Moves the clock well past the 0.2 s life of a batch, so the second mode can't answer
        // from a recent one.
        bridge.clock.advance(5);
    }
}

// The document script comes first, with the longest timeout seen in these tests, 1.25 s. The lens
// script running last shows that the standard settings read followed it, and the lens in the
// result comes from there.
TEST_F(CaptureOneServiceCameraReadsTest, StandardDocumentStateAlsoRunsTheStandardRead) {
    const auto state = service->cameraReads().readDocumentCameraState(
        bridge.documentID, CameraSettingsReadMode::standard);
    ASSERT_TRUE(state) << state.error().description();
    EXPECT_EQ(state->settings, settings("200", "1/125", "5.6", "24-70mm f/2.8"));
    ASSERT_FALSE(runs().empty());
    EXPECT_EQ(runs()[0].templateName, "documentCameraState");
    EXPECT_DOUBLE_EQ(runs()[0].timeout, 1.25);
    EXPECT_EQ(runs().back().templateName, "cameraLensByName");
}

// With an empty identifier and no camera list, the name is the only thing left to tell the camera
// by. It must fill all the identifier fields, so that callers never receive an empty one.
TEST_F(CaptureOneServiceCameraReadsTest, DocumentStateOfACameraKnownOnlyByName) {
    bridge.captureOne.connectCamera(SimulatedCamera{.identifier = "",
                                                    .name = "Canon EOS R6",
                                                    .iso = "100",
                                                    .shutter = "1/60",
                                                    .aperture = "0"});
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().camera = sim::SimulatedDocumentCamera{.identifier = ""};
        state.documents.front().cameraListAvailable = false;
    });
    const auto state = service->cameraReads().readDocumentCameraState(
        bridge.documentID, CameraSettingsReadMode::fastPolling);
    ASSERT_TRUE(state) << state.error().description();
    EXPECT_EQ(state->camera.identifier, "Canon EOS R6");
    EXPECT_EQ(state->camera.hiddenID, "Canon EOS R6");
    EXPECT_EQ(state->camera.captureOneIdentifier, "Canon EOS R6");
    EXPECT_EQ(state->camera.displayName, "Canon EOS R6");
}

// Goes through the failures in turn, and the steps build on each other: the simulated state is not
// restored between them, so their order matters.
TEST_F(CaptureOneServiceCameraReadsTest, DocumentStateFailures) {
    const auto message = [&](CameraSettingsReadMode mode) {
        const auto state = service->cameraReads().readDocumentCameraState(std::nullopt, mode);
        // A success becomes a text that matches none of the expected messages, so it shows up as a
        // plain mismatch instead of reading an error that isn't there.
        return state ? std::string("no failure") : state.error().description();
    };
    // The default fault is used up by one run. The next call therefore gets a real reply and can
    // report the missing camera. Since no document is given, even fast polling uses the document
    // script here.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "documentCameraState");
    EXPECT_EQ(message(CameraSettingsReadMode::fastPolling), "Capture One did not respond");

    bridge.captureOne.withState(
        [](sim::SimulatedCaptureOneState& state) { state.documents.front().camera.reset(); });
    EXPECT_EQ(message(CameraSettingsReadMode::fastPolling), "No camera connected");

    // A camera is present but has neither identifier nor name, so nothing can identify it. That is
    // reported as an unexpected response, not as a missing camera.
    bridge.captureOne.connectCamera(SimulatedCamera{.identifier = "", .name = ""});
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().camera = sim::SimulatedDocumentCamera{.identifier = ""};
    });
    EXPECT_EQ(message(CameraSettingsReadMode::fastPolling),
              "Capture One returned an unexpected response.");

    bridge.captureOne.closeDocument(bridge.documentID);
    EXPECT_EQ(message(CameraSettingsReadMode::standard), "No Capture One document is open");

    // The document is already closed at this point, so this also checks that an application that
    // isn't running is reported ahead of a missing document.
    bridge.captureOne.quit();
    EXPECT_EQ(message(CameraSettingsReadMode::standard), "Capture One is not running");
}

// The camera still has its identifier, but a fast read treats one without ISO, shutter and
// aperture as not connected. The caller gets an error rather than a state full of "-" values.
TEST_F(CaptureOneServiceCameraReadsTest, FastDocumentStateOfACameraWithoutValuesIsNoCamera) {
    changeNikon([](SimulatedCamera& camera) {
        camera.iso = "";
        camera.shutter = "";
        camera.aperture = "";
    });
    const auto state = service->cameraReads().readDocumentCameraState(
        bridge.documentID, CameraSettingsReadMode::fastPolling);
    ASSERT_FALSE(state);
    EXPECT_EQ(state.error().description(), "No camera connected");
}

// An empty expected value means that the reply must be rejected as a whole, which differs from
// settings whose fields are "-".
struct ReplyCase {
    std::string reply;
    std::optional<CameraSettings> expected;
};

// A reply needs at least three fields and at least one real value. "lo1||missing value||" passes
// because its empty third field still counts, while "200||1/125" has only two. A fourth field is
// ignored here, and surrounding blanks are trimmed.
TEST(CaptureOneCameraSettingsRepliesTests, ThreeValueReplies) {
    const std::vector<ReplyCase> cases = {
        {"200||1/125||5.6", settings("200", "1/125", "5.6")},
        {" ISO 200 ||1/125 sec||f/5.6||ignored", settings("ISO 200", "1/125 sec", "f/5.6")},
        {"lo1||missing value||", settings("Lo 1.0", "-", "-")},
        {"-||-||-", std::nullopt},
        {"unknown||n/a||none", std::nullopt},
        {"200||1/125", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [reply, expected] : cases) {
        EXPECT_EQ(CameraSettingsReplies::parseCameraSettingsReply(reply), expected) << reply;
    }
}

// The lens text is normalized: "24 – 70 mm F2.8" loses its blanks, its long dash becomes a hyphen
// and "F2.8" becomes "f/2.8". An empty fourth field is allowed and gives "-", but leaving the
// field out is not.
TEST(CaptureOneCameraSettingsRepliesTests, FourValueRepliesCarryTheLens) {
    EXPECT_EQ(
        CameraSettingsReplies::parseCameraSettingsAndLensReply("200||1/125||5.6||24 – 70 mm F2.8"),
        settings("200", "1/125", "5.6", "24-70mm f/2.8"));
    EXPECT_EQ(CameraSettingsReplies::parseCameraSettingsAndLensReply("200||1/125||5.6||"),
              settings("200", "1/125", "5.6"));
    EXPECT_FALSE(CameraSettingsReplies::parseCameraSettingsAndLensReply("200||1/125||5.6"));
    // A lens alone doesn't make a reading: without any exposure value the reply is rejected.
    EXPECT_FALSE(CameraSettingsReplies::parseCameraSettingsAndLensReply("-||-||-||50mm"));
}

TEST(CaptureOneCameraSettingsRepliesTests, MergesPreferThePrimaryAndLowISOSettings) {
    EXPECT_EQ(CameraSettingsReplies::mergedCameraSettings(std::nullopt, std::nullopt),
              std::nullopt);
    EXPECT_EQ(CameraSettingsReplies::mergedCameraSettings(std::nullopt, settings("100", "-", "-")),
              settings("100", "-", "-"));
    // The merge works field by field. ISO 200 and aperture 8 come from the primary, and only its
    // missing shutter and lens are taken from the fallback.
    EXPECT_EQ(CameraSettingsReplies::mergedCameraSettings(settings("200", "-", "8"),
                                                          settings("400", "1/60", "4", "50mm")),
              settings("200", "1/60", "8", "50mm"));

    // ISO has its own merge rule, because a low setting in the fallback can override a primary
    // value that is present.
    struct ISOCase {
        std::string primary;
        std::string fallback;
        std::string merged;
    };
    // Only a primary that reads as ISO 100 gives way to a low setting: "100" with "Lo 0.3" gives
    // "Lo 0.3", but "200" with "Lo 1.0" stays 200. An ordinary fallback fills a missing primary
    // and never replaces a present one. Spellings such as "low1" and "lo.7" come out as "Lo 1.0"
    // and "Lo 0.7".
    const std::vector<ISOCase> isoCases = {
        {"low1", "200", "Lo 1.0"}, {"100", "Lo 0.3", "Lo 0.3"}, {"ISO 100", "lo.7", "Lo 0.7"},
        {"-", "Lo 1.0", "Lo 1.0"}, {"200", "Lo 1.0", "200"},    {"-", "400", "400"},
        {"100", "200", "100"},
    };
    for (const auto& [primary, fallback, merged] : isoCases) {
        EXPECT_EQ(CameraSettingsReplies::mergedISOReading(primary, fallback), merged)
            << primary << " / " << fallback;
    }
}

// This check decides whether a reading may give way to a low setting. It ignores case, blanks, an
// "ISO" prefix and a trailing ".0", but must match the whole text: "1000" and "100x" begin with
// 100 and are still refused.
TEST(CaptureOneCameraSettingsRepliesTests, ISO100Readings) {
    for (const char* value : {"100", "ISO 100", " 100.0 ", "iso100"}) {
        EXPECT_TRUE(CameraSettingsReplies::isISO100Reading(value)) << value;
    }
    for (const char* value : {"Lo 1.0", "200", "-", "", "Auto", "1000", "100x"}) {
        EXPECT_FALSE(CameraSettingsReplies::isISO100Reading(value)) << value;
    }
}

}  // namespace
}  // namespace lumora

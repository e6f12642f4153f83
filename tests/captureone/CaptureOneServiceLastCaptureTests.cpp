/*
 * Checks which path the service reports for the last captured file of a session in the simulated
 * Capture One. The fixture opens a session and fixes its naming pattern and counter, so the name
 * of the next capture is known in advance. The tests then change the simulated document directly,
 * or capture through the service, and compare the answer with a path built from the session
 * folder.
 */
#include <gtest/gtest.h>

#include "SimulatedBridge.h"
#include "captureone/CaptureOneService.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using sim::SimulatedDocument;
using sim::SimulatedFault;

class CaptureOneServiceLastCaptureTest : public ::testing::Test {
protected:
    template <typename Change>
    auto withDocument(Change&& change) {
        return bridge.captureOne.withState(
            [&](SimulatedCaptureOneState& state) { return change(*state.document(documentID)); });
    }

    CaptureOneServiceLastCaptureTest() {
        documentID = bridge.captureOne.openSession(folder / "Shoot", "Shoot");
        withDocument([](SimulatedDocument& document) {
            document.captureState.naming = {.format = "[Capture Name]_[Capture Counter]",
                                            .name = "Shoot",
                                            .counter = 12,
                                            .increment = 1};
        });
    }

    fs::path captureFile(const std::string& name) const { return folder / "Shoot/Capture" / name; }

    testing::TemporaryDirectory folder;
    testing::SimulatedBridge bridge;
    // Initialised from the bridge, so it must stay declared after it; members are destroyed in
    // reverse order, so the service goes before the bridge.
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string documentID;
};

TEST_F(CaptureOneServiceLastCaptureTest, LastCapturedFilePath) {
    // An empty string is a successful answer: the session has no capture yet. A read that fails
    // gives no value at all.
    EXPECT_EQ(service->lastCapturedFilePath(std::nullopt, false, documentID), "");

    // The viewer's image answers for the current document only.
    withDocument([&](SimulatedDocument& document) {
        auto& image = sim::addSimulatedImage(document.captureState, documentID, document.captures,
                                             "Viewer.CR3");
        document.captureState.primaryVariantID = image.variants.front().identifier;
    });
    EXPECT_EQ(service->lastCapturedFilePath(std::nullopt, true, std::nullopt),
              captureFile("Viewer.CR3").string());
    EXPECT_EQ(service->lastCapturedFilePath(std::nullopt, true, documentID), "");

    ASSERT_EQ(service->capture(documentID), true);
    // Name Shoot and counter 12 give Shoot_0012, the counter padded to four digits. A blank camera
    // name does not end the read, unlike the unknown one in the next test.
    EXPECT_EQ(service->lastCapturedFilePath(std::string("  "), true, documentID),
              captureFile("Shoot_0012.CR3").string());

    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "lastCapturedFilePath");
    EXPECT_FALSE(service->lastCapturedFilePath(std::nullopt, false, documentID));
}

TEST_F(CaptureOneServiceLastCaptureTest, ACameraThatCannotBeSelectedEndsTheReadBeforeItsScript) {
    // Drops what was recorded during setup, so the loop judges the scripts of the call below.
    bridge.captureOne.clearScriptsRun();
    EXPECT_FALSE(service->lastCapturedFilePath(std::string("NO-SUCH-CAMERA"), false, documentID));
    for (const auto& name : bridge.captureOne.templateNamesRun()) {
        EXPECT_NE(name, "lastCapturedFilePath");
    }
}

}  // namespace
}  // namespace lumora

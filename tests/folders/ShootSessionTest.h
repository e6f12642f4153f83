/*
 * Gives each test its own session on disk, opened in the simulated application and reachable
 * through a real service. The constructor writes the catalogue and the image files first, then
 * opens the session, and last fills the descriptor with the ID it got. Derived tests start from
 * that state and change files, bridge or descriptor as they need.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {

// A session "Shoot" open in the simulated Capture One, with a real catalogue the sqlite3 tool
// reads: a five-star a.CR3 and a two-star b.CR3 in Capture, a.JPG in Output.
class ShootSessionTest : public ::testing::Test {
protected:
    ShootSessionTest() {
        // Has to come before the images are added, since they are placed by the capture location
        // in this layout.
        auto catalogue = sim::SimulatedCatalogue::createSession(session, &layout).value();
        catalogue.addImageWithVariant("a.CR3", layout.captureLocation, 5, 1);
        catalogue.addImageWithVariant("b.CR3", layout.captureLocation, 2, 0);
        // The contents matter only by length: 4, 2 and 8 bytes, 14 in all, which size checks build
        // on.
        writeFile(session / "Capture" / "a.CR3", "aaaa");
        writeFile(session / "Capture" / "b.CR3", "bb");
        writeFile(session / "Output" / "a.JPG", "jjjjjjjj");
        documentID = bridge.captureOne.openSession(session);
        descriptor = CaptureOneSessionDescriptor{.sessionID = documentID,
                                                 .sessionName = "Shoot",
                                                 .documentFolderPath = session.string(),
                                                 .capturePath = path("Capture"),
                                                 .selectsPath = path("Selects"),
                                                 .outputPath = path("Output")};
    }

    // Adds no trailing slash, so a test comparing with a folder named by Capture One appends it.
    std::string path(const std::string& relative) const { return (session / relative).string(); }

    // The order of these members matters: the session path is made from the folder, and the
    // service from the bridge and the process runner. They are destroyed in reverse, so the
    // service goes first and the folder last.
    TemporaryDirectory folder;
    std::filesystem::path session = folder / "Shoot";
    sim::SimulatedCatalogue::SessionLayout layout;
    SimulatedBridge bridge;
    platform::BoundedProcessRunner processes;
    std::unique_ptr<CaptureOneService> service =
        std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = bridge.runner,
            .workspace = bridge.workspace,
            .processRunner = processes,
            .automationPermission = bridge.automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        });
    std::string documentID;
    CaptureOneSessionDescriptor descriptor;
};

}  // namespace lumora::testing

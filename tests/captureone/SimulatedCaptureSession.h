#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {

// One open session "Shoot" in the simulated Capture One, named "[Capture Name]_[Capture
// Counter]" with the counter at 12, for the capture operations of the capture modes.
class SimulatedCaptureSession : public ::testing::Test {
protected:
    template <typename Change>
    auto withDocument(Change&& change) {
        return bridge.captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            return change(*state.document(documentID));
        });
    }

    SimulatedCaptureSession() {
        documentID = bridge.captureOne.openSession(folder / "Shoot", "Shoot");
        withDocument([](sim::SimulatedDocument& document) {
            document.captureState.naming = {.format = "[Capture Name]_[Capture Counter]",
                                            .name = "Shoot",
                                            .counter = 12,
                                            .increment = 1};
        });
    }

    std::filesystem::path captureFile(const std::string& name) const {
        return folder / "Shoot/Capture" / name;
    }

    TemporaryDirectory folder;
    SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string documentID;
};

}  // namespace lumora::testing

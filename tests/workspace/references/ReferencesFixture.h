#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/capture/SimulatedCaptureState.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

// A primary strip working in the session "Shoot" whose three images a.CR3, b.CR3 and c.CR3
// are in Capture One, a and c selected; Capture One renders exports while the bridge waits, so
// the clock's sleeps deliver them.
class ReferencesFixture : public WorkspaceFixture {
protected:
    ReferencesFixture() {
        clock.setSleepObserver([this](double) { captureOne.deliverDueExports(); });
    }
    ~ReferencesFixture() override {
        windows.clear();
        clock.setSleepObserver({});
    }

    template <typename Change>
    auto withDocument(Change&& change) {
        return captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            return change(*state.document(session.sessionID));
        });
    }

    DockViewModel& openInSession() {
        auto& model = open();
        session = openSession("Shoot");
        withDocument([&](sim::SimulatedDocument& document) {
            for (const char* name : {"a.CR3", "b.CR3", "c.CR3"}) {
                sim::addSimulatedImage(document.captureState, session.sessionID, document.captures,
                                       name);
            }
            document.captureState.images[0].variants.front().selected = true;
            document.captureState.images[2].variants.front().selected = true;
        });
        model.sessions().assignSession(session);
        drain();
        return model;
    }

    // Runs every bridge call and its follow-ups, held or not.
    void drain() {
        runLoop.runUntilIdle();
        while (queuedExecutor.pendingCount() > 0) {
            releaseBridgeCalls();
        }
    }

    // A file outside the storage root, as the file manager hands it to a drop.
    std::filesystem::path droppable(const std::string& name, const std::string& bytes = "data") {
        const auto file = folder / "Desktop" / name;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, bytes);
        return file;
    }
    static std::vector<std::string> originalNames(const std::vector<ReferenceFileAsset>& assets) {
        std::vector<std::string> names;
        for (const auto& asset : assets) {
            names.push_back(asset.originalFilename);
        }
        return names;
    }
    static std::string fileURL(const std::filesystem::path& file) {
        std::string url = "file://";
        for (const char character : file.string()) {
            url += character == ' ' ? std::string("%20") : std::string(1, character);
        }
        return url;
    }

    CaptureOneSessionDescriptor session;
};

}  // namespace lumora::testing

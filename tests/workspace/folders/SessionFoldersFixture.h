#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "folders/FolderScanner.h"
#include "platform/NotificationCenter.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "storage/OrvoStorage.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryCredentialStore.h"
#include "support/QueuedExecutor.h"
#include "support/ScriptedPrompter.h"
#include "support/TemporaryDirectory.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/folders/SessionFoldersController.h"

namespace lumora::testing {

// Grants the test sets, with a revision the test moves.
class FakeHelperFolderAccess final : public HelperFolderAccess {
public:
    HelperFolderAccessLease lease(const OrvoHelperClientDevice&) override {
        return {roots, revision};
    }
    std::uint64_t rereadRevision() override { return revision; }
    bool isApprovedHelperDevice(const OrvoHelperClientDevice& device) const override {
        return device.id == approvedDeviceID;
    }

    std::vector<std::string> roots;
    std::uint64_t revision = 1;
    std::string approvedDeviceID = "phone";
};

// One strip's folder controller on virtual time: background work waits in a queue until the
// test runs it, the simulated Capture One has the session "Shoot" open with a real catalogue
// (a five-star a.CR3 and a two-star b.CR3 in Capture, a.JPG in Output), and the hooks are
// plain fields the test changes.
class SessionFoldersFixture : public ::testing::Test {
protected:
    SessionFoldersFixture() {
        auto catalogue = sim::SimulatedCatalogue::createSession(session, &layout).value();
        catalogue.addImageWithVariant("a.CR3", layout.captureLocation, 5, 1);
        catalogue.addImageWithVariant("b.CR3", layout.captureLocation, 2, 0);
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

    std::string path(const std::string& relative) const { return (session / relative).string(); }

    SessionFoldersHooks hooks() {
        return SessionFoldersHooks{
            .hasAssignedSession = [this] { return assigned.has_value(); },
            .currentSessionDescriptor = [this] { return assigned; },
            .selectedSetSlot = [this] { return setSlot; },
            .isAnyLockEnabled = [this] { return lockEnabled; },
            .isPrimary = [this] { return primary; },
            .isPollingLifecycleActive = [this] { return polling; },
            .folderRefreshCadence = [this] { return cadence; },
            .storeFolderRefreshCadence = [this](FolderRefreshCadence chosen) { cadence = chosen; },
            .setCameraAliasSessionName =
                [this](const std::string& name) { aliasNames.push_back(name); },
            .updateWatchFolderReadouts =
                [this](const std::vector<std::string>& paths, const CaptureOneSessionDescriptor&,
                       const SelectFilter&) { watchReadouts.push_back(paths); },
            .helperFolderAccess = &helperAccess,
        };
    }

    SessionFoldersController& folders() {
        if (!controller) {
            controller = std::make_unique<SessionFoldersController>(
                context, runLoop, storage, scanner, service->documents(), service->sessions(),
                prompter, hooks());
        }
        return *controller;
    }
    const SessionFoldersState& state() { return folders().state(); }

    // Runs the queued background work and hands its results back on the main loop; returns
    // how many pieces of work ran.
    std::size_t finishBackgroundWork() {
        std::size_t ran = 0;
        while (const auto count = executor.runAll()) {
            ran += count;
            runLoop.runUntilIdle();
        }
        runLoop.runUntilIdle();
        return ran;
    }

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

    platform::ManualRunLoop runLoop{bridge.clock};
    platform::QueuedExecutor executor;
    WorkspaceProcessState processState;
    WorkspaceProcessState::Lifeline strip = std::make_shared<DockViewModel*>(nullptr);
    WorkspaceBusyOwners busyOwners{processState, strip};
    platform::Observable changes;
    std::string statusMessage = "Ready";
    WorkspaceContext context{runLoop,    executor, bridge.clock, processState,
                             busyOwners, changes,  strip,        statusMessage};
    platform::NotificationCenter notifications;
    platform::MemoryCredentialStore credentials;
    OrvoStorage storage{
        OrvoStorage::Options{.rootURL = folder / "Lumora", .applicationSupportURL = folder.path()},
        notifications, credentials, runLoop};
    FolderScanner scanner;
    platform::ScriptedPrompter prompter;
    FakeHelperFolderAccess helperAccess;

    std::optional<CaptureOneSessionDescriptor> assigned;
    int setSlot = 1;
    bool lockEnabled = false;
    bool primary = true;
    bool polling = true;
    FolderRefreshCadence cadence = FolderRefreshCadence::twentySeconds;
    std::vector<std::string> aliasNames;
    std::vector<std::vector<std::string>> watchReadouts;

    std::unique_ptr<SessionFoldersController> controller;
};

}  // namespace lumora::testing

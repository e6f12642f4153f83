/*
 * Wires a SessionFoldersController to test doubles, so that a test decides when work runs and what
 * each hook answers. The controller is made by the first folders() or state() call, from the
 * members declared before it and from hooks(), whose lambdas read the fixture's fields each time
 * they are called. A changed field therefore needs no new controller, but it shows up only when
 * the controller next asks. finishBackgroundWork then alternates between the executor and the run
 * loop until no work is left.
 */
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
#include "folders/ShootSessionTest.h"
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
    // Ignores the device: whichever one asks gets the same roots and revision.
    HelperFolderAccessLease lease(const OrvoHelperClientDevice&) override {
        return {roots, revision};
    }
    // Reads the field afresh, so a test that raises `revision` after a lease makes the grant look
    // changed.
    std::uint64_t rereadRevision() override { return revision; }
    bool isApprovedHelperDevice(const OrvoHelperClientDevice& device) const override {
        return device.id == approvedDeviceID;
    }

    std::vector<std::string> roots;
    std::uint64_t revision = 1;
    std::string approvedDeviceID = "phone";
};

// One strip's folder controller on virtual time over the "Shoot" session: background work
// waits in a queue until the test runs it, and the hooks are plain fields the test changes.
class SessionFoldersFixture : public ShootSessionTest {
protected:
    // The lambdas capture `this`, so the hooks must not outlive the fixture. A cadence stored
    // through one hook is what the cadence hook returns next.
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

    // Building on first use lets a test or a derived constructor set fields before the controller
    // can read them.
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
        // Delivering an answer can queue more work, so the executor is asked again until it
        // reports 0. A scan followed by one rerun returns 2.
        while (const auto count = executor.runAll()) {
            ran += count;
            runLoop.runUntilIdle();
        }
        // With an empty executor the loop body above is skipped, and this still delivers what was
        // already waiting on the main loop.
        runLoop.runUntilIdle();
        return ran;
    }

    // Shares the bridge's clock, so advancing the loop also moves the time that the context and
    // the busy owners see.
    platform::ManualRunLoop runLoop{bridge.clock};
    platform::QueuedExecutor executor;
    WorkspaceProcessState processState;
    // The shared pointer itself is not null, so the strip counts as alive; the model pointer it
    // holds is null because no model exists here.
    WorkspaceProcessState::Lifeline strip = std::make_shared<DockViewModel*>(nullptr);
    WorkspaceBusyOwners busyOwners{processState, strip, bridge.clock};
    platform::Observable changes;
    std::string statusMessage = "Ready";
    StatusStamp statusStamp;
    // Members are initialised in the order they are declared, so this has to stay below those it
    // is built from. Messages the controller sets through it can be read in `statusMessage`.
    WorkspaceContext context{runLoop, executor, bridge.clock,  processState, busyOwners,
                             changes, strip,    statusMessage, statusStamp};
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

    // Declared last so that it is destroyed first, while the context, storage and scanner it was
    // given still exist.
    std::unique_ptr<SessionFoldersController> controller;
};

}  // namespace lumora::testing

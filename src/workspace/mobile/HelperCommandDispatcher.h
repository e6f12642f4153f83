#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "model/CaptureOneAdjustState.h"
#include "workspace/WorkspaceServices.h"
#include "workspace/mobile/HelperPendingReply.h"
#include "workspace/mobile/HelperShownEdits.h"
#include "workspace/mobile/HelperSnapshotApplier.h"

namespace lumora {

namespace platform {
class RunLoop;
}

class CaptureOneService;
class DockViewModel;
class OrvoStorage;
class WorkspaceContext;

// What the dispatch asks of the strip's own wiring.
struct HelperCommandDispatcherHooks {
    // Takes in what the other strip wrote to the shared files.
    std::function<void()> reloadSharedSessionState;
};

// The mobile helper's side of a strip: turns each request a paired app sends into the
// operations of the strip's features and builds the answer. The checks run in a fixed order
// (sharing refused, access request, approval, the Set, View Only commands, Device Control,
// Control); a command naming a Set of the other workspace runs on the strip that shows it, so
// that no strip goes on from a copy of that Set the phone has changed under it.
// Main run loop only. A command that waits (Capture One's open sessions, a Set recall, an
// Adjust action, a camera preset, a folder listing) goes on when that work reports, and its
// answer is built from the state then; meanwhile the strips go on with other work.
class HelperCommandDispatcher {
public:
    using Reply = std::function<void(OrvoHelperResponse)>;
    // A snapshot's answer; the phone shows it, so it names the computer, not its platform.
    static constexpr const char* syncedMessage = "Synced from the computer";

    HelperCommandDispatcher(DockViewModel& strip, const WorkspaceContext& context,
                            CaptureOneService& captureOneService, HelperSnapshotTargets targets,
                            const DockViewModelRole& role,
                            std::function<void()> reloadSelectedSetStores,
                            HelperCommandDispatcherHooks hooks);
    ~HelperCommandDispatcher();
    HelperCommandDispatcher(const HelperCommandDispatcher&) = delete;
    HelperCommandDispatcher& operator=(const HelperCommandDispatcher&) = delete;

    // Answers through `reply` exactly once: at once, or when the work it waits for reports. A
    // request still waiting when the strip goes is answered "Lumora on the computer is no
    // longer available".
    void handleHelperRequest(const OrvoHelperRequest& request, Reply reply);

    // Writes the editable parts of an app's snapshot into the strip (also the preset save's
    // step on the strip that saves), given what the app was shown when that is known; the other
    // strip then shows the texts and the light table as stored.
    void applyHelperSnapshot(const OrvoHelperSnapshot& snapshot,
                             const HelperShownEdits* shown = nullptr);

    // A preset save or load on this strip, for a request this or the other strip received;
    // `shown` is what the requesting app was last shown.
    OrvoHelperResponse answerSavedProfileCommand(const OrvoHelperRequest& request,
                                                 const HelperShownEdits* shown);

    // The handler the service is given: it holds the strip weakly, moves each request to the
    // run loop, and answers "Lumora on the computer is no longer available" once the strip is gone.
    static HelperCommandHandler helperCommandHandler(std::weak_ptr<DockViewModel*> strip,
                                                     platform::RunLoop& runLoop);

private:
    using ReplyHandle = std::shared_ptr<HelperPendingReply>;

    // ---- Reply forms
    static OrvoHelperResponse bareReply(const OrvoHelperRequest& request, bool success,
                                        std::string message);
    // A fresh snapshot and camera state for the request's device and the Set (the request's
    // when none is given).
    OrvoHelperResponse fullReply(const OrvoHelperRequest& request, bool success,
                                 std::string message, std::optional<std::int64_t> setSlot) const;
    OrvoHelperResponse fullReply(const OrvoHelperRequest& request, bool success,
                                 std::string message) const {
        return fullReply(request, success, std::move(message), request.setSlot);
    }
    // Success with the status line the operation left.
    OrvoHelperResponse statusReply(const OrvoHelperRequest& request,
                                   std::optional<std::int64_t> setSlot) const;
    OrvoHelperResponse statusReply(const OrvoHelperRequest& request) const {
        return statusReply(request, request.setSlot);
    }
    OrvoHelperResponse folderReply(const OrvoHelperRequest& request, bool success,
                                   std::string message, OrvoHelperFolderCompareState state) const;
    OrvoHelperResponse savedPresetsReply(const OrvoHelperRequest& request, bool success,
                                         std::string message) const;

    // ---- Steps
    void dispatch(const OrvoHelperRequest& request, const ReplyHandle& reply);
    // The View Only commands; false for any other command.
    bool runViewOnlyCommand(const OrvoHelperRequest& request, const ReplyHandle& reply);
    // Step 11's commands, which apply no snapshot; false for any other command.
    bool runUnsyncedCommand(const OrvoHelperRequest& request, const ReplyHandle& reply);
    // The commands that take the request's snapshot first.
    void runSyncedCommand(const OrvoHelperRequest& request, const ReplyHandle& reply);

    // ---- Commands that wait or route
    void readOpenSessions(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void recallSet(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void runAdjustAction(const OrvoHelperRequest& request, const ReplyHandle& reply, bool apply,
                         CaptureOneAdjustTool tool);
    void cameraSettingsPreset(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void adjustmentPreset(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void savedProfileCommand(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void removeReferenceFile(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void setCameraSetting(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void selectCamera(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void assignSession(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void runScripterSlot(const OrvoHelperRequest& request, const ReplyHandle& reply);

    // ---- Folder commands (HelperCommandDispatcherFolders.cpp)
    void folderCompareState(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void requestFolderAccess(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void runFolderCompare(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void clearFolderCompare(const OrvoHelperRequest& request, const ReplyHandle& reply);
    void showInCaptureOne(const OrvoHelperRequest& request, const ReplyHandle& reply);

    // ---- Where a command runs
    // The strip that shows the Set's workspace: this one for its own Sets and for a Set no
    // workspace lists; none when the other strip is not open.
    DockViewModel* targetStrip(int setSlot) const;
    // The strip for a command naming the Set: its target strip, or this one when the Set's
    // strip is not open, since then no other strip holds a copy of it.
    DockViewModel& stripRunning(std::optional<int> setSlot) const;
    // The strip of the other workspace when it is open.
    DockViewModel* otherStrip() const;
    // The Set's workspace, else this strip's own.
    int workspaceOf(std::optional<int> setSlot) const;
    // The request's Set once it has been checked against the strip's Sets.
    static std::optional<int> checkedSetSlot(const OrvoHelperRequest& request);
    // What the request's device was last shown, when this strip answered it before.
    const HelperShownEdits* shownTo(const OrvoHelperRequest& request) const;
    // Runs `work` later only while this dispatcher lives: a command waiting on the other strip
    // must not come back to a strip that has gone meanwhile.
    template <typename Work>
    auto whileAlive(Work work) const;

    DockViewModel& strip_;
    const WorkspaceContext& context_;
    CaptureOneService& captureOneService_;
    OrvoStorage& storage_;
    HelperSnapshotApplier snapshotApplier_;
    HelperCommandDispatcherHooks hooks_;
    // By device identifier: the editable parts of the last snapshot each device was sent.
    std::map<std::string, HelperShownEdits> shownEdits_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <typename Work>
auto HelperCommandDispatcher::whileAlive(Work work) const {
    return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)](auto&&... args) {
        if (alive.lock()) {
            work(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace lumora

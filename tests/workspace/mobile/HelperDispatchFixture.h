#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {

inline const OrvoHelperClientDevice kControlPhone{"PHONE-C", "Control Phone", "iPhone",
                                                  "control token"};
inline const OrvoHelperClientDevice kViewOnlyPad{"PAD-V", "View Pad", "iPad", "view token"};

// Which optional fields a reply fills.
enum class ReplyForm { bare, full, camera, folder, savedPresets, other };

inline ReplyForm replyForm(const OrvoHelperResponse& response) {
    const bool presets = response.savedProfileNames && response.profileWorkflowMode &&
                         response.profileNeedsReplacementConfirmation;
    const bool anyPresetField = response.savedProfileNames || response.profileWorkflowMode ||
                                response.profileNeedsReplacementConfirmation;
    const bool snapshot = response.snapshot.has_value();
    const bool camera = response.cameraState.has_value();
    const bool folder = response.folderCompareState.has_value();
    if (!snapshot && !camera && !folder && !anyPresetField) {
        return ReplyForm::bare;
    }
    if (snapshot && camera && !folder && !anyPresetField) {
        return ReplyForm::full;
    }
    if (!snapshot && camera && !folder && !anyPresetField) {
        return ReplyForm::camera;
    }
    if (!snapshot && !camera && folder && !anyPresetField) {
        return ReplyForm::folder;
    }
    if (presets && !folder && snapshot == camera) {
        return ReplyForm::savedPresets;
    }
    return ReplyForm::other;
}

// Strips on the simulated Capture One with two approved devices: a phone with Control and a
// tablet with View Only access. Requests go to a strip's dispatch as the server hands them on.
class HelperDispatchFixture : public ConnectedWorkspaceFixture {
protected:
    using Reply = std::shared_ptr<std::optional<OrvoHelperResponse>>;

    void approveDevices(DockViewModel& model) {
        ASSERT_TRUE(storage().saveHelperDeviceAuthorizations(
            {HelperDeviceAuthorization{kControlPhone.id, kControlPhone.name, kControlPhone.platform,
                                       kControlPhone.authorizationToken, true, clock.now(),
                                       clock.now()},
             HelperDeviceAuthorization{kViewOnlyPad.id, kViewOnlyPad.name, kViewOnlyPad.platform,
                                       kViewOnlyPad.authorizationToken, false, clock.now(),
                                       clock.now()}}));
        model.helperService().reloadDeviceAuthorizations();
        runLoop.runUntilIdle();
    }

    // Vura Zezarud's two strips: Sets 1 and 3 in workspace 1, 2 and 4 in workspace 2, the first
    // of each selected; introduced to each other when asked.
    std::pair<DockViewModel&, DockViewModel&> openBothStrips(bool introduced) {
        OrvoSettings stored;
        stored.sessionWorkflowMode = SessionWorkflowMode::multi;
        stored.multiWindowEnabled = true;
        stored.sessionSetSlots = {{1, {1, 3}}, {2, {2, 4}}};
        stored.selectedSetSlotBySession = {{1, 1}, {2, 2}};
        writeStored(stored, storage().settingsURL());
        auto& first = open();
        auto& second = open(DockViewModelRole::secondaryWindow);
        if (introduced) {
            introduce(first, second);
        }
        return {first, second};
    }

    // openBothStrips(true) with each workspace's session assigned and open in Capture One:
    // `session` ("Shoot") in workspace 1, `second` ("Second") in workspace 2.
    std::pair<DockViewModel&, DockViewModel&> openBothStripsInTheirSessions() {
        session = openSession("Shoot");
        second = openSession("Second");
        storage().saveSessionAssignments({{1, CaptureOneSessionAssignment::forSession(session, 1)},
                                          {2, CaptureOneSessionAssignment::forSession(second, 2)}});
        auto strips = openBothStrips(true);
        for (auto* strip : {&strips.first, &strips.second}) {
            strip->sessions().setOpenCaptureOneSessions({session, second});
        }
        drain();
        return strips;
    }

    // Each strip finds the other through the application shell.
    static void introduce(DockViewModel& first, DockViewModel& second) {
        const auto provider = [&first, &second](int workspace) -> DockViewModel* {
            return workspace == 1 ? &first : &second;
        };
        first.helperProfileWorkspaceProvider = provider;
        second.helperProfileWorkspaceProvider = provider;
    }

    OrvoHelperRequest request(OrvoHelperCommand command,
                              std::optional<OrvoHelperClientDevice> device = kControlPhone) const {
        return OrvoHelperRequest{.requestID = Uuid::random(),
                                 .issuedAt = clock.now(),
                                 .command = command,
                                 .clientDevice = std::move(device)};
    }

    // The reply lands once the dispatch answers; the caller lets time and work run.
    Reply post(DockViewModel& model, const OrvoHelperRequest& request) {
        auto reply = std::make_shared<std::optional<OrvoHelperResponse>>();
        model.helperCommands().handleHelperRequest(
            request, [reply](OrvoHelperResponse response) { *reply = std::move(response); });
        return reply;
    }

    // Sends and lets every piece of work the request started finish.
    OrvoHelperResponse send(DockViewModel& model, const OrvoHelperRequest& request) {
        auto reply = post(model, request);
        drain();
        EXPECT_TRUE(reply->has_value()) << toRawValue(request.command);
        return reply->value_or(OrvoHelperResponse{});
    }
};

}  // namespace lumora::testing

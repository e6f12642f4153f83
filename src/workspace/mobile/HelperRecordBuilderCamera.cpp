// The camera records: the Set's camera with its connection and values, the detected cameras,
// the link health and each workspace's camera context.

#include <algorithm>
#include <cctype>

#include "camera/CameraSlotController.h"
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "mobile/records/HelperCameraRecords.h"
#include "model/TrimmedText.h"
#include "workspace/DockViewModel.h"
#include "workspace/mobile/HelperRecordBuilder.h"

namespace lumora {

namespace {

// With no default case, a compiler can warn when a new status is left unmapped; the return after
// the switch answers disconnected for a value outside the four enumerators.
HelperConnectionState helperRecordConnectionState(CameraSlotStatus status) {
    switch (status) {
        case CameraSlotStatus::none:
            return HelperConnectionState::unassigned;
        case CameraSlotStatus::active:
            return HelperConnectionState::active;
        case CameraSlotStatus::standby:
            return HelperConnectionState::standby;
        case CameraSlotStatus::disconnected:
            return HelperConnectionState::disconnected;
    }
    return HelperConnectionState::disconnected;
}

// The name without a final ".cosessiondb" in any letter case.
std::string helperRecordWithoutCatalogueEnding(std::string name) {
    constexpr std::string_view ending = ".cosessiondb";
    // The length test has to come first, because for a shorter name the iterator would point
    // before its start. "Shoot.COSESSIONDB" has 17 characters and the ending 12, so it is cut to
    // the 5 of "Shoot"; a name that is only the ending becomes empty.
    if (name.size() >= ending.size() &&
        std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                   [](char wanted, char found) {
                       // The cast is needed because std::tolower is undefined for negative values,
                       // which the bytes of a non-ASCII name can be where char is signed.
                       return wanted == std::tolower(static_cast<unsigned char>(found));
                   })) {
        name.resize(name.size() - ending.size());
    }
    return name;
}

std::string helperRecordStateText(HelperConnectionState state) {
    return std::string(toRawValue(state));
}

}  // namespace

OrvoHelperCameraSettings HelperRecordBuilder::helperCameraSettings(
    const CameraSettings& settings) const {
    return OrvoHelperCameraSettings{.iso = settings.iso,
                                    .shutter = settings.shutter,
                                    .aperture = settings.aperture,
                                    .lens = settings.lens};
}

// In a single session the Set plays no part, so every Set reports the same switch; in a dual
// session a Set missing from lockedSetSlots counts as unlocked.
bool HelperRecordBuilder::isLockEnabled(int setSlot) const {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    return isDualSession() ? settings.lockedSetSlots.contains(setSlot) : settings.autoPilotEnabled;
}

// An absent preset stays nullopt, so a caller can tell "nothing saved" from a preset whose texts
// are empty.
std::optional<OrvoHelperCameraSettings> HelperRecordBuilder::savedCameraSettings(
    int setSlot) const {
    const auto saved = viewModel_.lock().savedPreset(setSlot);
    if (!saved) {
        return std::nullopt;
    }
    return OrvoHelperCameraSettings{.iso = saved->iso,
                                    .shutter = saved->shutter,
                                    .aperture = saved->aperture,
                                    .lens = saved->lens};
}

OrvoHelperAvailableCameraSettings HelperRecordBuilder::availableCameraSettings() const {
    const auto& values = viewModel_.cameraSettings();
    return OrvoHelperAvailableCameraSettings{
        .iso = values.cameraSettingValues(FieldKey::iso),
        .shutter = values.cameraSettingValues(FieldKey::shutter),
        .aperture = values.cameraSettingValues(FieldKey::aperture)};
}

// In a single session the Set number is not looked at: the answer depends on the strip's current
// assignment and live camera alone. In a dual session the work goes to helperCameraConnection, and
// its state and camera are dropped.
CameraSettings HelperRecordBuilder::liveCameraAndSettings(int setSlot) const {
    if (isDualSession()) {
        return helperCameraConnection(setSlot).settings;
    }
    const auto& camera = viewModel_.camera();
    const auto current = camera.currentCameraAssignment();
    const auto& live = camera.state().liveCamera;
    // Both optionals are tested before they are dereferenced. The last argument is a plain false
    // because only a single session gets this far; helperCameraConnection passes isDualSession()
    // in the same place.
    if (current && live && matches(*current, *live, false)) {
        return camera.state().liveSettings;
    }
    return CameraSettings{};
}

// The assignment is checked before the status, so a strip without a camera is unassigned whatever
// currentCameraStatus would answer.
HelperConnectionState HelperRecordBuilder::currentHelperConnectionState() const {
    const auto& camera = viewModel_.camera();
    if (!camera.currentCameraAssignment()) {
        return HelperConnectionState::unassigned;
    }
    return helperRecordConnectionState(camera.currentCameraStatus());
}

// Sources are tried in a fixed order: the assignment, the workspace's session, the cached
// document, then this strip's live camera. A missing assignment gives the default record, which is
// unassigned with no camera; a failure after that gives disconnected.
HelperRecordBuilder::CameraConnection HelperRecordBuilder::helperCameraConnection(
    int setSlot) const {
    const int workspace = workspaceOfSet(setSlot);
    const auto assigned = assignment(workspace);
    if (!assigned) {
        return {};
    }
    // This result carries no camera and default settings, so values of a camera that does not
    // match the assignment are not passed on with it.
    const CameraConnection disconnected{.state = HelperConnectionState::disconnected};
    const auto session = viewModel_.sessions().sessionDescriptor(workspace);
    // The cache is looked up by session ID, so without a session there is nothing to ask. The
    // strip's live camera is not tried either.
    if (!session) {
        return disconnected;
    }
    // Only the fast document cache: a device's read never waits for Capture One.
    const auto cached = services_.captureOneService.fastDocuments().cachedDocumentCameraState(
        session->sessionID, fastDocumentCacheMaxAge);
    // Once a cached state exists its verdict stands, since each of the four cases returns. A
    // cached document judged disconnected therefore ends the search, and the live camera below is
    // consulted only when the cache has nothing recent enough.
    if (cached) {
        switch (CameraSlotController::slotStatus(assigned, true, cached->camera)) {
            case CameraSlotStatus::active:
                return {cached->camera, cached->settings, HelperConnectionState::active};
            case CameraSlotStatus::standby:
                return {cached->camera, cached->settings, HelperConnectionState::standby};
            case CameraSlotStatus::none:
                return {};
            case CameraSlotStatus::disconnected:
                return disconnected;
        }
    }
    // The live state describes this strip's camera only; used for another workspace it would
    // report the wrong camera's values.
    if (workspace != viewModel_.workspaceNumber()) {
        return disconnected;
    }
    const auto& camera = viewModel_.camera();
    const auto& live = camera.state().liveCamera;
    // A match settles which camera and values are reported, but not the state, which still follows
    // the strip's own slot status.
    if (live && matches(*assigned, *live, isDualSession())) {
        return {live, camera.state().liveSettings, currentHelperConnectionState()};
    }
    return disconnected;
}

// The strip's own workspace answers from its slot status without asking the document cache, so for
// those Sets the result can differ from the state in helperCameraConnection, which asks the cache
// first. Another workspace goes through the cache in a dual session and through the detected
// cameras in a single one.
HelperConnectionState HelperRecordBuilder::helperConnectionState(int setSlot) const {
    const int workspace = workspaceOfSet(setSlot);
    const auto assigned = assignment(workspace);
    if (!assigned) {
        return HelperConnectionState::unassigned;
    }
    if (workspace == viewModel_.workspaceNumber()) {
        return helperRecordConnectionState(viewModel_.camera().currentCameraStatus());
    }
    if (isDualSession()) {
        return helperCameraConnection(setSlot).state;
    }
    const auto& cameras = viewModel_.camera().state().detectedCameras;
    // In a single session a camera of another workspace is at most standby, never active, even
    // when it is detected. An empty list gives disconnected.
    const bool detected = std::any_of(cameras.begin(), cameras.end(), [&](const auto& camera) {
        return matches(*assigned, camera, false);
    });
    return detected ? HelperConnectionState::standby : HelperConnectionState::disconnected;
}

// Without an assignment there is no health at all, which differs from the health of an assigned
// camera that is disconnected.
std::optional<CameraConnectionHealth> HelperRecordBuilder::helperConnectionHealth(
    int setSlot) const {
    const auto assigned = assignment(workspaceOfSet(setSlot));
    if (!assigned) {
        return std::nullopt;
    }
    const auto connection = helperCameraConnection(setSlot);
    const auto& camera = viewModel_.camera();
    // A disconnected camera has no descriptor of its own, so one is built from the assignment and
    // its health can still be asked for.
    const auto descriptor =
        connection.camera ? *connection.camera : camera.cameraDescriptor(*assigned, true);
    return camera.connectionHealth(descriptor, helperTetherState(connection.state), assigned);
}

// The list always holds exactly one slot, the camera of the resolved Set.
std::vector<OrvoHelperCameraSlot> HelperRecordBuilder::makeHelperCameraSlots(
    std::optional<std::int64_t> setSlot) {
    const int set = resolvedSetSlot(setSlot);
    const int workspace = workspaceOfSet(set);
    const auto assigned = assignment(workspace);
    std::string name = "Unassigned";
    // A blank display name counts as missing. For the strip's own workspace the title of the
    // current assignment's camera then steps in, or "No camera" without one; for another workspace
    // "Unassigned" stays, because this strip's camera says nothing about it.
    if (auto named = assigned ? trimmedNonEmpty(assigned->displayName) : std::nullopt) {
        name = *named;
    } else if (workspace == viewModel_.workspaceNumber()) {
        const auto& camera = viewModel_.camera();
        const auto current = camera.currentCameraAssignment();
        name = current ? displayTitle(camera.cameraDescriptor(*current, isDualSession()))
                       : "No camera";
    }
    return {OrvoHelperCameraSlot{.slot = 1,
                                 .title = "CAM A",
                                 .cameraName = cleanedCameraDisplayName(name),
                                 .state = helperRecordStateText(helperConnectionState(set))}};
}

std::vector<OrvoHelperCameraOption> HelperRecordBuilder::makeHelperCameraOptions(
    std::optional<std::int64_t> setSlot) {
    const int set = resolvedSetSlot(setSlot);
    const auto assigned = assignment(workspaceOfSet(set));
    const bool dual = isDualSession();
    const auto& camera = viewModel_.camera();
    std::vector<OrvoHelperCameraOption> options;
    for (const auto& detected : removingGenericCaptureOneCameras(camera.state().detectedCameras)) {
        OrvoHelperCameraOption option{.identifier = detected.identifier,
                                      .displayName = displayTitle(detected)};
        // The address is searched for in the camera's names and identifiers, with empty text
        // standing in for a missing Capture One identifier. When none is found, networkDetail
        // stays unset.
        if (const auto address =
                firstIPv4Address({detected.displayName, detected.modelName, detected.identifier,
                                  detected.hiddenID, detected.captureOneIdentifier.value_or("")})) {
            option.networkDetail = "IP " + *address;
        }
        // Only the assigned camera gets a real connection state. In a single session that is the
        // strip's own slot status, whichever Set was asked for.
        if (assigned && matches(*assigned, detected, dual)) {
            option.isAssigned = true;
            option.state = helperRecordStateText(
                dual ? helperConnectionState(set)
                     : helperRecordConnectionState(camera.currentCameraStatus()));
        } else {
            // The || is evaluated before the conditional, so in a dual session every camera that
            // is not the assigned one reads "active", while in a single session only the selected
            // one does and the rest read "standby".
            option.state = dual || detected.isSelected ? "active" : "standby";
        }
        options.push_back(std::move(option));
    }
    return options;
}

// The asked Set matters only in a dual session; otherwise the health is that of the strip's
// current camera.
std::optional<OrvoHelperCameraLinkHealth> HelperRecordBuilder::makeHelperLinkHealth(
    std::optional<std::int64_t> setSlot) {
    const auto health = isDualSession() ? helperConnectionHealth(resolvedSetSlot(setSlot))
                                        : viewModel_.camera().currentCameraConnectionHealth();
    if (!health) {
        return std::nullopt;
    }
    return helperLinkHealth(*health);
}

std::vector<OrvoHelperSetCameraContext> HelperRecordBuilder::makeHelperSetCameraContexts() {
    std::vector<OrvoHelperSetCameraContext> contexts;
    if (!isDualSession()) {
        return contexts;
    }
    // A workspace without a context is skipped, so the list can hold zero, one or two entries and
    // a position in it is no workspace number: with only workspace 2 assigned, its context comes
    // first.
    for (int workspace : {1, 2}) {
        if (auto context = makeHelperSetCameraContext(workspace)) {
            contexts.push_back(std::move(*context));
        }
    }
    return contexts;
}

std::optional<OrvoHelperSetCameraContext> HelperRecordBuilder::makeHelperSetCameraContext(
    int workspace) {
    const int set = viewModel_.sets().selectedSetSlot(workspace);
    const auto all = viewModel_.sets().allSetSlots();
    const auto assigned = assignment(workspace);
    // The assignment is dereferenced further down, so this return must stay ahead of those uses.
    // It also drops a selected Set that is no longer in the list of Sets.
    if (std::find(all.begin(), all.end(), set) == all.end() || !assigned) {
        return std::nullopt;
    }
    const auto connection = helperCameraConnection(set);
    const auto& settings = viewModel_.settings().state().orvoSettings;

    std::string cameraName = "Camera";
    // The first candidate that is not blank wins: the connected camera's title, the assigned
    // display name, then the model name. Without a connected camera the first is empty and is
    // passed over; if all three are blank, "Camera" remains.
    for (const auto& candidate :
         {connection.camera ? displayTitle(*connection.camera) : std::string(),
          assigned->displayName, assigned->modelName}) {
        if (auto trimmed = trimmedNonEmpty(candidate)) {
            cameraName = cleanedCameraDisplayName(*trimmed);
            break;
        }
    }
    // The connected camera's identifier takes precedence, then a Capture One identifier that is
    // not blank, then the assignment's cameraID.
    std::string identifier = assigned->cameraID;
    if (connection.camera) {
        identifier = connection.camera->identifier;
    } else if (auto c1 = assigned->captureOneIdentifier
                             ? trimmedNonEmpty(*assigned->captureOneIdentifier)
                             : std::nullopt) {
        identifier = *c1;
    }
    const auto& names = viewModel_.setTexts().state().setNames;
    const auto named = names.find(set);
    const auto setName = named != names.end() ? trimmedNonEmpty(named->second) : std::nullopt;

    std::optional<CameraSettings> saved;
    const auto& presets = viewModel_.lock().presets();
    // The key uses the assignment's cameraID, not the identifier chosen above, which may be the
    // connected camera's. A preset of another session is ignored and leaves saved empty.
    if (const auto found = presets.find(LockController::savedPresetKey(assigned->cameraID, set));
        found != presets.end() && viewModel_.lock().isPresetInCurrentSession(found->second)) {
        saved = CameraSettings{.iso = found->second.iso,
                               .shutter = found->second.shutter,
                               .aperture = found->second.aperture,
                               .lens = found->second.lens};
    }

    // A missing or blank name is replaced by the label style and the display number: style "Set"
    // with number 2 gives "Set 2".
    OrvoHelperSetCameraContext context{
        .setSlot = set,
        .setName = setName.value_or(settings.slotLabelStyle + " " +
                                    std::to_string(viewModel_.sets().displayNumber(set))),
        .sessionName = helperSessionName(workspace),
        .cameraIdentifier = identifier,
        .cameraName = cameraName,
        .connectionState = helperRecordStateText(connection.state),
    };
    // Without exposure values currentSettings stays unset, so a device can tell "no reading" from
    // a reading.
    if (connection.settings.hasExposureValues()) {
        context.currentSettings = helperCameraSettings(connection.settings);
    }
    if (saved) {
        context.savedSettings = helperCameraSettings(*saved);
    }
    // The per-Set lock is read directly, which is the dual-session branch of isLockEnabled;
    // makeHelperSetCameraContexts calls here only in that mode.
    context.lockEnabled = settings.lockedSetSlots.contains(set);
    context.cameraLinkHealth = makeHelperLinkHealth(set);
    // Drift is judged on the connection's settings as they came, even when currentSettings was
    // left unset above, and saved may be empty.
    context.isDrifting = helperSettingsDrift(connection.state, connection.settings, saved);
    context.watchFolders = helperWatchFolders(set);
    return context;
}

std::optional<std::string> HelperRecordBuilder::helperSessionName(int workspace) const {
    std::optional<std::string> name;
    const auto& assignments = viewModel_.sessions().state().sessionAssignments;
    if (const auto found = assignments.find(workspace); found != assignments.end()) {
        name = trimmedNonEmpty(sessionDisplayName(found->second.sessionName));
    }
    // The open session is asked only when the stored assignment is missing or its name is blank.
    if (!name) {
        if (const auto session = viewModel_.sessions().sessionDescriptor(workspace)) {
            name = trimmedNonEmpty(sessionDisplayName(session->sessionName));
        }
    }
    if (!name) {
        return std::nullopt;
    }
    // A second trim is needed after the ending is cut: "Shoot .cosessiondb" leaves "Shoot " and
    // then "Shoot", and a name that was only the ending gives nullopt, not an empty text.
    return trimmedNonEmpty(helperRecordWithoutCatalogueEnding(*name));
}

std::optional<WatchFolderReadouts> HelperRecordBuilder::helperWatchFolders(int setSlot) const {
    const auto workspace = viewModel_.sets().workspaceSlot(setSlot);
    DockViewModel* strip = &viewModel_;
    // A Set without a known workspace stays with this strip. For another workspace the provider
    // must supply the strip; if it is not set or returns null, there are no readouts, and this
    // strip's folders are not shown in their place.
    if (workspace && *workspace != viewModel_.workspaceNumber()) {
        strip = viewModel_.helperProfileWorkspaceProvider
                    ? viewModel_.helperProfileWorkspaceProvider(*workspace)
                    : nullptr;
    }
    if (strip == nullptr) {
        return std::nullopt;
    }
    // Session and select filter come from the same strip, so the readouts are not counted with the
    // other workspace's filter.
    return strip->helperWatch().readouts(strip->sessions().currentSessionDescriptor(),
                                         strip->folders().state().folderConfig.selectFilter);
}

}  // namespace lumora

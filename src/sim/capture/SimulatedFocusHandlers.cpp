/*
 * Answers the focus and live view scripts from in-memory state. All handlers but the status query
 * resolve their camera through scriptCamera, pass its error reply on if that fails, and otherwise
 * change the SimulatedCamera in place. The status query follows the current document instead,
 * which the handlers using makingCurrent have set. singleFocusSetup replies with the values it
 * replaced, in a form that can be handed back to restoreFocusAttributes as name and value lists.
 */
#include <fmt/format.h>

#include <algorithm>

#include "captureone/capture/CaptureOneFocusScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/SimulatedCameraHandlers.h"
#include "sim/camera/detail/CameraHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;
using detail::activeCamera;
using detail::scriptCamera;

// `set current document to docRef`, which focus and live view scripts run before they take the
// camera.
detail::BeforeCameraStep makingCurrent(SimulatedCaptureOneState& state) {
    // Captures the state by reference, so the step must not outlive the handler call that made it.
    // It has no reply of its own to give, hence the nullopt.
    return [&state](SimulatedDocument& document) -> std::optional<SimulatedReply> {
        state.currentDocumentID = document.identifier;
        return std::nullopt;
    };
}

SimulatedReply adjustFocus(SimulatedCaptureOneState& state, const platform::Script& script) {
    const auto target =
        scriptCamera(state, script, SimulatedReply::returning("false"),
                     SimulatedReply::returning("ERROR:-1728:Can’t get camera of document."));
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    // A missing amount counts as 0, and moveFocus is still asked.
    const auto amount = script.integerArgument("amount").value_or(0);
    // moveFocus decides whether the move is possible. A refused move of 50 steps at position 980
    // replies "ERROR:-50:The lens cannot move 50 steps from 980."
    if (!camera->moveFocus(static_cast<int>(amount))) {
        return SimulatedReply::returning(fmt::format(
            "ERROR:-50:The lens cannot move {} steps from {}.", amount, camera->focusPosition));
    }
    return SimulatedReply::returning("true");
}

// The camera whose live view the application shows: the current document's.
SimulatedCamera* liveViewCamera(SimulatedCaptureOneState& state) {
    SimulatedDocument* document = state.currentDocument();
    return document ? activeCamera(state, *document) : nullptr;
}

SimulatedReply beginLiveView(SimulatedCaptureOneState& state, const platform::Script& script) {
    const auto target = scriptCamera(state, script, SimulatedReply::returning("false"),
                                     SimulatedReply::returning("false"), makingCurrent(state));
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    // The camera takes whatever state was set up in liveViewAfterBegin, so a "true" reply means
    // the request was accepted, not that live view is running.
    camera->liveView = camera->liveViewAfterBegin;
    return SimulatedReply::returning("true");
}

SimulatedReply liveViewStatus(SimulatedCaptureOneState& state, const platform::Script&) {
    // Without documents the status is "unknown"; a document without an active camera reads as
    // closed instead.
    if (state.documents.empty()) {
        return SimulatedReply::returning("unknown");
    }
    const SimulatedCamera* camera = liveViewCamera(state);
    return SimulatedReply::returning(
        liveViewStatusText(camera ? camera->liveView : SimulatedLiveView::closed));
}

// Accepts the bare name or the name as the last segment of a path. The slash in the comparison
// keeps out longer names that merely end in the same letters.
bool isFocusModeAttribute(std::string_view name) {
    for (const auto& focusMode : scripts::focusModeAttributeNames()) {
        if (name == focusMode || name.ends_with("/" + focusMode)) {
            return true;
        }
    }
    return false;
}

// The order of singleFocusValues decides, not the camera's own order: with A preferred over B, a
// camera offering B, A gets A. An empty result means the camera offers none of them.
std::string singleFocusValue(const std::vector<std::string>& options) {
    for (const auto& preferred : scripts::singleFocusValues()) {
        if (std::find(options.begin(), options.end(), preferred) != options.end()) {
            return preferred;
        }
    }
    return {};
}

SimulatedReply singleFocusSetup(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("false||||");
    }
    const auto target = scriptCamera(state, script, SimulatedReply::returning("false"),
                                     detail::noCameraError(), makingCurrent(state));
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    // Taken before live view may start below, because the reply must carry the status from before
    // this script.
    const std::string oldStatus(liveViewStatusText(camera->liveView));
    if (script.booleanArgument("startLiveView").value_or(false) &&
        camera->liveView != SimulatedLiveView::running) {
        camera->liveView = camera->liveViewAfterBegin;
        detail::pause(state, 0.20);
    }
    std::string rows;
    for (auto& attribute : camera->attributes) {
        const bool isDrive = attribute.name == "AF Drive" || attribute.name.ends_with("/AF Drive");
        if (!isDrive && !isFocusModeAttribute(attribute.name)) {
            continue;
        }
        // The drive is set to "Off" without consulting availableValues; a focus mode gets a value
        // only from those the camera offers.
        const std::string desired = isDrive ? "Off" : singleFocusValue(attribute.availableValues);
        // Skipped attributes get no row, so the reply lists just what was changed and has to be
        // restored.
        if (desired.empty() || desired == attribute.value || attribute.readOnly) {
            continue;
        }
        // 0x1d stands between rows and 0x1e between name and old value, so two changes read name,
        // 0x1e, value, 0x1d, name, 0x1e, value.
        if (!rows.empty()) {
            rows += '\x1d';
        }
        // The old value must go into the row before the next line overwrites it.
        rows += attribute.name + '\x1e' + attribute.value;
        attribute.value = desired;
    }
    // Split at "||", the fields are "true", two empty ones, the old live view status and the rows,
    // which are empty if nothing changed.
    return SimulatedReply::returning("true||||||" + oldStatus + "||" + rows);
}

// Unknown and read-only attributes are passed over silently, so restoring still replies "true" for
// them.
void setAttribute(SimulatedCamera& camera, std::string_view name, std::string_view value) {
    if (SimulatedCameraAttribute* attribute = camera.attribute(name);
        attribute && !attribute->readOnly) {
        attribute->value = std::string(value);
    }
}

SimulatedReply restoreFocusAttributes(SimulatedCaptureOneState& state,
                                      const platform::Script& script) {
    const auto target = scriptCamera(state, script, SimulatedReply::returning("false"),
                                     detail::noCameraError(), makingCurrent(state));
    if (!target) {
        return target.error();
    }
    SimulatedCamera* camera = target->camera;
    const auto names = script.listArgument("attributeNames").value_or(std::vector<std::string>{});
    const auto values = script.listArgument("attributeValues").value_or(std::vector<std::string>{});
    // Pairs names with values by position and stops at the shorter list, so surplus entries are
    // ignored.
    for (std::size_t index = 0; index < names.size() && index < values.size(); ++index) {
        setAttribute(*camera, names[index], values[index]);
    }
    // Applied after the lists, so a given afDrive wins over an "AF Drive" entry among them.
    // Missing or empty text leaves the attribute alone.
    if (const auto drive = script.textArgument("afDrive").value_or(""); !drive.empty()) {
        setAttribute(*camera, "AF Drive", drive);
    }
    detail::pause(state, 0.05);
    if (const auto mode = script.textArgument("liveViewAFMode").value_or(""); !mode.empty()) {
        setAttribute(*camera, "Camera Information/AF mode for live view", mode);
    }
    // Live view is closed only on request, after the attributes are back; otherwise it stays as it
    // was.
    if (script.booleanArgument("endLiveView").value_or(false)) {
        camera->liveView = SimulatedLiveView::closed;
    }
    return SimulatedReply::returning("true");
}

}  // namespace

void registerFocusHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::adjustFocus), adjustFocus);
    registry.add(std::string(names::beginLiveView), beginLiveView);
    registry.add(std::string(names::liveViewStatus), liveViewStatus);
    registry.add(std::string(names::singleFocusSetup), singleFocusSetup);
    registry.add(std::string(names::restoreFocusAttributes), restoreFocusAttributes);
}

}  // namespace lumora::sim

/*
 * Models how a camera body takes, delays, refuses or reverts exposure writes, and how its values
 * move with time. setValue stores a value at once or queues it; advance then turns due dials, lets
 * queued writes take and notes a shutter change, in that order. fastReadISO relies on the time of
 * that note. The uptime comes from the caller, so these methods read no clock.
 */
#include "sim/camera/SimulatedCamera.h"

#include <algorithm>

namespace lumora::sim {

std::string& SimulatedCamera::value(SimulatedExposureProperty property) {
    switch (property) {
        case SimulatedExposureProperty::iso:
            return iso;
        case SimulatedExposureProperty::shutter:
            return shutter;
        case SimulatedExposureProperty::aperture:
            return aperture;
    }
    return iso;
}

const std::vector<std::string>& SimulatedCamera::availableValues(
    SimulatedExposureProperty property) const {
    switch (property) {
        case SimulatedExposureProperty::iso:
            return availableISO;
        case SimulatedExposureProperty::shutter:
            return availableShutterSpeeds;
        case SimulatedExposureProperty::aperture:
            return availableApertures;
    }
    return availableISO;
}

// Refusal and the offered values are checked before the other behaviours, so a body that reverts
// or delays writes still answers false for a value it does not offer. True means accepted, not
// that the value has changed.
bool SimulatedCamera::setValue(SimulatedExposureProperty property, std::string_view newValue) {
    if (refusedProperties.contains(property)) {
        return false;
    }
    const auto& offered = availableValues(property);
    if (!offered.empty() && std::find(offered.begin(), offered.end(), newValue) == offered.end()) {
        return false;
    }
    if (revertsWrites) {
        return true;
    }
    if (runsBeforeWriteTakes > 0) {
        // A newer write to the same property replaces the queued one and starts its wait again.
        // Writes queued for other properties keep theirs.
        std::erase_if(pendingWrites, [&](const SimulatedPendingWrite& pending) {
            return pending.property == property;
        });
        pendingWrites.push_back({property, std::string(newValue), runsBeforeWriteTakes});
        return true;
    }
    value(property) = std::string(newValue);
    return true;
}

void SimulatedCamera::advance(double uptime) {
    // The stable sort keeps turns with equal times in the order they were scheduled, so the later
    // of two for one property decides its value.
    std::stable_sort(scheduledDialTurns.begin(), scheduledDialTurns.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    while (!scheduledDialTurns.empty() && scheduledDialTurns.front().at <= uptime) {
        value(scheduledDialTurns.front().property) = scheduledDialTurns.front().value;
        scheduledDialTurns.erase(scheduledDialTurns.begin());
    }
    for (auto& pending : pendingWrites) {
        // With runsLeft at 2, the first advance leaves 1 and the second 0, so two runs see the old
        // value; the third applies it and leaves -1, which marks it for removal below. Coming
        // after the dials, a write that takes now overrides a turn of the same property.
        if (pending.runsLeft == 0) {
            value(pending.property) = pending.value;
        }
        --pending.runsLeft;
    }
    std::erase_if(pendingWrites,
                  [](const SimulatedPendingWrite& pending) { return pending.runsLeft < 0; });
    noteShutterChange(uptime);
}

void SimulatedCamera::noteShutterChange(double uptime) {
    if (shutter != shutterSeenAtLastRun) {
        // The first shutter value seen is just remembered. Without this test the initial setting
        // would count as a change and start the ISO glitch.
        if (!shutterSeenAtLastRun.empty()) {
            lastShutterChangeAt = uptime;
        }
        shutterSeenAtLastRun = shutter;
    }
}

std::string SimulatedCamera::fastReadISO(double uptime) const {
    // The end of the window is excluded: with 2 seconds and a change at 10, a read at 11.5 gives
    // "100" and one at 12 gives the real ISO.
    if (fastISOGlitchAfterShutterChange > 0 && lastShutterChangeAt &&
        uptime - *lastShutterChangeAt < fastISOGlitchAfterShutterChange) {
        return "100";
    }
    return iso;
}

SimulatedCameraAttribute* SimulatedCamera::attribute(std::string_view attributeName) {
    for (auto& entry : attributes) {
        if (entry.name == attributeName) {
            return &entry;
        }
    }
    return nullptr;
}

// An existing entry keeps its place and its other fields; just the value is replaced.
void SimulatedCamera::setLens(std::string_view lens) {
    if (SimulatedCameraAttribute* model = attribute("Lens/Model")) {
        model->value = std::string(lens);
        return;
    }
    attributes.push_back({.name = "Lens/Model", .value = std::string(lens)});
}

bool SimulatedCamera::moveFocus(int steps) {
    // Adding in long leaves room, where long is wider than int, to compare a huge step count with
    // the range instead of overflowing. Both ends are allowed: from 990 with a maximum of 1000, 10
    // steps succeed and 11 are refused.
    const long target = static_cast<long>(focusPosition) + steps;
    if (target < focusMinimum || target > focusMaximum) {
        return false;
    }
    focusPosition = static_cast<int>(target);
    return true;
}

std::string_view liveViewStatusText(SimulatedLiveView liveView) {
    switch (liveView) {
        case SimulatedLiveView::closed:
            return "closed";
        case SimulatedLiveView::running:
            return "running";
        case SimulatedLiveView::paused:
            return "paused";
    }
    return "closed";
}

}  // namespace lumora::sim

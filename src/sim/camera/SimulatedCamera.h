#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A tethered camera as the simulated Capture One drives it. Capture One names it by its
// identifier (or its name) in scripts; the exposure values are texts exactly as the application
// reports them, and a value is accepted only when the camera offers it. A camera can be told to
// misbehave the ways real bodies do: refuse a property, take a write and keep its old value, or
// have its dials turned behind the application's back.
namespace lumora::sim {

// One entry of the camera's attribute list ("attributes of camera").
struct SimulatedCameraAttribute {
    std::string name;
    std::string value;
    // "available values", as the application lists them (joined by "|" in scripts).
    std::vector<std::string> availableValues;
    bool readOnly = false;

    bool operator==(const SimulatedCameraAttribute&) const = default;
};

// The three exposure properties a script can set.
enum class SimulatedExposureProperty { iso, shutter, aperture };

enum class SimulatedLiveView { closed, running, paused };

// The photographer turns a dial when the test clock reaches `at` (uptime seconds).
struct SimulatedDialTurn {
    double at = 0;
    SimulatedExposureProperty property = SimulatedExposureProperty::iso;
    std::string value;

    bool operator==(const SimulatedDialTurn&) const = default;
};

// A write the body accepted and has not taken yet.
struct SimulatedPendingWrite {
    SimulatedExposureProperty property = SimulatedExposureProperty::iso;
    std::string value;
    // Script runs that still see the old value.
    int runsLeft = 0;

    bool operator==(const SimulatedPendingWrite&) const = default;
};

struct SimulatedCamera {
    // Capture One's identifier of the camera.
    std::string identifier;
    std::string name;
    std::string serial;
    // Such as "80%".
    std::string battery;

    std::string iso;
    std::string shutter;
    std::string aperture;
    // Empty lists accept any value (a body whose lists the application cannot read).
    std::vector<std::string> availableISO;
    std::vector<std::string> availableShutterSpeeds;
    std::vector<std::string> availableApertures;
    // Older bodies answer "available shutter speed settings" only.
    bool listsShutterSpeedSettingsOnly = false;

    // In the application's order; the lens is read from here ("Lens/Model" and friends).
    std::vector<SimulatedCameraAttribute> attributes;

    // Properties whose sets fail inside the application (a locked dial, a busy body).
    std::set<SimulatedExposureProperty> refusedProperties;
    // Writes are accepted and the value stays as it was (the body reverts at once).
    bool revertsWrites = false;
    // An accepted write shows only to the script runs after this many (a body slow to settle).
    int runsBeforeWriteTakes = 0;
    std::vector<SimulatedPendingWrite> pendingWrites;
    // Applied in time order as the clock passes them, before the script that sees them.
    std::vector<SimulatedDialTurn> scheduledDialTurns;
    // For this many seconds after its shutter speed changed, the fast document batch reports
    // this body's ISO as "100", as some bodies do while a change settles; 0: never.
    double fastISOGlitchAfterShutterChange = 0;
    std::optional<double> lastShutterChangeAt;
    std::string shutterSeenAtLastRun;

    // Focus motor position in steps, kept within the range the lens allows.
    int focusPosition = 0;
    int focusMinimum = -1000;
    int focusMaximum = 1000;
    SimulatedLiveView liveView = SimulatedLiveView::closed;
    // What live view settles in after "begin live view"; closed: it never starts.
    SimulatedLiveView liveViewAfterBegin = SimulatedLiveView::running;

    std::string& value(SimulatedExposureProperty property);
    const std::vector<std::string>& availableValues(SimulatedExposureProperty property) const;
    // Sets the value the way the application does: false for a refused property or a value the
    // camera does not offer.
    bool setValue(SimulatedExposureProperty property, std::string_view value);

    // Before each script run: turns the dials whose time has come and lets pending writes take.
    void advance(double uptime);
    // Before and after each script run: when the shutter speed changed since the last note.
    void noteShutterChange(double uptime);
    // The ISO the fast document batch reports at that moment.
    std::string fastReadISO(double uptime) const;

    SimulatedCameraAttribute* attribute(std::string_view attributeName);
    // The attribute "Lens/Model", created at the end of the list when missing.
    void setLens(std::string_view lens);

    // Moves the focus by the steps; false (and no move) past the end of the range.
    bool moveFocus(int steps);

    bool operator==(const SimulatedCamera&) const = default;
};

// The text Capture One gives for a live view state.
std::string_view liveViewStatusText(SimulatedLiveView liveView);

}  // namespace lumora::sim

namespace lumora::sim {

// The EXIF exposure Capture One reads from one image of a document.
struct SimulatedImageExposure {
    std::string path;
    std::string iso;
    std::string shutter;
    std::string aperture;

    bool operator==(const SimulatedImageExposure&) const = default;
};

}  // namespace lumora::sim

#pragma once

#include <string_view>

#include "model/CaptureOneAdjustState.h"
#include "model/SettingsEnumerations.h"
#include "ui/ThemePalette.h"

// The sidebar's tool tiles (capture modes, Adjust tools) and the Adjust panel's Clear button:
// every colour they switch between, and the capture-mode tiles' texts.
namespace lumora {

struct SideTileLook {
    SrgbColor fill;
    SrgbColor border;
    SrgbColor symbol;
    SrgbColor title;

    bool operator==(const SideTileLook&) const = default;
};

// Lit in the accent while the mode runs or is active; the title brightens only while it is
// active (the plate protocol on, a bracket running).
SideTileLook sideCaptureModeTileLook(bool isRunning, bool isActive, SrgbColor accent);
// Lit while the selected Set has a preset of the tool selected.
SideTileLook sideAdjustToolTileLook(bool hasSelectedPreset, SrgbColor accent);

struct SideCaptureModeTileTexts {
    // The bracket titles break onto two lines.
    std::string_view title;
    std::string_view symbol;
    std::string_view helpText;
};

SideCaptureModeTileTexts sideCaptureModeTileTexts(CaptureMode mode);

struct SideAdjustClearLook {
    SrgbColor fill;
    SrgbColor border;
    double opacity = 0.45;
    bool isEnabled = false;

    bool operator==(const SideAdjustClearLook&) const = default;
};

// Enabled, and tinted in the accent, only while some tool has a selected preset.
SideAdjustClearLook sideAdjustClearLook(bool hasSelection, SrgbColor accent);

}  // namespace lumora

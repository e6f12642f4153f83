/*
 * Maps tile and button state to plain colour values without touching any widget. Both tile
 * functions reduce their flags to one highlight switch and a title opacity for a shared helper.
 * The capture-mode texts take title and symbol from the general mode texts and add a help
 * sentence.
 */
#include "ui/side/SideTileLook.h"

#include "ui/capture/CaptureModeViewTexts.h"

namespace lumora {

namespace {

SideTileLook sideTileLook(bool highlighted, double titleOpacity, SrgbColor accent) {
    if (highlighted) {
        return {withOpacity(accent, 0.09), withOpacity(accent, 0.44), accent,
                whiteAt(titleOpacity)};
    }
    return {withOpacity(dockControlFill, 0.82), withOpacity(dockHairline, 0.5), whiteAt(0.62),
            whiteAt(titleOpacity)};
}

}  // namespace

SideTileLook sideCaptureModeTileLook(bool isRunning, bool isActive, SrgbColor accent) {
    // Running without being active lights the fill, border and symbol but leaves the title at
    // 0.62; being active raises it to 0.88.
    return sideTileLook(isRunning || isActive, isActive ? 0.88 : 0.62, accent);
}

SideTileLook sideAdjustToolTileLook(bool hasSelectedPreset, SrgbColor accent) {
    return sideTileLook(hasSelectedPreset, hasSelectedPreset ? 0.86 : 0.62, accent);
}

SideCaptureModeTileTexts sideCaptureModeTileTexts(CaptureMode mode) {
    const auto texts = captureModeTexts(mode);
    switch (mode) {
        case CaptureMode::focusBracket:
            return {texts.buttonTitle, texts.symbolName, "Open Focus Bracket capture settings."};
        case CaptureMode::exposureBracket:
            return {texts.buttonTitle, texts.symbolName, "Open Exposure Bracket capture settings."};
        case CaptureMode::plates:
            return {texts.buttonTitle, texts.symbolName, "Open Plates capture settings."};
    }
    // A mode that no case names still gets its title and symbol, with empty help text.
    return {texts.buttonTitle, texts.symbolName, ""};
}

SideAdjustClearLook sideAdjustClearLook(bool hasSelection, SrgbColor accent) {
    if (hasSelection) {
        return {withOpacity(accent, 0.12), withOpacity(accent, 0.44), 1, true};
    }
    return {whiteAt(0.055), whiteAt(0.1), 0.45, false};
}

}  // namespace lumora

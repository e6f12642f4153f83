#pragma once

#include "model/CaptureModeOptions.h"
#include "model/OrvoSettings.h"

namespace lumora {

class SettingsController;
class WorkspaceContext;

struct CaptureModesState {
    ExposureBracketOptions exposureBracketOptions;
    FocusBracketOptions focusBracketOptions;
    PlateCaptureOptions plateCaptureOptions;
};

// The options of the capture modes (exposure and focus brackets, plates) as the strip shows
// them, and their copy in the settings record that the next start and a preset take up.
class CaptureModesController {
public:
    CaptureModesController(const WorkspaceContext& context, SettingsController& settings);

    const CaptureModesState& state() const { return state_; }

    // The stored options as the strip starts with them, before anything is shown.
    void restore(const OrvoSettings& settings);
    // A settings record's options shown as they are (a loaded preset's).
    void showOptions(const OrvoSettings& settings);
    // The shown options written into the settings record and its file.
    void storeCaptureModeOptionsInSettings();

    // Every assignment of the focus options goes through here, so that the counter rule holds:
    // while the focus counter is on, the focus template is normalised and holds "[COUNTER]".
    void setFocusBracketOptions(FocusBracketOptions options);
    // Re-establishes the counter rule; a template that already keeps it is left alone, so the
    // assignment it may make never leads to another.
    void syncFocusCounterToken();

private:
    const WorkspaceContext& context_;
    SettingsController& settings_;
    CaptureModesState state_;
};

}  // namespace lumora

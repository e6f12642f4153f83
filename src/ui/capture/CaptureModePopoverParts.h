#pragma once

#include <QColor>
#include <functional>

#include "capture/CaptureModeNaming.h"
#include "model/SettingsEnumerations.h"
#include "ui/capture/ModePresetHeader.h"

namespace lumora {
class CaptureModesController;
class DockViewModel;
}  // namespace lumora

// What the three capture-mode popovers share: their accent, their preset header's actions and
// state, and the Cancel of the two brackets.
namespace lumora::ui {

QColor captureModeAccent(const DockViewModel& viewModel);

ModePresetHeader::Actions modePresetHeaderActions(CaptureModesController& modes, CaptureMode mode);
// The header's title ("None" while no preset is selected), entries and Delete.
void showModePresets(ModePresetHeader& header, const CaptureModesController& modes,
                     CaptureMode mode);

// The built-in token buttons of the mode's naming card.
std::function<void(CaptureModeNamingToken)> namingTokenToggle(CaptureModesController& modes,
                                                              CaptureMode mode);

// Asks a running bracket to stop, then closes the popover.
std::function<void()> cancelAndClose(CaptureModesController& modes, std::function<void()> close);

}  // namespace lumora::ui

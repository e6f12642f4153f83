#pragma once

#include <set>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperExposureBracketSettings.h"
#include "mobile/wire/OrvoHelperFocusBracketSettings.h"
#include "mobile/wire/OrvoHelperLightGroup.h"
#include "mobile/wire/OrvoHelperPlateSettings.h"
#include "mobile/wire/OrvoHelperSelectFilter.h"
#include "model/CaptureModeOptions.h"
#include "model/OrvoLightSettingsTable.h"
#include "model/SelectFilter.h"

// What an app sends back in an edited snapshot, read into the strip's own values. Every text
// the app may get wrong is dropped or replaced, never refused: these never fail.

namespace lumora {

// The select filter the app sent, normalised. A scope that names none keeps `currentScope`.
SelectFilter helperSelectFilter(const OrvoHelperSelectFilter& filter,
                                SelectFilterScope currentScope);

// The columns whose texts are exactly their raw values; every column when none is.
std::set<LightSettingsField> lightSettingsColumns(const std::vector<std::string>& columns);

// One light-table row as sent; a missing channel is empty, a blank colour temperature "5600".
OrvoLightGroupSettings lightGroupSettings(const OrvoHelperLightGroup& group);

// The capture modes' options as the app sent them, in the wire's words. Numbers the strip
// bounds (increments 1 to 3, focus steps 1 to 4) are clamped; every count stays within an int.
ExposureBracketOptions exposureBracketOptions(const OrvoHelperExposureBracketSettings& settings);
FocusBracketOptions focusBracketOptions(const OrvoHelperFocusBracketSettings& settings);
PlateCaptureOptions plateCaptureOptions(const OrvoHelperPlateSettings& settings);

}  // namespace lumora

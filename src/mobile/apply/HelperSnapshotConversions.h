#pragma once

#include <set>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperLightGroup.h"
#include "mobile/wire/OrvoHelperSelectFilter.h"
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

}  // namespace lumora

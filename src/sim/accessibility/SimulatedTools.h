#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ScriptExecutor.h"
#include "sim/accessibility/SimulatedAccessibilityElements.h"

namespace lumora::sim {

struct SimulatedCaptureOneState;
struct SimulatedDocument;

// What decides the shape of the tools area: which tools show, how many guide rows, which
// recipe rows and whether their list is open, and which pop-up menu is open. Values shown in
// the controls are read from the state when asked and are not part of it.
struct SimulatedToolsLayout {
    bool toolsVisible = false;
    bool guidesShown = false;
    bool guidesScrolledAway = false;
    std::size_t guideRowCount = 0;
    bool overlayShown = false;
    bool exportShown = false;
    // Name and whether the row is a group heading.
    std::vector<std::pair<std::string, bool>> exportRows;
    bool exportListCollapsed = false;
    std::optional<std::string> openPopUpKey;

    bool operator==(const SimulatedToolsLayout&) const = default;
};

SimulatedToolsLayout simulatedToolsLayout(const SimulatedCaptureOneState& state);

// Adds the tools area ("toolsArea") with the Guides, Overlay and Export tools below the window.
void buildSimulatedTools(SimulatedInterfaceBuilder& builder, std::string_view windowKey,
                         SimulatedFrame area, const SimulatedToolsLayout& layout);

// ---- What the handlers of the tools' scripts share

// "true" or "false", as a boolean reads in a script's reply.
std::string replyBoolean(bool value);
// The current document once a tool script has passed its document guard, with the script's
// camera selection run on it; none without documents.
SimulatedDocument* toolScriptDocument(SimulatedCaptureOneState& state,
                                      const platform::Script& script);

// The text a field shows for a number: whole numbers without decimals, others as short as
// they read back exactly.
std::string simulatedFieldText(double value);

}  // namespace lumora::sim

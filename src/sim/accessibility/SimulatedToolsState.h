#pragma once

#include <map>
#include <string>
#include <vector>

namespace lumora::sim {

// One guide line of the Guides tool: edge and units as the bridge stores them ("top",
// "pixels", ...), distance in those units.
struct SimulatedGuideRow {
    std::string edge = "top";
    std::string units = "pixels";
    double distance = 0;

    bool operator==(const SimulatedGuideRow&) const = default;
};

struct SimulatedGuides {
    bool visible = false;
    bool followCrop = false;
    int color = 0;
    std::vector<SimulatedGuideRow> rows;

    bool operator==(const SimulatedGuides&) const = default;
};

struct SimulatedOverlay {
    bool enabled = false;
    bool followCrop = false;
    std::string imagePath;
    double scale = 100;
    double horizontal = 0;
    double vertical = 0;
    double opacity = 100;

    bool operator==(const SimulatedOverlay&) const = default;
};

// A row of the Export tool's recipe list: a recipe, or a group heading when `isGroup`.
struct SimulatedExportRecipe {
    std::string name;
    bool enabled = false;
    bool isGroup = false;

    bool operator==(const SimulatedExportRecipe&) const = default;
};

// The tool panels of the application's window and the state they edit, with the faults a test
// can switch on. Times are the clock's uptimes.
struct SimulatedToolsState {
    // The tool settings area of the window.
    bool toolsVisible = true;
    bool guidesToolShown = true;
    bool overlayToolShown = true;
    bool exportToolShown = true;
    // Scrolled out of view: the tool lies above the visible area.
    bool guidesToolScrolledAway = false;

    SimulatedGuides guides;
    SimulatedOverlay overlay;
    // The rows of the Export tool's recipe list, in order.
    std::vector<SimulatedExportRecipe> exportRecipes;
    bool exportRecipeListCollapsed = false;

    // Text typed into a field and not yet confirmed with Return, by element key.
    std::map<std::string, std::string> pendingFieldTexts;

    // Fault: this many presses or clicks of check boxes change nothing.
    int checkBoxPressesIgnored = 0;
    // Fault: a check box shows its new value only this long after it was pressed.
    double checkBoxSettleDelay = 0;
    // A pressed check box still settling: its key, the value it shows meanwhile and when the
    // new one shows.
    struct PendingCheckBox {
        std::string key;
        bool shownValue = false;
        double showsAt = 0;

        bool operator==(const PendingCheckBox&) const = default;
    };
    std::vector<PendingCheckBox> pendingCheckBoxes;
    // Fault: a slider set through Accessibility settles this far from its target.
    double sliderSettleOffset = 0;
    // Fault: a guide distance, typed and confirmed or set by script, is stored this far from
    // what was given.
    double guideDistanceSettleOffset = 0;
    // Fault: the guides keep their colour whatever a script sets.
    bool guideColorIgnored = false;
    // Fault: pressing the recipe list's collapse button does not open the list.
    bool recipeListStaysCollapsed = false;
    // The label an Overlay slider row shows, by slider name ("Opacity", ...), where it is not
    // the name itself (another version's wording).
    std::map<std::string, std::string> overlayRowLabels;
    // Fault: a tool shown by script selects its tab and answers "OK" but does not appear.
    bool toolsStayHiddenWhenShown = false;
};

}  // namespace lumora::sim

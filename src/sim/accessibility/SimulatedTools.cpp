/*
 * Turns the simulated tool state into accessibility elements and lets those elements change the
 * state. A layout is first taken from the state, and the builders then use it to decide which
 * elements exist. The closures they attach look the state up again whenever a value is read or a
 * control is pressed, so values stay current without a new build. Closures find rows by index
 * rather than by pointer, because rows can go away after the build. Changes of shape, such as an
 * added guide or an opened menu, only touch the state and appear in elements built from a later
 * layout.
 */
#include "sim/accessibility/SimulatedTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/adjust/GuidePreset.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

using platform::AccessibilityError;
using platform::AccessibilityValue;

// Shared by the row positions here and by the tool heights in buildSimulatedTools, so the stacked
// tools keep fitting their rows when it changes.
constexpr double rowHeight = 28;

// Pairs the word kept in the state with the text shown on screen. Pop-ups show the label but store
// the name, so scripts and menus work on the same words.
struct Label {
    std::string_view name;
    std::string_view label;
};

// The Guides tool's own words for the edges and units the state holds.
constexpr std::array<Label, 4> edgeLabels = {{
    {"top", captureone_names::guideFromTop},
    {"bottom", captureone_names::guideFromBottom},
    {"left", captureone_names::guideFromLeft},
    {"right", captureone_names::guideFromRight},
}};
// The names must stay equal to the unit words the guide script handler accepts and to the default
// in SimulatedGuideRow. The order here is the order of the items in the menu.
constexpr std::array<Label, 5> unitLabels = {{
    {"pixels", captureone_names::guidePixels},
    {"inches", captureone_names::guideInches},
    {"millimeters", captureone_names::guideMillimeters},
    {"centimeters", captureone_names::guideCentimeters},
    {"percent", captureone_names::guidePercent},
}};

// A linear search that returns the label of the first matching name, so "bottom" gives
// guideFromBottom.
template <std::size_t N>
std::string labelOf(const std::array<Label, N>& labels, std::string_view name) {
    for (const auto& entry : labels) {
        if (entry.name == name) {
            return std::string(entry.label);
        }
    }
    // A word without a label is shown as it is instead of leaving the pop-up empty.
    return std::string(name);
}

// The lookup for actions that write to a row. Elements keep the index they were built with, so
// after a reset an old element may ask for row 2 of an empty list and gets null; callers must
// check. The pointer is only good until the rows change.
SimulatedGuideRow* guideRow(SimulatedCaptureOneState& state, std::size_t index) {
    auto& rows = state.tools.guides.rows;
    return index < rows.size() ? &rows[index] : nullptr;
}

// The read-only twin, used by computed values, which receive a const state.
const SimulatedGuideRow* guideRow(const SimulatedCaptureOneState& state, std::size_t index) {
    const auto& rows = state.tools.guides.rows;
    return index < rows.size() ? &rows[index] : nullptr;
}

// The recipe of the export row at that index; none for a heading or a row that went away.
template <typename State>
auto* recipe(State& state, std::size_t index) {
    // The return type follows State, so a const state gives a pointer to const and one function
    // serves both reading and pressing. The range test comes first, which keeps rows[index] from
    // being read past the end.
    auto& rows = state.tools.exportRecipes;
    return index < rows.size() && !rows[index].isGroup ? &rows[index] : nullptr;
}

// Accepts only a value that holds a double. A text such as "50" gives nothing, which the slider
// setter turns into illegalArgument.
std::optional<double> numberOf(const AccessibilityValue& value) {
    if (const auto* number = std::get_if<double>(&value)) {
        return *number;
    }
    return std::nullopt;
}

// A check box's press: nothing while presses are ignored; otherwise the value flips, and with
// a settle delay the old value keeps showing for that long.
SimulatedResult pressCheckBox(SimulatedCaptureOneState& state, const std::string& key,
                              bool& value) {
    auto& tools = state.tools;
    // An ignored press still reports success, so the caller can only notice it by reading the
    // value back. With a count of 2, the first two presses do nothing and the third flips the box.
    if (tools.checkBoxPressesIgnored > 0) {
        --tools.checkBoxPressesIgnored;
        return {};
    }
    if (tools.checkBoxSettleDelay > 0) {
        // The old value has to be recorded before the flip below. A box that is off and pressed at
        // uptime 10 with a delay of 0.5 is stored as false until 10.5.
        tools.pendingCheckBoxes.push_back(
            {key, value, simulatedUptime(state) + tools.checkBoxSettleDelay});
    }
    // The state changes at once even when the check box still shows the old value, so the recipe
    // script already reports the new setting while the element lags behind.
    value = !value;
    return {};
}

// Gives the number a check box shows, 1 for on and 0 for off, preferring a value that is still
// settling over the stored one.
AccessibilityValue shownCheckBoxValue(const SimulatedCaptureOneState& state, const std::string& key,
                                      bool value) {
    const double now = simulatedUptime(state);
    for (const auto& pending : state.tools.pendingCheckBoxes) {
        // The oldest entry still running wins. A box that is off, pressed at 10 and again at 10.2
        // with a delay of 0.5, shows 0 until 10.5, then 1 until 10.7, then the stored 0. An entry
        // whose time has passed no longer matches.
        if (pending.key == key && now < pending.showsAt) {
            return pending.shownValue ? 1.0 : 0.0;
        }
    }
    return value ? 1.0 : 0.0;
}

// Adds a button whose click and AXPress do the same thing, so both ways of pressing it have one
// effect.
void addButton(SimulatedInterfaceBuilder& builder, std::string_view parent, std::string key,
               std::string_view identifier, std::string title, SimulatedFrame frame,
               SimulatedElement::Action press = {}) {
    SimulatedElement& button = builder.add(parent, std::move(key), "AXButton", frame);
    button.values["AXIdentifier"] = std::string(identifier);
    button.values["AXTitle"] = std::move(title);
    // A button without a handler still gets one that succeeds and changes nothing, so pressing it
    // is answered like any other press.
    if (!press) {
        press = [](SimulatedCaptureOneState&) -> SimulatedResult { return {}; };
    }
    // Copied here before the next line moves the handler away; in the other order the click would
    // get a moved-from function.
    button.click = press;
    button.actions["AXPress"] = std::move(press);
}

// A pop-up button of a guide row: shows a text, opens a menu of choices with "AXShowMenu" or
// "AXPress" (or a click), and a chosen item sets the row.
template <std::size_t N>
void addPopUp(SimulatedInterfaceBuilder& builder, std::string_view parent, const std::string& key,
              SimulatedFrame frame, std::size_t row, const std::array<Label, N>& labels,
              std::string SimulatedGuideRow::*field, const SimulatedToolsLayout& layout) {
    SimulatedElement& popUp = builder.add(parent, key, "AXPopUpButton", frame);
    // The closure keeps a reference to the label table, which works because the tables passed in
    // live for the whole program. A table local to a caller would be gone by the time the value is
    // read.
    popUp.computed["AXValue"] =
        [row, &labels,
         field](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
        const SimulatedGuideRow* guide = guideRow(state, row);
        if (guide == nullptr) {
            return std::nullopt;
        }
        return labelOf(labels, (*guide).*field);
    };
    // Only records which pop-up is open. The menu itself appears in elements built from a layout
    // that carries this key. There is one such key, so opening another pop-up replaces it, and
    // pressing the same one again leaves it open.
    const auto open = [key](SimulatedCaptureOneState& state) -> SimulatedResult {
        state.accessibility.openPopUpKey = key;
        return {};
    };
    popUp.actions["AXShowMenu"] = open;
    popUp.actions["AXPress"] = open;
    popUp.click = open;
    // The menu and its items exist only for the pop-up named in the layout; for the others the
    // button is all there is.
    if (layout.openPopUpKey != key) {
        return;
    }
    const std::string menuKey = key + "/menu";
    builder.add(key, menuKey, "AXMenu",
                SimulatedFrame{frame.x, frame.y + frame.height, 160, rowHeight * N});
    double y = frame.y + frame.height;
    for (const auto& entry : labels) {
        SimulatedElement& item = builder.add(menuKey, menuKey + "/" + std::string(entry.label),
                                             "AXMenuItem", SimulatedFrame{frame.x, y, 160, 22});
        item.values["AXTitle"] = std::string(entry.label);
        // Copies the stored word rather than the label, since the row keeps "left" while the item
        // shows guideFromLeft. The member pointer decides whether edge or units is set.
        const auto choose = [row, field, name = std::string(entry.name)](
                                SimulatedCaptureOneState& state) -> SimulatedResult {
            // Cleared before the row is looked up, so the menu closes even when the row has gone
            // and the choice fails with cannotComplete.
            state.accessibility.openPopUpKey.reset();
            if (SimulatedGuideRow* guide = guideRow(state, row)) {
                (*guide).*field = name;
                return {};
            }
            return std::unexpected(AccessibilityError::cannotComplete);
        };
        item.actions["AXPress"] = choose;
        item.click = choose;
        y += 22;
    }
}

// Builds the header buttons and a table with one row per guide counted in the layout. Each row
// holds a units pop-up, an edge pop-up and a coordinate field, all tied to the guide by its index.
void buildGuidesTool(SimulatedInterfaceBuilder& builder, SimulatedFrame frame,
                     const SimulatedToolsLayout& layout) {
    const std::string tool = "tools/guides";
    SimulatedElement& element = builder.add("toolsArea", tool, "AXGroup", frame);
    element.values["AXIdentifier"] = std::string(captureone_names::guidesTool);
    element.values["AXTitle"] = std::string(captureone_names::guidesToolTitle);
    const double x = frame.x;
    const double y = frame.y;
    addButton(builder, tool, tool + "/collapse", captureone_names::toolCollapseButton, "",
              {x + 4, y + 4, 16, 16});
    addButton(builder, tool, tool + "/localCopy", captureone_names::toolLocalCopyButton, "",
              {x + 300, y + 4, 16, 16});
    addButton(builder, tool, tool + "/reset", captureone_names::toolResetButton, "",
              {x + 320, y + 4, 16, 16}, [](SimulatedCaptureOneState& state) -> SimulatedResult {
                  // Removes only the guide lines. Visibility, crop following and colour stay as
                  // they were, unlike with the reset script, which sets those too.
                  state.tools.guides.rows.clear();
                  return {};
              });
    addButton(builder, tool, tool + "/add", captureone_names::guideAddButton, "+",
              {x + 340, y + 4, 16, 16}, [](SimulatedCaptureOneState& state) -> SimulatedResult {
                  // The new row takes the defaults of SimulatedGuideRow: top, pixels, distance 0.
                  // It has no elements until the tools are built from a layout that counts it.
                  state.tools.guides.rows.push_back({});
                  return {};
              });
    // The table starts 28 below the tool's top and ends 8 above its bottom. With two guides it is
    // 60 high, in a tool that is 96 high.
    const SimulatedFrame tableFrame{x, y + 28, frame.width,
                                    rowHeight * static_cast<double>(layout.guideRowCount) + 4};
    builder.add(tool, tool + "/scroll", "AXScrollArea", tableFrame);
    const std::string table = tool + "/table";
    SimulatedElement& tableElement = builder.add(tool + "/scroll", table, "AXTable", tableFrame);
    tableElement.values["AXIdentifier"] = std::string(captureone_names::guideTable);
    for (std::size_t index = 0; index < layout.guideRowCount; ++index) {
        const std::string row = fmt::format("{}/row{}", table, index);
        const double rowY = tableFrame.y + rowHeight * static_cast<double>(index);
        // Rows are listed as rows and as children, as tables list them.
        builder.add(table, row, "AXRow", SimulatedFrame{x, rowY, frame.width, rowHeight}, "AXRows");
        builder.alsoList(table, "AXChildren", row);
        addPopUp(builder, row, row + "/units", {x + 8, rowY + 2, 60, 24}, index, unitLabels,
                 &SimulatedGuideRow::units, layout);
        addPopUp(builder, row, row + "/edge", {x + 76, rowY + 2, 120, 24}, index, edgeLabels,
                 &SimulatedGuideRow::edge, layout);
        const std::string fieldKey = row + "/coordinate";
        SimulatedElement& field =
            builder.add(row, fieldKey, "AXTextField", SimulatedFrame{x + 204, rowY + 2, 90, 24});
        field.values["AXIdentifier"] = std::string(captureone_names::guideCoordinateField);
        field.focusable = true;
        field.computed["AXValue"] =
            [index,
             fieldKey](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
            // Typed text wins over the stored distance until Return takes it away, whether or not
            // it reads as a number.
            const auto pending = state.tools.pendingFieldTexts.find(fieldKey);
            if (pending != state.tools.pendingFieldTexts.end()) {
                return pending->second;
            }
            const SimulatedGuideRow* guide = guideRow(state, index);
            if (guide == nullptr) {
                return std::nullopt;
            }
            return simulatedFieldText(guide->distance);
        };
        field.setters["AXValue"] = [fieldKey](SimulatedCaptureOneState& state,
                                              const AccessibilityValue& value) -> SimulatedResult {
            // The field takes text only; a numeric value is refused. Setting it changes no guide
            // yet, so a caller that skips Return sees its text in the field while the distance
            // stays the same.
            const auto* typed = std::get_if<std::string>(&value);
            if (typed == nullptr) {
                return std::unexpected(AccessibilityError::illegalArgument);
            }
            state.tools.pendingFieldTexts[fieldKey] = *typed;
            return {};
        };
        // Return confirms what was typed; a text that is not a number puts the old value back.
        field.returnKey = [index, fieldKey](SimulatedCaptureOneState& state) -> SimulatedResult {
            const auto pending = state.tools.pendingFieldTexts.find(fieldKey);
            // With nothing typed, Return succeeds and leaves the distance alone, so the settle
            // offset is not added a second time.
            if (pending == state.tools.pendingFieldTexts.end()) {
                return {};
            }
            const auto number = numberFromFieldText(pending->second);
            // The number is read before this because the text goes with the erased entry. Erasing
            // happens for bad text too, which is what makes the field fall back to the stored
            // distance.
            state.tools.pendingFieldTexts.erase(pending);
            if (SimulatedGuideRow* guide = guideRow(state, index); guide && number) {
                // A confirmed 12.5 with a settle offset of 0.25 is stored as 12.75, and the field
                // then shows 12.75.
                guide->distance = *number + state.tools.guideDistanceSettleOffset;
            }
            return {};
        };
    }
}

// Builds four rows from one table, each with a label and a slider. The member pointer in the table
// is what links a slider to its field in the overlay state.
void buildOverlayTool(SimulatedInterfaceBuilder& builder, SimulatedFrame frame) {
    const std::string tool = "tools/overlay";
    SimulatedElement& element = builder.add("toolsArea", tool, "AXGroup", frame);
    element.values["AXIdentifier"] = std::string(captureone_names::overlayTool);
    element.values["AXTitle"] = std::string(captureone_names::overlayToolTitle);
    struct Slider {
        std::string_view name;
        double SimulatedOverlay::*value;
        double minimum;
        double maximum;
    };
    constexpr std::array<Slider, 4> sliders = {{
        {captureone_names::overlayScale, &SimulatedOverlay::scale, 1, 400},
        {captureone_names::overlayHorizontal, &SimulatedOverlay::horizontal, -100, 100},
        {captureone_names::overlayVertical, &SimulatedOverlay::vertical, -100, 100},
        {captureone_names::overlayOpacity, &SimulatedOverlay::opacity, 0, 100},
    }};
    double y = frame.y + 28;
    for (const auto& slider : sliders) {
        const std::string row = tool + "/" + std::string(slider.name);
        builder.add(tool, row, "AXGroup", SimulatedFrame{frame.x, y, frame.width, rowHeight});
        SimulatedElement& label = builder.add(row, row + "/label", "AXStaticText",
                                              SimulatedFrame{frame.x + 8, y + 4, 90, 20});
        label.computed["AXValue"] =
            [name = std::string(slider.name)](
                const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
            // The label can be replaced through the state, but the element keys keep using the
            // slider's own name, so a changed wording does not move the row to another key.
            const auto& labels = state.tools.overlayRowLabels;
            const auto shown = labels.find(name);
            return shown == labels.end() ? name : shown->second;
        };
        SimulatedElement& control = builder.add(row, row + "/slider", "AXSlider",
                                                SimulatedFrame{frame.x + 100, y + 4, 240, 20});
        control.values["AXMinValue"] = slider.minimum;
        control.values["AXMaxValue"] = slider.maximum;
        const auto member = slider.value;
        control.computed["AXValue"] =
            [member](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
            return state.tools.overlay.*member;
        };
        // Copies the slider entry because the table is local to this function and the setter runs
        // after it has returned.
        control.setters["AXValue"] = [member, slider](
                                         SimulatedCaptureOneState& state,
                                         const AccessibilityValue& value) -> SimulatedResult {
            const auto number = numberOf(value);
            // Non-finite numbers have to be stopped here, since clamping would let a NaN through
            // into the state.
            if (!number || !std::isfinite(*number)) {
                return std::unexpected(AccessibilityError::illegalArgument);
            }
            // The offset is added before clamping, so the result stays in range. With an offset of
            // 3, opacity 50 becomes 53, while 99 becomes 100.
            state.tools.overlay.*member = std::clamp(*number + state.tools.sliderSettleOffset,
                                                     slider.minimum, slider.maximum);
            return {};
        };
        y += rowHeight;
    }
}

// Builds the collapse button and, when the list is open, one outline row per entry. A row's index
// counts group headings too and is used directly in exportRecipes, so both lists must keep the
// same order.
void buildExportTool(SimulatedInterfaceBuilder& builder, SimulatedFrame frame,
                     const SimulatedToolsLayout& layout) {
    const std::string tool = "tools/export";
    SimulatedElement& element = builder.add("toolsArea", tool, "AXGroup", frame);
    element.values["AXIdentifier"] = std::string(captureone_names::exportRecipesTool);
    element.values["AXTitle"] = std::string(captureone_names::exportRecipesToolTitle);
    const std::string list = tool + "/recipes";
    SimulatedElement& listElement = builder.add(tool, list, "AXGroup");
    listElement.values["AXIdentifier"] = std::string(captureone_names::exportRecipeList);
    SimulatedElement& collapse = builder.add(list, list + "/collapse", "AXButton",
                                             SimulatedFrame{frame.x + 4, frame.y + 4, 16, 16});
    collapse.values["AXIdentifier"] = std::string(captureone_names::toolCollapseButton);
    // Reads 1 while the list is open and 0 while it is collapsed, taken from the state and not
    // from the layout.
    collapse.computed["AXValue"] =
        [](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
        return state.tools.exportRecipeListCollapsed ? 0.0 : 1.0;
    };
    collapse.actions["AXPress"] = [](SimulatedCaptureOneState& state) -> SimulatedResult {
        // With this switch on, a press reports success but leaves the list as it is, in either
        // direction.
        if (!state.tools.recipeListStaysCollapsed) {
            state.tools.exportRecipeListCollapsed = !state.tools.exportRecipeListCollapsed;
        }
        return {};
    };
    collapse.click = collapse.actions["AXPress"];
    // A collapsed list has only its button; the scroll area, outline and rows are not built at
    // all.
    if (layout.exportListCollapsed) {
        return;
    }
    const SimulatedFrame outlineFrame{frame.x, frame.y + 28, frame.width, frame.height - 28};
    builder.add(list, list + "/scroll", "AXScrollArea", outlineFrame);
    const std::string outline = list + "/outline";
    builder.add(list + "/scroll", outline, "AXOutline", outlineFrame);
    for (std::size_t index = 0; index < layout.exportRows.size(); ++index) {
        const auto& [name, isGroup] = layout.exportRows[index];
        const std::string row = fmt::format("{}/row{}", outline, index);
        const double y = outlineFrame.y + rowHeight * static_cast<double>(index);
        builder.add(outline, row, "AXRow", SimulatedFrame{frame.x, y, frame.width, rowHeight},
                    "AXRows");
        builder.alsoList(outline, "AXChildren", row);
        const std::string cell = row + "/cell";
        builder.add(row, cell, "AXCell");
        // A heading gets a triangle without any action and no check box. Both kinds of row get the
        // name field below.
        if (isGroup) {
            builder.add(cell, cell + "/disclosure", "AXDisclosureTriangle",
                        SimulatedFrame{frame.x + 4, y + 6, 16, 16});
        } else {
            const std::string checkKey = cell + "/check";
            SimulatedElement& check = builder.add(cell, checkKey, "AXCheckBox",
                                                  SimulatedFrame{frame.x + 8, y + 4, 20, 20});
            check.computed["AXValue"] =
                [index, checkKey](
                    const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
                const auto* shown = recipe(state, index);
                if (shown == nullptr) {
                    return std::nullopt;
                }
                return shownCheckBoxValue(state, checkKey, shown->enabled);
            };
            const auto press = [index,
                                checkKey](SimulatedCaptureOneState& state) -> SimulatedResult {
                // Looked up at press time: if the row has gone or has become a heading since the
                // build, the press fails with cannotComplete instead of changing another entry.
                auto* target = recipe(state, index);
                if (target == nullptr) {
                    return std::unexpected(AccessibilityError::cannotComplete);
                }
                return pressCheckBox(state, checkKey, target->enabled);
            };
            check.actions["AXPress"] = press;
            check.click = press;
        }
        SimulatedElement& field = builder.add(cell, cell + "/name", "AXTextField",
                                              SimulatedFrame{frame.x + 32, y + 4, 300, 20});
        // Fixed at build time. The name is part of the layout, so a renamed recipe makes the
        // layouts differ.
        field.values["AXValue"] = name;
    }
}

}  // namespace

// Copies out just what decides which elements exist, so two layouts can be compared to see whether
// the shape changed. Enabled recipes, distances and slider values are left out because closures
// read them live.
SimulatedToolsLayout simulatedToolsLayout(const SimulatedCaptureOneState& state) {
    const SimulatedToolsState& tools = state.tools;
    SimulatedToolsLayout layout;
    layout.toolsVisible = tools.toolsVisible;
    layout.guidesShown = tools.guidesToolShown;
    layout.guidesScrolledAway = tools.guidesToolScrolledAway;
    layout.guideRowCount = tools.guides.rows.size();
    layout.overlayShown = tools.overlayToolShown;
    layout.exportShown = tools.exportToolShown;
    for (const auto& entry : tools.exportRecipes) {
        layout.exportRows.emplace_back(entry.name, entry.isGroup);
    }
    layout.exportListCollapsed = tools.exportRecipeListCollapsed;
    layout.openPopUpKey = state.accessibility.openPopUpKey;
    return layout;
}

// Stacks the shown tools from top to bottom with gaps of 8. With the area at 100 and two guides,
// Guides starts at 108 and is 96 high, Overlay starts at 212 and is 140 high, and Export starts at
// 360.
void buildSimulatedTools(SimulatedInterfaceBuilder& builder, std::string_view windowKey,
                         SimulatedFrame area, const SimulatedToolsLayout& layout) {
    if (!layout.toolsVisible) {
        return;
    }
    SimulatedElement& toolsArea = builder.add(windowKey, "toolsArea", "AXScrollArea", area);
    toolsArea.values["AXIdentifier"] = std::string(captureone_names::toolsArea);
    double y = area.y + 8;
    if (layout.guidesShown) {
        const double height = 40 + rowHeight * static_cast<double>(layout.guideRowCount);
        // Scrolled out of view, the tool sits above the visible part of the area.
        const double toolY = layout.guidesScrolledAway ? -(height + 200) : y;
        buildGuidesTool(builder, SimulatedFrame{area.x, toolY, area.width, height}, layout);
        if (!layout.guidesScrolledAway) {
            y += height + 8;
        }
    }
    if (layout.overlayShown) {
        // The 4 stands for the rows of the slider table in buildOverlayTool and has to change with
        // it.
        const double height = 28 + rowHeight * 4;
        buildOverlayTool(builder, SimulatedFrame{area.x, y, area.width, height});
        y += height + 8;
    }
    if (layout.exportShown) {
        const double height = 36 + rowHeight * static_cast<double>(layout.exportRows.size());
        buildExportTool(builder, SimulatedFrame{area.x, y, area.width, height}, layout);
    }
}

std::string replyBoolean(bool value) {
    return value ? "true" : "false";
}

// The selection clause runs only when there is a document. Handlers call this first and must stop
// on null, before they touch any tool state.
SimulatedDocument* toolScriptDocument(SimulatedCaptureOneState& state,
                                      const platform::Script& script) {
    SimulatedDocument* document = state.currentDocument();
    if (document != nullptr) {
        detail::runSelectionClause(state, *document, script);
    }
    return document;
}

std::string simulatedFieldText(double value) {
    // The tolerance hides rounding noise, so 29.9999999999 is shown as 30 without decimals.
    if (std::fabs(value - std::round(value)) < 1e-9) {
        return fmt::format("{:.0f}", value);
    }
    // Four decimals are written and the trailing zeros dropped: 12.5 becomes 12.5000 and then
    // 12.5.
    std::string text = fmt::format("{:.4f}", value);
    while (text.ends_with('0')) {
        text.pop_back();
    }
    return text;
}

}  // namespace lumora::sim

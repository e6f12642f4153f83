/*
 * Reads the guides set in Capture One and puts a saved set back. Both directions start with a
 * script. Accessibility supplements the rows when reading, and takes over when applying by script
 * fails: it shows the Guides tool, resets the guides, adds the rows that are lacking, fills them
 * in one by one and reads the result back. Methods returning an optional text give nothing on
 * success and the failure message otherwise. Elements are looked up again after steps that can
 * redraw the tool, and waiting goes through the runner's clock.
 */
#include "captureone/adjust/CaptureOneGuides.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/adjust/GuideScripts.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

using Element = platform::AccessibilityElement;

constexpr double guideSettingsTimeout = 1.2;
constexpr double resetGuidesTimeout = 2.5;
constexpr double showGuidesToolTimeout = 2;
// Used for both read-backs, so the script path and the Accessibility path judge a match alike.
constexpr double guideTolerance = 0.02;
// With a pause of 0.04 between looks this allows about 30 looks at most, fewer as each search
// takes time of its own.
constexpr double toolWaitLimit = 1.2;
constexpr double toolLocateLimit = 1.4;
constexpr double menuItemWaitLimit = 1;
constexpr double pollInterval = 0.04;

constexpr std::string_view notRunning = captureOneNotRunningMessage;
// applySavedGuides recognises this failure by comparing texts, so the wording must stay equal to
// that of the failure makeGuidesByScript hands back.
constexpr std::string_view noDocument = "Capture One has no open document";
constexpr std::string_view undecodable = "Lumora could not decode the saved guide preset";
constexpr std::string_view notApplied = "Capture One did not apply the saved guide preset";
constexpr std::string_view noToolControls = "Capture One could not access the Guides tool controls";

// Compares whole texts, case included; the caller trims first.
bool isOneOf(std::string_view text, std::initializer_list<std::string_view> candidates) {
    return std::ranges::find(candidates, text) != candidates.end();
}

}  // namespace

// Judges by the frame alone. An element with an unreadable position or size counts as not visible;
// one at 0, 0 measuring 2 by 2 passes, while one of 20 by 1 does not.
bool CaptureOneGuides::isVisibleElement(const Element& element) const {
    const auto& walker = context_.accessibilityWalker();
    const auto position = walker.pointAttribute("AXPosition", element);
    const auto size = walker.sizeAttribute("AXSize", element);
    return position && size && position->x >= 0 && position->y >= 0 && size->width > 1 &&
           size->height > 1;
}

// An empty result means there was no reply or it could not be parsed. Without the Accessibility
// rows the answer rests on the script alone, and neither tool nor focus is touched.
std::optional<SavedGuidesReference> CaptureOneGuides::readGuideSettings(
    const std::optional<std::string>& cameraIdentifier, bool includeAccessibilityRows) {
    return context_.runWithCaptureOneApplication(
        std::optional<SavedGuidesReference>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::guideSettingsScript(
                bundleIdentifier, cameras_.cameraSelection(cameraIdentifier, false, false));
        },
        guideSettingsTimeout,
        [&](const std::optional<std::string>& reply,
            const platform::RunningApplication& application)
            -> std::optional<SavedGuidesReference> {
            if (!reply) {
                return std::nullopt;
            }
            auto settings = parseGuideSettingsReply(*reply);
            if (!settings || !includeAccessibilityRows) {
                return settings;
            }
            addGuideRowsByAccessibility(*settings, cameraIdentifier, application);
            return settings;
        });
}

// Improves the guides the script reported and leaves them as they are when it cannot. A tool
// already on screen is read first; the tool is opened only when the script listed no guides,
// because that disturbs the user's panels.
void CaptureOneGuides::addGuideRowsByAccessibility(
    SavedGuidesReference& settings, const std::optional<std::string>& cameraIdentifier,
    const platform::RunningApplication& application) {
    if (!context_.accessibilityWalker().accessibility().isProcessTrusted()) {
        return;
    }
    if (const auto tool = guidesToolElement(application)) {
        const auto rows = readGuideRowsByAccessibility(application, tool);
        // Rows scrolled out of view are not counted, so fewer rows than the script listed may be a
        // partial view: two visible rows do not replace three listed guides. With none listed, a
        // visible tool without rows settles the matter and nothing is opened.
        if (rows && rows->size() >= settings.guides.size()) {
            settings.guides = *rows;
            return;
        }
    }
    if (settings.guides.empty()) {
        // Taken before the tool is shown, since showing it can move the focus.
        const auto snapshot = menus_.captureOneFocusSnapshot(application);
        // The result is a failure text, so an empty one means the tool is on screen.
        if (!showGuidesTool(cameraIdentifier)) {
            if (auto rows = readGuideRowsByAccessibility(application, std::nullopt)) {
                settings.guides = std::move(*rows);
            }
        }
        // Also reached when the tool could not be shown, as the attempt may have moved the focus
        // already.
        restoreCaptureOneFocus(snapshot);
    }
}

// Asks for the running application again, because it may have quit in the meantime; in that case
// there is nothing to give the focus back to.
void CaptureOneGuides::restoreCaptureOneFocus(const CaptureOneFocusSnapshot& snapshot) {
    if (const auto application = context_.runningCaptureOneApplication()) {
        context_.toolPanels().restoreFocus(snapshot, *application, true);
    }
}

// Tries the script first, as it needs no work on the windows, and turns to the tool's controls
// only when that fails. Returns nothing on success.
std::optional<std::string> CaptureOneGuides::applySavedGuides(
    const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier) {
    const auto application = context_.runningCaptureOneApplication();
    if (!application || !context_.captureOneBundleIdentifier()) {
        return std::string(notRunning);
    }
    // Checked before anything is sent, so one guide with an unknown edge or unit leaves the
    // present guides untouched.
    const bool decodable = std::ranges::all_of(guides.guides, [](const auto& guide) {
        return guideEdgeLabel(guide.edge) && guideUnitLabel(guide.units);
    });
    if (!decodable) {
        return std::string(undecodable);
    }
    const auto scriptFailure = makeGuidesByScript(guides, cameraIdentifier);
    if (!scriptFailure) {
        return std::nullopt;
    }
    if (!context_.accessibilityWalker().accessibility().isProcessTrusted()) {
        // Accessibility access would not help against these two failures, so they are reported as
        // they are. For other failures the second path could still work, and the user is asked for
        // the access it needs.
        if (*scriptFailure == notRunning || *scriptFailure == noDocument) {
            return scriptFailure;
        }
        return "Allow accessibility access for Lumora to apply Capture One guides";
    }
    const auto snapshot = menus_.captureOneFocusSnapshot(*application);
    // The result is held back until the focus has been restored, on success and failure alike.
    auto result = applyGuidesByAccessibility(guides, cameraIdentifier, *application);
    restoreCaptureOneFocus(snapshot);
    return result;
}

// The order matters: the tool has to be visible before its controls can be found, and the reset
// comes before rows are added so that they are counted from the cleared state. The first failing
// step ends the work, and what was done before it stays.
std::optional<std::string> CaptureOneGuides::applyGuidesByAccessibility(
    const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier,
    const platform::RunningApplication& application) {
    if (auto failure = showGuidesTool(cameraIdentifier)) {
        return failure;
    }
    // The reset also passes on visibility, crop following and colour, which leaves only the rows
    // to be set through the controls.
    const auto resetFailure = context_.runWithCaptureOne(
        std::optional<std::string>(notRunning),
        [&](std::string_view bundleIdentifier) {
            return scripts::resetGuidesScript(
                bundleIdentifier, cameras_.cameraSelection(cameraIdentifier, false, false),
                guides.visible, guides.followCrop, guides.color);
        },
        // A reset without guides never answers "GUIDES_FAILED:".
        resetGuidesTimeout, guideScriptFailure);
    if (resetFailure) {
        return resetFailure;
    }
    platform::Clock& clock = context_.runner().clock();
    context_.workspace().activate(application.processID);
    clock.sleepFor(0.22);
    // Looked up after the reset and the activation, since an element found earlier might no longer
    // be the one shown.
    const auto tool = waitForGuidesToolElement(application, toolWaitLimit);
    if (!tool) {
        return std::string(noToolControls);
    }
    // A saved set without guides needs no rows and goes straight to the read-back.
    if (!guides.guides.empty()) {
        const auto addButton = context_.accessibilityWalker().guideToolAddButton(*tool);
        if (!addButton) {
            return std::string(noToolControls);
        }
        // Rows still present are used again. With one row left and three guides saved, the button
        // is pressed twice, waiting first for two rows and then for three.
        std::size_t rowCount = guideRows(*tool).size();
        while (rowCount < guides.guides.size()) {
            if (!context_.accessibilityWalker().accessibility().performAction(*addButton,
                                                                              "AXPress")) {
                return "Capture One could not add a guide row";
            }
            // Each row has to appear before the next press; otherwise a slow row could not be told
            // from a press that had no effect.
            if (!waitForGuideRowCount(application, rowCount + 1, toolWaitLimit)) {
                return "Capture One could not add all saved guides";
            }
            ++rowCount;
        }
        if (auto failure = setGuideRowsByAccessibility(guides, application)) {
            return failure;
        }
    }
    clock.sleepFor(0.18);
    // Rows are read through the tool only when guides were saved; for an empty set the script's
    // answer is enough.
    const auto readBack = readGuideSettings(cameraIdentifier, !guides.guides.empty());
    // A missing read-back is a failure here, unlike in makeGuidesByScript, because no script reply
    // has confirmed the rows.
    if (readBack && guidesMatch(*readBack, guides, guideTolerance)) {
        return std::nullopt;
    }
    return std::string(notApplied);
}

// Makes all guides with one script and compares what the application then reports. A mismatch is
// returned as a failure, which sends applySavedGuides on to the tool's controls.
std::optional<std::string> CaptureOneGuides::makeGuidesByScript(
    const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier) {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::string(notRunning);
    }
    std::vector<scripts::GuideScriptLine> lines;
    for (const auto& guide : guides.guides) {
        const auto edge = normalizedGuideEdge(guide.edge);
        const auto units = normalizedGuideUnit(guide.units);
        if (edge && units) {
            lines.push_back({.edge = *edge, .units = *units, .distance = guide.distance});
        }
    }
    // The loop skips guides it cannot normalise; the count reveals that, and the script is not run
    // with part of the set.
    if (lines.size() < guides.guides.size()) {
        return std::string(undecodable);
    }
    const auto script = scripts::makeGuidesScript(
        *bundleIdentifier, cameras_.cameraSelection(cameraIdentifier, false, false), guides.visible,
        guides.followCrop, guides.color, lines);
    if (!script) {
        return std::string(undecodable);
    }
    const auto reply = context_.runAppleScript(*script, resetGuidesTimeout);
    if (auto failure = guideScriptFailure(reply)) {
        return failure;
    }
    // Gives the application a moment to take over the guides before they are read back.
    context_.runner().clock().sleepFor(0.16);
    // Capture One that stops answering after "OK" has taken the guides as far as can be told.
    const auto readBack = readGuideSettings(cameraIdentifier, false);
    if (!readBack || guidesMatch(*readBack, guides, guideTolerance)) {
        return std::nullopt;
    }
    return std::string(notApplied);
}

// Succeeds only when the tool has been found on screen; a good reply from the script is not
// enough.
std::optional<std::string> CaptureOneGuides::showGuidesTool(
    const std::optional<std::string>& cameraIdentifier) {
    return context_.runWithCaptureOneApplication(
        std::optional<std::string>(notRunning),
        [&](std::string_view bundleIdentifier) {
            return scripts::showGuidesToolScript(
                bundleIdentifier, cameras_.cameraSelection(cameraIdentifier, false, false));
        },
        showGuidesToolTimeout,
        [&](const std::optional<std::string>& reply,
            const platform::RunningApplication& application) -> std::optional<std::string> {
            if (auto failure = showGuidesToolFailure(reply)) {
                return failure;
            }
            return waitForVisibleGuidesTool(application);
        });
}

std::optional<std::string> CaptureOneGuides::waitForVisibleGuidesTool(
    const platform::RunningApplication& application) {
    platform::Clock& clock = context_.runner().clock();
    // The search comes before the deadline test, so the tool is looked for at least once, and one
    // found in the last round still counts.
    const double deadline = clock.uptime() + toolLocateLimit;
    while (true) {
        if (guidesToolElement(application)) {
            // A short pause for the panel to settle before the callers use its controls.
            clock.sleepFor(0.12);
            return std::nullopt;
        }
        if (clock.uptime() >= deadline) {
            return "Capture One prepared the Guides tab, but Lumora could not locate the visible "
                   "Guides tool";
        }
        clock.sleepFor(pollInterval);
    }
}

// Looks once, without waiting. The focused window goes first, so its tool is preferred when
// several windows show one.
std::optional<Element> CaptureOneGuides::guidesToolElement(
    const platform::RunningApplication& application) {
    const auto& walker = context_.accessibilityWalker();
    platform::Accessibility& accessibility = walker.accessibility();
    if (!accessibility.isProcessTrusted()) {
        return std::nullopt;
    }
    const Element applicationElement = accessibility.applicationElement(application.processID);
    std::vector<Element> windows;
    if (auto focused = walker.elementAttribute("AXFocusedWindow", applicationElement)) {
        windows.push_back(*focused);
    }
    if (auto window = walker.focusedOrFirstWindow(applicationElement)) {
        windows.push_back(*window);
    }
    const auto listed = walker.elementListAttribute("AXWindows", applicationElement);
    windows.insert(windows.end(), listed.begin(), listed.end());
    // The three sources overlap. If the focused window is also the first one listed, it arrives
    // three times, and this list spares the repeated searches of a whole window.
    std::vector<Element> searched;
    for (const auto& window : windows) {
        if (std::ranges::find(searched, window) != searched.end()) {
            continue;
        }
        searched.push_back(window);
        // A tool found scrolled out of view ends the search of that window.
        const auto tool = walker.findElementWithIdentifier(window, AccessibilityWalker::fullSearch,
                                                           captureone_names::guidesTool);
        if (tool && isVisibleElement(*tool)) {
            return tool;
        }
    }
    return std::nullopt;
}

// Returns as soon as the tool is visible. The look after the loop catches a tool that appeared
// during the last pause, and even a limit of 0 gets one look.
std::optional<Element> CaptureOneGuides::waitForGuidesToolElement(
    const platform::RunningApplication& application, double limit) {
    platform::Clock& clock = context_.runner().clock();
    const double deadline = clock.uptime() + limit;
    while (clock.uptime() < deadline) {
        if (auto tool = guidesToolElement(application)) {
            return tool;
        }
        clock.sleepFor(pollInterval);
    }
    return guidesToolElement(application);
}

// Rows out of view are left out, so an index into the result counts visible rows. A missing table
// and a table without visible rows both give an empty list.
std::vector<Element> CaptureOneGuides::guideRows(const Element& tool) {
    const auto& walker = context_.accessibilityWalker();
    const auto table = walker.findElementWithIdentifier(tool, AccessibilityWalker::fullSearch,
                                                        captureone_names::guideTable);
    if (!table) {
        return {};
    }
    std::vector<Element> rows;
    for (const auto& row : walker.elementListAttribute("AXRows", *table)) {
        if (isVisibleElement(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Finds the tool and its rows anew at every check, because adding a row may replace the elements.
// More rows than asked for also count as reached.
bool CaptureOneGuides::waitForGuideRowCount(const platform::RunningApplication& application,
                                            std::size_t count, double limit) {
    const auto reached = [&] {
        const auto tool = guidesToolElement(application);
        return tool && guideRows(*tool).size() >= count;
    };
    platform::Clock& clock = context_.runner().clock();
    const double deadline = clock.uptime() + limit;
    while (clock.uptime() < deadline) {
        if (reached()) {
            return true;
        }
        clock.sleepFor(pollInterval);
    }
    return reached();
}

// Finds the two pop-ups and the distance field of one row. Anything less than two visible pop-ups
// and a field gives no result.
std::optional<CaptureOneGuides::GuideRowControls> CaptureOneGuides::guideRowControls(
    const Element& row) {
    const auto& walker = context_.accessibilityWalker();
    std::vector<Element> popUps;
    for (const auto& popUp : descendantsWithRole("AXPopUpButton", row)) {
        if (isVisibleElement(popUp)) {
            popUps.push_back(popUp);
        }
    }
    if (popUps.size() < 2) {
        return std::nullopt;
    }
    const auto field = walker.findElementWithIdentifier(row, AccessibilityWalker::fullSearch,
                                                        captureone_names::guideCoordinateField);
    if (!field) {
        return std::nullopt;
    }
    std::optional<Element> units;
    std::optional<Element> direction;
    for (const auto& popUp : popUps) {
        auto shown = walker.stringAttribute("AXValue", popUp);
        // The title is consulted only when there is no value at all, not when the value is blank.
        if (!shown) {
            shown = walker.stringAttribute("AXTitle", popUp);
        }
        shown = text::trimmedWhiteSpace(shown.value_or(""));
        // The pop-ups are recognised by the text they show, so their order in the row does not
        // matter as long as both texts are known.
        if (isOneOf(*shown, {captureone_names::guidePercent, captureone_names::guidePixels,
                             captureone_names::guideMillimeters, captureone_names::guideCentimeters,
                             captureone_names::guideInches})) {
            units = popUp;
        }
        if (isOneOf(*shown,
                    {captureone_names::guideFromTop, captureone_names::guideFromLeft,
                     captureone_names::guideFromRight, captureone_names::guideFromBottom})) {
            direction = popUp;
        }
    }
    // Pop-ups showing texts of their own are told apart by their order.
    if (units && direction && *units != *direction) {
        return GuideRowControls{*units, *direction, *field};
    }
    // Taken to be units first, direction second. If only one of the two was recognised, that
    // finding is dropped and the order decides for both.
    return GuideRowControls{popUps[0], popUps[1], *field};
}

// Starts from the tool each time, so the controls belong to the row as it is now. It waits for the
// tool but not for the row: an index beyond the visible rows gives nothing at once.
std::optional<CaptureOneGuides::GuideRowControls> CaptureOneGuides::guideRowControlsAt(
    std::size_t index, const platform::RunningApplication& application) {
    const auto tool = waitForGuidesToolElement(application, toolWaitLimit);
    if (!tool) {
        return std::nullopt;
    }
    const auto rows = guideRows(*tool);
    if (index >= rows.size()) {
        return std::nullopt;
    }
    return guideRowControls(rows[index]);
}

// All or nothing: a single unreadable row makes the whole reading fail, so a partial list cannot
// replace the guides from the script. An empty list is a valid answer and means the tool shows no
// rows.
std::optional<std::vector<SavedGuideDefinition>> CaptureOneGuides::readGuideRowsByAccessibility(
    const platform::RunningApplication& application, const std::optional<Element>& guidesTool) {
    // A tool handed in is used without waiting; otherwise this waits for one to appear.
    const auto tool =
        guidesTool ? guidesTool : waitForGuidesToolElement(application, toolWaitLimit);
    if (!tool) {
        return std::nullopt;
    }
    const auto& walker = context_.accessibilityWalker();
    std::vector<SavedGuideDefinition> guides;
    for (const auto& row : guideRows(*tool)) {
        const auto controls = guideRowControls(row);
        if (!controls) {
            return std::nullopt;
        }
        const auto unitsText = menus_.accessibilityElementText(controls->units, 2);
        const auto edgeText = menus_.accessibilityElementText(controls->direction, 2);
        const auto units = unitsText ? guideUnitFromLabel(*unitsText) : std::nullopt;
        const auto edge = edgeText ? guideEdgeFromLabel(*edgeText) : std::nullopt;
        auto distanceText = walker.stringAttribute("AXValue", controls->coordinateField);
        // The field's own value is preferred; its text is used when no value can be read.
        if (!distanceText) {
            distanceText = menus_.accessibilityElementText(controls->coordinateField, 2);
        }
        const auto distance = numberFromFieldText(distanceText);
        if (!units || !edge || !distance) {
            return std::nullopt;
        }
        guides.push_back({.edge = *edge, .units = *units, .distance = *distance});
    }
    return guides;
}

// Puts guide n into row n, so there must be at least as many visible rows as guides. It stops at
// the first failure and leaves the rows filled so far.
std::optional<std::string> CaptureOneGuides::setGuideRowsByAccessibility(
    const SavedGuidesReference& guides, const platform::RunningApplication& application) {
    platform::Accessibility& accessibility = context_.accessibilityWalker().accessibility();
    // Opens the pop-up and chooses the item with that title.
    const auto choose = [&](const Element& popUp, const std::string& title) {
        // Some pop-ups may refuse the first action, so a press is tried before giving up.
        if (!accessibility.performAction(popUp, "AXShowMenu") &&
            !accessibility.performAction(popUp, "AXPress")) {
            return false;
        }
        // The menu may take a moment to open, so the item is waited for.
        const auto item = waitForMenuItem(title, application, menuItemWaitLimit);
        if (!item || !accessibility.performAction(*item, "AXPress")) {
            return false;
        }
        // Leaves time for the choice to take effect before the row is looked up again.
        context_.runner().clock().sleepFor(0.12);
        return true;
    };
    for (std::size_t index = 0; index < guides.guides.size(); ++index) {
        const SavedGuideDefinition& guide = guides.guides[index];
        // Messages count from 1, so index 0 is reported as guide 1.
        const std::string number = std::to_string(index + 1);
        const auto unitsTitle = guideUnitLabel(guide.units);
        const auto edgeTitle = guideEdgeLabel(guide.edge);
        if (!unitsTitle || !edgeTitle) {
            return std::string(undecodable);
        }
        auto controls = guideRowControlsAt(index, application);
        if (!controls || !choose(controls->units, *unitsTitle)) {
            return "Capture One could not set the units for guide " + number;
        }
        // Choosing the units may have redrawn the row, so the controls found before that are not
        // used again.
        controls = guideRowControlsAt(index, application);
        if (!controls || !choose(controls->direction, *edgeTitle)) {
            return "Capture One could not set the direction for guide " + number;
        }
        // The distance comes last, when the unit and the edge it refers to are already in place.
        controls = guideRowControlsAt(index, application);
        if (!controls || !context_.toolPanels().setNumericField(controls->coordinateField,
                                                                application, guide.distance)) {
            return "Capture One could not set the distance for guide " + number;
        }
    }
    return std::nullopt;
}

std::vector<Element> CaptureOneGuides::descendantsWithRole(std::string_view role,
                                                           const Element& element) const {
    const auto& walker = context_.accessibilityWalker();
    // Bounded and each element once: Capture One lists some elements under several
    // attributes, and an unbounded walk of its tree never ends.
    return walker.descendants(element, AccessibilityWalker::fullSearch,
                              [&](const Element& candidate) {
                                  // An element without a readable role compares unequal and is
                                  // left out.
                                  return walker.stringAttribute("AXRole", candidate) == role;
                              });
}

std::vector<Element> CaptureOneGuides::menuItems(const Element& element) const {
    return descendantsWithRole("AXMenuItem", element);
}

// Searches the whole application, because an open menu need not lie inside the pop-up's row.
// Unlike waitForGuidesToolElement it takes no last look after the deadline.
std::optional<Element> CaptureOneGuides::waitForMenuItem(
    std::string_view title, const platform::RunningApplication& application, double limit) {
    const auto& walker = context_.accessibilityWalker();
    const std::string wanted = text::trimmedWhiteSpace(title);
    platform::Clock& clock = context_.runner().clock();
    const double deadline = clock.uptime() + limit;
    while (clock.uptime() < deadline) {
        const Element applicationElement =
            walker.accessibility().applicationElement(application.processID);
        for (const auto& item : menuItems(applicationElement)) {
            // Both titles are trimmed before they are compared. An item of the same title can
            // exist elsewhere in the application, so it must also be visible to be chosen.
            if (text::trimmedWhiteSpace(walker.stringAttribute("AXTitle", item).value_or("")) ==
                    wanted &&
                isVisibleElement(item)) {
                return item;
            }
        }
        clock.sleepFor(pollInterval);
    }
    return std::nullopt;
}

SavedGuidesReference CaptureOneGuides::savedGuidePresetFiles(
    const SavedGuidesReference& reference) const {
    // The qualification is needed: inside the class the plain name would find this method instead
    // of the free function.
    return lumora::savedGuidePresetFiles(reference, context_.captureOnePaths());
}

}  // namespace lumora

/*
 * Applies saved styles in Capture One, sets the style for the next capture and finds out what the
 * user has just saved as a style. Applying tries up to three routes in order: a script with the
 * style's name, the custom styles menu, and a script that copies the adjustments from the image
 * the style came from. Names are matched against the list Capture One gives, and menu paths are
 * derived from where style files lie below the Styles folder. Nothing is cached, so each call asks
 * the application and the disk again. Methods that apply or set something return none on success
 * and a message on failure.
 */
#include "captureone/adjust/CaptureOneStyles.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/accessibility/MenuScripting.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/adjust/StyleFiles.h"
#include "captureone/adjust/StyleScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "platform/AtomicFile.h"
#include "text/Text.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

constexpr double selectedVariantTimeout = 1.2;
constexpr double applyStyleTimeout = 4;
constexpr double menuTargetTimeout = 2.5;
constexpr double availableStylesTimeout = 1;
constexpr double nextCaptureStyleTimeout = 3;
constexpr double spotlightTimeout = 6;
// Waited after activating Capture One, before its menu is pressed, and again after a successful
// press.
constexpr double menuSettlePause = 0.18;

// Both files exist and hold different bytes: the style was saved over in Capture One after
// the copy was taken. A file that cannot be read decides nothing.
bool styleFileWasReplaced(const SavedStyleReference& style) {
    if (style.sourceStyleFilePath.empty() || style.styleFilePath.empty()) {
        return false;
    }
    // The error code keeps a failed lookup from throwing; such a file counts as absent, and the
    // style is not reported as replaced.
    std::error_code error;
    if (!fs::exists(style.sourceStyleFilePath, error) || !fs::exists(style.styleFilePath, error)) {
        return false;
    }
    const auto source = platform::readWholeFile(style.sourceStyleFilePath);
    const auto copy = platform::readWholeFile(style.styleFilePath);
    return source && copy && *source != *copy;
}

// The replies both apply scripts give alike (no answer, no document, nothing to apply to);
// none for any other reply.
std::optional<std::string> sharedApplyFailure(std::string_view answer) {
    // Callers turn a missing reply into empty text, so no answer ends here as well.
    if (answer.empty()) {
        return "Capture One did not respond";
    }
    if (answer == "NO_DOCUMENT") {
        return "Capture One has no open document";
    }
    if (answer == "NO_TARGET") {
        return "Select an image in Capture One to apply the saved style";
    }
    return std::nullopt;
}

// Absolute, "." and ".." resolved, no trailing "/": the form in which paths are compared.
fs::path standardized(const fs::path& path) {
    return standardizedPath(path.string());
}

}  // namespace

std::optional<SavedStyleReference> CaptureOneStyles::selectedVariantReference(
    const std::optional<std::string>& cameraIdentifier) {
    return context_.runWithCaptureOne(
        std::optional<SavedStyleReference>(), automation_.accessBeforeScript(),
        [&](std::string_view bundleIdentifier) {
            return scripts::selectedVariantReferenceScript(bundleIdentifier, cameraIdentifier);
        },
        selectedVariantTimeout,
        [](const std::optional<std::string>& reply) -> std::optional<SavedStyleReference> {
            const std::string trimmed = reply ? text::trimmedWhiteSpace(*reply) : std::string();
            if (trimmed.empty()) {
                return std::nullopt;
            }
            // The reply holds variant ID, image path and image name, separated by "||". Missing
            // parts read as empty: "12||/a/b" gives ID 12, path /a/b and no name.
            const auto parts = detail::splitAtSeparator(trimmed, "||");
            const auto part = [&](std::size_t index) {
                return index < parts.size() ? text::trimmedWhiteSpace(parts[index]) : std::string();
            };
            SavedStyleReference reference;
            reference.variantID = part(0);
            reference.imagePath = part(1);
            reference.imageName = part(2);
            // A reply of separators alone, such as "||||", is not blank but identifies nothing, so
            // it gives none.
            if (reference.variantID.empty() && reference.imagePath.empty() &&
                reference.imageName.empty()) {
                return std::nullopt;
            }
            return reference;
        });
}

// Returns false when no suitable dialog or field is found. The dialog's known name field is tried
// first, then any text field under stricter conditions.
bool CaptureOneStyles::focusSaveStyleNameField() {
    const auto match = menus_.frontSheetOrDialog();
    if (!match) {
        return false;
    }
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    platform::Accessibility& accessibility = walker.accessibility();
    auto field =
        walker.findSaveAsNameField(match->dialog, AccessibilityWalker::saveAsNameFieldSearch);
    if (!field) {
        // The fallback takes the first text field found, so the dialog must have the right title
        // and both a Save and a Cancel button. Otherwise the focus could land in a field of some
        // other dialog.
        if (!isSaveStyleDialogTitle(walker.stringAttribute("AXTitle", match->dialog)) ||
            !walker.findButton(captureone_names::saveButtonTitle, match->dialog) ||
            !walker.findButton(captureone_names::cancelButtonTitle, match->dialog)) {
            return false;
        }
        field = walker.findElementWithRole(match->dialog, AccessibilityWalker::fullSearch,
                                           "AXTextField");
        if (!field) {
            return false;
        }
    }
    // The order goes from outside in: activate the application if needed, focus and raise the
    // window, then focus the field.
    const std::int32_t processID = match->application.processID;
    if (!context_.toolPanels().isActiveApplication(processID)) {
        context_.workspace().activate(processID);
    }
    (void)accessibility.setAttributeValue(accessibility.applicationElement(processID),
                                          "AXFocusedWindow", match->window);
    (void)accessibility.performAction(match->window, "AXRaise");
    (void)accessibility.setAttributeValue(*field, "AXFocused", true);
    // True means the field was found and the focus requested; the results of the requests are not
    // checked.
    return true;
}

// Tries the routes from the most direct to the copy of adjustments. A missing document or target
// stops at once, as another route would meet the same obstacle, while other failures may pass on
// to the next route.
std::optional<std::string> CaptureOneStyles::applySavedStyle(
    const SavedStyleReference& style, const std::optional<std::string>& cameraIdentifier) {
    if (style.isEmpty()) {
        return "No saved style to apply";
    }
    const auto application = context_.runningCaptureOneApplication();
    if (!application || !application->bundleIdentifier) {
        return std::string(captureOneNotRunningMessage);
    }
    const std::string& bundleIdentifier = *application->bundleIdentifier;
    // Checked before the first route, because applying by name would use the new contents of the
    // style and not the saved ones.
    if (styleFileWasReplaced(style)) {
        return "This style was replaced in Capture One. Use a different filename for each style "
               "preset.";
    }
    // Tells whether the script that copies adjustments has an image to copy from.
    const bool hasSource = !style.variantID.empty() || !style.imagePath.empty();

    // The unlisted fallback is allowed here because the script's reply shows whether the guessed
    // name worked.
    if (const auto name = resolvedStyleName(style, true); name && !name->empty()) {
        const auto reply = context_.runAppleScript(
            scripts::applyStyleByNameScript(bundleIdentifier, *name, cameraIdentifier),
            applyStyleTimeout);
        const std::string answer = text::trimmedWhiteSpace(reply.value_or(""));
        if (answer == "OK") {
            return std::nullopt;
        }
        if (auto failure = sharedApplyFailure(answer)) {
            return failure;
        }
        // With neither variant ID nor image path, a name that was found but could not be applied
        // ends the attempt here. The menu is still tried for such a style when no name could be
        // resolved.
        if (!hasSource) {
            return "Capture One could not apply the saved custom style";
        }
    }

    platform::Accessibility& accessibility = context_.accessibilityWalker().accessibility();
    if (accessibility.isProcessTrusted()) {
        // The target is prepared only when a menu path exists. The preparation returns text on
        // failure, so the negation means it is ready; if it is not, the copy route follows.
        if (const auto menuPath = styleMenuPath(style);
            menuPath && !prepareStyleMenuTarget(bundleIdentifier, cameraIdentifier)) {
            const auto snapshot = context_.toolPanels().focusSnapshot(*application);
            context_.workspace().activate(application->processID);
            context_.runner().clock().sleepFor(menuSettlePause);
            // The result is negated because these calls give something back only on failure. The
            // second way of clicking is used just when the first did not work.
            bool pressed = !menus_.pressCaptureOneMenuPath(*application, *menuPath);
            if (!pressed) {
                pressed = !menus_.systemEventsMenuClick(*application, *menuPath);
            }
            // The focus is restored whether or not the press worked, before the method returns or
            // goes on to the copy route.
            context_.toolPanels().restoreFocus(snapshot, *application, false);
            if (pressed) {
                context_.runner().clock().sleepFor(menuSettlePause);
                return std::nullopt;
            }
        }
    }

    // The last route ignores the style's name and files and takes the adjustments from the saved
    // variant or image.
    const auto reply = context_.runAppleScript(
        scripts::copyStyleAdjustmentsScript(bundleIdentifier, style.variantID, style.imagePath,
                                            cameraIdentifier),
        applyStyleTimeout);
    const std::string answer = text::trimmedWhiteSpace(reply.value_or(""));
    if (answer == "OK") {
        return std::nullopt;
    }
    if (auto failure = sharedApplyFailure(answer)) {
        return failure;
    }
    if (answer == "NO_SOURCE") {
        return "The saved style source image is no longer available in Capture One";
    }
    // Only the start is compared, since more text may follow the colon; that text is not passed on
    // in the message.
    if (answer.starts_with("COPY_FAILED:")) {
        return "Capture One could not read adjustments from the saved style source";
    }
    if (answer.starts_with("APPLY_FAILED:")) {
        return "Capture One could not apply the saved style to the selected image";
    }
    return "Capture One could not apply the saved style";
}

// An empty list can mean no styles or no reply; callers cannot tell the two apart.
std::vector<std::string> CaptureOneStyles::availableStyleNames() const {
    return context_.runWithCaptureOne(
        std::vector<std::string>(),
        [](std::string_view bundleIdentifier) {
            return scripts::availableStyleNamesScript(bundleIdentifier);
        },
        availableStylesTimeout,
        [](const std::optional<std::string>& reply) {
            return detail::nonBlankReplyLines(reply.value_or(""));
        });
}

// Returns the name as Capture One spells it, not the saved spelling, so a saved "warm" can give
// "Warm". The fallback flag matters only when the list is empty; with a filled list, a name
// without a unique match gives none.
std::optional<std::string> CaptureOneStyles::resolvedStyleName(const SavedStyleReference& style,
                                                               bool allowUnlistedFallback) const {
    const auto candidates = styleNameCandidates(style);
    if (candidates.empty()) {
        return std::nullopt;
    }
    const auto listed = availableStyleNames();
    if (listed.empty()) {
        return allowUnlistedFallback ? std::optional(candidates.front()) : std::nullopt;
    }
    // First pass: the same name ignoring case and diacritics; then a listed name that ends in
    // a folder separator and the candidate. Each pass needs exactly one listed name.
    for (int pass = 0; pass < 2; ++pass) {
        // Earlier candidates win within a pass, but all of them go through the exact comparison
        // before a name inside a folder is considered.
        for (const auto& candidate : candidates) {
            const std::string foldedCandidate = text::folded(text::trimmedWhiteSpace(candidate));
            std::vector<const std::string*> found;
            for (const auto& name : listed) {
                const bool matches =
                    pass == 0 ? text::folded(text::trimmedWhiteSpace(name)) == foldedCandidate
                              : styleNameHasSuffixComponent(name, candidate);
                if (matches) {
                    found.push_back(&name);
                }
            }
            // Two or more hits are ambiguous and do not decide; the search goes on with the next
            // candidate, so the wrong one of two styles with the same name is not picked.
            if (found.size() == 1) {
                return *found.front();
            }
        }
    }
    return std::nullopt;
}

// Files from the Styles folder come first, then those from the file search, and this order is
// kept. Callers that pass false avoid waiting for the search.
std::vector<fs::path> CaptureOneStyles::userStyleFiles(bool includeSpotlight) const {
    std::vector<fs::path> found = styleFilesBelow(context_.captureOnePaths().stylesFolder());
    if (includeSpotlight) {
        const auto searched = spotlightStyleFiles();
        found.insert(found.end(), searched.begin(), searched.end());
    }
    std::vector<fs::path> files;
    for (const auto& candidate : found) {
        // Paths are standardized before they are compared, so one file reached by two spellings is
        // listed once.
        const fs::path path = standardized(candidate);
        std::error_code error;
        if (path.empty() || std::ranges::find(files, path) != files.end() ||
            !fs::exists(path, error)) {
            continue;
        }
        files.push_back(path);
    }
    return files;
}

// Covers the whole Capture One root and not just the Styles folder. Without a search service the
// result is empty, as with no hits.
std::vector<fs::path> CaptureOneStyles::spotlightStyleFiles() const {
    if (context_.fileSearch() == nullptr) {
        return {};
    }
    platform::FileSearchQuery query;
    query.folders = {context_.captureOnePaths().root};
    query.extensions = {"costyle"};
    query.timeout = spotlightTimeout;
    return context_.fileSearch()->search(query);
}

// Lists existing files for the style from the best to the weakest: its recorded source file, files
// in the Styles folder with the same UUID, then the saved copy.
std::vector<fs::path> CaptureOneStyles::nativeStyleFileCandidates(
    const SavedStyleReference& style) const {
    std::vector<fs::path> candidates;
    // Drops blank paths, missing files and repeats, so the first mention of a file fixes its place
    // in the order.
    const auto add = [&](std::string_view path) {
        const std::string trimmed = text::trimmedWhiteSpace(path);
        if (trimmed.empty()) {
            return;
        }
        const fs::path file = standardized(trimmed);
        std::error_code error;
        if (!fs::exists(file, error) || std::ranges::find(candidates, file) != candidates.end()) {
            return;
        }
        candidates.push_back(file);
    };
    add(style.sourceStyleFilePath);
    if (!style.styleFilePath.empty()) {
        const fs::path managed = standardized(style.styleFilePath);
        if (const auto uuid = styleUUID(managed)) {
            std::vector<fs::path> sameStyle;
            for (const auto& file : userStyleFiles(false)) {
                std::error_code error;
                if (file != managed && fs::is_regular_file(file, error) &&
                    styleUUID(file) == uuid) {
                    sameStyle.push_back(file);
                }
            }
            // The file nearest the top of the Styles folder is the one its menu shows first.
            const auto depth = [&](const fs::path& file) {
                // Depth is the number of menu levels: a file directly in the Styles folder has 1,
                // one in a subfolder 2. A file outside the folder gets the largest value and sorts
                // last, and the stable sort keeps the found order among equals.
                const auto components = customStyleMenuComponents(file);
                return components ? components->size() : std::numeric_limits<std::size_t>::max();
            };
            std::ranges::stable_sort(sameStyle, {}, depth);
            for (const auto& file : sameStyle) {
                add(file.string());
            }
        }
    }
    add(style.styleFilePath);
    return candidates;
}

// Turns a file's place below the Styles folder into menu titles: with the folder /S, the file
// /S/Film/Warm.costyle gives "Film" and "Warm".
std::optional<std::vector<std::string>> CaptureOneStyles::customStyleMenuComponents(
    const fs::path& file) const {
    const std::string filePath = standardized(file).string();
    const std::string folderPath = standardized(context_.captureOnePaths().stylesFolder()).string();
    // The added "/" keeps a sibling such as /S2/Warm.costyle from passing as a file below /S, and
    // excludes the folder itself.
    if (!filePath.starts_with(folderPath + "/")) {
        return std::nullopt;
    }
    std::vector<std::string> components;
    std::string part;
    for (char character : std::string_view(filePath).substr(folderPath.size() + 1)) {
        if (character == '/') {
            if (!part.empty()) {
                components.push_back(std::move(part));
            }
            // The text may just have been moved from, so it is cleared to a known empty state
            // before the next part is collected.
            part.clear();
        } else {
            part += character;
        }
    }
    if (!part.empty()) {
        components.push_back(std::move(part));
    }
    if (components.empty()) {
        return std::nullopt;
    }
    // Only the last extension goes, so "Warm.v2.costyle" becomes "Warm.v2"; folder names keep
    // their dots.
    components.back() = fs::path(components.back()).stem().string();
    return components;
}

std::optional<std::vector<std::string>> CaptureOneStyles::styleMenuPath(
    const SavedStyleReference& style) const {
    // The first candidate below the Styles folder decides. A saved copy kept elsewhere has no menu
    // components and is passed over.
    for (const auto& file : nativeStyleFileCandidates(style)) {
        const auto components = customStyleMenuComponents(file);
        if (components && !components->empty()) {
            std::vector<std::string> path(captureone_names::customStylesMenuPath.begin(),
                                          captureone_names::customStylesMenuPath.end());
            path.insert(path.end(), components->begin(), components->end());
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneStyles::prepareStyleMenuTarget(
    std::string_view bundleIdentifier, const std::optional<std::string>& cameraIdentifier) const {
    const auto reply = context_.runAppleScript(
        scripts::prepareStyleMenuTargetScript(bundleIdentifier, cameraIdentifier),
        menuTargetTimeout);
    if (!reply) {
        return "Capture One did not respond";
    }
    std::string answer = text::trimmedWhiteSpace(*reply);
    if (answer == "OK") {
        return std::nullopt;
    }
    // Any other reply counts as a failure, even a blank one: the result then holds an empty text,
    // which still differs from none.
    return answer;
}

std::optional<std::string> CaptureOneStyles::setNextCaptureStyle(
    const SavedStyleReference& style, const std::optional<std::string>& documentID) {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return "Capture One is not running.";
    }
    if (styleFileWasReplaced(style)) {
        return "The saved style changed in Capture One. Save it again.";
    }
    // No unlisted fallback here: when the list is empty or the match is not unique, nothing is
    // set.
    const auto name = resolvedStyleName(style, false);
    if (!name) {
        return "Capture One could not find a unique match for the saved style.";
    }
    const auto reply = context_.runAppleScript(
        scripts::setNextCaptureStyleScript(*bundleIdentifier, *name, documentID),
        nextCaptureStyleTimeout, ScriptRunnerState::defaultPacingInterval);
    if (!reply || text::trimmedWhiteSpace(*reply) != "OK") {
        return "Capture One could not set the next-capture style.";
    }
    return std::nullopt;
}

// Picks the style file written last after the save began, and joins its name and path to the
// variant that was selected. None when no file is newer.
std::optional<SavedStyleReference> CaptureOneStyles::newlySavedStyleFile(
    platform::WallTime saveStart, const SavedStyleReference& selectedVariant) const {
    std::optional<fs::path> newest;
    platform::WallTime newestTime = saveStart;
    for (const auto& file : userStyleFiles(false)) {
        std::error_code error;
        if (!isStyleFile(file)) {
            continue;
        }
        // A folder whose name looks like a style file is skipped, as is an entry whose status
        // cannot be read.
        const auto status = fs::status(file, error);
        if (error || !fs::is_regular_file(status)) {
            continue;
        }
        const auto written = fs::last_write_time(file, error);
        // File times use their own clock and must be converted before they can be compared with
        // the start of the save. An unreadable time becomes the earliest possible one, so that
        // file is not chosen.
        const platform::WallTime modified =
            error ? platform::WallTime::min()
                  : std::chrono::time_point_cast<platform::WallTime::duration>(
                        std::chrono::file_clock::to_sys(written));
        // The comparison is strict, and the limit rises with each hit. With a start of 10:00:00
        // and files from 09:59:00, 10:00:03 and 10:00:05, the last is chosen; a file written
        // exactly at the start is not.
        if (modified > newestTime) {
            newest = file;
            newestTime = modified;
        }
    }
    if (!newest) {
        return std::nullopt;
    }
    // ID, image path and image name come from the selected variant, which lets applySavedStyle
    // fall back to copying its adjustments.
    SavedStyleReference reference;
    reference.variantID = text::trimmedWhiteSpace(selectedVariant.variantID);
    reference.imagePath = text::trimmedWhiteSpace(selectedVariant.imagePath);
    reference.imageName = text::trimmedWhiteSpace(selectedVariant.imageName);
    reference.styleName = text::trimmedWhiteSpace(newest->stem().string());
    reference.styleFilePath = text::trimmedWhiteSpace(newest->string());
    return reference;
}

}  // namespace lumora

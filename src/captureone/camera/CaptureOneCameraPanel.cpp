/*
 * Finds the camera settings outline in Capture One's window through Accessibility, reads its rows
 * as names and values, and makes a snapshot of the camera and its exposure from them.
 * accessibilityCameraSnapshot is the way in and runs the whole read on
 * accessibilitySnapshotQueue_; the private methods use the cached members without a lock, so they
 * must be called from there. Two caches save work: the finished snapshot for 0.2 s, and the
 * outline element for 60 s, which spares the search through the window. A failed read leaves the
 * last snapshot in place.
 */
#include "captureone/camera/CaptureOneCameraPanel.h"

#include <algorithm>

#include "camera/values/ExposureValues.h"
#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/camera/CameraAttributeNames.h"
#include "captureone/runner/BridgeContext.h"
#include "text/Text.h"

namespace lumora {

namespace {

using platform::AccessibilityElement;

constexpr double accessibilitySnapshotTTL = 0.2;
constexpr double cameraSettingsOutlineCacheTTL = 60;
// Counted from the start of the failed search: one begun at 100 holds off the next until 105.
constexpr double failedCameraSettingsOutlineLookupCooldown = 5;
// How far below a cell its text may sit.
constexpr int cellTextDepth = 2;

// A time that was never set is never within the age, and the limit itself is already too old.
bool isWithin(const std::optional<double>& since, double now, double age) {
    return since && now - *since < age;
}

std::string normalizedPanelValue(const std::string& value,
                                 std::string (*fieldNormaliser)(std::string_view)) {
    // An unusable value returns as noCameraValue at once, so the field's own normaliser does not
    // see it.
    const std::string usable = normalizedCameraValue(value);
    return usable == noCameraValue ? usable : fieldNormaliser(usable);
}

}  // namespace

CaptureOneCameraPanel::CaptureOneCameraPanel(BridgeContext& context)
    : context_(context),
      accessibilitySnapshotQueue_(
          context.makeSerialQueue("lumora.captureone.accessibility-snapshot")) {}

std::optional<CaptureOneUISnapshot> CaptureOneCameraPanel::accessibilityCameraSnapshot() {
    return accessibilitySnapshotQueue_->syncResult([&]() -> std::optional<CaptureOneUISnapshot> {
        // The time is set only together with a snapshot, so a fresh time means there is one to
        // return.
        if (isWithin(cachedAccessibilitySnapshotAt_, context_.uptime(), accessibilitySnapshotTTL)) {
            return cachedAccessibilitySnapshot_;
        }
        // Capture One in front is the user at work: its panel is not walked then.
        const auto application = context_.runningCaptureOneApplication();
        if (application && !application->isActive) {
            // A failed build changes neither the cached snapshot nor its time, so the next call
            // tries again without waiting out the 0.2 s.
            if (auto snapshot = buildAccessibilityCameraSnapshot()) {
                cachedAccessibilitySnapshot_ = snapshot;
                cachedAccessibilitySnapshotAt_ = context_.uptime();
                return snapshot;
            }
        }
        return cachedAccessibilitySnapshot_;
    });
}

// Leaves lastCameraSettingsOutlineLookupAt_ alone, so forgetting the outline after a failed search
// does not lift the cooldown.
void CaptureOneCameraPanel::forgetCameraSettingsOutline() {
    cachedCameraSettingsOutlineElement_.reset();
    cachedCameraSettingsOutlineProcessID_.reset();
    cachedCameraSettingsOutlineAt_.reset();
}

std::optional<CaptureOneUISnapshot> CaptureOneCameraPanel::buildAccessibilityCameraSnapshot() {
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    const auto application = context_.runningCaptureOneApplication();
    if (!walker.accessibility().isProcessTrusted() || !application) {
        forgetCameraSettingsOutline();
        return std::nullopt;
    }
    const AccessibilityElement applicationElement =
        walker.accessibility().applicationElement(application->processID);
    // While a menu has the focus nothing is read, but the cached outline is kept for the next
    // call.
    if (const auto focused = walker.elementAttribute("AXFocusedUIElement", applicationElement)) {
        const std::string role = walker.stringAttribute("AXRole", *focused).value_or("");
        if (role == "AXMenu" || role == "AXMenuItem" || role == "AXMenuBarItem") {
            return std::nullopt;
        }
    }
    // An outline that no longer yields a camera falls through to a new search instead of ending
    // the read.
    if (const auto outline = cachedCameraSettingsOutline(application->processID)) {
        if (auto snapshot = parseCameraSettingsOutline(*outline)) {
            return snapshot;
        }
    }

    const double now = context_.uptime();
    if (isWithin(lastCameraSettingsOutlineLookupAt_, now,
                 failedCameraSettingsOutlineLookupCooldown)) {
        return std::nullopt;
    }
    // Set before the search and cleared only when an outline is found, so every way of failing
    // below starts the cooldown.
    lastCameraSettingsOutlineLookupAt_ = now;
    std::optional<AccessibilityElement> outline;
    if (const auto window = walker.focusedOrFirstWindow(applicationElement)) {
        // The outline is looked for inside the camera settings tool only; a search of the whole
        // window could end at another tool's outline.
        if (const auto panel = walker.findElementWithIdentifier(
                *window, AccessibilityWalker::fullSearch, captureone_names::cameraSettingsTool)) {
            outline =
                walker.findElementWithRole(*panel, AccessibilityWalker::fullSearch, "AXOutline");
        }
    }
    if (!outline) {
        forgetCameraSettingsOutline();
        return std::nullopt;
    }
    cachedCameraSettingsOutlineElement_ = outline;
    cachedCameraSettingsOutlineProcessID_ = application->processID;
    cachedCameraSettingsOutlineAt_ = context_.uptime();
    // Clearing the time lets the search run at once if this outline later stops reading, for
    // example when the panel is rebuilt.
    lastCameraSettingsOutlineLookupAt_.reset();
    auto snapshot = parseCameraSettingsOutline(*outline);
    // An outline without a recognisable camera is not worth keeping for 60 s.
    if (!snapshot) {
        forgetCameraSettingsOutline();
    }
    return snapshot;
}

std::optional<platform::AccessibilityElement> CaptureOneCameraPanel::cachedCameraSettingsOutline(
    std::int32_t processID) const {
    // An element belongs to the process it was read from, so after a restart of Capture One the
    // old one must not be used. The age counts from when the outline was found; reuse does not
    // extend it.
    if (!cachedCameraSettingsOutlineElement_ ||
        cachedCameraSettingsOutlineProcessID_ != processID ||
        !isWithin(cachedCameraSettingsOutlineAt_, context_.uptime(),
                  cameraSettingsOutlineCacheTTL)) {
        return std::nullopt;
    }
    return cachedCameraSettingsOutlineElement_;
}

// Gives at most one text per cell, in cell order. Cells without text are left out, so an index in
// the result is not a column number.
std::vector<std::string> CaptureOneCameraPanel::outlineRowTexts(
    const platform::AccessibilityElement& row) const {
    const AccessibilityWalker& walker = context_.accessibilityWalker();
    const auto ownText = [&](const AccessibilityElement& element) -> std::optional<std::string> {
        for (std::string_view attribute : {"AXTitle", "AXValue", "AXDescription"}) {
            if (auto value = walker.stringAttribute(attribute, element)) {
                std::string trimmed = text::trimmedWhiteSpace(*value);
                if (!trimmed.empty()) {
                    return trimmed;
                }
            }
        }
        return std::nullopt;
    };
    std::vector<std::string> texts;
    for (const auto& cell : walker.elementListAttribute("AXChildren", row)) {
        std::optional<std::string> cellText = ownText(cell);
        if (!cellText) {
            // A cell that shows its text in a field or label below it.
            walker.depthFirstSearch(cell, {cellTextDepth, 4000},
                                    [&](const AccessibilityElement& element) {
                                        // The search also visits the cell itself, whose own text
                                        // has just been tried.
                                        if (element == cell) {
                                            return false;
                                        }
                                        cellText = ownText(element);
                                        return cellText.has_value();
                                    });
        }
        if (!cellText) {
            continue;
        }
        const std::string folded = text::lowercased(*cellText);
        // Compared without case, keeping the first spelling: cells "ISO", "iso" and "200" give
        // "ISO" and "200". Without this the repeated label would be taken for the value, which is
        // read from the second text.
        const bool repeated = std::any_of(texts.begin(), texts.end(), [&](const std::string& seen) {
            return text::lowercased(seen) == folded;
        });
        if (!repeated) {
            texts.push_back(std::move(*cellText));
        }
    }
    return texts;
}

std::optional<CaptureOneUISnapshot> CaptureOneCameraPanel::parseCameraSettingsOutline(
    const platform::AccessibilityElement& outline) const {
    std::optional<std::string> title;
    // Rows in the panel's order; the first row of a name wins.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& row : context_.accessibilityWalker().elementListAttribute("AXRows", outline)) {
        const auto texts = outlineRowTexts(row);
        // A row with a single text can only serve as the title, and only the first that looks like
        // a camera brand does. Other single texts are dropped.
        if (texts.size() == 1 && !title && isCameraBrandText(texts.front())) {
            title = texts.front();
        } else if (texts.size() >= 2 &&
                   std::none_of(entries.begin(), entries.end(),
                                [&](const auto& entry) { return entry.first == texts[0]; })) {
            entries.emplace_back(texts[0], texts[1]);
        }
    }
    // Returns the first match in the panel's order. The matcher gets both the normalised key and
    // the name as shown, because the aperture test works on the latter.
    const auto valueOf = [&](auto&& matches) -> std::optional<std::string> {
        for (const auto& [name, value] : entries) {
            if (matches(normalizedAttributeName(name), name)) {
                return value;
            }
        }
        return std::nullopt;
    };

    auto model = valueOf([](const std::string& key, const std::string&) {
        return key == "model" || key == "cameramodel";
    });
    // The title stands in for a missing model row. With neither, the camera cannot be named and
    // the outline counts as unread.
    if (!model) {
        model = title;
    }
    if (!model) {
        return std::nullopt;
    }
    // The serial number is preferred because two bodies of one model share the model text; without
    // usable digits the model has to do.
    std::string identifier = *model;
    if (const auto serial = valueOf(
            [](const std::string& key, const std::string&) { return key == "serialnumber"; })) {
        if (const auto digits = digitsOnly(*serial)) {
            identifier = "serial:" + *digits;
        }
    }

    const std::string none(noCameraValue);
    const auto iso = valueOf([](const std::string& key, const std::string&) {
        return isPlainValueAttributeKey(key) && isISOAttributeKey(key);
    });
    const auto shutter = valueOf([](const std::string& key, const std::string&) {
        return isPlainValueAttributeKey(key) && isShutterAttributeKey(key);
    });
    const auto aperture = valueOf(
        [](const std::string&, const std::string& name) { return isApertureAttributeName(name); });
    // A row that is missing gives noCameraValue, and so does the lens, which is not read from the
    // panel.
    CameraSettings settings{
        iso ? normalizedPanelValue(*iso, normalizedISO) : none,
        shutter ? normalizedPanelValue(*shutter, normalizedShutter) : none,
        aperture ? normalizedPanelValue(*aperture, normalizedAperture) : none,
        none,
    };
    const bool hasValues =
        settings.iso != none || settings.shutter != none || settings.aperture != none;
    // A camera without exposure values still gives a snapshot, with empty settings, so callers
    // must check the settings separately.
    return CaptureOneUISnapshot{
        .displayName = *model,
        .activeIdentifier = identifier,
        .availableIdentifiers = cameraIdentifierCandidates(identifier, *model),
        .settings = hasValues ? std::optional(settings) : std::nullopt,
    };
}

}  // namespace lumora

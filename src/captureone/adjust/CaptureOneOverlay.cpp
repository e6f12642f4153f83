/*
 * Reads and restores the current document's overlay through two channels: a script carries
 * visibility, follow crop and the image path, while scale, position and opacity are read and
 * written on the sliders of the Overlay tool. Reading runs the script first and goes to the
 * sliders when there is an image. Applying checks the values and the sliders first, then runs the
 * script and sets the sliders last. Both directions find the sliders through one lookup that can
 * show the tool and wait for it. Slider elements are not kept between calls, so each step works on
 * elements found anew.
 */
#include "captureone/adjust/CaptureOneOverlay.h"

#include <algorithm>
#include <cmath>

#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/adjust/OverlayScripts.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "text/Text.h"

namespace lumora {

namespace {

using Element = platform::AccessibilityElement;

constexpr double overlaySettingsTimeout = 1.2;
constexpr double applyOverlayTimeout = 4;
constexpr double showOverlayToolTimeout = 2;
constexpr double sliderTolerance = 0.0001;
constexpr int sliderAttempts = 4;
// With the pause below, a tool that does not show costs ten lookups and 10 x 0.05 = 0.5 of
// waiting.
constexpr int toolAppearanceTries = 10;
constexpr double retryInterval = 0.05;

// The order in which sliders are written. Its length is also the number of different sliders a
// lookup must find, so a kind left out here would be neither written nor required.
constexpr OverlaySlider sliderOrder[] = {OverlaySlider::scale, OverlaySlider::horizontal,
                                         OverlaySlider::vertical, OverlaySlider::opacity};

// A slider without a readable number is not within tolerance, so it is written again and cannot be
// confirmed.
bool withinTolerance(std::optional<double> value, double target) {
    return value && std::fabs(*value - target) <= sliderTolerance;
}

}  // namespace

// The handler needs the application besides the reply, because the sliders are looked up in that
// application's windows.
std::optional<SavedOverlayReference> CaptureOneOverlay::readOverlaySettings(
    const std::optional<std::string>& cameraIdentifier) {
    return context_.runWithCaptureOneApplication(
        std::optional<SavedOverlayReference>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::overlaySettingsScript(
                bundleIdentifier, cameras_.cameraSelection(cameraIdentifier, false, false));
        },
        overlaySettingsTimeout,
        [&](const std::optional<std::string>& reply,
            const platform::RunningApplication& application) {
            return overlaySettingsFromReply(reply, application);
        });
}

std::optional<SavedOverlayReference> CaptureOneOverlay::overlaySettingsFromReply(
    const std::optional<std::string>& reply, const platform::RunningApplication& application) {
    // A missing reply becomes empty text, so no answer, a blank answer and no document all give
    // none.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty() || trimmed == "NO_DOCUMENT") {
        return std::nullopt;
    }
    // The three lines are indexed below without a bounds check, so a short reply is padded. A
    // reply of two lines gives an empty image path and returns with the default slider values.
    auto lines = detail::replyLines(trimmed);
    while (lines.size() < 3) {
        lines.emplace_back();
    }
    SavedOverlayReference overlay;
    overlay.visible = isTrueText(lines[0]);
    overlay.followCrop = isTrueText(lines[1]);
    overlay.imagePath = text::trimmedWhiteSpace(lines[2]);
    // Without an image the sliders mean nothing, so the tool is left alone.
    overlay.opacity = 100;
    overlay.scale = 100;
    overlay.horizontalPosition = 0;
    overlay.verticalPosition = 0;
    if (overlay.imagePath.empty()) {
        return overlay;
    }
    // The application passed in must carry a bundle identifier, as it is dereferenced here.
    const auto sliders = showOverlayToolSliders(application, *application.bundleIdentifier);
    if (!sliders) {
        return std::nullopt;
    }
    const auto& walker = context_.accessibilityWalker();
    const auto opacity = walker.numericValue(sliders->at(OverlaySlider::opacity));
    const auto scale = walker.numericValue(sliders->at(OverlaySlider::scale));
    const auto horizontal = walker.numericValue(sliders->at(OverlaySlider::horizontal));
    const auto vertical = walker.numericValue(sliders->at(OverlaySlider::vertical));
    // One unreadable slider drops the whole result, so the defaults set above are not mixed with
    // real values and then saved as if they had been read.
    if (!opacity || !scale || !horizontal || !vertical) {
        return std::nullopt;
    }
    overlay.opacity = *opacity;
    overlay.scale = *scale;
    overlay.horizontalPosition = *horizontal;
    overlay.verticalPosition = *vertical;
    return overlay;
}

std::optional<std::string> CaptureOneOverlay::applyOverlaySettings(
    const SavedOverlayReference& overlay, const std::optional<std::string>& cameraIdentifier) {
    const auto application = context_.runningCaptureOneApplication();
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!application || !bundleIdentifier) {
        return std::string(captureOneNotRunningMessage);
    }
    // One map serves the validity check, the writes and the final confirmation, so all three work
    // on the same values.
    const std::map<OverlaySlider, double> targets = {
        {OverlaySlider::opacity, overlay.opacity},
        {OverlaySlider::scale, overlay.scale},
        {OverlaySlider::horizontal, overlay.horizontalPosition},
        {OverlaySlider::vertical, overlay.verticalPosition},
    };
    // An infinite or NaN target could not be confirmed within the tolerance. Refusing it here
    // leaves the document untouched.
    for (const auto& [slider, target] : targets) {
        if (!std::isfinite(target)) {
            return "The saved overlay contains invalid settings.";
        }
    }
    // Without the sliders the overlay could only be restored in part, so nothing is changed.
    if (!showOverlayToolSliders(*application, *bundleIdentifier)) {
        return "Open the Overlay tool in Capture One and allow Accessibility to restore the exact "
               "settings.";
    }
    // The script runs only once the sliders are known to be reachable, which is required even for
    // an overlay without an image.
    const auto reply = context_.runAppleScript(
        scripts::applyOverlayScript(*bundleIdentifier,
                                    cameras_.cameraSelection(cameraIdentifier, false, false),
                                    overlay.visible, overlay.followCrop, overlay.imagePath),
        applyOverlayTimeout);
    if (auto failure = applyOverlayFailure(reply)) {
        return failure;
    }
    // The sliders come after the script and are looked up again, not taken from the check above.
    return restoreOverlaySliders(targets, *application);
}

// Goes from the focused or first window to its tools area, then to the Overlay tool and its rows.
// A missing step gives none, which callers take as the tool not being shown.
std::optional<CaptureOneOverlay::OverlaySliders> CaptureOneOverlay::overlaySliders(
    const platform::RunningApplication& application) {
    const auto& walker = context_.accessibilityWalker();
    const Element applicationElement =
        walker.accessibility().applicationElement(application.processID);
    const auto window = walker.focusedOrFirstWindow(applicationElement);
    if (!window) {
        return std::nullopt;
    }
    const auto toolsArea = walker.findToolsArea(*window, AccessibilityWalker::toolsAreaSearch);
    if (!toolsArea) {
        return std::nullopt;
    }
    const auto tool = walker.findOverlayTool(*toolsArea, AccessibilityWalker::overlayToolSearch);
    if (!tool) {
        return std::nullopt;
    }
    OverlaySliders sliders;
    for (const auto& row : walker.elementListAttribute("AXChildren", *tool)) {
        const auto children = walker.elementListAttribute("AXChildren", row);
        const auto slider = std::ranges::find_if(children, [&](const Element& child) {
            return walker.stringAttribute("AXRole", child) == "AXSlider";
        });
        if (slider == children.end()) {
            continue;
        }
        // A row is recognised by its title, its description or the text of its static labels,
        // tried in that order. The first one that names a slider kind decides.
        std::vector<std::optional<std::string>> labels = {
            walker.stringAttribute("AXTitle", row),
            walker.stringAttribute("AXDescription", row),
        };
        for (const auto& child : children) {
            if (walker.stringAttribute("AXRole", child) == "AXStaticText") {
                labels.push_back(menus_.accessibilityElementText(child, 0));
            }
        }
        for (const auto& label : labels) {
            const auto kind = label ? fromRawValue(OverlaySlider{}, *label) : std::nullopt;
            if (kind) {
                sliders[*kind] = *slider;
                break;
            }
        }
    }
    // The map holds one entry for each kind, so repeated rows do not help: two scale rows, one
    // horizontal and one vertical make three entries and give none.
    if (sliders.size() < std::size(sliderOrder)) {
        return std::nullopt;
    }
    return sliders;
}

std::optional<CaptureOneOverlay::OverlaySliders> CaptureOneOverlay::showOverlayToolSliders(
    const platform::RunningApplication& application, std::string_view bundleIdentifier) {
    if (!context_.accessibilityWalker().accessibility().isProcessTrusted()) {
        return std::nullopt;
    }
    // When the sliders can already be found, no script runs and the interface stays as it is.
    if (auto sliders = overlaySliders(application)) {
        return sliders;
    }
    const auto reply = context_.runAppleScript(scripts::showOverlayToolScript(bundleIdentifier),
                                               showOverlayToolTimeout);
    if (!reply || text::trimmedWhiteSpace(*reply) != "OK") {
        return std::nullopt;
    }
    // An OK from the script does not prove the sliders can be found yet, so they are polled.
    for (int attempt = 1; attempt <= toolAppearanceTries; ++attempt) {
        if (auto sliders = overlaySliders(application)) {
            return sliders;
        }
        context_.runner().clock().sleepFor(retryInterval);
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneOverlay::restoreOverlaySliders(
    const std::map<OverlaySlider, double>& targets,
    const platform::RunningApplication& application) {
    const auto& walker = context_.accessibilityWalker();
    // Each attempt finds the sliders anew, so elements replaced in the meantime are not reused. An
    // attempt that finds none still counts and pauses.
    for (int attempt = 1; attempt <= sliderAttempts; ++attempt) {
        if (const auto sliders = overlaySliders(application)) {
            for (const OverlaySlider kind : sliderOrder) {
                const auto slider = sliders->find(kind);
                const auto target = targets.find(kind);
                if (slider == sliders->end() || target == targets.end() ||
                    withinTolerance(walker.numericValue(slider->second), target->second)) {
                    continue;
                }
                // Whether the write took is decided by the check below.
                (void)walker.accessibility().setAttributeValue(slider->second, "AXValue",
                                                               target->second);
            }
            // Every slider is read again after all the writes, including those skipped as correct,
            // so a write that moves another slider is noticed and the next attempt corrects it.
            const bool confirmed = std::ranges::all_of(targets, [&](const auto& entry) {
                const auto slider = sliders->find(entry.first);
                return slider != sliders->end() &&
                       withinTolerance(walker.numericValue(slider->second), entry.second);
            });
            if (confirmed) {
                return std::nullopt;
            }
        }
        context_.runner().clock().sleepFor(retryInterval);
    }
    return "Capture One loaded the overlay image but did not confirm its exact position, scale, "
           "and opacity.";
}

}  // namespace lumora

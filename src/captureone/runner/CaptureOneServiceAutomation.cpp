/*
 * Finds out whether scripts may be sent to the application with a given bundle identifier, and
 * remembers a granted answer. The access gate looks at that record first and queries the system
 * only when no grant is stored. Both remembered sets are touched only in work run on the
 * permission queue, while the query itself runs outside it. A refusal is not stored, so a later
 * call queries again.
 */
#include <fmt/format.h>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "platform/Log.h"

namespace lumora {

namespace {
constexpr double applicationNameTimeout = 2.5;
}  // namespace

CaptureOneAutomationAccessStatus CaptureOneService::automationPermissionStatus(
    const std::string& bundleIdentifier, bool askUserIfNeeded) {
    const int status = automationPermission_.determinePermission(bundleIdentifier, askUserIfNeeded);
    if (status == AutomationPermission::allowed) {
        automationPermissionQueue_.sync(
            [&] { automationPermissionAllowedBundleIDs_.insert(bundleIdentifier); });
        return CaptureOneAutomationAccessStatus::allowed;
    }
    if (status != AutomationPermission::consentRequired) {
        log::line(fmt::format("Capture One automation permission status: {}", status));
    }
    return CaptureOneAutomationAccessStatus::needsPermission;
}

bool CaptureOneService::ensureAutomationAccess(const std::string& bundleIdentifier,
                                               bool promptIfNeeded) {
    const bool alreadyAllowed = automationPermissionQueue_.syncResult(
        [&] { return automationPermissionAllowedBundleIDs_.contains(bundleIdentifier); });
    if (!alreadyAllowed) {
        // Test and mark share one queue item, so of two threads arriving together only one gets to
        // prompt. The mark is made before the question is put and stays whatever the answer.
        const bool prompt = automationPermissionQueue_.syncResult([&] {
            if (!promptIfNeeded ||
                automationPermissionPromptedBundleIDs_.contains(bundleIdentifier)) {
                return false;
            }
            automationPermissionPromptedBundleIDs_.insert(bundleIdentifier);
            return true;
        });
        if (automationPermissionStatus(bundleIdentifier, prompt) !=
            CaptureOneAutomationAccessStatus::allowed) {
            return false;
        }
    }
    // Also reached when the grant was already remembered, so registration is requested on each
    // successful call.
    registerCaptureDoneHook(bundleIdentifier);
    return true;
}

CaptureOneAutomationAccessStatus CaptureOneService::prepareAutomationAccess(
    bool installCaptureDoneHook) {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return CaptureOneAutomationAccessStatus::needsCaptureOneRunning;
    }
    // Asks without consulting or marking the prompted set, so the one prompt of
    // ensureAutomationAccess neither limits this nor is used up by it.
    if (automationPermissionStatus(*bundleIdentifier, true) ==
        CaptureOneAutomationAccessStatus::allowed) {
        // The reply is dropped: the status query at the end decides the answer.
        runAppleScript(scripts::applicationNameScript(*bundleIdentifier), applicationNameTimeout);
        if (installCaptureDoneHook) {
            registerCaptureDoneHook(*bundleIdentifier);
        }
    }
    return automationPermissionStatus(*bundleIdentifier, false);
}

}  // namespace lumora

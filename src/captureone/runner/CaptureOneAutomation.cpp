/*
 * Obtains the system's consent to script Capture One and registers the capture-done hook once
 * consent is there. Two sets of bundle identifiers, those allowed and those already prompted for,
 * are touched only inside the serial queue here, so callers on several threads can share them. The
 * permission call itself is made outside the queue.
 */
#include "captureone/runner/CaptureOneAutomation.h"

#include <fmt/format.h>

#include "captureone/documents/CaptureDoneHook.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "platform/Log.h"

namespace lumora {

namespace {
constexpr double applicationNameTimeout = 2.5;
}  // namespace

CaptureOneAutomation::CaptureOneAutomation(BridgeContext& context, AutomationPermission& permission,
                                           CaptureDoneHook& captureDoneHook)
    : context_(context),
      permission_(permission),
      captureDoneHook_(captureDoneHook),
      automationPermissionQueue_(
          context.makeSerialQueue("lumora.captureone.automation-permission")) {}

CaptureOneAutomationAccessStatus CaptureOneAutomation::automationPermissionStatus(
    const std::string& bundleIdentifier, bool askUserIfNeeded) {
    const int status = permission_.determinePermission(bundleIdentifier, askUserIfNeeded);
    if (status == AutomationPermission::allowed) {
        // Only consent is remembered; after any other status the system is asked again next time.
        automationPermissionQueue_->sync(
            [&] { automationPermissionAllowedBundleIDs_.insert(bundleIdentifier); });
        return CaptureOneAutomationAccessStatus::allowed;
    }
    // Undecided consent is an expected answer and is not logged. Other refusals are, since the
    // caller sees the same result for both.
    if (status != AutomationPermission::consentRequired) {
        log::line(fmt::format("Capture One automation permission status: {}", status));
    }
    return CaptureOneAutomationAccessStatus::needsPermission;
}

bool CaptureOneAutomation::ensureAutomationAccess(const std::string& bundleIdentifier,
                                                  bool promptIfNeeded) {
    const bool alreadyAllowed = automationPermissionQueue_->syncResult(
        [&] { return automationPermissionAllowedBundleIDs_.contains(bundleIdentifier); });
    if (!alreadyAllowed) {
        // Check and insert form one queue step, so of two simultaneous callers only one prompts.
        // The mark is set before the user answers, so a refusal does not lead to another prompt
        // from here.
        const bool prompt = automationPermissionQueue_->syncResult([&] {
            if (!promptIfNeeded ||
                automationPermissionPromptedBundleIDs_.contains(bundleIdentifier)) {
                return false;
            }
            automationPermissionPromptedBundleIDs_.insert(bundleIdentifier);
            return true;
        });
        // Stays outside the queue step because it may block while the user decides, and it enters
        // the same queue itself.
        if (automationPermissionStatus(bundleIdentifier, prompt) !=
            CaptureOneAutomationAccessStatus::allowed) {
            return false;
        }
    }
    // Reached on every successful call, also when consent was already remembered.
    captureDoneHook_.registerCaptureDoneHook(bundleIdentifier);
    return true;
}

CaptureOneAutomationAccessStatus CaptureOneAutomation::prepareAutomationAccess(
    bool installCaptureDoneHook) {
    auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return CaptureOneAutomationAccessStatus::needsCaptureOneRunning;
    }
    // Prompting is allowed on each call here, whatever the set of prompted identifiers says, and
    // that set is left unchanged.
    if (automationPermissionStatus(*bundleIdentifier, true) ==
        CaptureOneAutomationAccessStatus::allowed) {
        // The reply is ignored, so a failed script does not change the result.
        context_.runAppleScript(scripts::applicationNameScript(*bundleIdentifier),
                                applicationNameTimeout);
        if (installCaptureDoneHook) {
            captureDoneHook_.registerCaptureDoneHook(*bundleIdentifier);
        }
    }
    // Reads the status afresh without prompting, so the caller gets the state after the question
    // and the script.
    return automationPermissionStatus(*bundleIdentifier, false);
}

}  // namespace lumora

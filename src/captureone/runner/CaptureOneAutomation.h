#pragma once

#include <memory>
#include <set>
#include <string>

#include "captureone/runner/AutomationPermission.h"
#include "platform/SerialQueue.h"

namespace lumora {

class BridgeContext;
class CaptureDoneHook;

enum class CaptureOneAutomationAccessStatus { allowed, needsCaptureOneRunning, needsPermission };

// Whether this process may send Capture One scripts, asked once per bundle identifier.
class CaptureOneAutomation final {
public:
    CaptureOneAutomation(BridgeContext& context, AutomationPermission& permission,
                         CaptureDoneHook& captureDoneHook);

    CaptureOneAutomationAccessStatus automationPermissionStatus(const std::string& bundleIdentifier,
                                                                bool askUserIfNeeded);
    // Asks the user at most once per bundle identifier for the life of this object, and
    // registers the capture-done script once access is known. Callers run their script
    // whatever it answers.
    bool ensureAutomationAccess(const std::string& bundleIdentifier, bool promptIfNeeded);
    // That step, asking the user when needed, as the work before a script of
    // `BridgeContext::runWithCaptureOne`.
    auto accessBeforeScript() {
        return [this](const std::string& bundleIdentifier) {
            (void)ensureAutomationAccess(bundleIdentifier, true);
        };
    }
    CaptureOneAutomationAccessStatus prepareAutomationAccess(bool installCaptureDoneHook);

private:
    BridgeContext& context_;
    AutomationPermission& permission_;
    CaptureDoneHook& captureDoneHook_;
    // Only test and change the two sets below; its work items never wait for anything.
    std::unique_ptr<platform::SerialQueue> automationPermissionQueue_;
    std::set<std::string> automationPermissionAllowedBundleIDs_;
    std::set<std::string> automationPermissionPromptedBundleIDs_;
};

}  // namespace lumora

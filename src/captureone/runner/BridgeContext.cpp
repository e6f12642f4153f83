/*
 * Binds the services handed in at construction, runs command-line tools and picks the running
 * Capture One out of the workspace's applications. The bundle identifier other operations need
 * comes from that same pick, made anew on each call, so a restart or a change of application is
 * noticed without any cache to clear.
 */
#include "captureone/runner/BridgeContext.h"

#include <algorithm>

#include "captureone/runner/detail/FailedRunLine.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "platform/Log.h"
#include "text/Text.h"

namespace lumora {

// Services missing from the context are replaced by members of this object, and some references
// then point into the object itself, so a copy would refer to its source. Those members must stay
// declared before the references and the tool panels that use them. The runner, workspace and
// process runner are held by reference and must outlive this object.
BridgeContext::BridgeContext(CaptureOneServiceContext context)
    : runner_(context.runner),
      workspace_(context.workspace),
      processRunner_(context.processRunner),
      captureOnePaths_(std::move(context.captureOnePaths)),
      storageRoot_(std::move(context.storageRoot)),
      scripterFolder_(std::move(context.scripterFolder)),
      serialQueueFactory_(context.serialQueueFactory ? *context.serialQueueFactory
                                                     : threadedSerialQueues_),
      fileSearch_(context.fileSearch),
      mainRunLoop_(context.mainRunLoop),
      toolPanels_(context.accessibility ? *context.accessibility : unavailableAccessibility_,
                  context.inputEvents ? *context.inputEvents : unavailableInputEvents_, workspace_,
                  runner_.clock()) {}

std::optional<std::string> BridgeContext::runAppleScript(const Script& script, double timeout,
                                                         double pacingInterval) const {
    return runner_.runAppleScript(script, timeout, pacingInterval);
}

std::optional<std::string> BridgeContext::runProcess(const std::filesystem::path& executablePath,
                                                     const std::vector<std::string>& arguments,
                                                     double timeout) const {
    auto outcome = processRunner_.run(executablePath, arguments, {},
                                      platform::ProcessRunner::standardOutputLimit,
                                      ScriptRunnerState::effectiveTimeout(timeout));
    // Two failures are told apart in the log only: the tool could not be run, or it ran without
    // succeeding. The caller gets none for both.
    if (!outcome) {
        log::line("Process launch error: " + outcome.error().description);
        return std::nullopt;
    }
    if (outcome->succeeded()) {
        return detail::strictUtf8(outcome->output);
    }
    log::line(detail::failedRunLine("Process failed:", *outcome));
    return std::nullopt;
}

namespace {

// The final dot belongs to the prefix, so "com.captureonex" does not match. Letter case counts
// here, unlike in the name rule.
bool hasCaptureOneBundleIdentifier(const platform::RunningApplication& application) {
    return application.bundleIdentifier &&
           application.bundleIdentifier->starts_with("com.captureone.");
}

bool hasCaptureOneName(const platform::RunningApplication& application) {
    return text::containsCaseInsensitive(application.localizedName, "Capture One");
}

}  // namespace

std::optional<platform::RunningApplication> BridgeContext::runningCaptureOneApplication() const {
    const auto applications = workspace_.runningApplications();
    // The whole list is searched by identifier before any name is considered. An application
    // merely named "Capture One Notes" therefore loses to a later one with a matching identifier.
    for (auto* matches : {&hasCaptureOneBundleIdentifier, &hasCaptureOneName}) {
        const auto found = std::find_if(applications.begin(), applications.end(), *matches);
        if (found != applications.end()) {
            return *found;
        }
    }
    return std::nullopt;
}

bool BridgeContext::isCaptureOneApplication(const platform::RunningApplication& application) {
    return hasCaptureOneBundleIdentifier(application) || hasCaptureOneName(application);
}

std::optional<std::string> BridgeContext::captureOneBundleIdentifier() const {
    auto application = runningCaptureOneApplication();
    // An application found by name may lack an identifier. The search does not go on to another
    // match then; the answer is none.
    if (!application || !application->bundleIdentifier || application->bundleIdentifier->empty()) {
        return std::nullopt;
    }
    return application->bundleIdentifier;
}

}  // namespace lumora

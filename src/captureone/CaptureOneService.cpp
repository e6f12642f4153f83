#include "captureone/CaptureOneService.h"

#include <algorithm>

#include "captureone/runner/detail/FailedRunLine.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "platform/Log.h"
#include "text/Text.h"

namespace lumora {

CaptureOneService::CaptureOneService(CaptureOneServiceContext context)
    : runner_(context.runner),
      workspace_(context.workspace),
      processRunner_(context.processRunner),
      automationPermission_(context.automationPermission),
      captureOnePaths_(std::move(context.captureOnePaths)),
      storageRoot_(std::move(context.storageRoot)),
      sessionCatalogue_(
          [this](const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                 double timeout) { return runProcess(executable, arguments, timeout); },
          std::move(context.sqliteToolPath)),
      selectionStateQueue_("lumora.captureone.selection", context.queueMode),
      availableIdentifiersCacheQueue_("lumora.captureone.available-identifiers", context.queueMode),
      accessibilitySnapshotQueue_("lumora.captureone.accessibility-snapshot", context.queueMode),
      iso100AttributeSettingsQueue_("lumora.captureone.iso100-attributes", context.queueMode),
      automationPermissionQueue_("lumora.captureone.automation-permission", context.queueMode),
      mainRunLoop_(context.mainRunLoop),
      fileSearch_(context.fileSearch),
      toolPanels_(context.accessibility ? *context.accessibility : unavailableAccessibility_,
                  context.inputEvents ? *context.inputEvents : unavailableInputEvents_, workspace_,
                  runner_.clock()) {}

std::optional<std::string> CaptureOneService::runAppleScript(const Script& script, double timeout,
                                                             double pacingInterval) const {
    return runner_.runAppleScript(script, timeout, pacingInterval);
}

std::optional<std::string> CaptureOneService::runProcess(
    const std::filesystem::path& executablePath, const std::vector<std::string>& arguments,
    double timeout) const {
    auto outcome = processRunner_.run(executablePath, arguments, {},
                                      platform::ProcessRunner::standardOutputLimit,
                                      ScriptRunnerState::effectiveTimeout(timeout));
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

std::optional<platform::RunningApplication> CaptureOneService::runningCaptureOneApplication()
    const {
    const auto applications = workspace_.runningApplications();
    for (const auto& application : applications) {
        if (application.bundleIdentifier &&
            application.bundleIdentifier->starts_with("com.captureone.")) {
            return application;
        }
    }
    const std::string wanted = text::lowercased("Capture One");
    for (const auto& application : applications) {
        if (text::lowercased(application.localizedName).find(wanted) != std::string::npos) {
            return application;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CaptureOneService::captureOneBundleIdentifier() const {
    auto application = runningCaptureOneApplication();
    if (!application || !application->bundleIdentifier || application->bundleIdentifier->empty()) {
        return std::nullopt;
    }
    return application->bundleIdentifier;
}

const std::set<std::string>& CaptureOneService::selectableTaggedImageExtensions() {
    static const std::set<std::string> extensions = {
        "3fr", "arq", "arw",  "cap", "craw", "cr2",  "cr3", "crw", "dcr", "dcs", "dng",
        "drf", "eip", "erf",  "fff", "gpr",  "iiq",  "k25", "kdc", "mdc", "mef", "mos",
        "mrw", "nef", "nrw",  "orf", "pef",  "psd",  "raf", "raw", "rw2", "rwl", "sr2",
        "srf", "tif", "tiff", "x3f", "jpg",  "jpeg", "png", "psb"};
    return extensions;
}

}  // namespace lumora

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "captureone/accessibility/ToolPanelAutomation.h"
#include "captureone/runner/CaptureOneServiceContext.h"
#include "captureone/runner/Script.h"
#include "captureone/runner/ScriptRunnerState.h"

namespace lumora {

// What every part of the bridge shares: the process-wide script runner, the platform it talks
// through, Capture One's user interface and the lookup of the running Capture One. The parts
// keep their own caches; this holds no state of any one concern.
class BridgeContext final {
public:
    explicit BridgeContext(CaptureOneServiceContext context);
    BridgeContext(BridgeContext&) = delete;
    BridgeContext& operator=(BridgeContext&) = delete;

    // Through the process-wide runner: one script at a time, paced, with a time-out.
    std::optional<std::string> runAppleScript(
        const Script& script, double timeout,
        double pacingInterval = ScriptRunnerState::defaultPacingInterval) const;
    // A command-line tool without standard input, no lock and no pacing: its standard output
    // as UTF-8, or none on any failure (logged).
    std::optional<std::string> runProcess(const std::filesystem::path& executablePath,
                                          const std::vector<std::string>& arguments,
                                          double timeout) const;
    // The Capture One every script and Accessibility call addresses, looked up afresh each
    // time: the first running application whose bundle identifier begins "com.captureone.",
    // else the first whose name contains "Capture One" (ignoring case).
    std::optional<platform::RunningApplication> runningCaptureOneApplication() const;
    // Whether the application is a Capture One by either of those two rules.
    static bool isCaptureOneApplication(const platform::RunningApplication& application);
    // The bundle identifier of the running Capture One; none when it is not running or has
    // none, which every operation treats as "not running".
    std::optional<std::string> captureOneBundleIdentifier() const;

    // The step most operations are made of: `whenNotRunning` when Capture One is not running,
    // else the template built for its bundle identifier is run and its reply (none when the
    // script failed or timed out) handed to `parseReply`.
    template <typename Result, typename MakeScript, typename ParseReply>
    Result runWithCaptureOne(Result whenNotRunning, MakeScript&& makeScript, double timeout,
                             ParseReply&& parseReply) const {
        return runWithCaptureOne(
            std::move(whenNotRunning), [](const std::string&) {},
            std::forward<MakeScript>(makeScript), timeout, std::forward<ParseReply>(parseReply));
    }

    // The same step with work of its own between the lookup and the script (automation access,
    // a cached answer): `beforeScript(bundleIdentifier)` returns nothing, or an optional result
    // that, when set, ends the operation without running the script.
    template <typename Result, typename BeforeScript, typename MakeScript, typename ParseReply>
    Result runWithCaptureOne(Result whenNotRunning, BeforeScript&& beforeScript,
                             MakeScript&& makeScript, double timeout,
                             ParseReply&& parseReply) const {
        const auto bundleIdentifier = captureOneBundleIdentifier();
        if (!bundleIdentifier) {
            return whenNotRunning;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<BeforeScript, const std::string&>>) {
            std::forward<BeforeScript>(beforeScript)(*bundleIdentifier);
        } else if (auto early = std::forward<BeforeScript>(beforeScript)(*bundleIdentifier)) {
            return std::move(*early);
        }
        return std::forward<ParseReply>(parseReply)(
            runAppleScript(std::forward<MakeScript>(makeScript)(*bundleIdentifier), timeout));
    }

    // The same step for operations that go on through Capture One's user interface: the reply
    // is parsed together with the running Capture One it came from.
    template <typename Result, typename MakeScript, typename ParseReply>
    Result runWithCaptureOneApplication(Result whenNotRunning, MakeScript&& makeScript,
                                        double timeout, ParseReply&& parseReply) const {
        const auto application = runningCaptureOneApplication();
        if (!application || !application->bundleIdentifier ||
            application->bundleIdentifier->empty()) {
            return whenNotRunning;
        }
        return std::forward<ParseReply>(parseReply)(
            runAppleScript(std::forward<MakeScript>(makeScript)(*application->bundleIdentifier),
                           timeout),
            *application);
    }

    ScriptRunnerState& runner() const { return runner_; }
    platform::Clock& clock() const { return runner_.clock(); }
    double uptime() const { return runner_.clock().uptime(); }
    platform::Workspace& workspace() const { return workspace_; }
    ToolPanelAutomation& toolPanels() { return toolPanels_; }
    const AccessibilityWalker& accessibilityWalker() const { return toolPanels_.walker(); }
    const platform::CaptureOnePaths& captureOnePaths() const { return captureOnePaths_; }
    const std::filesystem::path& storageRoot() const { return storageRoot_; }
    const std::filesystem::path& scripterFolder() const { return scripterFolder_; }
    platform::FileSearch* fileSearch() const { return fileSearch_; }
    platform::RunLoop* mainRunLoop() const { return mainRunLoop_; }
    std::unique_ptr<platform::SerialQueue> makeSerialQueue(std::string label) const {
        return serialQueueFactory_.makeSerialQueue(std::move(label));
    }

private:
    ScriptRunnerState& runner_;
    platform::Workspace& workspace_;
    platform::ProcessRunner& processRunner_;
    platform::CaptureOnePaths captureOnePaths_;
    std::filesystem::path storageRoot_;
    std::filesystem::path scripterFolder_;
    platform::ThreadedSerialQueueFactory threadedSerialQueues_;
    const platform::SerialQueueFactory& serialQueueFactory_;
    platform::FileSearch* fileSearch_ = nullptr;
    platform::RunLoop* mainRunLoop_ = nullptr;
    platform::UnavailableAccessibility unavailableAccessibility_;
    platform::UnavailableInputEvents unavailableInputEvents_;
    ToolPanelAutomation toolPanels_;
};

}  // namespace lumora

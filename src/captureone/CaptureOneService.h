#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/AutomationPermission.h"
#include "captureone/CaptureOneDocumentFolders.h"
#include "captureone/CaptureOneServiceError.h"
#include "captureone/Script.h"
#include "captureone/ScriptRunnerState.h"
#include "captureone/SessionCatalogue.h"
#include "platform/CaptureOnePaths.h"
#include "platform/ProcessRunner.h"
#include "platform/SerialQueue.h"
#include "platform/Workspace.h"

namespace lumora {

enum class CaptureOneAutomationAccessStatus { allowed, needsCaptureOneRunning, needsPermission };

// What a CaptureOneService is built on. The runner state is the process-wide one; the rest is
// the platform the bridge talks through.
struct CaptureOneServiceContext {
    ScriptRunnerState& runner;
    platform::Workspace& workspace;
    platform::ProcessRunner& processRunner;
    AutomationPermission& automationPermission;
    // Tests run the cache queues inline to keep ordering deterministic.
    platform::SerialQueue::Mode queueMode = platform::SerialQueue::Mode::threaded;
    // Capture One's own folders, and this application's storage root: the capture-done hook is
    // kept in the root's "Scripts" folder. An empty root means no hook.
    platform::CaptureOnePaths captureOnePaths{};
    std::filesystem::path storageRoot{};
    // The session catalogue reader's tool.
    std::filesystem::path sqliteToolPath = std::filesystem::path(SessionCatalogue::defaultToolPath);
};

// The bridge to Capture One. Each strip's window controller owns one for the life of its
// window. Every operation that runs a script blocks its calling thread, so callers run them
// from background work, never on the main thread.
//
// The operations are grouped by concern in files named after them
// (CaptureOneServiceDocuments.cpp, CaptureOneServiceAutomation.cpp, ...).
//
// Lock order inside the bridge: one cache queue (selection, available identifiers,
// Accessibility snapshot, ISO-100 attributes) first, then the automation permission queue,
// then the fast document cache lock, then the runner's launch lock; never another order, and
// no work item of one cache queue enters another cache queue.
class CaptureOneService final {
public:
    using ServiceError = CaptureOneServiceError;
    template <typename T>
    using Expected = std::expected<T, ServiceError>;

    // Starts no work, runs no script and asks for nothing.
    explicit CaptureOneService(CaptureOneServiceContext context);
    CaptureOneService(const CaptureOneService&) = delete;
    CaptureOneService& operator=(const CaptureOneService&) = delete;

    // ---- Running scripts and tools (CaptureOneService.cpp)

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

    // Lower-case image extensions whose catalogue paths count as selectable images.
    static const std::set<std::string>& selectableTaggedImageExtensions();

    // ---- Automation access (CaptureOneServiceAutomation.cpp)

    CaptureOneAutomationAccessStatus automationPermissionStatus(const std::string& bundleIdentifier,
                                                                bool askUserIfNeeded);
    // Asks the user at most once per bundle identifier for the life of this object, and
    // registers the capture-done script once access is known. Callers run their script
    // whatever it answers.
    bool ensureAutomationAccess(const std::string& bundleIdentifier, bool promptIfNeeded);
    CaptureOneAutomationAccessStatus prepareAutomationAccess(bool installCaptureDoneHook);

    // ---- Capture-done script registration (CaptureOneServiceCaptureDone.cpp)

    bool registerCaptureDoneHook(const std::string& bundleIdentifier);
    // The hook in the storage root, moved there from Capture One's Background Scripts folder
    // when only an old copy exists there; none when there is no hook or it cannot be moved.
    std::optional<std::filesystem::path> relocatedCaptureDoneHookURL() const;
    // The Scripter's helper while its "Auto Export Latest Capture" script is enabled and
    // installed, else the hook.
    std::filesystem::path captureDoneScriptURL(const std::filesystem::path& hook) const;
    // Moves an old copy of the hook out of the Background Scripts folder, so that Capture One
    // does not run it besides the registered one.
    void disableLegacyCaptureDoneHook(const std::filesystem::path& hook) const;

    // ---- Open sessions and the session catalogue (CaptureOneServiceSessions.cpp)

    // Capture One's open session documents in its order (catalogs are left out).
    Expected<std::vector<CaptureOneSessionDescriptor>> openSessionDocuments() const;
    // The lighter listing for the periodic identity check; empty when Capture One is not
    // running.
    Expected<std::vector<std::string>> openSessionKeys() const;
    // Reads a session's catalogue file without Capture One.
    const SessionCatalogue& sessionCatalogue() const { return sessionCatalogue_; }

    // ---- Documents (CaptureOneServiceDocuments.cpp)

    std::optional<std::string> currentDocumentName() const;
    // The current document's folders without an identifier.
    Expected<CaptureOneDocumentFolders> documentFolders(
        const std::optional<std::string>& documentID) const;
    // True when the document is Capture One's current document afterwards.
    bool activateDocument(std::string_view documentID) const;
    // None on success, else the message to show.
    std::optional<std::string> showFolderInCaptureOne(std::string_view folderPath) const;
    std::optional<std::string> showFileInCaptureOne(std::string_view filePath) const;

private:
    // The bundle identifier of the running Capture One; none when it is not running or has
    // none, which every operation treats as "not running".
    std::optional<std::string> captureOneBundleIdentifier() const;

    ScriptRunnerState& runner_;
    platform::Workspace& workspace_;
    platform::ProcessRunner& processRunner_;
    AutomationPermission& automationPermission_;
    platform::CaptureOnePaths captureOnePaths_;
    std::filesystem::path storageRoot_;
    SessionCatalogue sessionCatalogue_;

    platform::SerialQueue selectionStateQueue_;
    platform::SerialQueue availableIdentifiersCacheQueue_;
    platform::SerialQueue accessibilitySnapshotQueue_;
    platform::SerialQueue iso100AttributeSettingsQueue_;

    // Only test and change the three sets below; its work items never wait for anything.
    platform::SerialQueue automationPermissionQueue_;
    std::set<std::string> automationPermissionAllowedBundleIDs_;
    std::set<std::string> automationPermissionPromptedBundleIDs_;
    std::set<std::string> captureDoneHookRegisteredBundleIDs_;
};

}  // namespace lumora

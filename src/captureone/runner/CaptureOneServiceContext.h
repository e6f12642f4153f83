#pragma once

#include <filesystem>

#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "platform/Accessibility.h"
#include "platform/CaptureOnePaths.h"
#include "platform/FileSearch.h"
#include "platform/InputEvents.h"
#include "platform/ProcessRunner.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueueFactory.h"
#include "platform/Workspace.h"

namespace lumora {

// What a CaptureOneService is built on. The runner state is the process-wide one; the rest is
// the platform the bridge talks through.
struct CaptureOneServiceContext {
    ScriptRunnerState& runner;
    platform::Workspace& workspace;
    platform::ProcessRunner& processRunner;
    AutomationPermission& automationPermission;
    // Where the parts' cache queues come from; without one each runs on a thread of its own.
    const platform::SerialQueueFactory* serialQueueFactory = nullptr;
    // Capture One's own folders, and this application's storage root: the capture-done hook is
    // kept in the root's "Scripts" folder. An empty root means no hook.
    platform::CaptureOnePaths captureOnePaths{};
    std::filesystem::path storageRoot{};
    // The Scripter's folder, where Auto Export keeps its marker and its helper script. Empty:
    // the hook is always the one registered.
    std::filesystem::path scripterFolder{};
    // The session catalogue reader's tool.
    std::filesystem::path sqliteToolPath = std::filesystem::path(SessionCatalogue::defaultToolPath);
    // Capture One's user interface, posted input and the file search; without them every
    // Accessibility step reports that access is not allowed and no search finds anything.
    platform::Accessibility* accessibility = nullptr;
    platform::InputEvents* inputEvents = nullptr;
    platform::FileSearch* fileSearch = nullptr;
    // The main thread's loop: reads that walk Capture One's interface refuse to run on it.
    // Without one no thread counts as the main thread.
    platform::RunLoop* mainRunLoop = nullptr;
};

}  // namespace lumora

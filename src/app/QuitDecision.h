#pragma once

#include <optional>
#include <string_view>

// Why the application is asked to quit, and what it does about it. Lumora keeps running as a
// menu-bar helper when its strip is closed, so an ordinary quit request is usually answered by
// hiding the strip; the system ending the session, a termination signal and an update relaunch
// always quit at once.
namespace lumora {

enum class QuitReason {
    // The Quit command, the strip's context menu, the tray: the user asked.
    userRequest,
    // The desktop session ends (log out, shut down, restart).
    sessionEnd,
    // SIGTERM (or SIGINT/SIGHUP) from outside.
    terminationSignal,
};

// The session ending and termination signals count as a system quit.
bool isSystemQuit(QuitReason reason);
std::string_view describe(QuitReason reason);

struct TerminationContext {
    QuitReason reason = QuitReason::userRequest;
    // The menu-bar helper's tray icon is shown.
    bool helperPresent = false;
    // "Quit Lumora & Helper" was chosen just before this request.
    bool explicitlyQuittingHelper = false;
    bool restartingForUpdate = false;
    bool hasPrimaryStrip = false;
    bool hasWelcomeWindow = false;
    bool welcomeFinished = false;

    bool operator==(const TerminationContext&) const = default;
};

enum class TerminationDecision {
    // Hide the strips and the panels, keep running.
    hide,
    // Tear the primary strip down and terminate without asking.
    tearDownAndTerminate,
    // Nothing is open that needs asking.
    terminate,
    // Only the unfinished welcome guide is open: close it unfinished and terminate.
    closeWelcomeAndTerminate,
    // Ask whether to save a preset first; terminate only when the user confirms.
    confirmQuit,
};

TerminationDecision decideTermination(const TerminationContext& context);

}  // namespace lumora

/*
 * Turns the facts of a quit request into one decision through ordered checks, where the first
 * match wins; nothing is carried out here.
 */
#include "app/QuitDecision.h"

namespace lumora {

bool isSystemQuit(QuitReason reason) {
    return reason == QuitReason::sessionEnd || reason == QuitReason::terminationSignal;
}

std::string_view describe(QuitReason reason) {
    switch (reason) {
        case QuitReason::userRequest:
            return "user request";
        case QuitReason::sessionEnd:
            return "session end";
        case QuitReason::terminationSignal:
            return "termination signal";
    }
    return "user request";
}

TerminationDecision decideTermination(const TerminationContext& context) {
    const bool systemQuit = isSystemQuit(context.reason);
    // With the helper shown, an ordinary request hides even when a strip is open, so the
    // confirmation below is not reached.
    if (context.helperPresent && !context.explicitlyQuittingHelper &&
        !context.restartingForUpdate && !systemQuit) {
        return TerminationDecision::hide;
    }
    // Must stay ahead of the strip check, or a session end would wait for an answer.
    if (context.restartingForUpdate || systemQuit) {
        return TerminationDecision::tearDownAndTerminate;
    }
    if (context.hasPrimaryStrip) {
        return TerminationDecision::confirmQuit;
    }
    if (context.hasWelcomeWindow && !context.welcomeFinished) {
        return TerminationDecision::closeWelcomeAndTerminate;
    }
    return TerminationDecision::terminate;
}

}  // namespace lumora

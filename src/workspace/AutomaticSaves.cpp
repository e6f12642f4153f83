/*
 * Turns the outcomes of store writes that no user action reports into one standing failure and,
 * later, one message that saving works again. saved() and cannotSave() act on an outcome the
 * caller holds. writeTold() and review() instead compare the store's write serials with the serial
 * at which the line last said a failure. writeTold() belongs inside each write, and review() after
 * the operation that wrote, when its own message has been counted.
 */
#include "workspace/AutomaticSaves.h"

#include <utility>

#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

constexpr std::string_view savedAgainText = "Changes are saved again";

}  // namespace

bool AutomaticSaves::saved(const std::expected<void, std::string>& outcome) {
    if (!outcome) {
        cannotSave(storageWriteProblem(outcome.error()));
        return false;
    }
    if (problem_) {
        // The confirmation depends on endStanding returning true, but the problem is forgotten
        // either way, so a later failure can be raised anew.
        if (context_.endStanding(dataCannotBeSavedText(*problem_))) {
            context_.showStatus(std::string(savedAgainText), StatusKind::confirmation);
        }
        problem_.reset();
    }
    return true;
}

void AutomaticSaves::cannotSave(StorageWriteProblem problem) {
    if (problem_) {
        return;
    }
    problem_ = problem;
    context_.showStanding(dataCannotBeSavedText(problem));
}

void AutomaticSaves::noteFailuresSaid(std::uint64_t atWrite) {
    if (context_.failuresShown() != failuresShownSeen_) {
        failuresShownSeen_ = context_.failuresShown();
        failureSaidAtWrite_ = atWrite;
    }
}

void AutomaticSaves::writeTold(const OrvoStorage& storage) {
    const auto serial = storage.writeSerial();
    // A failure the line got since the last write came before this one.
    noteFailuresSaid(serial - 1);
    const auto previousSaved = std::exchange(lastSavedSeen_, storage.lastSavedWriteSerial());
    if (storage.lastSavedWriteSerial() != serial) {
        return;
    }
    // Only where a write failed since the one saved before and the line said so.
    const auto failed = storage.lastFailedWriteSerial();
    // With write 4 saved and write 5 failed and said at 5, a save at 6 passes both tests: 5 is
    // above 4, and 5 is not below 5.
    if (failed <= previousSaved || failureSaidAtWrite_ < failed) {
        return;
    }
    if (problem_) {
        saved({});
        return;
    }
    if (context_.shownOutcomeKind() == StatusKind::failure) {
        context_.showStatus(std::string(savedAgainText), StatusKind::confirmation);
    }
}

void AutomaticSaves::review(const OrvoStorage& storage) {
    noteFailuresSaid(storage.writeSerial());
    if (storage.failedWriteCount() == failedWritesSeen_) {
        return;
    }
    const bool said = failureSaidAtWrite_ >= storage.lastFailedWriteSerial();
    failedWritesSeen_ = storage.failedWriteCount();
    if (!said && storage.lastWriteFailure()) {
        cannotSave(storage.lastWriteFailure()->problem);
        failureSaidAtWrite_ = storage.writeSerial();
    }
}

}  // namespace lumora

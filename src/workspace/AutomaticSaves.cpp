#include "workspace/AutomaticSaves.h"

#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

bool AutomaticSaves::saved(const std::expected<void, std::string>& outcome) {
    if (!outcome) {
        cannotSave(storageWriteProblem(outcome.error()));
        return false;
    }
    if (problem_) {
        if (context_.shownOutcome() == dataCannotBeSavedText(*problem_)) {
            context_.showStatus("Changes are saved again", StatusKind::confirmation);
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
    context_.showFailure(dataCannotBeSavedText(problem));
}

}  // namespace lumora

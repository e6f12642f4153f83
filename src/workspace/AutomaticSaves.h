#pragma once

#include <expected>
#include <optional>
#include <string>

#include "storage/StorageWriteFailure.h"

namespace lumora {

class WorkspaceContext;

// The writes no user action asked for: the camera assignment a poll made, the record a start
// tidied, the Lock a released camera let go. Their failure is no action's to report, and they
// repeat on every poll, so the strip says once, as a standing failure, that changes can't be
// saved, and nothing more until a write succeeds again; then, where the line still says so,
// that changes are saved again. Each caller decides what its change does meanwhile.
class AutomaticSaves {
public:
    explicit AutomaticSaves(const WorkspaceContext& context) : context_(context) {}
    AutomaticSaves(const AutomaticSaves&) = delete;
    AutomaticSaves& operator=(const AutomaticSaves&) = delete;

    // One such write's outcome; true when it was saved.
    bool saved(const std::expected<void, std::string>& outcome);
    // Raises the standing failure for the problem, unless it stands already (also what the
    // strip says at start when its data folder takes no file).
    void cannotSave(StorageWriteProblem problem);
    bool isFailing() const { return problem_.has_value(); }

private:
    const WorkspaceContext& context_;
    std::optional<StorageWriteProblem> problem_;
};

}  // namespace lumora

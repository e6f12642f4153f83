#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "storage/StorageWriteFailure.h"

namespace lumora {

class OrvoStorage;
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
    // Told of each write of the store as it happens: after a failure the line said, the first
    // write that succeeds says that changes are saved again where a failure still is the line's
    // latest outcome, and ends the standing one.
    void writeTold(const OrvoStorage& storage);
    // Once the operations that wrote have run: a failed write that nothing said (a store no one
    // asked for its outcome, a write a feature left unchecked) raises the standing failure.
    void review(const OrvoStorage& storage);

private:
    const WorkspaceContext& context_;
    void noteFailuresSaid(std::uint64_t atWrite);

    std::optional<StorageWriteProblem> problem_;
    std::uint64_t failedWritesSeen_ = 0;
    std::uint64_t failuresShownSeen_ = 0;
    // The write serial when the line last said a failure, and the last saved write seen.
    std::uint64_t failureSaidAtWrite_ = 0;
    std::uint64_t lastSavedSeen_ = 0;
};

}  // namespace lumora

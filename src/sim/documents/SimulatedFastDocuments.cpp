/*
 * Moves the runner's fast document cache back in time by the given seconds.
 */
#include "sim/documents/SimulatedFastDocuments.h"

#include "captureone/runner/ScriptRunnerState.h"

namespace lumora::sim {

void ageFastDocumentCache(ScriptRunnerState& runner, double seconds) {
    runner.fastDocumentCache().backdate(seconds);
}

}  // namespace lumora::sim

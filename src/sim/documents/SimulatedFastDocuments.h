#pragma once

namespace lumora {
class ScriptRunnerState;
}

namespace lumora::sim {

// Makes the process's fast document cache `seconds` older, as if Capture One had answered its
// last batch that much earlier: what reads the cache with a maximum age sees it expire, while
// the clock and every timer on it stay where they are.
void ageFastDocumentCache(ScriptRunnerState& runner, double seconds);

}  // namespace lumora::sim

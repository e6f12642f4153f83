#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/InProcessScriptRunner.h"

namespace lumora::platform {

// In-process scripts for tests: every script loads and runs as the test scripted it, and
// execution can be held until the test releases it (from another thread than the one running
// the script). It keeps the scripts it was asked to load.
class FakeInProcessScriptRunner final : public InProcessScriptRunner {
public:
    // What the next loads and runs do: succeed, fail to load (with or without the loader's
    // error), or fail while running with an error.
    struct Outcome {
        bool loads = true;
        std::optional<ScriptErrorInfo> loadError;
        std::optional<ScriptErrorInfo> executionError;
    };

    std::expected<std::unique_ptr<LoadedScript>, std::optional<ScriptErrorInfo>> load(
        const std::filesystem::path& file) override;

    void setOutcome(Outcome outcome);
    // Runs wait until released; a release lets every waiting run and later run go.
    void holdRuns();
    void releaseRuns();
    // Blocks until a run is waiting at the hold.
    void waitUntilHeld();

    std::vector<std::filesystem::path> loaded() const;
    int executions() const;

private:
    class Script;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Outcome outcome_;
    bool holding_ = false;
    int waiting_ = 0;
    int executions_ = 0;
    std::vector<std::filesystem::path> loaded_;
};

}  // namespace lumora::platform

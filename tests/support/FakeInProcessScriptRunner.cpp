/*
 * Answers script loads and runs from a scripted outcome instead of running anything. load notes
 * the path and hands back a Script tied to the runner, whose execute then reads the outcome. One
 * mutex guards all the state, and one condition variable carries news both ways: a run tells the
 * test it has arrived, and the test tells held runs to go on.
 */
#include "support/FakeInProcessScriptRunner.h"

namespace lumora::platform {

class FakeInProcessScriptRunner::Script final : public LoadedScript {
public:
    explicit Script(FakeInProcessScriptRunner& runner) : runner_(runner) {}

    std::optional<ScriptErrorInfo> execute() override {
        std::unique_lock lock(runner_.mutex_);
        // Raised before the notification so that waitUntilHeld finds it. A run that is not held
        // keeps the lock until the count is lowered again, so it is never seen as waiting.
        ++runner_.waiting_;
        runner_.changed_.notify_all();
        runner_.changed_.wait(lock, [this] { return !runner_.holding_; });
        --runner_.waiting_;
        ++runner_.executions_;
        // Read after the hold, so an outcome set while the run was held decides its result.
        return runner_.outcome_.executionError;
    }

private:
    // A reference, so the runner must outlive the scripts it loaded.
    FakeInProcessScriptRunner& runner_;
};

std::expected<std::unique_ptr<LoadedScript>, std::optional<ScriptErrorInfo>>
FakeInProcessScriptRunner::load(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    loaded_.push_back(file);
    if (!outcome_.loads) {
        return std::unexpected(outcome_.loadError);
    }
    return std::make_unique<Script>(*this);
}

void FakeInProcessScriptRunner::setOutcome(Outcome outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = std::move(outcome);
}

void FakeInProcessScriptRunner::holdRuns() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void FakeInProcessScriptRunner::releaseRuns() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
}

void FakeInProcessScriptRunner::waitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ > 0; });
}

std::vector<std::filesystem::path> FakeInProcessScriptRunner::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

int FakeInProcessScriptRunner::executions() const {
    std::lock_guard lock(mutex_);
    return executions_;
}

}  // namespace lumora::platform

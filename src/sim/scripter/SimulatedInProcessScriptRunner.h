#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/InProcessScriptRunner.h"

namespace lumora::sim {

class SimulatedCaptureOne;

// What the simulated script runner knows of the Scripter.
struct SimulatedScripterOptions {
    // The scripts Lumora ships, by resource name, with their bytes: only these run here.
    std::map<std::string, std::string, std::less<>> shippedScripts;
    // Where Auto Export keeps its marker and finds the helper.
    std::filesystem::path scripterFolder;
    // Lumora's own capture-done hook, registered again when Auto Export goes off.
    std::filesystem::path captureDoneHook;
};

// In-process AppleScript on a system that has none: a file whose bytes are one of Lumora's
// shipped scripts makes the simulated Capture One do what that script does; any other script
// (a user's, an edited default, a bundle) fails to load with a plain explanation. While it
// lives, Capture One also runs the helper after each capture when the helper is its registered
// capture-done script.
class SimulatedInProcessScriptRunner final : public platform::InProcessScriptRunner {
public:
    static constexpr std::string_view unavailableMessage =
        "AppleScript isn't available on this system. Lumora can run only its own default "
        "Scripter scripts here.";

    SimulatedInProcessScriptRunner(SimulatedCaptureOne& captureOne,
                                   SimulatedScripterOptions options);
    ~SimulatedInProcessScriptRunner() override;
    SimulatedInProcessScriptRunner(const SimulatedInProcessScriptRunner&) = delete;
    SimulatedInProcessScriptRunner& operator=(const SimulatedInProcessScriptRunner&) = delete;

    std::expected<std::unique_ptr<platform::LoadedScript>, std::optional<platform::ScriptErrorInfo>>
    load(const std::filesystem::path& file) override;

private:
    SimulatedCaptureOne& captureOne_;
    SimulatedScripterOptions options_;
};

}  // namespace lumora::sim

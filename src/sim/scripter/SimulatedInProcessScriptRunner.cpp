/*
 * Runs Lumora's shipped scripts as C++ effects on the simulated state. load recognises a file by
 * its bytes, finds the effect listed under the shipped script's name and wraps both in a script
 * object, whose execute applies the effect through withState. Auto export takes several parts: one
 * script switches a marker file and the capture done script on or off, and the runner's
 * constructor installs the callback that exports a capture when that script is the helper. The
 * destructor removes the callback again.
 */
#include "sim/scripter/SimulatedInProcessScriptRunner.h"

#include <fmt/format.h>

#include <ctime>
#include <functional>

#include "platform/AtomicFile.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;
using platform::ScriptErrorInfo;
using SimulatedScripterOutcome = std::optional<ScriptErrorInfo>;
using SimulatedScripterEffect = std::function<SimulatedScripterOutcome(
    SimulatedCaptureOneState&, const SimulatedScripterOptions&)>;

// AppleScript's own numbers: a missing object, a missing file.
constexpr double simulatedScripterNoObject = -1728;
constexpr double simulatedScripterFileNotFound = -43;

SimulatedScripterOutcome simulatedScripterFailure(std::string message, double number) {
    return ScriptErrorInfo{std::move(message), number};
}

// The current document when it is a session, else the failure the scripts raise.
std::expected<SimulatedDocument*, ScriptErrorInfo> simulatedScripterSession(
    SimulatedCaptureOneState& state, std::string_view scriptName) {
    SimulatedDocument* document = state.currentDocument();
    if (document == nullptr) {
        return std::unexpected(
            ScriptErrorInfo{"Capture One has no document open.", simulatedScripterNoObject});
    }
    if (document->kind != "session") {
        return std::unexpected(ScriptErrorInfo{
            fmt::format("{} needs a session. The current document is not a session.", scriptName),
            simulatedScripterNoObject});
    }
    return document;
}

SimulatedScripterOutcome simulatedScripterMakeCaptureFolder(SimulatedDocument& document,
                                                            const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that exists already is no error for create_directories and would simply be reused,
    // so callers pick an unused name first.
    if (error) {
        return simulatedScripterFailure(
            fmt::format("The folder “{}” couldn't be made: {}.", folder.string(), error.message()),
            -5000);
    }
    // Changed only once the folder is there; after a failure, captures keep going to the previous
    // one.
    document.captures = folder;
    return std::nullopt;
}

SimulatedScripterOutcome simulatedScripterNewCaptureFolder(SimulatedCaptureOneState& state,
                                                           const SimulatedScripterOptions&) {
    auto document = simulatedScripterSession(state, "New Capture Folder");
    if (!document) {
        return document.error();
    }
    // The state's clock sets the date when there is one, so a run with a controlled clock gets a
    // predictable folder name.
    const auto now = std::chrono::system_clock::to_time_t(
        state.clock != nullptr ? state.clock->now() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char date[16] = {};
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const auto root = (*document)->folder / "Capture";
    std::string name = date;
    // The first folder of a day has no number and counting starts at 2: after "2024-05-01" come
    // "2024-05-01 2" and "2024-05-01 3". The names are tried under the session's own "Capture"
    // folder, wherever captures currently go.
    for (int suffix = 2; detail::fileExists(root / name); ++suffix) {
        name = fmt::format("{} {}", date, suffix);
    }
    return simulatedScripterMakeCaptureFolder(**document, root / name);
}

SimulatedScripterOutcome simulatedScripterNewCaptureSubfolder(SimulatedCaptureOneState& state,
                                                              const SimulatedScripterOptions&) {
    auto document = simulatedScripterSession(state, "New Capture Subfolder");
    if (!document) {
        return document.error();
    }
    // The parent is the current capture folder, which a successful run replaces with the new one.
    // Running twice from "Capture" therefore nests: "Capture/001", then "Capture/001/001".
    const auto parent = (*document)->captures;
    for (int number = 1; number <= 999; ++number) {
        const auto folder = parent / fmt::format("{:03}", number);
        // Takes the lowest free number, so a gap is filled: with 001 and 003 present, 002 is made.
        if (!detail::fileExists(folder)) {
            return simulatedScripterMakeCaptureFolder(**document, folder);
        }
    }
    return simulatedScripterFailure("Every subfolder from 001 to 999 exists already.", -48);
}

// Selects the variants whose applied styles equal those of the primary variant. The whole
// selection is replaced, since variants that do not match are deselected.
SimulatedScripterOutcome simulatedScripterFilterByAdjustment(SimulatedCaptureOneState& state,
                                                             const SimulatedScripterOptions&) {
    SimulatedDocument* document = state.currentDocument();
    const auto shown = document != nullptr ? document->captureState.primaryVariantID : std::nullopt;
    if (!shown) {
        return simulatedScripterFailure(
            "Show an image in the viewer first: its adjustments are the ones to filter by.",
            simulatedScripterNoObject);
    }
    // A variant without an entry counts as having no styles. When the shown one has none, all the
    // unstyled variants are selected.
    const auto stylesOf = [&](const std::string& variant) {
        const auto found = state.styles.appliedStyles.find(variant);
        return found != state.styles.appliedStyles.end() ? found->second
                                                         : std::vector<std::string>{};
    };
    const auto wanted = stylesOf(*shown);
    for (auto& image : document->captureState.images) {
        for (auto& variant : image.variants) {
            // The lists are compared element by element, so the same styles applied in another
            // order do not match.
            variant.selected = stylesOf(variant.identifier) == wanted;
        }
    }
    return std::nullopt;
}

fs::path simulatedScripterMarker(const SimulatedScripterOptions& options) {
    return options.scripterFolder / "Auto Export Latest Capture" / "enabled";
}

fs::path simulatedScripterHelper(const SimulatedScripterOptions& options) {
    return options.scripterFolder / "Support" / "Auto Export Latest Capture Helper.scpt";
}

// Works as a switch whose position is the marker file: present means on, so each successful run
// flips it. captureDoneScript follows the marker and is changed only after the file operation has
// succeeded.
SimulatedScripterOutcome simulatedScripterAutoExport(SimulatedCaptureOneState& state,
                                                     const SimulatedScripterOptions& options) {
    const auto marker = simulatedScripterMarker(options);
    std::error_code error;
    if (detail::fileExists(marker)) {
        fs::remove(marker, error);
        if (error) {
            return simulatedScripterFailure(
                fmt::format("Auto Export couldn't be switched off: {}.", error.message()), -5000);
        }
        // Switching off hands the setting back to the ordinary capture hook if its file exists;
        // otherwise no script stays registered.
        state.captureDoneScript = detail::fileExists(options.captureDoneHook)
                                      ? std::optional(options.captureDoneHook)
                                      : std::nullopt;
        return std::nullopt;
    }
    const auto helper = simulatedScripterHelper(options);
    // Checked before the marker is made, so a missing helper leaves auto export switched off.
    if (!detail::fileExists(helper)) {
        return simulatedScripterFailure(
            "Lumora's Auto Export helper is missing. Start Lumora once to install it again.",
            simulatedScripterFileNotFound);
    }
    fs::create_directories(marker.parent_path(), error);
    // The marker's folder has to exist before the write. A failure of either step gives the same
    // message and leaves captureDoneScript alone.
    if (auto written = platform::writeFileAtomically(marker, ""); error || !written) {
        return simulatedScripterFailure(
            "Auto Export couldn't be switched on: the marker file couldn't be made.", -5000);
    }
    state.captureDoneScript = helper;
    return std::nullopt;
}

SimulatedScripterOutcome simulatedScripterRenameBeforeCounter(SimulatedCaptureOneState& state,
                                                              const SimulatedScripterOptions&) {
    auto document = simulatedScripterSession(state, "Rename Before Counter");
    if (!document) {
        return document.error();
    }
    auto folder = (*document)->captures;
    // A path that ends in "/" has an empty last component, so it is stepped back first:
    // "/s/Capture/" becomes "/s/Capture" and gives the name "Capture". The root "/" still has no
    // name after this and ends in the failure below.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const auto name = folder.filename().string();
    if (name.empty()) {
        return simulatedScripterFailure("The capture folder has no name to use.",
                                        simulatedScripterNoObject);
    }
    (*document)->captureState.naming.name = name;
    return std::nullopt;
}

// The helper's work beyond the capture hook's report: the capture processed with the
// session's enabled recipes, or into its Output folder when none is enabled.
void simulatedScripterExportCapture(SimulatedCaptureOneState& state, const fs::path& captured) {
    for (auto& document : state.documents) {
        if (document.captureState.imageAtPath(captured) == nullptr) {
            continue;
        }
        std::vector<fs::path> folders;
        for (const auto& recipe : document.exportState.recipes) {
            // Recipes that were switched off are passed over, which includes the managed ones once
            // pointRecipeAt has set their destination. One without a root has no folder to write
            // to.
            if (recipe.enabled && !recipe.rootFolder.empty()) {
                // Joining an empty sub folder would only add a trailing separator, so the root is
                // used as it is.
                folders.push_back(recipe.outputSubFolder.empty()
                                      ? recipe.rootFolder
                                      : recipe.rootFolder / recipe.outputSubFolder);
            }
        }
        // Reached when no enabled recipe has a root folder, so a capture in a known document has
        // at least one destination.
        if (folders.empty()) {
            folders.push_back(document.output);
        }
        const auto name = captured.stem().string() + ".jpg";
        for (const auto& folder : folders) {
            std::error_code error;
            fs::create_directories(folder, error);
            (void)platform::writeFileAtomically(folder / name, std::string(2048, 'J'));
        }
        return;
    }
}

// The helper run by itself gets no captured file handed to it, so it takes the last capture of the
// current document.
SimulatedScripterOutcome simulatedScripterHelperRun(SimulatedCaptureOneState& state,
                                                    const SimulatedScripterOptions&) {
    SimulatedDocument* document = state.currentDocument();
    if (document == nullptr || !document->captureState.lastCapturedFile) {
        return simulatedScripterFailure("The session has no capture to export yet.",
                                        simulatedScripterNoObject);
    }
    simulatedScripterExportCapture(state, *document->captureState.lastCapturedFile);
    return std::nullopt;
}

// Keyed by the shipped scripts' file names, which must match the names in the options'
// shippedScripts; load refuses a script without an entry here. The table is built on first use and
// shared by all runners.
const std::map<std::string, SimulatedScripterEffect, std::less<>>& simulatedScripterEffects() {
    static const std::map<std::string, SimulatedScripterEffect, std::less<>> effects{
        {"New Capture Folder.applescript", simulatedScripterNewCaptureFolder},
        {"New Capture Subfolder.applescript", simulatedScripterNewCaptureSubfolder},
        {"Filter by Adjustment.applescript", simulatedScripterFilterByAdjustment},
        {"Auto Export Latest Capture.applescript", simulatedScripterAutoExport},
        {"Rename Before Counter.applescript", simulatedScripterRenameBeforeCounter},
        {"Auto Export Latest Capture Helper.scpt", simulatedScripterHelperRun},
    };
    return effects;
}

// Keeps references to the application and to the options inside the runner that loaded it, so it
// must not be used after that runner is destroyed.
class SimulatedShippedScript final : public platform::LoadedScript {
public:
    SimulatedShippedScript(SimulatedCaptureOne& captureOne, const SimulatedScripterOptions& options,
                           SimulatedScripterEffect effect)
        : captureOne_(captureOne), options_(options), effect_(std::move(effect)) {}

    std::optional<ScriptErrorInfo> execute() override {
        return captureOne_.withState(
            [&](SimulatedCaptureOneState& state) { return effect_(state, options_); });
    }

private:
    SimulatedCaptureOne& captureOne_;
    const SimulatedScripterOptions& options_;
    SimulatedScripterEffect effect_;
};

}  // namespace

SimulatedInProcessScriptRunner::SimulatedInProcessScriptRunner(SimulatedCaptureOne& captureOne,
                                                               SimulatedScripterOptions options)
    : captureOne_(captureOne), options_(std::move(options)) {
    // Without the helper among the shipped scripts there are no bytes to recognise it by, so no
    // callback is installed and a finished capture exports nothing through this runner.
    const auto helperBytes = options_.shippedScripts.find("Auto Export Latest Capture Helper.scpt");
    if (helperBytes == options_.shippedScripts.end()) {
        return;
    }
    // The bytes are copied into the callback because it is kept in the application's state, apart
    // from the runner's options.
    captureOne_.withState([bytes = helperBytes->second](SimulatedCaptureOneState& state) {
        state.captureDoneScriptEffect = [bytes](SimulatedCaptureOneState& running,
                                                const fs::path& script, const fs::path& captured) {
            // Compared by content each time the callback runs, not by path: once the registered
            // file holds anything else, such as the ordinary hook, captures are no longer exported
            // here.
            if (platform::readWholeFile(script) == bytes) {
                simulatedScripterExportCapture(running, captured);
            }
        };
    });
}

// Clears the callback even if this runner installed none, so two runners on one application would
// interfere: the first to go ends auto export for the other.
SimulatedInProcessScriptRunner::~SimulatedInProcessScriptRunner() {
    captureOne_.withState(
        [](SimulatedCaptureOneState& state) { state.captureDoneScriptEffect = nullptr; });
}

std::expected<std::unique_ptr<platform::LoadedScript>, std::optional<ScriptErrorInfo>>
SimulatedInProcessScriptRunner::load(const fs::path& file) {
    std::error_code error;
    // A missing file gets its own message and number, apart from the last failure below, which
    // covers files that exist but cannot be run here.
    if (!fs::exists(file, error)) {
        return std::unexpected(ScriptErrorInfo{
            fmt::format("The file “{}” couldn't be opened because there is no such file.",
                        file.filename().string()),
            simulatedScripterFileNotFound});
    }
    // A folder, such as a script bundle, has no bytes to compare and falls through to the
    // unavailable message.
    const auto bytes =
        fs::is_regular_file(file, error) ? platform::readWholeFile(file) : std::nullopt;
    if (bytes) {
        for (const auto& [name, shipped] : options_.shippedScripts) {
            const auto effect = simulatedScripterEffects().find(name);
            // The loaded file's own name plays no part: a renamed copy of a shipped script still
            // runs, while a copy with a single byte changed is refused.
            if (shipped == *bytes && effect != simulatedScripterEffects().end()) {
                return std::make_unique<SimulatedShippedScript>(captureOne_, options_,
                                                                effect->second);
            }
        }
    }
    return std::unexpected(ScriptErrorInfo{std::string(unavailableMessage), std::nullopt});
}

}  // namespace lumora::sim

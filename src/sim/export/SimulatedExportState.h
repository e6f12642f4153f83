#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Process recipes of a simulated document and the export that writes their files. Capture One
// renders in the background after the export command returns, so the files appear on disk over
// time: written straight, first as a ".part" file that is renamed when done, or first as an
// empty file, each file a little after the previous one.
namespace lumora::sim {

// One of `recipes of document`: its settings by dictionary term, as a script set them
// ("output format" -> "JPEG_QuickProof"), and its destination.
struct SimulatedProcessRecipe {
    std::string name;
    std::map<std::string, std::string> settings;
    std::filesystem::path rootFolder;
    std::string rootFolderType;
    std::string outputSubFolder;
    bool enabled = true;
    // The recipe keeps this root whatever a script sets (the application refuses the folder).
    std::optional<std::filesystem::path> pinnedRootFolder;

    bool operator==(const SimulatedProcessRecipe&) const = default;
};

struct SimulatedExportState {
    std::vector<SimulatedProcessRecipe> recipes;
    bool processingQueueEnabled = false;
    // What "set visible of tool settings" and "set selected of tool tab" last did.
    bool toolSettingsVisible = false;
    std::optional<std::string> selectedToolTab;

    SimulatedProcessRecipe* recipe(std::string_view name);

    bool operator==(const SimulatedExportState&) const = default;
};

// How the application renders an export, for every document.
struct SimulatedExportBehaviour {
    enum class Style {
        // The finished file appears at once when its time comes.
        direct,
        // A ".part" file with the full content first, renamed to the final name when done.
        partFileFirst,
        // The final name first with no content, filled when done.
        emptyFileFirst,
    };

    Style style = Style::direct;
    // Seconds from the export command to the first file being done.
    double renderTime = 0.5;
    // Each further file is done this much later.
    double spacing = 0.25;
    std::size_t bytesPerFile = 2048;
    // Files from this position on never finish (their first step still happens): a stalled
    // export.
    std::optional<std::size_t> stallAfter;
    // "process" fails inside the application with this message.
    std::optional<std::string> processError;
    // Making a new recipe fails with this message.
    std::optional<std::string> recipeCreationError;

    bool operator==(const SimulatedExportBehaviour&) const = default;
};

// File writes of running exports, done when the clock reaches their time. It has its own lock
// and never takes the application's, so it can be driven from a clock observer while a script
// handler holds the state.
class SimulatedExportQueue {
public:
    struct Step {
        double dueAt = 0;
        std::filesystem::path path;
        // Written as the file's whole content, unless the step renames.
        std::string content;
        // When set: the file at `path` is renamed to this path.
        std::optional<std::filesystem::path> renameTo;
    };

    void schedule(Step step);
    // Performs every step whose time has come, in time order; returns how many.
    std::size_t deliverDue(double uptime);

private:
    std::mutex mutex_;
    std::vector<Step> steps_;
};

}  // namespace lumora::sim

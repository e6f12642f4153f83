#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Why the store could not write, in the terms a user acts on.
enum class StorageWriteProblem {
    diskFull,
    quotaExceeded,
    readOnly,
    notPermitted,
    // The data folder was replaced while this run wrote into it, and another run of Lumora
    // holds the folder now at its path.
    heldByAnotherLumora,
    other,
};

// What a write refused for that reason ends its description with.
inline constexpr std::string_view heldByAnotherLumoraText =
    "another Lumora now uses the data folder";

// A write of the store that did not happen: the file it was for, the description it was logged
// with and why.
struct StorageWriteFailure {
    std::filesystem::path file;
    std::string description;
    StorageWriteProblem problem = StorageWriteProblem::other;

    bool operator==(const StorageWriteFailure&) const = default;
};

// The problem an errno value of a failed write stands for.
StorageWriteProblem storageWriteProblem(int error);
// The same read back from a failure's description, which ends with the system's text for it.
StorageWriteProblem storageWriteProblem(std::string_view description);

}  // namespace lumora

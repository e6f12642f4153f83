#pragma once

#include <filesystem>
#include <string>

namespace lumora {

// Why a start cannot go on because of its data folder, in the terms a user acts on: the
// window shown before the exit, the log and standard error all say it. `description` is the
// failure as the file system gave it (the item and the system's text for its errno).
std::string startRefusalText(const std::filesystem::path& dataFolder,
                             const std::string& description);

// The same when the data of an earlier release could not be brought into the data folder (the
// folder then holds nothing of it): a start on the defaults would save them over it.
std::string legacyDataRefusalText(const std::filesystem::path& dataFolder,
                                  const std::string& description);

}  // namespace lumora

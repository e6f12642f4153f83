#pragma once

#include <optional>
#include <string>

#include "model/JsonFwd.h"
#include "model/SelectFilter.h"

namespace lumora {

// A workspace's folder choice and select filter, stored as "folderConfig.json".
struct FolderConfig {
    // Chosen by the user instead of the session's own folder; none means the session's.
    std::optional<std::string> capturePath;
    std::optional<std::string> outputPath;
    SelectFilter selectFilter = SelectFilter::default_();

    // Empties the filter in mode `any`, keeping its scope. True when that changed anything,
    // so callers store the configuration only then.
    bool clearSelectFilter();

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderConfig& other) const;
};

void to_json(Json& json, const FolderConfig& config);
// Requires "selectFilter"; absent paths stay absent.
void from_json(const Json& json, FolderConfig& config);

}  // namespace lumora

/*
 * Clears, compares and stores a workspace's folder choice and select filter. Reading and writing
 * share one field table, so the JSON names cannot differ between the two directions.
 */
#include "model/FolderConfig.h"

#include <tuple>

#include "model/StoredJson.h"
#include "model/detail/EquivalentValues.h"

namespace lumora {

bool FolderConfig::clearSelectFilter() {
    SelectFilter cleared;
    cleared.scope = selectFilter.scope;
    cleared.mode = SelectFilterMode::any;
    // Normalized before the comparison, so that the comparison and the stored result use the same
    // form. A second call in a row should find nothing to change.
    cleared.normalize();
    if (cleared == selectFilter) {
        return false;
    }
    selectFilter = cleared;
    return true;
}

bool FolderConfig::operator==(const FolderConfig& other) const {
    return detail::equivalentFields(
        std::tie(capturePath, outputPath, selectFilter),
        std::tie(other.capturePath, other.outputPath, other.selectFilter));
}

const auto folderConfigFields = std::tuple{
    field("capturePath", &FolderConfig::capturePath),
    field("outputPath", &FolderConfig::outputPath),
    requiredField("selectFilter", &FolderConfig::selectFilter),
};

void to_json(Json& json, const FolderConfig& config) {
    writeFields(json, config, folderConfigFields);
}

void from_json(const Json& json, FolderConfig& config) {
    config = decodedFields(json, folderConfigFields);
}

}  // namespace lumora

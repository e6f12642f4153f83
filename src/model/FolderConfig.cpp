#include "model/FolderConfig.h"

#include <tuple>

#include "model/detail/EquivalentValues.h"

namespace lumora {

bool FolderConfig::clearSelectFilter() {
    SelectFilter cleared;
    cleared.scope = selectFilter.scope;
    cleared.mode = SelectFilterMode::any;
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

void to_json(Json& json, const FolderConfig& config) {
    json = Json::object();
    writeField(json, "capturePath", config.capturePath);
    writeField(json, "outputPath", config.outputPath);
    writeField(json, "selectFilter", config.selectFilter);
}

void from_json(const Json& json, FolderConfig& config) {
    FolderConfig decoded;
    readField(json, "capturePath", decoded.capturePath);
    readField(json, "outputPath", decoded.outputPath);
    requireField(json, "selectFilter", decoded.selectFilter);
    config = std::move(decoded);
}

}  // namespace lumora

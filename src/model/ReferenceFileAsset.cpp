/*
 * Converts one library entry to and from JSON through a single field table, so writing and reading
 * agree on the keys.
 */
#include "model/ReferenceFileAsset.h"

#include "model/StoredJson.h"

namespace lumora {

const auto referenceFileAssetFields = std::tuple{
    requiredField("id", &ReferenceFileAsset::id),
    requiredField("originalFilename", &ReferenceFileAsset::originalFilename),
    requiredField("storedRelativePath", &ReferenceFileAsset::storedRelativePath),
    requiredField("byteCount", &ReferenceFileAsset::byteCount),
    requiredField("importedAt", &ReferenceFileAsset::importedAt),
};

void to_json(Json& json, const ReferenceFileAsset& asset) {
    writeFields(json, asset, referenceFileAssetFields);
}

void from_json(const Json& json, ReferenceFileAsset& asset) {
    // The entry is decoded completely before it is assigned, so an incomplete one that throws
    // leaves the caller's asset unchanged.
    asset = decodedFields(json, referenceFileAssetFields);
}

}  // namespace lumora

#pragma once

#include <cstdint>
#include <string>

#include "model/Date.h"
#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// One file kept in a reference, shot-list or call-sheet library. Every key is required when
// read: an index holding an incomplete entry does not decode.
struct ReferenceFileAsset {
    Uuid id;
    // The name the file had when it was handed in; shown, and used when it is dragged out.
    std::string originalFilename;
    // Relative to the library's root, components joined by "/".
    std::string storedRelativePath;
    // 0 when the size could not be read.
    std::int64_t byteCount = 0;
    Date importedAt{};

    bool operator==(const ReferenceFileAsset&) const = default;
};

void to_json(Json& json, const ReferenceFileAsset& asset);
void from_json(const Json& json, ReferenceFileAsset& asset);

}  // namespace lumora

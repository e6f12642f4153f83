#pragma once

#include <vector>

#include "storage/OrvoStorage.h"

namespace lumora {

// The files the feature stores keep in the storage root, with their readers' checks: the start
// sets each aside as it sets aside the file store's own when it cannot be read or decoded.
std::vector<StoredFileCheck> storedFeatureFiles();

}  // namespace lumora

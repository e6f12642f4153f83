#pragma once

#include "references/ReferenceFileThumbnailCache.h"

namespace lumora {

namespace platform {
class Executor;
}

// Where stored files get their thumbnails: the process's one cache, which the strips' file
// tiles and the mobile helper's previews share, and the background executor the tiles render
// on. The application owns both and hands them to the strips.
struct ReferenceThumbnailServices {
    ReferenceFileThumbnailCache& cache;
    platform::Executor& executor;
};

}  // namespace lumora

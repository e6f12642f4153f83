#pragma once

#include <QImage>

#include "platform/Executor.h"
#include "references/ReferenceFileThumbnailCache.h"

namespace lumora::ui {

// Where the file tiles get their thumbnails: the process-wide cache and the background
// executor it renders on.
struct ReferenceThumbnailServices {
    ReferenceFileThumbnailCache& cache;
    platform::Executor& executor;
};

// The process's own: created on first use over the Qt image probe and two worker threads,
// unless a test or the gallery put others in place.
ReferenceThumbnailServices& referenceThumbnailServices();
// Puts other services in place (none: back to the process's own). The caller keeps them alive
// while they are in place.
void useReferenceThumbnailServices(ReferenceThumbnailServices* services);

// The primary screen's device pixel ratio, 2 when there is no screen.
double referenceThumbnailScreenScale();

QImage toQImage(const platform::RasterImage& image);

}  // namespace lumora::ui

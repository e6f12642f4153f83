#pragma once

#include <QImage>

#include "platform/ImageProbe.h"

namespace lumora::ui {

// The primary screen's device pixel ratio, 2 when there is no screen.
double referenceThumbnailScreenScale();

QImage toQImage(const platform::RasterImage& image);

}  // namespace lumora::ui

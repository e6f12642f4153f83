/*
 * Gives the thumbnail, icon and JPEG calls defaults that ignore their arguments and answer with
 * nothing, so a probe has to implement only the pure virtual calls.
 */
#include "platform/ImageProbe.h"

namespace lumora::platform {

std::optional<RasterImage> ImageProbe::imageThumbnail(const std::filesystem::path&, int) {
    return std::nullopt;
}

std::optional<RasterImage> ImageProbe::pdfFirstPageThumbnail(const std::filesystem::path&, int,
                                                             int) {
    return std::nullopt;
}

std::optional<RasterImage> ImageProbe::desktopThumbnail(const std::filesystem::path&, int) {
    return std::nullopt;
}

// Without an optional to leave empty, the answer is a 0 by 0 image, for which isEmpty() is true.
RasterImage ImageProbe::fileTypeIcon(const std::filesystem::path&, int) {
    return {};
}

std::optional<std::string> ImageProbe::jpegData(const RasterImage&, int) {
    return std::nullopt;
}

}  // namespace lumora::platform

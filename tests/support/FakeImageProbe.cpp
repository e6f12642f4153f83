/*
 * Serves image and PDF facts from per-file maps without opening any file. Each lookup is logged
 * before the map is searched, so requests for unknown files show up too. Size and page-text
 * lookups share one log, while thumbnail and icon requests share another that tags each entry with
 * its kind. One mutex guards the maps, both logs and the encode counter.
 */
#include "support/FakeImageProbe.h"

namespace lumora::platform {

void FakeImageProbe::setPixelSize(const std::filesystem::path& file, PixelSize size) {
    std::lock_guard lock(mutex_);
    sizes_[file] = size;
}

void FakeImageProbe::setPdfPageTexts(const std::filesystem::path& file,
                                     std::vector<std::string> pages) {
    std::lock_guard lock(mutex_);
    pageTexts_[file] = std::move(pages);
}

std::vector<std::filesystem::path> FakeImageProbe::inspectedFiles() const {
    std::lock_guard lock(mutex_);
    return inspected_;
}

std::optional<PixelSize> FakeImageProbe::pixelSize(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    // A file asked for both its size and its page texts is listed twice.
    inspected_.push_back(file);
    const auto found = sizes_.find(file);
    if (found == sizes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::vector<std::string>> FakeImageProbe::pdfPageTexts(
    const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    inspected_.push_back(file);
    const auto found = pageTexts_.find(file);
    // No entry differs from an entry with an empty page list, which is returned as an empty
    // vector.
    if (found == pageTexts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FakeImageProbe::setImageThumbnail(const std::filesystem::path& file, RasterImage image) {
    std::lock_guard lock(mutex_);
    imageThumbnails_[file] = std::move(image);
}

void FakeImageProbe::setPdfFirstPage(const std::filesystem::path& file, RasterImage image) {
    std::lock_guard lock(mutex_);
    pdfPages_[file] = std::move(image);
}

void FakeImageProbe::setDesktopThumbnail(const std::filesystem::path& file, RasterImage image) {
    std::lock_guard lock(mutex_);
    desktopThumbnails_[file] = std::move(image);
}

std::vector<std::string> FakeImageProbe::thumbnailRequests() const {
    std::lock_guard lock(mutex_);
    return thumbnailRequests_;
}

RasterImage FakeImageProbe::solidImage(int width, int height) {
    RasterImage image{width, height, {}};
    // Four bytes per pixel, with the width widened first so that the product is computed as
    // std::size_t.
    image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0x80);
    // Alpha is the fourth byte of each pixel: a 2 by 1 image has 8 bytes, and those at 3 and 7
    // become 0xff.
    for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += 4) {
        image.rgba[alpha] = 0xff;
    }
    return image;
}

std::optional<RasterImage> FakeImageProbe::answer(
    const std::string& kind, const std::map<std::filesystem::path, RasterImage>& images,
    const std::filesystem::path& file) {
    // The caller must already hold the mutex, which is not recursive, so this helper does not lock
    // it.
    thumbnailRequests_.push_back(kind + ":" + file.string());
    const auto found = images.find(file);
    if (found == images.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<RasterImage> FakeImageProbe::imageThumbnail(const std::filesystem::path& file, int) {
    std::lock_guard lock(mutex_);
    // The stored picture is returned as it was set; the requested size does not scale it, and the
    // same goes for the PDF and desktop thumbnails.
    return answer("image", imageThumbnails_, file);
}

std::optional<RasterImage> FakeImageProbe::pdfFirstPageThumbnail(const std::filesystem::path& file,
                                                                 int, int) {
    std::lock_guard lock(mutex_);
    return answer("pdf", pdfPages_, file);
}

std::optional<RasterImage> FakeImageProbe::desktopThumbnail(const std::filesystem::path& file,
                                                            int) {
    std::lock_guard lock(mutex_);
    return answer("desktop", desktopThumbnails_, file);
}

RasterImage FakeImageProbe::fileTypeIcon(const std::filesystem::path& file, int pixelSize) {
    std::lock_guard lock(mutex_);
    thumbnailRequests_.push_back("icon:" + file.string());
    // solidImage() is static and takes no lock, so it can be called while the mutex is held.
    return solidImage(pixelSize, pixelSize);
}

std::optional<std::string> FakeImageProbe::jpegData(const RasterImage& image, int quality) {
    std::lock_guard lock(mutex_);
    // An empty image is turned away before the counter moves, so only successful encodes are
    // counted.
    if (image.isEmpty()) {
        return std::nullopt;
    }
    ++jpegEncodeCount_;
    // A 64 by 48 image at quality 80 gives "JPEG 64x48 q80".
    return "JPEG " + std::to_string(image.width) + "x" + std::to_string(image.height) + " q" +
           std::to_string(quality);
}

int FakeImageProbe::jpegEncodeCount() const {
    std::lock_guard lock(mutex_);
    return jpegEncodeCount_;
}

}  // namespace lumora::platform

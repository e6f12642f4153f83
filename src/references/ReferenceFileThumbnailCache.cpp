/*
 * Makes thumbnails through the image probe and keeps them in a cache bounded by entry count and
 * total cost, dropping the least recently used first. A request looks up its key, renders on a
 * miss and stores the result. The list holds the entries with the newest use in front, and the
 * index maps each key to its list node; both change together with the running cost under one
 * mutex. Rendering happens outside the lock, so two threads may render the same file, and the
 * later store replaces the earlier.
 */
#include "references/ReferenceFileThumbnailCache.h"

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace lumora {

namespace {

// Rounds to the nearest pixel and gives at least 1: 47.5 becomes 48, and 0.2 becomes 1.
int referenceThumbnailPixels(double points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}

// Width and height are taken before the pixels are moved away. They are divided by the scale, so
// 128 pixels at scale 2 count as 64.
ReferenceFileThumbnailPointer referenceThumbnailAtPixelSize(platform::RasterImage pixels,
                                                            double scale = 1) {
    auto image = std::make_shared<ReferenceFileThumbnailImage>();
    image->width = pixels.width / scale;
    image->height = pixels.height / scale;
    image->pixels = std::move(pixels);
    return image;
}

}  // namespace

ReferenceFileThumbnailCache::ReferenceFileThumbnailCache(platform::ImageProbe& probe)
    : ReferenceFileThumbnailCache(probe, Limits{}) {}

ReferenceFileThumbnailCache::ReferenceFileThumbnailCache(platform::ImageProbe& probe, Limits limits)
    : probe_(probe), limits_(limits) {}

// Normalises the text only and does not follow links. "/a/./b.pdf/" at 64 by 47.6 gives
// "/a/b.pdf|64x48", so sizes that round alike share an entry. The file version is kept in the
// entry instead, so that a new version replaces the old one.
std::string ReferenceFileThumbnailCache::cacheKey(const std::filesystem::path& file, Size size) {
    std::string path = file.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path + "|" + std::to_string(std::lround(size.width)) + "x" +
           std::to_string(std::lround(size.height));
}

// Four bytes for each unit of width times height, after any scaling: 64 by 48 costs 12288. The
// negated test also catches NaN, which then costs 1 like an empty image.
std::int64_t ReferenceFileThumbnailCache::cost(const ReferenceFileThumbnailImage& image) {
    const double bytes = image.width * image.height * 4;
    if (!(bytes >= 1)) {
        return 1;
    }
    return static_cast<std::int64_t>(bytes);
}

ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::renderThumbnail(
    const std::filesystem::path& file, Size size) const {
    // Cuts the fraction off, where the PDF sizes below are rounded: 47.9 gives 47 here and 48
    // there.
    const int maxPixelSize = std::max(1, static_cast<int>(std::max(size.width, size.height)));
    if (auto pixels = probe_.imageThumbnail(file, maxPixelSize); pixels && !pixels->isEmpty()) {
        return referenceThumbnailAtPixelSize(std::move(*pixels));
    }
    if (text::lowercased(file.extension().string()) == ".pdf") {
        if (auto page = probe_.pdfFirstPageThumbnail(file, referenceThumbnailPixels(size.width),
                                                     referenceThumbnailPixels(size.height));
            page && !page->isEmpty()) {
            return referenceThumbnailAtPixelSize(std::move(*page));
        }
    }
    // Null leaves the fallback to the caller: systemThumbnail goes on to the desktop's thumbnail,
    // thumbnail straight to the icon.
    return nullptr;
}

ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::fileTypeIcon(
    const std::filesystem::path& file, Size size, double scale) const {
    auto icon = std::make_shared<ReferenceFileThumbnailImage>();
    // Asks for one pixel size from the longer side, so 64 by 48 at scale 2 asks for 128, while the
    // image reports the requested width and height.
    icon->pixels = probe_.fileTypeIcon(
        file, referenceThumbnailPixels(std::max(size.width, size.height) * scale));
    icon->width = size.width;
    icon->height = size.height;
    icon->isFileTypeIcon = true;
    return icon;
}

// Ends in an icon, so the result is not null and loadThumbnail can store it unchecked.
ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::systemThumbnail(
    const std::filesystem::path& file, Size size, double screenScale) const {
    if (auto rendered = renderThumbnail(file, size)) {
        return rendered;
    }
    const int pixels = referenceThumbnailPixels(std::max(size.width, size.height) * screenScale);
    if (auto cached = probe_.desktopThumbnail(file, pixels); cached && !cached->isEmpty()) {
        return referenceThumbnailAtPixelSize(std::move(*cached), screenScale);
    }
    return fileTypeIcon(file, size, screenScale);
}

ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::loadThumbnail(
    const std::filesystem::path& file, Size size, double screenScale) {
    const std::string key = cacheKey(file, size);
    // Without a version, whatever is stored under the key is accepted.
    if (auto stored = lookUp(key)) {
        return stored;
    }
    auto image = systemThumbnail(file, size, screenScale);
    store(key, image);
    return image;
}

ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::thumbnail(
    const std::filesystem::path& file, Size size, std::string_view fileVersion) {
    const std::string key = cacheKey(file, size);
    if (auto stored = lookUp(key, fileVersion)) {
        return stored;
    }
    if (auto rendered = renderThumbnail(file, size)) {
        store(key, rendered, std::string(fileVersion));
        return rendered;
    }
    // Not stored, unlike an icon from loadThumbnail, so the next call tries to render the file
    // again.
    return fileTypeIcon(file, size, 1);
}

std::size_t ReferenceFileThumbnailCache::entryCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::int64_t ReferenceFileThumbnailCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

bool ReferenceFileThumbnailCache::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // Does not count as a use: the entry keeps its place in the order of eviction.
    return index_.contains(key);
}

ReferenceFileThumbnailPointer ReferenceFileThumbnailCache::lookUp(
    const std::string& key, std::optional<std::string_view> fileVersion) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    // An entry of another version counts as a miss but stays until store replaces it or it is
    // evicted.
    if (found == index_.end() || (fileVersion && found->second->fileVersion != *fileVersion)) {
        return nullptr;
    }
    // Splicing moves the node to the front without invalidating iterators, so the index needs no
    // update.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

void ReferenceFileThumbnailCache::store(const std::string& key, ReferenceFileThumbnailPointer image,
                                        std::string fileVersion) {
    const std::int64_t entryCost = cost(*image);
    std::lock_guard lock(mutex_);
    // The old entry goes first, so its cost is not counted twice and no second node exists for the
    // key.
    if (const auto found = index_.find(key); found != index_.end()) {
        totalCost_ -= found->second->cost;
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.push_front(Entry{key, std::move(image), entryCost, std::move(fileVersion)});
    index_[key] = entries_.begin();
    totalCost_ += entryCost;
    // An image that alone exceeds the cost limit is evicted too, leaving the cache empty; the
    // caller still holds its own pointer.
    while (!entries_.empty() &&
           (entries_.size() > limits_.entryCount || totalCost_ > limits_.totalCost)) {
        totalCost_ -= entries_.back().cost;
        // Before pop_back, as the key is read from the entry being dropped.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

}  // namespace lumora

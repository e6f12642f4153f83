#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ImageProbe.h"

namespace lumora {

// A thumbnail as the file tiles show it: its pixels and the size it is drawn at, in points.
struct ReferenceFileThumbnailImage {
    platform::RasterImage pixels;
    double width = 0;
    double height = 0;
    // The file type's icon, drawn because nothing could render the file.
    bool isFileTypeIcon = false;
};

using ReferenceFileThumbnailPointer = std::shared_ptr<const ReferenceFileThumbnailImage>;

// The thumbnails of stored library files, shared by every tile and by the mobile helper's
// previews: a least-recently-used cache, limited in entries and in estimated bytes, in front of
// the image seam. Thread-safe: the tiles load on the background executor while the mobile
// helper asks on the main thread. Two misses of one key at once both render; the later store
// wins. A key ignores the file's modification time: stored file names are unique, so a tile of a
// file replaced at the same path keeps its old thumbnail until the entry is evicted. The mobile
// helper's previews name the version they want, since a phone is sent a preview per version.
class ReferenceFileThumbnailCache {
public:
    struct Size {
        double width = 0;
        double height = 0;
    };

    struct Limits {
        std::size_t entryCount = 384;
        std::int64_t totalCost = 256 * 1024 * 1024;
    };

    explicit ReferenceFileThumbnailCache(platform::ImageProbe& probe);
    ReferenceFileThumbnailCache(platform::ImageProbe& probe, Limits limits);

    // The standardised path ("." and ".." resolved), "|", and the size rounded half away from
    // zero: "/Shoot/b/photo.jpg|140x140".
    static std::string cacheKey(const std::filesystem::path& file, Size size);
    // The estimated bytes of a thumbnail: its width x height in points x 4, at least 1.
    static std::int64_t cost(const ReferenceFileThumbnailImage& image);

    // The file's own picture: a scaled decode of an image, else the first page of a PDF; none
    // when neither reads it. Touches no entry.
    ReferenceFileThumbnailPointer renderThumbnail(const std::filesystem::path& file,
                                                  Size size) const;
    // The rendered picture, else the desktop's cached thumbnail (made at `screenScale`), else
    // the file type's icon at the size asked. Touches no entry.
    ReferenceFileThumbnailPointer systemThumbnail(const std::filesystem::path& file, Size size,
                                                  double screenScale) const;
    // For the tiles, on the background executor: a stored entry, else the system thumbnail,
    // which is stored whatever it is (an icon too).
    ReferenceFileThumbnailPointer loadThumbnail(const std::filesystem::path& file, Size size,
                                                double screenScale);
    // On the caller's thread: the entry rendered from `fileVersion` of the file (any text that
    // changes with it, such as its date and size), else a rendered picture, stored in place of an
    // older version's, else the file type's icon, which is not stored, so the next call renders
    // again.
    ReferenceFileThumbnailPointer thumbnail(const std::filesystem::path& file, Size size,
                                            std::string_view fileVersion);

    std::size_t entryCount() const;
    std::int64_t totalCost() const;
    bool contains(const std::string& key) const;

private:
    struct Entry {
        std::string key;
        ReferenceFileThumbnailPointer image;
        std::int64_t cost = 0;
        // The file version it was rendered from when the caller named one.
        std::string fileVersion;
    };

    // An entry of any version when none is named.
    ReferenceFileThumbnailPointer lookUp(const std::string& key,
                                         std::optional<std::string_view> fileVersion = {});
    void store(const std::string& key, ReferenceFileThumbnailPointer image,
               std::string fileVersion = {});
    ReferenceFileThumbnailPointer fileTypeIcon(const std::filesystem::path& file, Size size,
                                               double scale) const;

    platform::ImageProbe& probe_;
    Limits limits_;
    mutable std::mutex mutex_;
    // Most recently used first.
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::int64_t totalCost_ = 0;
};

}  // namespace lumora

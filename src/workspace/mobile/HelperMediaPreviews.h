#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "mobile/wire/WireBytes.h"

namespace lumora {

class ReferenceFileThumbnailCache;

namespace platform {
class ImageProbe;
}

// The JPEG previews of the media a snapshot lists, one per version of a file (its path,
// modification date and size), kept in memory and bounded: the least recently served goes
// first. A version still held is served without rendering it again; a file rewritten or
// touched is a new version and is rendered anew. Main thread only.
class HelperMediaPreviews {
public:
    struct Services {
        // Renders the picture, shared with the file tiles.
        ReferenceFileThumbnailCache& thumbnails;
        // Encodes it as JPEG.
        platform::ImageProbe& encoder;
    };
    struct Limits {
        std::size_t entryCount = 256;
        std::int64_t totalBytes = 48 * 1024 * 1024;
    };

    // Points: the picture's longer side.
    static constexpr double previewSize = 480;
    static constexpr int jpegQuality = 62;

    explicit HelperMediaPreviews(Services services);
    HelperMediaPreviews(Services services, Limits limits);

    // None when the file is missing or no picture of it could be encoded; nothing is kept
    // then, so the next call tries again.
    std::optional<WireBytes> makeHelperMediaPreview(const std::filesystem::path& file);

    // The path, "|", the modification date in seconds since 2001-01-01 UTC, "|", the size in
    // bytes; an unreadable date counts as the distant past and an unreadable size as 0.
    static std::string previewKey(const std::filesystem::path& file);

    std::size_t entryCount() const { return entries_.size(); }
    std::int64_t totalBytes() const { return totalBytes_; }

private:
    struct Entry {
        std::string key;
        WireBytes jpeg;
    };

    void store(std::string key, WireBytes jpeg);

    Services services_;
    Limits limits_;
    // Most recently served first.
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::int64_t totalBytes_ = 0;
};

}  // namespace lumora

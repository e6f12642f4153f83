/*
 * Turns a media file into JPEG bytes and keeps the results in a list ordered by last use, with a
 * map from key to list position. A request derives the key from the file's current date and size
 * and serves a held entry on a match; otherwise it gets a picture, encodes it and stores it. The
 * list, the map and the byte total describe the same entries and must change together.
 */
#include "workspace/mobile/HelperMediaPreviews.h"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "mobile/wire/WireJson.h"
#include "platform/ImageProbe.h"
#include "references/ReferenceFileThumbnailCache.h"

namespace lumora {

HelperMediaPreviews::HelperMediaPreviews(Services services)
    : HelperMediaPreviews(services, Limits{}) {}

HelperMediaPreviews::HelperMediaPreviews(Services services, Limits limits)
    : services_(services), limits_(limits) {}

std::string HelperMediaPreviews::previewKey(const std::filesystem::path& file) {
    std::error_code error;
    Date modified = distantPast();
    const auto written = std::filesystem::last_write_time(file, error);
    if (!error) {
        // The file clock's epoch depends on the platform, so the time is moved to the system clock
        // before seconds are counted.
        modified =
            std::chrono::time_point_cast<Date::duration>(std::chrono::file_clock::to_sys(written));
    }
    error.clear();
    const auto size = std::filesystem::file_size(file, error);
    return fmt::format("{}|{}|{}", file.string(), wire_detail::secondsSince2001(modified),
                       error ? std::uintmax_t{0} : size);
}

std::optional<WireBytes> HelperMediaPreviews::makeHelperMediaPreview(
    const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    auto key = previewKey(file);
    if (const auto found = index_.find(key); found != index_.end()) {
        // Splicing relinks the node without copying the JPEG, and list iterators survive it, so
        // the index needs no update.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->jpeg;
    }
    // The shared picture is keyed by path alone; naming the version keeps a picture of the file
    // as it was from going out under its new key.
    const auto thumbnail = services_.thumbnails.thumbnail(file, {previewSize, previewSize}, key);
    if (!thumbnail) {
        return std::nullopt;
    }
    auto jpeg = services_.encoder.jpegData(thumbnail->pixels, jpegQuality);
    if (!jpeg) {
        return std::nullopt;
    }
    WireBytes bytes{std::move(*jpeg)};
    store(std::move(key), bytes);
    return bytes;
}

// Expects a key not yet held, which the lookup in makeHelperMediaPreview ensures: the index has
// room for one list position per key.
void HelperMediaPreviews::store(std::string key, WireBytes jpeg) {
    const auto size = static_cast<std::int64_t>(jpeg.bytes.size());
    entries_.push_front(Entry{std::move(key), std::move(jpeg)});
    index_[entries_.front().key] = entries_.begin();
    totalBytes_ += size;
    // The newest entry stays even when it alone is over the bound: it is served next.
    while (entries_.size() > 1 &&
           (entries_.size() > limits_.entryCount || totalBytes_ > limits_.totalBytes)) {
        auto& oldest = entries_.back();
        totalBytes_ -= static_cast<std::int64_t>(oldest.jpeg.bytes.size());
        // The index entry goes before pop_back destroys the key it is looked up by.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

}  // namespace lumora

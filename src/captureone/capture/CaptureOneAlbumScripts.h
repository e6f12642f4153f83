#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "captureone/capture/MoodboardLiveImageImport.h"
#include "captureone/runner/Script.h"
#include "model/CaptureOneAlbumDescriptor.h"

// The album queries behind the contact sheet's album watch: the albums of the open documents
// and the images of one album. Replies are rows joined by "<<LUM_ROW>>" of fields joined by
// "<<LUM_FIELD>>"; the image reply has sections joined by "<<LUM_SECTION>>".

namespace lumora {

namespace scripts {

namespace templates {
inline constexpr std::string_view albumDescriptors = "albumDescriptors";
inline constexpr std::string_view albumImages = "albumImages";
}  // namespace templates

namespace replies {
inline constexpr std::string_view albumField = "<<LUM_FIELD>>";
inline constexpr std::string_view albumRow = "<<LUM_ROW>>";
inline constexpr std::string_view albumSection = "<<LUM_SECTION>>";
// What the album replies clean out of every name, id and path: linefeeds and the markers.
inline constexpr std::string_view albumFieldUnwanted[] = {"\n", albumField, albumRow, albumSection};
}  // namespace replies

// Every album and smart album of the document (argument "documentID", trimmed; none or blank:
// every open document), in document order and then depth first: nine fields per row (album
// id, name, path, document id, document name, image count, current document, current
// collection, kind). "" without documents.
Script albumDescriptorsScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID);

// "OK", the image rows (id, path, name, width, height) and the variant rows (parent image id,
// rating, colour tag) of one album, looked up by document and album id (arguments
// "documentID" and "albumID", as given); "ERROR:NO_DOCUMENT", "ERROR:NO_ALBUM",
// "ERROR:EMPTY_ALBUM" or "ERROR:NO_FILES".
Script albumImagesScript(std::string_view bundleIdentifier, const CaptureOneAlbumDescriptor& album);

}  // namespace scripts

// The rating and colour tag name of an image, from its first variant.
using AlbumImageMetadata =
    std::map<std::string, std::pair<std::optional<std::int64_t>, std::optional<std::string>>>;

// One row of the album list; none for fewer than seven fields.
std::optional<CaptureOneAlbumDescriptor> parseAlbumRow(std::string_view row);
// One image row with its metadata looked up by image id; none for fewer than five fields or
// an empty path.
std::optional<MoodboardLiveImageImport> parseAlbumImageRow(std::string_view row,
                                                           const AlbumImageMetadata& metadata);
// Capture One's colour tag names, 1 "Red" to 7 "Purple"; none for any other number.
std::optional<std::string> albumColorTagName(std::int64_t colorTag);

// What the album image query gives: the images, or none and the message to show.
struct AlbumImagesResult {
    std::vector<MoodboardLiveImageImport> images;
    std::optional<std::string> failure;

    bool operator==(const AlbumImagesResult&) const = default;
};

// The album image reply read (none counts as no reply).
AlbumImagesResult albumImagesFromReply(const std::optional<std::string>& reply);

// The image query reads every property of the whole album at once; its time-out grows with
// the album: 4 s plus 0.01 s per image, within 6 s to 30 s.
double albumImagesTimeout(int variantCount);

}  // namespace lumora

#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace lumora {

// The upper-case extensions (without the dot) of the files the folder views count as images:
// every raw format the scanner knows plus the rendered ones.
const std::set<std::string, std::less<>>& imageFileExtensions();

// Extensions compare after full Unicode upper-casing: "jpg", "Jpg" and "JPG" are images.
bool isImageFileExtension(std::string_view fileExtension);
// Neither an image nor one of Capture One's own catalogue files ("COSESSIONDB", "BACKUP").
bool isOtherFileExtension(std::string_view fileExtension);

// Decimal units with a point whatever the locale: "512 B", "1.5 KB", "12.3 MB", "1.25 GB".
std::string formattedByteCount(std::int64_t byteCount);

}  // namespace lumora

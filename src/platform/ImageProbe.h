#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// The width and height of an image in pixels, as its file header states them.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// Reads what the strip needs to know about image and PDF files without decoding them whole.
// Calls may come from any thread; implementations keep no state between calls.
class ImageProbe {
public:
    virtual ~ImageProbe() = default;

    // The pixel size from the file's header; none when the file is missing, is no image the
    // probe reads (a RAW file whose header it cannot read keeps none) or states no size.
    virtual std::optional<PixelSize> pixelSize(const std::filesystem::path& file) = 0;

    // The text of each page of a PDF, in page order, as UTF-8. Pages without text are left
    // out, so a PDF of scanned pages gives an empty list; none when the file does not open as
    // a PDF.
    virtual std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) = 0;
};

}  // namespace lumora::platform

#pragma once

#include <cstdint>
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

// Decoded pixels: RGBA, 8 bits a channel, not premultiplied, rows top to bottom with no padding.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool operator==(const RasterImage&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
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

    // Thumbnails, each at most the pixel size asked for. The defaults answer none, so a probe
    // that only reads sizes and texts draws nothing.

    // The image scaled while it is decoded (never decoded whole and shrunk afterwards), turned
    // upright as its orientation tag says, so that its longer side is at most `maxPixelSize`;
    // smaller images keep their size. None when the file is no image the probe reads.
    virtual std::optional<RasterImage> imageThumbnail(const std::filesystem::path& file,
                                                      int maxPixelSize);
    // The first page of a PDF fitted into `width` x `height` pixels; none when the file does
    // not open as a PDF or has no page.
    virtual std::optional<RasterImage> pdfFirstPageThumbnail(const std::filesystem::path& file,
                                                             int width, int height);
    // The thumbnail the desktop keeps for the file in its shared thumbnail cache, only while it
    // was made from the file as it is now (same modification time); at most `maxPixelSize`.
    virtual std::optional<RasterImage> desktopThumbnail(const std::filesystem::path& file,
                                                        int maxPixelSize);
    // The icon of the file's type, `pixelSize` square; empty when there is none to draw.
    virtual RasterImage fileTypeIcon(const std::filesystem::path& file, int pixelSize);

    // The pixels encoded as a JPEG file's bytes at a quality from 0 to 100; none when the image
    // is empty or cannot be encoded. The default encodes nothing.
    virtual std::optional<std::string> jpegData(const RasterImage& image, int quality);
};

}  // namespace lumora::platform

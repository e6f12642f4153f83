#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageProbe.h"

namespace lumora::platform {

// Answers with the sizes, page texts and thumbnails a test set per file; any other file has
// none, and every file type has an icon (a grey square of the size asked). Records which files
// were asked about and which thumbnails were asked for ("image", "pdf", "desktop", "icon").
class FakeImageProbe final : public ImageProbe {
public:
    void setPixelSize(const std::filesystem::path& file, PixelSize size);
    void setPdfPageTexts(const std::filesystem::path& file, std::vector<std::string> pages);
    std::vector<std::filesystem::path> inspectedFiles() const;
    void setImageThumbnail(const std::filesystem::path& file, RasterImage image);
    void setPdfFirstPage(const std::filesystem::path& file, RasterImage image);
    void setDesktopThumbnail(const std::filesystem::path& file, RasterImage image);
    // "image:/path", "pdf:/path", "desktop:/path", "icon:/path", in the order asked.
    std::vector<std::string> thumbnailRequests() const;
    // An opaque grey picture of the size.
    static RasterImage solidImage(int width, int height);

    std::optional<PixelSize> pixelSize(const std::filesystem::path& file) override;
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override;
    std::optional<RasterImage> imageThumbnail(const std::filesystem::path& file,
                                              int maxPixelSize) override;
    std::optional<RasterImage> pdfFirstPageThumbnail(const std::filesystem::path& file, int width,
                                                     int height) override;
    std::optional<RasterImage> desktopThumbnail(const std::filesystem::path& file,
                                                int maxPixelSize) override;
    RasterImage fileTypeIcon(const std::filesystem::path& file, int pixelSize) override;
    // "JPEG <width>x<height> q<quality>", so a test sees what was encoded; none for an empty
    // image. Counted by jpegEncodeCount.
    std::optional<std::string> jpegData(const RasterImage& image, int quality) override;
    int jpegEncodeCount() const;

private:
    std::optional<RasterImage> answer(const std::string& kind,
                                      const std::map<std::filesystem::path, RasterImage>& images,
                                      const std::filesystem::path& file);

    mutable std::mutex mutex_;
    std::map<std::filesystem::path, PixelSize> sizes_;
    std::map<std::filesystem::path, std::vector<std::string>> pageTexts_;
    std::vector<std::filesystem::path> inspected_;
    std::map<std::filesystem::path, RasterImage> imageThumbnails_;
    std::map<std::filesystem::path, RasterImage> pdfPages_;
    std::map<std::filesystem::path, RasterImage> desktopThumbnails_;
    std::vector<std::string> thumbnailRequests_;
    int jpegEncodeCount_ = 0;
};

}  // namespace lumora::platform

#pragma once

#include "platform/ImageProbe.h"
#include "platform/XdgPaths.h"
#include "platform/linux/PopplerPdfText.h"

namespace lumora::platform {

// Pixel sizes and scaled decodes through Qt's image readers; PDF page texts and first pages
// through poppler; the desktop's shared thumbnail cache under $XDG_CACHE_HOME/thumbnails; file
// type icons from the MIME database and the icon theme.
class QtImageProbe final : public ImageProbe {
public:
    explicit QtImageProbe(EnvironmentLookup environment = processEnvironment());

    std::optional<PixelSize> pixelSize(const std::filesystem::path& file) override;
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override;
    std::optional<RasterImage> imageThumbnail(const std::filesystem::path& file,
                                              int maxPixelSize) override;
    std::optional<RasterImage> pdfFirstPageThumbnail(const std::filesystem::path& file, int width,
                                                     int height) override;
    std::optional<RasterImage> desktopThumbnail(const std::filesystem::path& file,
                                                int maxPixelSize) override;
    // The theme's icon is drawn on the GUI thread; other threads wait for it there. Without an
    // application or a themed icon, a plain page glyph is drawn instead.
    RasterImage fileTypeIcon(const std::filesystem::path& file, int pixelSize) override;
    std::optional<std::string> jpegData(const RasterImage& image, int quality) override;

private:
    PopplerPdfText pdfText_;
    EnvironmentLookup environment_;
};

}  // namespace lumora::platform

#pragma once

#include "platform/ImageInspector.h"
#include "platform/linux/PopplerPdfText.h"

namespace lumora::platform {

// Pixel sizes from the image's header through Qt's image readers (no pixels are decoded);
// PDF page texts through poppler.
class QtImageInspector final : public ImageInspector {
public:
    std::optional<PixelSize> pixelSize(const std::filesystem::path& file) override;
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override;

private:
    PopplerPdfText pdfText_;
};

}  // namespace lumora::platform

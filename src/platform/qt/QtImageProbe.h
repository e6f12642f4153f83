#pragma once

#include "platform/ImageProbe.h"
#include "platform/linux/PopplerPdfText.h"

namespace lumora::platform {

// Pixel sizes from the image's header through Qt's image readers (no pixels are decoded);
// PDF page texts through poppler.
class QtImageProbe final : public ImageProbe {
public:
    std::optional<PixelSize> pixelSize(const std::filesystem::path& file) override;
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override;

private:
    PopplerPdfText pdfText_;
};

}  // namespace lumora::platform

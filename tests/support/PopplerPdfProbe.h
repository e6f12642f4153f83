#pragma once

#include "platform/ImageProbe.h"
#include "platform/linux/PopplerPdfText.h"

namespace lumora::platform {

// PDF page texts as the application reads them, without Qt; no pixel sizes. Header only: who
// includes it links the Linux platform library.
class PopplerPdfProbe final : public ImageProbe {
public:
    std::optional<PixelSize> pixelSize(const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override {
        return PopplerPdfText().pageTexts(file);
    }
};

}  // namespace lumora::platform

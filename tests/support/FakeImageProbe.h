#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageProbe.h"

namespace lumora::platform {

// Answers with the sizes and page texts a test set per file; any other file has neither.
// Records which files were asked about.
class FakeImageProbe final : public ImageProbe {
public:
    void setPixelSize(const std::filesystem::path& file, PixelSize size);
    void setPdfPageTexts(const std::filesystem::path& file, std::vector<std::string> pages);
    std::vector<std::filesystem::path> inspectedFiles() const;

    std::optional<PixelSize> pixelSize(const std::filesystem::path& file) override;
    std::optional<std::vector<std::string>> pdfPageTexts(
        const std::filesystem::path& file) override;

private:
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, PixelSize> sizes_;
    std::map<std::filesystem::path, std::vector<std::string>> pageTexts_;
    std::vector<std::filesystem::path> inspected_;
};

}  // namespace lumora::platform

#include "support/FakeImageProbe.h"

namespace lumora::platform {

void FakeImageProbe::setPixelSize(const std::filesystem::path& file, PixelSize size) {
    std::lock_guard lock(mutex_);
    sizes_[file] = size;
}

void FakeImageProbe::setPdfPageTexts(const std::filesystem::path& file,
                                     std::vector<std::string> pages) {
    std::lock_guard lock(mutex_);
    pageTexts_[file] = std::move(pages);
}

std::vector<std::filesystem::path> FakeImageProbe::inspectedFiles() const {
    std::lock_guard lock(mutex_);
    return inspected_;
}

std::optional<PixelSize> FakeImageProbe::pixelSize(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    inspected_.push_back(file);
    const auto found = sizes_.find(file);
    if (found == sizes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::vector<std::string>> FakeImageProbe::pdfPageTexts(
    const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    inspected_.push_back(file);
    const auto found = pageTexts_.find(file);
    if (found == pageTexts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace lumora::platform

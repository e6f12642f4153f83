/*
 * Classifies files by extension and formats byte counts for display. Both classifiers upper-case
 * their argument before searching the one shared set, so entries added to that set must be
 * upper-case or they will not be found.
 */
#include "model/FileKinds.h"

#include <fmt/format.h>

#include "text/Text.h"

namespace lumora {

const std::set<std::string, std::less<>>& imageFileExtensions() {
    // Built on the first call and then shared, so callers can hold the reference without copying.
    static const std::set<std::string, std::less<>> extensions{
        "3FR", "ARQ", "ARW", "CAP", "C-RAW", "CRAW", "CR2", "CR3",  "CRW",  "DCR", "DCS",
        "DNG", "DRF", "EIP", "ERF", "FFF",   "GPR",  "IIQ", "JPG",  "JPEG", "K25", "KDC",
        "MDC", "MEF", "MOS", "MRW", "NEF",   "NRW",  "ORF", "PEF",  "PNG",  "PSD", "PSB",
        "RAF", "RAW", "RW2", "RWL", "SR2",   "SRF",  "TIF", "TIFF", "X3F"};
    return extensions;
}

bool isImageFileExtension(std::string_view fileExtension) {
    return imageFileExtensions().contains(text::uppercased(fileExtension));
}

bool isOtherFileExtension(std::string_view fileExtension) {
    const auto upper = text::uppercased(fileExtension);
    return !imageFileExtensions().contains(upper) && upper != "BACKUP" && upper != "COSESSIONDB";
}

std::string formattedByteCount(std::int64_t byteCount) {
    // The unit follows the exact count, so 999,999 bytes read "1000.0 KB".
    if (byteCount < 0) {
        return "0 B";
    }
    if (byteCount < 1'000) {
        return fmt::format("{} B", byteCount);
    }
    if (byteCount < 1'000'000) {
        // 1,500 bytes give "1.5 KB". The format has no locale option, so the decimal separator
        // stays a point.
        return fmt::format("{:.1f} KB", double(byteCount) / 1e3);
    }
    if (byteCount < 1'000'000'000) {
        return fmt::format("{:.1f} MB", double(byteCount) / 1e6);
    }
    // The largest unit: 2,500,000,000,000 bytes read "2500.00 GB".
    return fmt::format("{:.2f} GB", double(byteCount) / 1e9);
}

}  // namespace lumora

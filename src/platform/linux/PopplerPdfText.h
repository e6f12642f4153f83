#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// Page texts of a PDF through poppler, in its physical layout: call sheets set a crew row's
// role, name and number in columns, and only the physical layout keeps such a row on one line
// (the reading order takes each column as a block of its own, the raw order follows whatever
// order the producing program drew in). The runs of spaces it pads columns with are collapsed
// by the call-sheet parser.
class PopplerPdfText {
public:
    // As ImageProbe::pdfPageTexts: pages without text left out; none when the file does not
    // open as a PDF (missing, damaged, locked with a password).
    std::optional<std::vector<std::string>> pageTexts(const std::filesystem::path& file) const;
};

}  // namespace lumora::platform

#pragma once

#include <string>
#include <vector>

namespace lumora::testing {

// A piece of text drawn at a point of a page (points from the page's lower left corner).
struct PlacedPdfText {
    double x = 0;
    double y = 0;
    std::string text;
};

// The bytes of a small PDF with one page per entry, each page drawing its pieces in list order
// (the order a producing program drew them in, which need not be the reading order).
std::string generatedPdfOfPieces(const std::vector<std::vector<PlacedPdfText>>& pages);

// The bytes of a small PDF with one page per entry, each page showing its lines top down in
// Helvetica; a page without lines holds no text at all. Lines are ASCII.
std::string generatedPdf(const std::vector<std::vector<std::string>>& pages);

}  // namespace lumora::testing

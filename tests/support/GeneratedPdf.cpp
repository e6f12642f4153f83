/*
 * Builds small PDF files as byte strings, with text at known positions. generatedPdf lays plain
 * lines out as placed pieces and passes them to generatedPdfOfPieces, which first collects the
 * object bodies, then writes them out while noting their offsets for the cross-reference table. An
 * object's number is its place in the list plus one, so the order of the pushes must match the
 * numbers written into the references.
 */
#include "support/GeneratedPdf.h"

#include <fmt/format.h>

namespace lumora::testing {

namespace {

std::string escapedPdfString(const std::string& text) {
    std::string escaped;
    for (const char character : text) {
        // Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in
        // front: a(b) becomes a\(b\).
        if (character == '(' || character == ')' || character == '\\') {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped;
}

std::string pageContent(const std::vector<PlacedPdfText>& pieces) {
    std::string content;
    for (const PlacedPdfText& piece : pieces) {
        // Each piece has its own BT and ET, which resets the text position, so Td's offsets count
        // from the page origin and not from the previous piece.
        content += fmt::format("BT /F1 10 Tf {} {} Td ({}) Tj ET\n", piece.x, piece.y,
                               escapedPdfString(piece.text));
    }
    return content;
}

}  // namespace

std::string generatedPdf(const std::vector<std::vector<std::string>>& pages) {
    std::vector<std::vector<PlacedPdfText>> placedPages;
    for (const std::vector<std::string>& lines : pages) {
        std::vector<PlacedPdfText> pieces;
        // PDF's y axis points up: on a page 792 high the first line sits 36 below the top, and the
        // next ones at 744, 732 and so on. Nothing wraps or breaks to a new page.
        double baseline = 756;
        for (const std::string& line : lines) {
            pieces.push_back({36, baseline, line});
            baseline -= 12;
        }
        placedPages.push_back(std::move(pieces));
    }
    return generatedPdfOfPieces(placedPages);
}

std::string generatedPdfOfPieces(const std::vector<std::vector<PlacedPdfText>>& pages) {
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content stream per page.
    std::vector<std::string> objects;
    std::string kids;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Page objects take the even numbers from 4, each followed by its content stream: the
        // second page is object 6 and its content 7.
        kids += fmt::format("{} 0 R ", 4 + 2 * index);
    }
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages.size()));
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const std::string content = pageContent(pages[index]);
        objects.push_back(
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                        "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R >>",
                        5 + 2 * index));
        objects.push_back(
            fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content));
    }
    std::string bytes = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Taken before the object is appended, so it points at the first digit of its number.
        offsets.push_back(bytes.size());
        bytes += fmt::format("{} 0 obj\n{}\nendobj\n", index + 1, objects[index]);
    }
    const std::size_t crossReference = bytes.size();
    // The table also has entry 0, the head of the free list, hence one more than the number of
    // objects.
    bytes += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t offset : offsets) {
        // The format requires entries of exactly 20 bytes: ten digits, a space, five digits, a
        // space, the letter, then a space and a newline. Dropping the trailing space would break
        // lookups.
        bytes += fmt::format("{:010} 00000 n \n", offset);
    }
    bytes += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                         objects.size() + 1, crossReference);
    return bytes;
}

}  // namespace lumora::testing

/*
 * Loads a PDF with poppler and returns the UTF-8 text of its pages in page order. Blank pages
 * leave no entry, so a position in the result is not a page number.
 */
#include "platform/linux/PopplerPdfText.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

namespace lumora::platform {

namespace {

bool holdsOnlyWhiteSpace(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

std::optional<std::vector<std::string>> PopplerPdfText::pageTexts(
    const std::filesystem::path& file) const {
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.string()));
    // A password-protected file still yields a document object, so the lock is tested separately.
    // An open document without any text gives an empty vector, not nullopt.
    if (!document || document->is_locked()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    const int pageCount = document->pages();
    for (int index = 0; index < pageCount; ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            continue;
        }
        const poppler::byte_array bytes =
            page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
        std::string text(bytes.begin(), bytes.end());
        if (holdsOnlyWhiteSpace(text)) {
            continue;
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace lumora::platform

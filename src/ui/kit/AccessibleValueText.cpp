/*
 * Answers a screen reader's text queries about a value that is read through valueText() and never
 * stored here. The before, at and after queries share textPiece, which splits the text by the
 * requested boundary, finds the piece holding the offset and returns it or a neighbour. Pieces
 * leave no gaps: each ends where the next starts, and the last at the end of the text.
 */
#include "ui/kit/AccessibleValueText.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace lumora::ui {

QString textBetween(const QString& text, int startOffset, int endOffset) {
    // Readers ask for the whole text with an end of -1.
    const int end = endOffset < 0 ? static_cast<int>(text.size())
                                  : std::min(endOffset, static_cast<int>(text.size()));
    // Clamped against the end already settled, so a start past it gives an empty string: with
    // "abcde", 3 to 1 becomes 1 to 1.
    const int start = std::clamp(startOffset, 0, end);
    return text.mid(start, end - start);
}

namespace {

// Where each piece of the text starts, the first at 0.
std::vector<int> pieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
        case QAccessible::CharBoundary:
            type = QTextBoundaryFinder::Grapheme;
            break;
        case QAccessible::WordBoundary:
            type = QTextBoundaryFinder::Word;
            break;
        case QAccessible::SentenceBoundary:
            type = QTextBoundaryFinder::Sentence;
            break;
        default:
            // One line, one paragraph.
            return starts;
    }
    const auto size = static_cast<int>(text.size());
    QTextBoundaryFinder finder(type, text);
    // The finder returns -1 when it runs out. A boundary at the text's size is left out too, since
    // no piece starts there. For words, "ab cd" has boundaries at 2 and 3 inside it, but only 3
    // starts a word, so the result is {0, 3}.
    for (auto at = static_cast<int>(finder.toNextBoundary()); at > 0 && at < size;
         at = static_cast<int>(finder.toNextBoundary())) {
        // A word runs on over the spaces after it, to the start of the next.
        if (boundary != QAccessible::WordBoundary ||
            finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
            starts.push_back(at);
        }
    }
    return starts;
}

}  // namespace

QString textPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                  TextPiece piece, int* startOffset, int* endOffset) {
    const auto size = static_cast<int>(text.size());
    // An offset equal to the size is valid, as a caret can stand after the last character. Offsets
    // outside the text report -1 for both ends, an empty text 0.
    if (offset < 0 || offset > size || size == 0) {
        *startOffset = *endOffset = offset < 0 || offset > size ? -1 : 0;
        return {};
    }
    const std::vector<int> starts = pieceStarts(text, boundary);
    const auto count = static_cast<int>(starts.size());
    // The piece the offset is in; the end of the text is past the last.
    int index = count;
    if (offset < size) {
        // The last start not after the offset. With starts {0, 3}, offset 2 gives upper_bound 1
        // and so index 0. The first start is always 0, so the index can't go negative.
        index = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                 starts.begin()) -
                1;
    }
    const int wanted = piece == TextPiece::at       ? index
                       : piece == TextPiece::before ? index - 1
                                                    : index + 1;
    // At the end of the text the index equals the count, so "before" still finds the last piece
    // while "at" and "after" come back empty, with both offsets at the size. Before the first
    // piece both are 0.
    if (wanted < 0 || wanted >= count) {
        *startOffset = *endOffset = wanted < 0 ? 0 : size;
        return {};
    }
    *startOffset = starts[static_cast<std::size_t>(wanted)];
    *endOffset = wanted + 1 < count ? starts[static_cast<std::size_t>(wanted) + 1] : size;
    return text.mid(*startOffset, *endOffset - *startOffset);
}

QString AccessibleValueText::text(int startOffset, int endOffset) const {
    return textBetween(valueText(), startOffset, endOffset);
}

// Counts QString's UTF-16 units, the same units the offsets use, so a character outside the basic
// plane counts as two.
int AccessibleValueText::characterCount() const {
    return static_cast<int>(valueText().size());
}

void AccessibleValueText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

// Reports the whole text as a single run without attributes, whatever the offset.
QString AccessibleValueText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QString AccessibleValueText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* startOffset, int* endOffset) const {
    return textPiece(valueText(), offset, boundary, TextPiece::before, startOffset, endOffset);
}

QString AccessibleValueText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const {
    return textPiece(valueText(), offset, boundary, TextPiece::after, startOffset, endOffset);
}

QString AccessibleValueText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const {
    return textPiece(valueText(), offset, boundary, TextPiece::at, startOffset, endOffset);
}

}  // namespace lumora::ui

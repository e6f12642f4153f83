#include "ui/kit/AccessibleValueText.h"

#include <algorithm>

namespace lumora::ui {

QString textBetween(const QString& text, int startOffset, int endOffset) {
    // Readers ask for the whole text with an end of -1.
    const int end = endOffset < 0 ? static_cast<int>(text.size())
                                  : std::min(endOffset, static_cast<int>(text.size()));
    const int start = std::clamp(startOffset, 0, end);
    return text.mid(start, end - start);
}

QString AccessibleValueText::text(int startOffset, int endOffset) const {
    return textBetween(valueText(), startOffset, endOffset);
}

int AccessibleValueText::characterCount() const {
    return static_cast<int>(valueText().size());
}

void AccessibleValueText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleValueText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace lumora::ui

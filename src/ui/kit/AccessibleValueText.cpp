#include "ui/kit/AccessibleValueText.h"

#include <algorithm>

namespace lumora::ui {

QString AccessibleValueText::text(int startOffset, int endOffset) const {
    const QString value = valueText();
    // Readers ask for the whole text with an end of -1.
    const int end = endOffset < 0 ? static_cast<int>(value.size())
                                  : std::min(endOffset, static_cast<int>(value.size()));
    const int start = std::clamp(startOffset, 0, end);
    return value.mid(start, end - start);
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

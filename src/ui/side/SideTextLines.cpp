/*
 * Measures word-wrapped text with Qt's font metrics, turning a height into a line count and a line
 * count into whole pixels.
 */
#include "ui/side/SideTextLines.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace lumora::ui {

int sideWrappedLineCount(const QString& text, const QFont& font, double width, int maximumLines) {
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(font);
    // A zero or negative width is raised to 1 so that there is still a rectangle to wrap in.
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 10000), Qt::TextWordWrap, text);
    const int lines = static_cast<int>(std::lround(bounds.height() / metrics.lineSpacing()));
    return std::clamp(lines, 1, maximumLines);
}

int sideLinesHeight(const QFont& font, int lines) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing() * lines));
}

}  // namespace lumora::ui

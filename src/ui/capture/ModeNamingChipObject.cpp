/*
 * Measures and paints the inline chips of the naming text. The layout asks for a size, reserves
 * that room in the line and later hands it back for painting. Painting keeps the room's left edge
 * and width but takes its vertical place from namingChipFrame, which the text view also uses to
 * find a chip under the pointer. The title is read from the character's format both times, so the
 * object holds no state.
 */
#include "ui/capture/ModeNamingChipObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ModeNamingChipObject::ModeNamingChipObject(QObject* parent) : QObject(parent) {}

QSizeF ModeNamingChipObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QFontMetricsF metrics(systemFont(11, QFont::DemiBold));
    const QString title = format.property(namingChipTitleProperty).toString();
    // A title 41.3 wide asks for 42 + 18 = 60; drawObject starts the text 9 in, which leaves 9 at
    // the right.
    return {std::ceil(metrics.horizontalAdvance(title)) + 18,
            static_cast<double>(namingChipHeight)};
}

void ModeNamingChipObject::drawObject(QPainter* painter, const QRectF& rect,
                                      QTextDocument* document, int position,
                                      const QTextFormat& format) {
    const QRectF chip = namingChipFrame(*document, position, format, rect.x(), rect.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(white(0.13), 1));
    painter->setBrush(white(0.15));
    painter->drawRoundedRect(chip.adjusted(1, 0.5, -1, -0.5), 4, 4);
    painter->setFont(systemFont(11, QFont::DemiBold));
    painter->setPen(white(0.9));
    painter->drawText(chip.adjusted(9, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      format.property(namingChipTitleProperty).toString());
    painter->restore();
}

// The layout hangs an inline object from the baseline by its own rule, which leaves a chip
// lower than the text beside it; the chip is placed on the middle of the text instead.
QRectF namingChipFrame(const QTextDocument& document, int position, const QTextFormat& format,
                       double x, double width) {
    const QTextBlock block = document.findBlock(position);
    const QTextLayout* layout = block.layout();
    const QTextLine line =
        layout != nullptr ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    // Without a laid-out line there is no baseline to centre on, so the chip goes to the top.
    if (!line.isValid()) {
        return {x, 0, width, static_cast<double>(namingChipHeight)};
    }
    const double baseline = layout->position().y() + line.y() + line.ascent();
    const QFontMetricsF text(format.toCharFormat().font());
    // With the baseline at 20, ascent 12 and descent 4, the middle is 16 and the chip's top 16 -
    // 11.5 = 4.5.
    const double middle = baseline - (text.ascent() - text.descent()) / 2;
    return {x, middle - namingChipHeight / 2.0, width, static_cast<double>(namingChipHeight)};
}

}  // namespace lumora::ui

/*
 * Paints a folder tile as one vertically centred stack: an optional icon, the title, and below it
 * either wrapped text or filter chips. setContent stores what to show and schedules the repaint;
 * paintEvent then derives the body from that content through chips and bodyText. paintChips draws
 * the chip columns with widths measured by sideFolderTileChipWidth, so measuring and drawing have
 * to use the same fonts and distances.
 */
#include "ui/side/SideFolderTile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/ColorTagOptions.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/side/SideTileSurface.h"

namespace lumora::ui {

namespace {

// Rows are this high with 1 between them. paintEvent reserves the height and paintChips steps
// through it, so both count on this value.
constexpr double sideFolderTileChipLineHeight = 9;

// The width of one chip: its indicator, 2 of spacing and its count.
double sideFolderTileChipWidth(const FilterMetadataRow& row) {
    // Font sizes and indicator widths repeat those in paintChips; if only one side changes, the
    // columns no longer match what is drawn in them.
    const QFont countFont = systemFont(6.6, QFont::Bold);
    double indicator = 6;
    if (row.indicator.kind == FilterMetadataRow::Indicator::Kind::rating) {
        // A rating of 1 or more is as wide as its sign and stars; a rating of 0 is drawn as a
        // small ring that takes 5.
        indicator = row.indicator.value >= 1
                        ? QFontMetricsF(systemFont(6.2, QFont::Bold))
                              .horizontalAdvance(qt(sideFolderTileRatingText(
                                  row.indicator.value, row.indicator.comparison)))
                        : 5;
    }
    return indicator + 2 +
           QFontMetricsF(countFont).horizontalAdvance(qt(text::groupedCount(row.count)));
}

}  // namespace

SideFolderTile::SideFolderTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("SideFolderTile"));
    setCursor(Qt::PointingHandCursor);
}

void SideFolderTile::setContent(Content content) {
    // hasContent_ lets the first call through even if the content equals a default one; otherwise
    // text, tooltip and fixed size would stay unset.
    if (hasContent_ && content == content_) {
        return;
    }
    hasContent_ = true;
    content_ = std::move(content);
    setText(qt(content_.title));
    setToolTip(qt(sideFolderTileHelpText(content_.title, content_.summary)));
    setFixedSize(static_cast<int>(std::lround(content_.width)), static_cast<int>(height));
    update();
}

std::optional<SideFolderTileChips> SideFolderTile::chips() const {
    // Without a filter the tile is a plain one, and bodyText falls back to the summary.
    if (!content_.metadataFilter) {
        return std::nullopt;
    }
    return sideFolderTileChips(*content_.metadataFilter, content_.metadataCount);
}

QString SideFolderTile::bodyText() const {
    if (const auto shown = chips()) {
        return shown->emptyText ? qt(*shown->emptyText) : QString();
    }
    return qt(sideFolderTileSummaryText(content_.summary));
}

QSize SideFolderTile::sizeHint() const {
    return {static_cast<int>(std::lround(content_.width)), static_cast<int>(height)};
}

void SideFolderTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    paintSideTileSurface(painter, frame, content_.isFiltered, content_.accent);

    const QFont titleFont = systemFont(7.6, QFont::DemiBold);
    const QFont bodyFont = systemFont(7.2, QFont::DemiBold);
    const QRectF inner = frame.adjusted(4, 0, -4, 0);
    const auto shownChips = chips();
    const bool showsChips = shownChips && !shownChips->emptyText;
    const QString body = bodyText();
    const QFontMetricsF bodyMetrics(bodyFont);
    // The height of 160 only gives the measurement room; wrapping depends on the inner width, and
    // the result is capped at four lines below.
    const QRectF bodyBounds =
        body.isEmpty() ? QRectF()
                       : bodyMetrics.boundingRect(QRectF(0, 0, inner.width(), 4 * 40),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, body);
    double bodyHeight = 0;
    if (showsChips) {
        // The longer column sets the height: three ratings beside one colour tag need 3 * 9 + 2 =
        // 29. There is at least one row here, since sideFolderTileChips sets emptyText when both
        // columns are empty.
        const auto rows =
            double(std::max(shownChips->ratingRows.size(), shownChips->colorTagRows.size()));
        bodyHeight = rows * sideFolderTileChipLineHeight + (rows - 1);
    } else if (!body.isEmpty()) {
        bodyHeight = std::min(bodyBounds.height(), 4 * bodyMetrics.lineSpacing());
    }
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double iconSize = content_.hidesIcon ? 0 : 12;
    // An icon adds 12 + 4 = 16 above the title and a body adds 1 plus its height. The steps of y
    // below repeat these distances, or the stack would sit off centre.
    const double stack = (content_.hidesIcon ? 0 : iconSize + 4) + titleHeight +
                         (bodyHeight > 0 ? 1 + bodyHeight : 0);
    double y = frame.center().y() - stack / 2;
    if (!content_.hidesIcon) {
        painter.drawPixmap(
            QPointF(frame.center().x() - iconSize / 2, y),
            symbolPixmap("folder", iconSize, white(0.58), painter.device()->devicePixelRatioF()));
        y += iconSize + 4;
    }
    painter.setFont(titleFont);
    painter.setPen(white(0.68));
    painter.drawText(QRectF(inner.left(), y, inner.width(), titleHeight), Qt::AlignCenter,
                     QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, inner.width()));
    y += titleHeight + 1;
    if (showsChips) {
        paintChips(painter, *shownChips, QRectF(inner.left(), y, inner.width(), bodyHeight));
    } else if (!body.isEmpty()) {
        painter.setFont(bodyFont);
        painter.setPen(white(0.42));
        // Without Qt::TextDontClip the text is clipped to its rectangle, so lines past the fourth
        // do not show.
        painter.drawText(QRectF(inner.left(), y, inner.width(), bodyHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, body);
    }
}

// Draws the columns side by side, each as wide as its widest chip, and centres them as one group.
// At least one column must have a row.
void SideFolderTile::paintChips(QPainter& painter, const SideFolderTileChips& chips,
                                const QRectF& area) const {
    std::vector<const std::vector<FilterMetadataRow>*> columns;
    for (const auto* rows : {&chips.ratingRows, &chips.colorTagRows}) {
        // An empty column is left out, so it adds neither width nor a gap.
        if (!rows->empty()) {
            columns.push_back(rows);
        }
    }
    std::vector<double> widths;
    double total = 0;
    for (const auto* rows : columns) {
        double widest = 0;
        for (const auto& row : *rows) {
            widest = std::max(widest, sideFolderTileChipWidth(row));
        }
        widths.push_back(widest);
        total += widest;
    }
    // The gaps are one fewer than the columns; the subtraction is unsigned, which is why an empty
    // set must not get here.
    total += 6 * double(columns.size() - 1);
    // Chips shrink to 52 % of their size before anything is cut.
    const double scale = total > area.width() ? std::max(0.52, area.width() / total) : 1;
    // In an area 92 wide, a total of 120 gives a scale of 92 / 120, about 0.77. A total of 200
    // stops at 0.52 and comes out 104 wide, reaching 6 past the area on either side.
    painter.save();
    // The translation comes before the scaling, so it is in tile units and needs the scaled width.
    // From here on, chips are placed in unscaled units from 0. Height shrinks too, which leaves
    // room at the bottom.
    painter.translate(area.center().x() - total * scale / 2, area.top());
    painter.scale(scale, scale);
    double x = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        double y = 0;
        for (const auto& row : *columns[column]) {
            const double middle = y + sideFolderTileChipLineHeight / 2;
            double left = x;
            const auto& indicator = row.indicator;
            if (indicator.kind == FilterMetadataRow::Indicator::Kind::colorTag) {
                const auto option = colorTagOption(indicator.value);
                painter.setPen(Qt::NoPen);
                // A tag value without a known option still gets a dot, in grey.
                painter.setBrush(option ? toQColor(option->swatch) : QColor(Qt::gray));
                painter.drawEllipse(QRectF(left, middle - 3, 6, 6));
                left += 6;
            } else if (indicator.value == 0) {
                painter.setPen(QPen(white(0.4), 1));
                painter.setBrush(Qt::NoBrush);
                // The 4-wide ring with a pen of 1 covers 5 in all, hence the inset of 0.5 and the
                // step of 5.
                painter.drawEllipse(QRectF(left + 0.5, middle - 2, 4, 4));
                left += 5;
            } else {
                const QFont starsFont = systemFont(6.2, QFont::Bold);
                const QString stars =
                    qt(sideFolderTileRatingText(indicator.value, indicator.comparison));
                painter.setFont(starsFont);
                painter.setPen(QColor::fromRgbF(0.95F, 0.78F, 0.24F));
                const double width = QFontMetricsF(starsFont).horizontalAdvance(stars);
                painter.drawText(QRectF(left, y, width, sideFolderTileChipLineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, stars);
                left += width;
            }
            left += 2;
            painter.setFont(systemFont(6.6, QFont::Bold));
            painter.setPen(white(0.72));
            // The rectangle is as wide as the whole column, more than the count needs; left
            // alignment keeps the text beside its indicator.
            painter.drawText(QRectF(left, y, widths[column], sideFolderTileChipLineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, qt(text::groupedCount(row.count)));
            y += sideFolderTileChipLineHeight + 1;
        }
        x += widths[column] + 6;
    }
    painter.restore();
}

}  // namespace lumora::ui

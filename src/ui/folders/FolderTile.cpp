#include "ui/folders/FolderTile.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/ColorTagOptions.h"
#include "ui/CompareMetadata.h"
#include "ui/FolderTileLayout.h"
#include "ui/SystemColors.h"
#include "ui/folders/FolderViewText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double folderTileHeight = 46;
constexpr double folderTileOuterHeight = 48;
const SrgbColor folderTileStarColour = makeSRGBColor(0.95, 0.78, 0.24);

}  // namespace

FolderTile::FolderTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("FolderTile"));
    setCursor(Qt::PointingHandCursor);
}

void FolderTile::setContent(Content content) {
    if (hasContent_ && content == content_) {
        return;
    }
    const bool sizeChanged = !hasContent_ || content.width != content_.width;
    hasContent_ = true;
    content_ = std::move(content);
    const QString toolTip = qt(folderTileTooltip(content_.count, content_.helpText));
    if (toolTip != this->toolTip()) {
        setToolTip(toolTip);
    }
    setAccessibleName(qt(content_.title));
    if (sizeChanged) {
        updateGeometry();
    }
    update();
}

QSize FolderTile::sizeHint() const {
    return {static_cast<int>(content_.width), static_cast<int>(folderTileOuterHeight)};
}

QFont FolderTile::responsive(double size, QFont::Weight weight) const {
    return dockResponsiveFont(size, weight, content_.typographyScale);
}

bool FolderTile::hitButton(const QPoint& position) const {
    const QRectF frame(0, (height() - folderTileHeight) / 2, width(), folderTileHeight);
    return roundedShape(frame, 8).contains(position);
}

QStringList FolderTile::middleColumnTexts() const {
    QStringList texts;
    if (!content_.metadataFilter) {
        const auto lines = folderTileFormatLines(content_.count);
        for (const auto& [name, count] : lines) {
            texts << groupedText(count) + QLatin1Char(' ') + qt(name);
        }
        if (texts.isEmpty()) {
            texts << QStringLiteral("No files");
        }
        return texts;
    }
    const auto& source = content_.metadataCount ? *content_.metadataCount : content_.count;
    const auto& filter = *content_.metadataFilter;
    const auto ratings = folderTileRatingRows(source, filter);
    const auto tags = folderTileColorTagRows(source, filter);
    if (ratings.empty() && tags.empty()) {
        const bool chooses = !filter.ratings.empty() || !filter.colorTags.empty();
        texts << (chooses ? QStringLiteral("No matches") : QStringLiteral("No filter"));
        return texts;
    }
    for (const auto* rows : {&ratings, &tags}) {
        for (std::size_t index = 0; index < std::min<std::size_t>(rows->size(), 3); ++index) {
            texts << qt((*rows)[index].id) + QLatin1Char(' ') + groupedText((*rows)[index].count);
        }
    }
    return texts;
}

void FolderTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const QRectF frame(0.5, (height() - folderTileHeight) / 2 + 0.5, w - 1, folderTileHeight - 1);
    painter.fillPath(roundedShape(frame, 8), toQColor(dockControlFill));
    paintDockHairlineRoundedBorder(painter, frame, 8, 0.7);

    const bool metadataForm = content_.metadataFilter.has_value();
    const auto columns = folderTileColumns(w, metadataForm);
    const QRectF inner = frame.adjusted(4, 0, -4, 0);
    double x = inner.left();
    const double spacing = 2;
    const double top = inner.top();
    const double h = inner.height();

    if (!metadataForm) {
        const QRectF left(x, top, columns.left, h);
        const QFont titleFont = responsive(11, QFont::Bold);
        const double lineHeight = QFontMetricsF(titleFont).height();
        const bool hasSecondLine = content_.folderCount || content_.leftDetail;
        const double blockTop = left.center().y() - (hasSecondLine ? lineHeight : lineHeight / 2);
        QRectF titleRect(left.left(), blockTop, left.width(), lineHeight);
        double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(qt(content_.title));
        if (content_.isFiltered) {
            titleRect.setWidth(std::max(0.0, left.width() - 12));
        }
        drawLine(painter, titleRect, qt(content_.title), titleFont, white(0.78), Qt::AlignLeft);
        if (content_.isFiltered) {
            const double symbolX = std::min(left.left() + titleWidth + 4, left.right() - 8);
            drawSymbol(painter, QRectF(symbolX, blockTop, 8, lineHeight),
                       "line.3.horizontal.decrease.circle.fill", 8, content_.accent);
        }
        const QRectF second(left.left(), blockTop + lineHeight + 2, left.width(), lineHeight);
        if (content_.folderCount) {
            drawSymbol(painter, QRectF(second.left(), second.top(), 8, second.height()),
                       "folder.fill", 7.5, white(0.5));
            drawLine(painter, second.adjusted(11, 0, 0, 0), groupedText(*content_.folderCount),
                     responsive(9.2, QFont::DemiBold), white(0.5), Qt::AlignLeft);
        } else if (content_.leftDetail) {
            drawLine(painter, second, qt(*content_.leftDetail), responsive(8.6, QFont::DemiBold),
                     white(0.42), Qt::AlignLeft);
        }
        x += columns.left + spacing;
    }

    const QRectF middle(x, frame.center().y() - 21, columns.middle, 42);
    if (!metadataForm) {
        const auto lines = folderTileFormatLines(content_.count);
        if (lines.empty()) {
            drawLine(painter, middle, QStringLiteral("No files"), responsive(10.2, QFont::DemiBold),
                     white(0.34), Qt::AlignHCenter);
        } else {
            const double size = folderTileFormatFontSize(
                content_.formatSizingRowCount.value_or(static_cast<long long>(lines.size())),
                content_.usesCompactFormatTypography);
            const QFont font = responsive(size, QFont::DemiBold);
            const double lineHeight = QFontMetricsF(font).height() + (lines.size() < 4 ? 1 : 0);
            double y = middle.center().y() - lineHeight * lines.size() / 2;
            for (const auto& [name, count] : lines) {
                drawLine(painter, QRectF(middle.left(), y, middle.width(), lineHeight),
                         groupedText(count) + QLatin1Char(' ') + qt(name), font, white(0.62),
                         Qt::AlignHCenter);
                y += lineHeight;
            }
        }
    } else {
        const auto& source = content_.metadataCount ? *content_.metadataCount : content_.count;
        const auto& filter = *content_.metadataFilter;
        const auto ratings = folderTileRatingRows(source, filter);
        const auto tags = folderTileColorTagRows(source, filter);
        if (ratings.empty() && tags.empty()) {
            const bool chooses = !filter.ratings.empty() || !filter.colorTags.empty();
            drawLine(painter, middle,
                     chooses ? QStringLiteral("No matches") : QStringLiteral("No filter"),
                     responsive(10.4, QFont::DemiBold), white(0.34), Qt::AlignHCenter);
        } else {
            const QFont font =
                responsive(folderTileMetadataRowFontSize(ratings.size(), tags.size()), QFont::Bold);
            const double rowSpacing = ratings.size() < 3 && tags.size() < 3 ? 2 : 0.5;
            const double lineHeight = QFontMetricsF(font).height();
            const int lists = (ratings.empty() ? 0 : 1) + (tags.empty() ? 0 : 1);
            const double listWidth = (middle.width() - 8 * (lists - 1)) / std::max(1, lists);
            double listX = middle.left();
            for (const auto* rows : {&ratings, &tags}) {
                if (rows->empty()) {
                    continue;
                }
                const auto shown = std::min<std::size_t>(rows->size(), 3);
                double y =
                    middle.center().y() - (shown * lineHeight + (shown - 1) * rowSpacing) / 2;
                for (std::size_t index = 0; index < shown; ++index) {
                    const auto& row = (*rows)[index];
                    QRectF rect(listX, y, listWidth, lineHeight);
                    double textX = rect.left();
                    const auto& indicator = row.indicator;
                    if (indicator.kind == FilterMetadataRow::Indicator::Kind::rating &&
                        indicator.value >= 1) {
                        const QString stars = qt(ratingComparisonSign(indicator.comparison) +
                                                 starText(indicator.value));
                        const double starsWidth = std::min(
                            QFontMetricsF(font).horizontalAdvance(stars), rect.width() * 0.7);
                        drawLine(painter, QRectF(textX, y, starsWidth, lineHeight), stars, font,
                                 toQColor(folderTileStarColour), Qt::AlignLeft);
                        textX += starsWidth + 3;
                    } else if (indicator.kind == FilterMetadataRow::Indicator::Kind::rating) {
                        painter.setPen(QPen(white(0.4), 1));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawEllipse(QRectF(textX, rect.center().y() - 3, 6, 6));
                        textX += 9;
                    } else {
                        const auto option = colorTagOption(indicator.value);
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(toQColor(option ? option->swatch : systemGrey));
                        painter.drawEllipse(QRectF(textX, rect.center().y() - 3.5, 7, 7));
                        textX += 10;
                    }
                    QFont digits = font;
                    digits.setStyleHint(QFont::Monospace);
                    drawLine(painter, QRectF(textX, y, rect.right() - textX, lineHeight),
                             groupedText(row.count), digits, white(0.72), Qt::AlignLeft);
                    y += lineHeight + rowSpacing;
                }
                listX += listWidth + 8;
            }
        }
    }
    x += columns.middle + spacing;

    const QRectF right(x, top, columns.right, h);
    const QFont imagesFont = responsive(9.6, QFont::DemiBold);
    const QFont sizeFont = responsive(9.2, QFont::Bold);
    const double imagesHeight = QFontMetricsF(imagesFont).height();
    const double sizeHeight = QFontMetricsF(sizeFont).height();
    const double blockTop = right.center().y() - (imagesHeight + 2 + sizeHeight) / 2;
    drawLine(painter, QRectF(right.left(), blockTop, right.width(), imagesHeight),
             groupedText(content_.count.imageCount) + QStringLiteral(" img"), imagesFont,
             white(0.76), Qt::AlignRight);
    drawLine(painter, QRectF(right.left(), blockTop + imagesHeight + 2, right.width(), sizeHeight),
             qt(folderTileSizeText(content_.count.byteCount)), sizeFont, white(0.52),
             Qt::AlignRight);
}

}  // namespace lumora::ui

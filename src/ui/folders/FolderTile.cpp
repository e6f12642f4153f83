/*
 * Draws a folder tile as a clickable rounded frame with a title column on the left, file formats
 * in the middle, and image count and size on the right. setContent stores the content, refreshes
 * the tooltip and accessible texts and asks for a repaint; the size hints, hit test and painting
 * then read what it stored. A metadata filter in the content switches to a second form, which
 * drops the left column and lists rating and colour tag rows in the middle. Layout is worked out
 * in unscaled points, and content_.scale is applied or divided out where widget pixels are
 * involved. paintEvent, minimumSizeHint and middleColumnTexts each choose the middle column's
 * lines by the same conditions, so these have to change together.
 */
#include "ui/folders/FolderTile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/ColorTagOptions.h"
#include "ui/SystemColors.h"
#include "ui/folders/CompareMetadata.h"
#include "ui/folders/FolderTileLayout.h"
#include "ui/folders/FolderViewText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Both heights are in points before content_.scale. The outer height is what sizeHint asks for;
// the 2 points of difference leave 1 point above and 1 below the frame.
constexpr double folderTileHeight = 46;
constexpr double folderTileOuterHeight = 48;
// The middle column keeps this much of the frame free above and below its lines.
constexpr double folderTileMiddleInset = 2;
// How small each line may get, of its size, before it is cut.
constexpr double folderTileFormatMinimumScale = 0.58;
constexpr double folderTileTitleMinimumScale = 0.55;
// Also the limit for the messages that stand in for an empty middle column, not just for the left
// column's detail line.
constexpr double folderTileDetailMinimumScale = 0.62;
constexpr double folderTileImagesMinimumScale = 0.52;
constexpr double folderTileSizeMinimumScale = 0.7;
// What an empty tile says, and the one word it says in a narrow strip.
const QStringList emptyTileTexts = {QStringLiteral("No files"), QStringLiteral("Empty")};
// The filter form's messages: this one when ratings or colour tags are chosen but give no rows,
// the next when neither is chosen. middleColumnTexts spells out the long forms again as its own
// literals, so a new wording has to go in both places.
const QStringList noMatchTexts = {QStringLiteral("No matches"), QStringLiteral("None")};
const QStringList noFilterTexts = {QStringLiteral("No filter"), QStringLiteral("None")};
const SrgbColor folderTileStarColour = makeSRGBColor(0.95, 0.78, 0.24);

// QFontMetricsF::height() is ascent plus descent without leading, so any gap between lines has to
// be added by the caller.
double folderTileLineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// Fewer than four format lines stand a point apart.
double folderTileFormatBlockHeight(const QFont& font, std::size_t lineCount) {
    // The extra point is counted for the last line too. With a line height of 10, three lines take
    // 33 and four take 40. paintEvent steps its lines by the same rule, and the two must agree or
    // the block no longer fits the height it was measured for.
    return (folderTileLineHeight(font) + (lineCount < 4 ? 1 : 0)) * static_cast<double>(lineCount);
}

}  // namespace

FolderTile::FolderTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("FolderTile"));
    setCursor(Qt::PointingHandCursor);
}

void FolderTile::setContent(Content content) {
    // hasContent_ lets the first call through even when the content equals a default-constructed
    // one, so the tooltip and accessible texts get set at least once.
    if (hasContent_ && content == content_) {
        return;
    }
    // Has to be worked out before content_ is overwritten below, since it compares the old width
    // with the new.
    const bool sizeChanged = !hasContent_ || content.width != content_.width;
    hasContent_ = true;
    content_ = std::move(content);
    const QString toolTip = qt(folderTileTooltip(content_.count, content_.helpText));
    // QWidget::setToolTip sends a change event even for an unchanged text, so equal texts are held
    // back here.
    if (toolTip != this->toolTip()) {
        setToolTip(toolTip);
    }
    // The select filter's tile has no title: it counts the session's Selects folder.
    updateAccessibleName(*this,
                         content_.title.empty() ? QStringLiteral("Selects") : qt(content_.title));
    // Read in words: the tooltip's short forms ("img") read badly aloud.
    setAccessibleValue(*this, qt(folderTileSpokenCounts(content_.count, false)));
    updateAccessibleDescription(*this, qt(folderTileSpokenCounts(content_.count, true)));
    if (sizeChanged) {
        updateGeometry();
    }
    update();
}

QSize FolderTile::sizeHint() const {
    return {static_cast<int>(std::lround(content_.width * content_.scale)),
            static_cast<int>(std::lround(folderTileOuterHeight * content_.scale))};
}

// The height is that of the tallest column with its lines at the sizes used here, scaled and
// rounded up so that no fraction of a line is lost. The width is 0, which leaves the layout free
// to narrow the tile; the lines then shrink or shorten in paintEvent.
QSize FolderTile::minimumSizeHint() const {
    const bool metadataForm = content_.metadataFilter.has_value();
    double left = 0;
    if (!metadataForm) {
        const double lineHeight = folderTileLineHeight(responsive(11, QFont::Bold));
        // A second line comes with 2 points between it and the title, as paintEvent places it.
        left = content_.folderCount || content_.leftDetail ? 2 * lineHeight + 2 : lineHeight;
    }
    const double right = folderTileLineHeight(responsive(9.6, QFont::DemiBold)) + 2 +
                         folderTileLineHeight(responsive(9.2, QFont::Bold));
    double middle = 0;
    if (!metadataForm) {
        const auto lines = folderTileFormatLines(content_.count);
        // An available height of 0 makes formatFont go down to its smallest size, so this is the
        // least height the format lines can take.
        middle = lines.empty()
                     ? folderTileLineHeight(responsive(10.2, QFont::DemiBold))
                     : folderTileFormatBlockHeight(formatFont(lines.size(), 0), lines.size());
    } else {
        // The rows are counted from metadataCount where it is set, otherwise from the tile's own
        // count. The right column keeps to the tile's own count in either case.
        const auto& source = content_.metadataCount ? *content_.metadataCount : content_.count;
        const auto ratings = folderTileRatingRows(source, *content_.metadataFilter);
        const auto tags = folderTileColorTagRows(source, *content_.metadataFilter);
        if (ratings.empty() && tags.empty()) {
            middle = folderTileLineHeight(responsive(10.4, QFont::DemiBold));
        } else {
            const double lineHeight = folderTileLineHeight(responsive(
                folderTileMetadataRowFontSize(ratings.size(), tags.size()), QFont::Bold));
            // Rows stand closer once either list has three or more. Two ratings and one tag give
            // two line heights plus 2; five ratings show three rows, so three line heights plus 1.
            const double rowSpacing = ratings.size() < 3 && tags.size() < 3 ? 2 : 0.5;
            const auto shown = static_cast<double>(
                std::min<std::size_t>(std::max(ratings.size(), tags.size()), 3));
            middle = shown * lineHeight + (shown - 1) * rowSpacing;
        }
    }
    const double height = std::max({left, right, middle + 2 * folderTileMiddleInset});
    return {0, static_cast<int>(std::ceil(height * content_.scale))};
}

// Centres the frame in the given height and never makes it taller than that. A height of 48 puts
// it at y 1 with 46; a height of 40 gives y 0 and the full 40.
QRectF FolderTile::frameIn(double width, double height) const {
    const double frameHeight = std::min(folderTileHeight, height);
    return {0, (height - frameHeight) / 2, width, frameHeight};
}

// Starts from the size for the row count, or for formatSizingRowCount where that is set, and takes
// off one pixel at a time until the lines fit the available height or the smallest size is
// reached. From 10 pixels it stops at 6 at the latest (5.8 rounded), so the result may still be
// too tall. It relies on a font sized in pixels: pixelSize() is -1 for one sized in points, and
// the loop would not run.
QFont FolderTile::formatFont(std::size_t lineCount, double available) const {
    const double size = folderTileFormatFontSize(
        content_.formatSizingRowCount.value_or(static_cast<long long>(lineCount)),
        content_.usesCompactFormatTypography);
    QFont font = responsive(size, QFont::DemiBold);
    const int smallest =
        std::max(1, static_cast<int>(std::lround(font.pixelSize() * folderTileFormatMinimumScale)));
    while (font.pixelSize() > smallest &&
           folderTileFormatBlockHeight(font, lineCount) > available) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

// Applies typographyScale alone. content_.scale comes in later, through the painter or through the
// multiplication in minimumSizeHint, and would count twice if it were added here.
QFont FolderTile::responsive(double size, QFont::Weight weight) const {
    return dockResponsiveFont(size, weight, content_.typographyScale);
}

// Clicks count inside the rounded frame, not in the cut corners or the strip above and below it.
// The position arrives in widget pixels and is divided by the scale to match the frame's points.
bool FolderTile::hitButton(const QPoint& position) const {
    const double s = content_.scale;
    const QRectF frame = frameIn(width() / s, height() / s);
    return roundedShape(frame, 8).contains(QPointF(position) / s);
}

// Gives the middle column as plain strings, in drawing order and unshortened, even where the
// painted text is cut or swapped for a shorter word. Rating and tag rows carry their id in place
// of the drawn stars or dot.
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
        // At most three rows per list, the same limit that paintEvent and minimumSizeHint keep.
        for (std::size_t index = 0; index < std::min<std::size_t>(rows->size(), 3); ++index) {
            texts << qt((*rows)[index].id) + QLatin1Char(' ') + groupedText((*rows)[index].count);
        }
    }
    return texts;
}

void FolderTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Laid out in points; the painter draws them at the strip's scale.
    const double s = content_.scale;
    painter.scale(s, s);
    const double w = width() / s;
    // The half point inset keeps the hairline border, which is centred on the frame's edge, inside
    // the widget. It also takes 1 point off the frame's height, which the middle column adds back
    // below.
    const QRectF frame = frameIn(w, height() / s).adjusted(0.5, 0.5, -0.5, -0.5);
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
        // Centres the title alone or the two lines as a pair; the 2 points between the lines are
        // left out of the sum, so a pair sits 1 point low.
        const double blockTop = left.center().y() - (hasSecondLine ? lineHeight : lineHeight / 2);
        QRectF titleRect(left.left(), blockTop, left.width(), lineHeight);
        double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(qt(content_.title));
        // Keeps 12 points for the filter symbol: a gap of 4 and the symbol's 8. In a column 50
        // wide the title gets 38; a title 20 wide puts the symbol at 24, and one of 60 is capped
        // at 38 and puts it at 42, flush with the column's right edge.
        if (content_.isFiltered) {
            titleRect.setWidth(std::max(0.0, left.width() - 12));
        }
        drawShrinkingLine(painter, titleRect, qt(content_.title), titleFont, white(0.78),
                          Qt::AlignLeft, folderTileTitleMinimumScale);
        titleWidth = std::min(titleWidth, titleRect.width());
        if (content_.isFiltered) {
            const double symbolX = std::min(left.left() + titleWidth + 4, left.right() - 8);
            drawSymbol(painter, QRectF(symbolX, blockTop, 8, lineHeight),
                       "line.3.horizontal.decrease.circle.fill", 8, content_.accent);
        }
        const QRectF second(left.left(), blockTop + lineHeight + 2, left.width(), lineHeight);
        // The folder count takes the second line when both it and a detail text are set. A count
        // of zero that is set is still drawn.
        if (content_.folderCount) {
            drawSymbol(painter, QRectF(second.left(), second.top(), 8, second.height()),
                       "folder.fill", 7.5, white(0.5));
            drawLine(painter, second.adjusted(11, 0, 0, 0), groupedText(*content_.folderCount),
                     responsive(9.2, QFont::DemiBold), white(0.5), Qt::AlignLeft);
        } else if (content_.leftDetail) {
            drawShrinkingLine(painter, second, qt(*content_.leftDetail),
                              responsive(8.6, QFont::DemiBold), white(0.42), Qt::AlignLeft,
                              folderTileDetailMinimumScale);
        }
        x += columns.left + spacing;
    }

    // The 1 restores the height lost to the half point inset: a tile 48 high has a frame of 45
    // here, so the column gets 45 + 1 - 4 = 42. minimumSizeHint adds the same 4 to the middle
    // column's height.
    const double middleHeight = std::max(0.0, frame.height() + 1 - 2 * folderTileMiddleInset);
    const QRectF middle(x, frame.center().y() - middleHeight / 2, columns.middle, middleHeight);
    if (!metadataForm) {
        const auto lines = folderTileFormatLines(content_.count);
        if (lines.empty()) {
            drawFittingLine(painter, middle, emptyTileTexts, responsive(10.2, QFont::DemiBold),
                            white(0.34), Qt::AlignHCenter, folderTileDetailMinimumScale);
        } else {
            // Lines that would reach past the column shrink, as far as a format line may:
            // first to the column's height, then each to its width.
            const QFont font = formatFont(lines.size(), middle.height());
            const double lineHeight = QFontMetricsF(font).height() + (lines.size() < 4 ? 1 : 0);
            // Keeps the limit relative to the full size, so that shrinking for height and then for
            // width does not go below it twice over. The height 1e6 yields the unshrunk font: at
            // 12 pixels cut to 9 the scale is 0.58 * 12 / 9 = 0.77, again about 7 pixels. Rounding
            // can push it past 1, as with 11 cut to 6 (1.06), hence the cap where it is used.
            const double widthScale = folderTileFormatMinimumScale *
                                      formatFont(lines.size(), 1e6).pixelSize() /
                                      std::max(1, font.pixelSize());
            double y = middle.center().y() - lineHeight * lines.size() / 2;
            for (const auto& [name, count] : lines) {
                drawShrinkingLine(painter, QRectF(middle.left(), y, middle.width(), lineHeight),
                                  groupedText(count) + QLatin1Char(' ') + qt(name), font,
                                  white(0.62), Qt::AlignHCenter, std::min(1.0, widthScale));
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
            drawFittingLine(painter, middle, chooses ? noMatchTexts : noFilterTexts,
                            responsive(10.4, QFont::DemiBold), white(0.34), Qt::AlignHCenter,
                            folderTileDetailMinimumScale);
        } else {
            const QFont font =
                responsive(folderTileMetadataRowFontSize(ratings.size(), tags.size()), QFont::Bold);
            const double rowSpacing = ratings.size() < 3 && tags.size() < 3 ? 2 : 0.5;
            const double lineHeight = QFontMetricsF(font).height();
            const int lists = (ratings.empty() ? 0 : 1) + (tags.empty() ? 0 : 1);
            // Two lists share the width with 8 points between them, and a single list takes it
            // all. A column 100 wide gives two lists of 46, the second starting at 54.
            const double listWidth = (middle.width() - 8 * (lists - 1)) / std::max(1, lists);
            double listX = middle.left();
            for (const auto* rows : {&ratings, &tags}) {
                if (rows->empty()) {
                    continue;
                }
                // At least 1 here, because empty lists are skipped above; with 0 the unsigned
                // shown - 1 below would wrap round. Each list is centred by its own row count, so
                // a short one sits midway beside a longer one.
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
                        // Stars may take at most 70% of the row, so that the count keeps some
                        // room. In a row 46 wide they stop at 32.2, and after the gap of 3 the
                        // count has 10.8.
                        const double starsWidth = std::min(
                            QFontMetricsF(font).horizontalAdvance(stars), rect.width() * 0.7);
                        drawLine(painter, QRectF(textX, y, starsWidth, lineHeight), stars, font,
                                 toQColor(folderTileStarColour), Qt::AlignLeft);
                        textX += starsWidth + 3;
                    } else if (indicator.kind == FilterMetadataRow::Indicator::Kind::rating) {
                        // A rating below 1 has no stars to draw, so a hollow circle takes their
                        // place.
                        painter.setPen(QPen(white(0.4), 1));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawEllipse(QRectF(textX, rect.center().y() - 3, 6, 6));
                        textX += 9;
                    } else {
                        // A tag value without a matching option gets a grey dot, so its count is
                        // still shown with a marker.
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
    // Centres the image count and the size as one block, including the 2 points between them.
    const double blockTop = right.center().y() - (imagesHeight + 2 + sizeHeight) / 2;
    drawShrinkingLine(painter, QRectF(right.left(), blockTop, right.width(), imagesHeight),
                      groupedText(content_.count.imageCount) + QStringLiteral(" img"), imagesFont,
                      white(0.76), Qt::AlignRight, folderTileImagesMinimumScale);
    drawShrinkingLine(painter,
                      QRectF(right.left(), blockTop + imagesHeight + 2, right.width(), sizeHeight),
                      qt(folderTileSizeText(content_.count.byteCount)), sizeFont, white(0.52),
                      Qt::AlignRight, folderTileSizeMinimumScale);
}

}  // namespace lumora::ui

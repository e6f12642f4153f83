/*
 * Measures, paints and describes a comparison report card from one stored FolderCompareReport. A
 * single pass, layOut, walks down the card with a running y; painting, height queries and the
 * accessible rows all go through it, so what is drawn, measured and read out stays in step. The
 * helpers at the top turn a folder's counts into chips, and measure and paint the card that holds
 * them. The verdict badge has its own rectangle, shared by the painting and the tooltip.
 */
#include "ui/folders/FolderCompareFileOverviewView.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/SystemColors.h"
#include "ui/folders/CompareMetadata.h"
#include "ui/folders/CompareReportTables.h"
#include "ui/folders/FolderCompareReportAccessible.h"
#include "ui/folders/FolderViewText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double overviewSpacing = 8;
constexpr double overviewPadding = 11;
constexpr double overviewLabelWidth = 150;
constexpr double overviewRowHeight = 18;
constexpr double overviewChipHeight = 18;

// One capsule in a folder card, with the lead text on the left and the count on the right. The
// defaults suit the tag and rating chips, which leave out the last two fields; the file type chips
// pass their own.
struct OverviewChip {
    QString lead;
    std::optional<QColor> dot;
    QColor leadColour;
    QFont leadFont;
    QString count;
    double fill = 0.04;
    double countOpacity = 0.54;
};

// Returns four columns whatever the counts hold, in the order of the titles and widths in
// overviewPaintCard. A column with nothing to show stays empty, and the painter puts a dash there.
std::vector<std::vector<OverviewChip>> overviewCardColumns(const FolderCount& count) {
    std::vector<std::vector<OverviewChip>> columns(4);
    for (const auto& item : compareColorTagItems(count.colorTagCounts)) {
        columns[0].push_back({qt(item.name), toQColor(item.colour), white(0.62),
                              systemFont(8.8, QFont::Black), groupedText(item.count)});
    }
    for (const auto& item : compareRatingItems(count.ratingCounts)) {
        if (item.rating == 0) {
            columns[1].push_back({QStringLiteral("No rating"), std::nullopt, white(0.52),
                                  systemFont(8.8, QFont::Black), groupedText(item.count)});
        } else {
            columns[1].push_back({qt(starText(item.rating)), std::nullopt,
                                  toQColor(systemYellow, 0.82), systemFont(7.8, QFont::Black),
                                  groupedText(item.count)});
        }
    }
    const auto fileTypes = [](const std::map<std::string, int>& counts,
                              std::vector<OverviewChip>& chips) {
        for (const auto& item : compareFileTypeItems(counts)) {
            chips.push_back({qt(item.extensionName), std::nullopt, white(0.72),
                             systemFont(8.8, QFont::Black), groupedText(item.count), 0.045, 0.58});
        }
    };
    fileTypes(imageExtensionCounts(count.extensionCounts), columns[2]);
    fileTypes(otherExtensionCounts(count.extensionCounts), columns[3]);
    return columns;
}

// The terms follow overviewPaintCard from top to bottom: padding 8, title 14, gap 6, heading 12,
// gap 3, the chips, padding 8. A chip takes 18 plus a gap of 3, and the gap after the last is
// taken off again, so one chip gives 69 and three give 111. A distance changed in one of the two
// functions must change in the other.
double overviewCardHeight(const FolderCount& count) {
    // Starts at 1 so that a card without counts keeps room for its dashes, which are as tall as a
    // chip.
    std::size_t most = 1;
    for (const auto& column : overviewCardColumns(count)) {
        most = std::max(most, column.size());
    }
    return 8 + 14 + 6 + 12 + 3 + most * (overviewChipHeight + 3) - 3 + 8;
}

void overviewPaintCard(QPainter& painter, const QRectF& frame, const QString& title,
                       const FolderCount& count) {
    painter.fillPath(roundedShape(frame, 10), white(0.035));
    const QRectF inner = frame.adjusted(8, 8, -8, -8);
    drawLine(painter, QRectF(inner.left(), inner.top(), inner.width(), 14), title,
             systemFont(11, QFont::Black), white(0.58), Qt::AlignLeft, Qt::ElideMiddle);
    // The two file columns are fixed at 92 with three gaps of 7; tags and ratings halve the rest.
    // An inner width of 502 gives (502 - 184 - 21) / 2 = 148.5 each. The floor of 0 rules out
    // negative widths on a narrow card.
    const double flexible = std::max(0.0, (inner.width() - 2 * 92 - 3 * 7) / 2);
    const double widths[] = {flexible, flexible, 92, 92};
    const char* titles[] = {"Color Tags", "Star Ratings", "Image Files", "Other Files"};
    const auto columns = overviewCardColumns(count);
    double x = inner.left();
    for (std::size_t column = 0; column < 4; ++column) {
        double y = inner.top() + 14 + 6;
        drawLine(painter, QRectF(x, y, widths[column], 12), QString::fromLatin1(titles[column]),
                 trackedFont(8.5, QFont::Black, 0.35, true), white(0.36), Qt::AlignLeft);
        y += 12 + 3;
        if (columns[column].empty()) {
            drawLine(painter, QRectF(x, y, widths[column], 18), QStringLiteral("\u2014"),
                     systemFont(9.2, QFont::Bold), white(0.28), Qt::AlignLeft);
        }
        for (const auto& chip : columns[column]) {
            const QRectF rect(x, y, widths[column], overviewChipHeight);
            drawCapsule(painter, rect, white(chip.fill));
            double left = rect.left() + 6;
            if (chip.dot) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(*chip.dot);
                painter.drawEllipse(QRectF(left, rect.center().y() - 3.5, 7, 7));
                left += 7 + 5;
            }
            // The count keeps its full width at the right and the lead gets what remains: in a
            // chip 92 wide, without a dot and with a count of 20, that is 92 - 6 - 20 - 3 - 6 =
            // 57.
            const QFont countFont = systemFont(9, QFont::Bold);
            const double countWidth = QFontMetricsF(countFont).horizontalAdvance(chip.count);
            drawLine(painter, QRectF(rect.right() - 6 - countWidth, y, countWidth, rect.height()),
                     chip.count, countFont, white(chip.countOpacity), Qt::AlignRight);
            drawLine(painter,
                     QRectF(left, y, std::max(0.0, rect.right() - 6 - countWidth - 3 - left),
                            rect.height()),
                     chip.lead, chip.leadFont, chip.leadColour, Qt::AlignLeft);
            y += overviewChipHeight + 3;
        }
        x += widths[column] + 7;
    }
}

}  // namespace

FolderCompareFileOverviewView::FolderCompareFileOverviewView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FolderCompareFileOverviewView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    installFolderCompareReportAccessibility();
}

// The number of chips and rows can differ from the last report, so the height is fixed anew before
// the repaint.
void FolderCompareFileOverviewView::setReport(const FolderCompareReport& report) {
    report_ = report;
    const auto verdict = compareVerdictLook(report_.visualState());
    setAccessibleName(qt(verdict.title));
    setAccessibleDescription(qt(verdict.explanation));
    updateGeometry();
    setFixedHeight(heightForWidth(std::max(width(), 600)));
    update();
}

QSize FolderCompareFileOverviewView::sizeHint() const {
    return {1066, heightForWidth(1066)};
}

// No step of layOut moves y according to the width, so the result changes with the report alone.
// Fractions round up so that the bottom isn't cut off.
int FolderCompareFileOverviewView::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(layOut(width, nullptr)));
}

// The width is padding 8, symbol 13, gap 4, the title and padding 8, and layOut places the symbol
// and title by the same numbers. The fonts must match those layOut draws with, or the texts would
// no longer fit their places.
QRectF FolderCompareFileOverviewView::verdictBadgeRect() const {
    const QFont heading = trackedFont(13, QFont::Black, 2);
    const double titleWidth =
        QFontMetricsF(heading).horizontalAdvance(QStringLiteral("COMPARISON REPORT"));
    const auto verdict = compareVerdictLook(report_.visualState());
    const double badgeWidth =
        8 + 13 + 4 +
        QFontMetricsF(systemFont(11, QFont::Bold)).horizontalAdvance(qt(verdict.title)) + 8;
    return {overviewPadding + titleWidth + 10, overviewPadding, badgeWidth, 22};
}

// Lays out at the present width, so the rectangles go stale once the report or the width changes.
std::vector<FolderCompareFileOverviewView::AccessibleRow>
FolderCompareFileOverviewView::accessibleRows() const {
    std::vector<AccessibleRow> rows;
    layOut(width(), nullptr, &rows);
    return rows;
}

// Each block draws or records itself at y and then moves y on, with or without a painter; a move
// made just while painting would make the measured height wrong. One-chip cards, four issue rows
// and three totals rows come to 360.
double FolderCompareFileOverviewView::layOut(double width, QPainter* painter,
                                             std::vector<AccessibleRow>* rows) const {
    const double left = overviewPadding;
    const double inner = std::max(0.0, width - 2 * overviewPadding);
    double y = overviewPadding;
    const auto verdict = compareVerdictLook(report_.visualState());
    const auto divider = [&] {
        if (painter != nullptr) {
            painter->setPen(QPen(white(0.1), 1));
            painter->drawLine(QPointF(left, y + 0.5), QPointF(left + inner, y + 0.5));
        }
        y += 1 + overviewSpacing;
    };
    if (painter != nullptr) {
        const QRectF badge = verdictBadgeRect();
        drawLine(*painter, QRectF(left, y, badge.left() - 10 - left, 22),
                 QStringLiteral("COMPARISON REPORT"), trackedFont(13, QFont::Black, 2), white(0.62),
                 Qt::AlignLeft);
        const QColor colour = toQColor(verdict.colour);
        drawCapsule(*painter, badge.adjusted(0.5, 0.5, -0.5, -0.5), withAlpha(colour, 0.12),
                    withAlpha(colour, 0.32));
        drawSymbol(*painter, QRectF(badge.left() + 8, badge.top(), 13, badge.height()),
                   verdict.symbol, 11, colour);
        drawLine(*painter, badge.adjusted(8 + 13 + 4, 0, -8, 0), qt(verdict.title),
                 systemFont(11, QFont::Bold), colour, Qt::AlignLeft);
    }
    y += 22 + overviewSpacing;
    divider();

    // Both cards take the height of the taller one, so they end level and the divider clears both.
    const double cardHeight = std::max(overviewCardHeight(report_.captureRootCount),
                                       overviewCardHeight(report_.outputRootCount));
    const double cardWidth = std::max(0.0, (inner - 8) / 2);
    if (painter != nullptr) {
        overviewPaintCard(*painter, QRectF(left, y, cardWidth, cardHeight),
                          qt(compareRootDisplayName(report_.captureRootPath)),
                          report_.captureRootCount);
        overviewPaintCard(*painter, QRectF(left + cardWidth + 8, y, cardWidth, cardHeight),
                          qt(compareRootDisplayName(report_.outputRootPath)),
                          report_.outputRootCount);
    }
    y += cardHeight + overviewSpacing;
    divider();

    const double valueWidth = std::max(0.0, (inner - overviewLabelWidth - 24) / 2);
    // Reads y when called, so it gives the cell in the current row. At a width of 1066 the value
    // columns are 435 wide and start at 173 and 620; the second ends at 1055, where the right
    // padding begins.
    const auto valueRect = [&](int column) {
        return QRectF(left + overviewLabelWidth + 12 + column * (valueWidth + 12), y, valueWidth,
                      overviewRowHeight);
    };
    const QString captureName = qt(compareRootDisplayName(report_.captureRootPath));
    const QString outputName = qt(compareRootDisplayName(report_.outputRootPath));
    // Has to run before y moves past the row, as the rectangle is taken from y. Both roots are
    // named in the value because a row read on its own has no column headings.
    const auto collect = [&](const CompareTableRow& row) {
        if (rows != nullptr) {
            rows->push_back({qt(row.title),
                             captureName + QStringLiteral(": ") + qt(row.captureValue) +
                                 QStringLiteral(", ") + outputName + QStringLiteral(": ") +
                                 qt(row.outputValue),
                             QRectF(left, y, inner, overviewRowHeight)});
        }
    };
    for (const auto& row : compareIssueRows(report_)) {
        collect(row);
        if (painter != nullptr) {
            const QColor colour = toQColor(row.colour);
            drawSymbol(*painter, QRectF(left, y, 10, overviewRowHeight), row.symbol, 9, colour);
            drawLine(*painter, QRectF(left + 15, y, overviewLabelWidth - 15, overviewRowHeight),
                     qt(row.title), systemFont(12, QFont::Bold), white(0.58), Qt::AlignLeft);
            const QColor value = withAlpha(colour, colour.alphaF() * 0.92);
            drawLine(*painter, valueRect(0), qt(row.captureValue), systemFont(12.5, QFont::Black),
                     value, Qt::AlignRight);
            drawLine(*painter, valueRect(1), qt(row.outputValue), systemFont(12.5, QFont::Black),
                     value, Qt::AlignRight);
        }
        y += overviewRowHeight + overviewSpacing;
    }
    divider();
    if (painter != nullptr) {
        drawLine(*painter, valueRect(0).adjusted(0, 2, 0, 2), captureName,
                 systemFont(11.5, QFont::Black), white(0.58), Qt::AlignRight, Qt::ElideMiddle);
        drawLine(*painter, valueRect(1).adjusted(0, 2, 0, 2), outputName,
                 systemFont(11.5, QFont::Black), white(0.58), Qt::AlignRight, Qt::ElideMiddle);
    }
    // The names are drawn 2 lower than the row's top, and the extra 4 leaves 2 free below them as
    // well.
    y += overviewRowHeight + 4 + overviewSpacing;
    const auto totals = compareTotalsRows(report_);
    for (std::size_t index = 0; index < totals.size(); ++index) {
        const auto& row = totals[index];
        collect(row);
        if (painter != nullptr) {
            drawLine(*painter, QRectF(left, y, overviewLabelWidth, overviewRowHeight),
                     qt(row.title), systemFont(12, QFont::Black), white(0.56), Qt::AlignLeft);
            drawLine(*painter, valueRect(0), qt(row.captureValue), systemFont(12.5, QFont::Black),
                     white(0.88), Qt::AlignRight);
            drawLine(*painter, valueRect(1), qt(row.outputValue), systemFont(12.5, QFont::Black),
                     white(0.88), Qt::AlignRight);
        }
        // The last row has no gap, since the bottom padding follows: three rows take 26 + 26 + 18
        // = 70.
        y += overviewRowHeight + (index + 1 < totals.size() ? overviewSpacing : 0);
    }
    return y + overviewPadding;
}

void FolderCompareFileOverviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(roundedShape(frame, 12), QColor::fromRgbF(0, 0, 0, 0.17f));
    paintHairlineRoundedBorder(painter, frame, 12, 0.08);
    layOut(width(), &painter);
}

// The tooltip belongs to the badge; over the rest of the card an open one is hidden.
bool FolderCompareFileOverviewView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (verdictBadgeRect().contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               qt(compareVerdictLook(report_.visualState()).explanation), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    // This settles at once: the height doesn't follow the width, so a resize caused by
    // setFixedHeight asks for the same height again.
    if (event->type() == QEvent::Resize) {
        setFixedHeight(heightForWidth(width()));
    }
    return QWidget::event(event);
}

}  // namespace lumora::ui

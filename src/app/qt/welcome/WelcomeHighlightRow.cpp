/*
 * Splits a highlight row in two: the title and detail are child labels in a layout, while the
 * background, tile and symbol are drawn in paintEvent. The layout's left margin keeps the labels
 * clear of the painted tile. A resize measures the detail text again and fixes its label's height.
 */
#include "app/qt/welcome/WelcomeHighlightRow.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

namespace {

constexpr int highlightIconSide = 31;

QFont detailFont() {
    return ui::systemFont(12, QFont::Medium);
}

}  // namespace

WelcomeHighlightRow::WelcomeHighlightRow(const WelcomeHighlight& highlight, const SrgbColor& accent,
                                         QWidget* parent)
    : QWidget(parent),
      symbol_(highlight.symbol),
      detailText_(QString::fromStdString(highlight.detail)),
      accent_(accent) {
    auto* row = new QHBoxLayout(this);
    // The left margin is 12 before the tile, 31 for the tile and 13 after it, so the texts start
    // at 56.
    row->setContentsMargins(12 + highlightIconSide + 13, 9, 12, 9);
    row->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    auto* title = new ui::FittedLabel(this);
    title->setText(QString::fromStdString(highlight.title));
    title->setFont(ui::systemFont(13, QFont::Bold));
    title->setColour(ui::white(0.9));
    texts->addWidget(title);
    detail_ = new ui::FittedLabel(this);
    detail_->setText(QString::fromStdString(highlight.detail));
    detail_->setFont(detailFont());
    detail_->setColour(ui::white(0.48));
    detail_->setMaximumLines(2);
    texts->addWidget(detail_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // 31 plus 9 above and 9 below gives 49, enough for the tile beside short texts.
    setMinimumHeight(highlightIconSide + 18);
}

void WelcomeHighlightRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The detail takes the one or two lines it needs at this width, so short rows stay short.
    const QMargins margins = layout()->contentsMargins();
    // A row 300 wide leaves 300 - 56 - 12 = 232; the floor of 1 keeps the measuring width positive
    // on a very narrow row.
    const int textWidth = std::max(1, width() - margins.left() - margins.right());
    const QFontMetricsF metrics(detailFont());
    const QRectF wrapped =
        metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, detailText_);
    // Rounding absorbs a small difference between the measured height and whole line spacings: 29
    // over a spacing of 15 is 1.93, so 2 lines. Empty text still gets one line.
    const int lines =
        std::clamp(static_cast<int>(std::round(wrapped.height() / metrics.lineSpacing())), 1, 2);
    detail_->setFixedHeight(static_cast<int>(std::ceil(lines * metrics.lineSpacing())));
}

void WelcomeHighlightRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the outline's 1-wide pen stays within the widget's edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    painter.fillPath(shape, ui::white(0.045));
    painter.setPen(QPen(ui::white(0.055), 1));
    painter.drawPath(shape);

    const QRectF tile(12, (height() - highlightIconSide) / 2.0, highlightIconSide,
                      highlightIconSide);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 9, 9);
    painter.fillPath(tileShape, ui::toQColor(accent_, 0.13));
    constexpr double symbolSide = 17;
    painter.drawPixmap(
        QPointF(tile.center().x() - symbolSide / 2, tile.center().y() - symbolSide / 2),
        ui::symbolPixmap(symbol_, symbolSide, ui::toQColor(accent_), devicePixelRatioF()));
}

}  // namespace lumora

/*
 * Sizes and paints a small button by hand, with its colours taken from compactAdjustButtonLook.
 * Setters and presses only ask for a repaint; paintEvent then reads the active flag, press, tint
 * and opacity afresh. The size hint and the painting share the symbol size and spacing, so their
 * sums have to stay in step.
 */
#include "ui/adjust/CompactAdjustButton.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/adjust/CompactAdjustButtonLook.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

constexpr double symbolSize = 8;
constexpr double symbolSpacing = 4;
constexpr double cornerRadius = 6;

}  // namespace

CompactAdjustButton::CompactAdjustButton(std::string symbolName, const QString& title,
                                         bool isActive, QWidget* parent)
    : QAbstractButton(parent), symbolName_(std::move(symbolName)), isActive_(isActive) {
    setText(title);
    setFont(systemFont(9, QFont::Bold));
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // The press changes the look at once.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void CompactAdjustButton::setActiveTint(const SrgbColor& tint) {
    // An unchanged tint costs no repaint, so callers may set it repeatedly.
    if (tint != activeTint_) {
        activeTint_ = tint;
        update();
    }
}

void CompactAdjustButton::setContentOpacity(double opacity) {
    if (opacity != contentOpacity_) {
        contentOpacity_ = opacity;
        update();
    }
}

QSize CompactAdjustButton::sizeHint() const {
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    // A title 30 wide gives 8 + 4 + 30 + 12 = 54. Painting at that width leaves 54 - 8 - 8 - 4 =
    // 34 for the title, so it is not cut.
    return {static_cast<int>(std::ceil(symbolSize + symbolSpacing + textWidth + 12)), buttonHeight};
}

QSize CompactAdjustButton::minimumSizeHint() const {
    // A zero width lets a layout squeeze the button below its hint; the title is then elided.
    return {0, buttonHeight};
}

void CompactAdjustButton::paintEvent(QPaintEvent*) {
    const auto look = compactAdjustButtonLook(isActive_, isDown(), activeTint_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(contentOpacity_);
    // Half a unit inwards keeps the whole 1-wide border inside the widget, where it is not
    // clipped.
    const QRectF surface = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(roundedShape(surface, cornerRadius), toQColor(look.fill));
    painter.setPen(QPen(toQColor(look.border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(surface, cornerRadius));

    // Symbol and title centred together; the title is cut when the button is narrow.
    const QColor label = white(look.labelOpacity);
    const QFontMetricsF metrics(font());
    // A width of 60 leaves 40 for the title; below 20 the clamp stops the space from going
    // negative.
    const double available = std::max(0.0, width() - 8 - symbolSize - symbolSpacing);
    const QString title =
        metrics.elidedText(text(), Qt::ElideRight, static_cast<int>(std::floor(available)));
    // Measured after eliding, so that the text really drawn is what gets centred.
    const double total = symbolSize + symbolSpacing + metrics.horizontalAdvance(title);
    const double left = (width() - total) / 2;
    painter.drawPixmap(QPointF(left, (height() - symbolSize) / 2),
                       symbolPixmap(symbolName_, symbolSize, label, devicePixelRatioF()));
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(QRectF(left + symbolSize + symbolSpacing, 0, total, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

}  // namespace lumora::ui

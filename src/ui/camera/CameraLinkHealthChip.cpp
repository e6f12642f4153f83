/*
 * Paints two kinds of small capsule by hand: a title with an optional dot, and a label with a
 * value. Both measure their text at full font size in sizeHint, so a layout that grants the hint
 * gets unshrunk text. With less room, paintEvent first shrinks the title or value through
 * fittedFont and then elides what still does not fit. sizeHint and paintEvent repeat the same
 * paddings and fonts, so they have to change together.
 */
#include "ui/camera/CameraLinkHealthChip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double capsuleHeight = 16;
constexpr double horizontalPadding = 6;
constexpr double itemSpacing = 4;
constexpr double dotSize = 5;

QFont chipFont() {
    return systemFont(7.4, QFont::Black);
}

QFont pillLabelFont() {
    QFont font = systemFont(6.8, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& fill) {
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, fill);
}

// The font shrunk so the text fits `room`, but never below `minimumScale` of its size.
QFont fittedFont(QFont font, const QString& text, double room, double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > room && natural > 0) {
        // Text 50 wide in a room of 40 gives 40 / 50 = 0.8, so a 10 pixel font becomes 8. A room
        // of zero or less falls back to minimumScale. The size is rounded down, as rounding up
        // could overflow the room again, and is kept at 1 or more because Qt rejects a pixel size
        // of 0.
        const double scale = std::max(minimumScale, room / natural);
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * scale))));
    }
    return font;
}

int ceiled(double value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

CameraLinkHealthChip::CameraLinkHealthChip(const QString& title, const QColor& foreground,
                                           const QColor& background, std::optional<QColor> dot,
                                           QWidget* parent)
    : QWidget(parent), title_(title), foreground_(foreground), background_(background), dot_(dot) {
    setObjectName(QStringLiteral("CameraLinkHealthChip"));
    setFixedHeight(static_cast<int>(capsuleHeight));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The Maximum policy lets a layout squeeze the chip below its hint; this stops it at 12 + 12 =
    // 24 without a dot and at 12 + 9 + 12 = 33 with one.
    setMinimumWidth(ceiled(2 * horizontalPadding + (dot_ ? dotSize + itemSpacing : 0) + 12));
}

QSize CameraLinkHealthChip::sizeHint() const {
    const double text = QFontMetricsF(chipFont()).horizontalAdvance(title_);
    const double dot = dot_ ? dotSize + itemSpacing : 0;
    return {ceiled(2 * horizontalPadding + dot + text), static_cast<int>(capsuleHeight)};
}

void CameraLinkHealthChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the ring's stroke, which is 1 wide and centred on its path, inside
    // the widget.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillCapsule(painter, capsule, background_);
    QColor ring = foreground_;
    ring.setAlphaF(ring.alphaF() * 0.15f);
    painter.setPen(QPen(ring, 1));
    // Has to come before the dot: the painter has no brush yet, while the dot's brush would fill
    // the whole capsule.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    double x = horizontalPadding;
    if (dot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*dot_);
        painter.drawEllipse(QRectF(x, (height() - dotSize) / 2, dotSize, dotSize));
        x += dotSize + itemSpacing;
    }
    // The title shrinks to 0.72 of its size before it is cut.
    const double room = width() - x - horizontalPadding;
    // A dotted chip 80 wide starts its title at 15, which leaves 80 - 15 - 6 = 59 for it.
    const QFont font = fittedFont(chipFont(), title_, room, 0.72);
    painter.setFont(font);
    painter.setPen(foreground_);
    const QRectF textRect(x, 0, room, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(title_, Qt::ElideRight, room));
}

CameraLinkMetricPill::CameraLinkMetricPill(const QString& label, const QString& value,
                                           QWidget* parent)
    : QWidget(parent), label_(label), value_(value) {
    setObjectName(QStringLiteral("CameraLinkMetricPill"));
    setFixedHeight(static_cast<int>(capsuleHeight));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CameraLinkMetricPill::setValue(const QString& value) {
    if (value_ != value) {
        value_ = value;
        // The hint depends on the value, so the layout has to ask for it again. The repaint is
        // requested as well, since a new value of the same width causes no resize.
        updateGeometry();
        update();
    }
}

QSize CameraLinkMetricPill::sizeHint() const {
    const double label = QFontMetricsF(pillLabelFont()).horizontalAdvance(label_);
    const double value = QFontMetricsF(chipFont()).horizontalAdvance(value_);
    return {ceiled(2 * horizontalPadding + label + itemSpacing + value),
            static_cast<int>(capsuleHeight)};
}

void CameraLinkMetricPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillCapsule(painter, QRectF(rect()), white(0.06));
    const QFont labelFont = pillLabelFont();
    const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(label_);
    painter.setFont(labelFont);
    painter.setPen(white(0.34));
    // drawText clips to its rectangle, so one extra unit keeps rounding from cutting the last
    // letter.
    painter.drawText(QRectF(horizontalPadding, 0, labelWidth + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label_);
    const double x = horizontalPadding + labelWidth + itemSpacing;
    const double room = width() - x - horizontalPadding;
    // The label keeps its size in a narrow pill; the value gives way, down to 0.58 of its font.
    const QFont valueFont = fittedFont(chipFont(), value_, room, 0.58);
    painter.setFont(valueFont);
    painter.setPen(white(0.76));
    painter.drawText(QRectF(x, 0, std::max(room, 1.0), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(valueFont).elidedText(value_, Qt::ElideRight, room));
}

}  // namespace lumora::ui

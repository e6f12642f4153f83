/*
 * Draws a small bar chart under a caption. setHealth turns the health into bars through
 * linkSampleBars and keeps them in bars_, which sizeHint measures and paintEvent draws from left
 * to right. Bars equal to the current ones cause neither a new layout nor a repaint.
 */
#include "ui/camera/CameraLinkSampleBars.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double barWidth = 5;
constexpr double barSpacing = 3;
constexpr double captionSpacing = 3;
constexpr int chartHeight = 26;

QFont captionFont() {
    QFont font = systemFont(6.8, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

}  // namespace

CameraLinkSampleBars::CameraLinkSampleBars(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CameraLinkSampleBars"));
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Sends an empty health down the normal path, so the chart has its bars for that state before
    // the first real health arrives.
    setHealth({});
}

void CameraLinkSampleBars::setHealth(const CameraConnectionHealth& health) {
    auto bars = linkSampleBars(health);
    if (bars != bars_) {
        bars_ = std::move(bars);
        updateGeometry();
        update();
    }
}

QSize CameraLinkSampleBars::sizeHint() const {
    // The last bar has no gap after it: 10 bars take 10 * 8 - 3 = 77. With no bars this is -3, and
    // the caption's width wins below.
    const double barsWidth =
        static_cast<double>(bars_.size()) * (barWidth + barSpacing) - barSpacing;
    const double captionWidth =
        QFontMetricsF(captionFont()).horizontalAdvance(QString::fromUtf8(caption));
    return {static_cast<int>(std::ceil(std::max(barsWidth, captionWidth))), chartHeight};
}

void CameraLinkSampleBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = captionFont();
    const double captionHeight = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.setPen(white(0.38));
    painter.drawText(QRectF(0, 0, width(), captionHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(caption));

    // The bars stand on the bottom edge below the caption.
    const double bottom = height();
    double x = 0;
    for (const auto& bar : bars_) {
        // Keeps a tall bar out of the caption: with a caption 9 high, a bar gets at most 26 - 9 -
        // 3 = 14.
        const double barHeight = std::min(bar.height, bottom - captionHeight - captionSpacing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(x, bottom - barHeight, barWidth, barHeight), 2, 2);
        painter.fillPath(shape, toQColor(bar.colour));
        x += barWidth + barSpacing;
    }
}

}  // namespace lumora::ui

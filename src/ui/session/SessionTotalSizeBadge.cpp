#include "ui/session/SessionTotalSizeBadge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/session/SessionRegionMetrics.h"

namespace lumora::ui {

namespace {

constexpr double sizeBadgePadding = 7;
constexpr double sizeBadgeSpacing = 4;
constexpr double sizeBadgeSymbolSize = 7.5;

}  // namespace

SessionTotalSizeBadge::SessionTotalSizeBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SessionTotalSizeBadge"));
    setToolTip(QStringLiteral("Overall size of Capture, Selects, and Output"));
    setAccessibleValue(*this, value_);
    setAccessibleName(QStringLiteral("Session Size"));
}

void SessionTotalSizeBadge::setContent(const QString& value, const QColor& accent, double opacity) {
    if (value == value_ && accent == accent_ && opacity == opacity_) {
        return;
    }
    value_ = value;
    accent_ = accent;
    opacity_ = opacity;
    setAccessibleValue(*this, value_);
    updateGeometry();
    update();
}

void SessionTotalSizeBadge::setScales(double stripScale, double typographyScale) {
    if (stripScale == stripScale_ && typographyScale == typographyScale_) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    updateGeometry();
    update();
}

QFont SessionTotalSizeBadge::captionFont() const {
    return scaledResponsiveFont(8, stripScale_, typographyScale_);
}

QFont SessionTotalSizeBadge::valueFont() const {
    QFont font = scaledResponsiveFont(11, stripScale_, typographyScale_);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.35 * stripScale_);
    return font;
}

QSize SessionTotalSizeBadge::sizeHint() const {
    const double s = stripScale_;
    const double width =
        (2 * sizeBadgePadding + sizeBadgeSymbolSize + 2 * sizeBadgeSpacing) * s +
        QFontMetricsF(captionFont()).horizontalAdvance(QStringLiteral("Session Size")) +
        QFontMetricsF(valueFont()).horizontalAdvance(value_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(17 * s))};
}

void SessionTotalSizeBadge::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) {
        return;
    }
    const double s = stripScale_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    paintCapsule(painter, QRectF(rect()), 0.04, 0.075);
    double x = sizeBadgePadding * s;
    const double symbol = sizeBadgeSymbolSize * s;
    QColor symbolColour = accent_;
    symbolColour.setAlphaF(0.82f);
    painter.drawPixmap(QRectF(x, (height() - symbol) / 2, symbol, symbol),
                       symbolPixmap("externaldrive", symbol, symbolColour, devicePixelRatioF()),
                       QRectF());
    x += symbol + sizeBadgeSpacing * s;
    painter.setPen(white(0.78));
    painter.setFont(captionFont());
    const QString caption = QStringLiteral("Session Size");
    const double captionWidth = QFontMetricsF(captionFont()).horizontalAdvance(caption);
    painter.drawText(QRectF(x, 0, captionWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     caption);
    x += captionWidth + sizeBadgeSpacing * s;
    // The value shrinks to 0.62 of its size before it is cut.
    const double room = std::max(0.0, width() - x - sizeBadgePadding * s + 1);
    QFont font = valueFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(value_);
    if (natural > room && natural > 0) {
        const double scale = std::max(0.62, room / natural);
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * scale))));
    }
    painter.setFont(font);
    painter.drawText(QRectF(x, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(value_, Qt::ElideRight, room));
}

}  // namespace lumora::ui

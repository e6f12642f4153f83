/*
 * Paints a capsule with a drive symbol, a caption and the session's size, giving up the caption
 * before the size becomes unreadable. setContent and setScales store what they are given, ask for
 * a new layout and repaint, and do nothing when the values are the same. The size hints state how
 * much room the value alone and the value with its caption want; paintEvent then decides from the
 * width it was really given.
 */
#include "ui/session/SessionTotalSizeBadge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/TextFit.h"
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
constexpr double sessionSizeValueMinimumScale = 0.62;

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
    // A painted text is unknown to a screen reader, so the accessible value has to follow each
    // change of the shown one.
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
    // Builds on the minimum by adding the long caption and one spacing: a minimum of 66 and a
    // caption 50 wide make 120.
    const double width =
        minimumSizeHint().width() + sizeBadgeSpacing * stripScale_ +
        QFontMetricsF(captionFont()).horizontalAdvance(QStringLiteral("Session Size"));
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(17 * stripScale_))};
}

// Room for the symbol and the value at full size, without a caption. At scale 1 the fixed part is
// 2 * 7 + 7.5 + 4 = 25.5, so a value 40 wide gives 66. The region's layout holds this much back
// for the badge before it sizes the refresh button.
QSize SessionTotalSizeBadge::minimumSizeHint() const {
    const double s = stripScale_;
    const double width = (2 * sizeBadgePadding + sizeBadgeSymbolSize + sizeBadgeSpacing) * s +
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
    // From here x is where the next text starts; it moves on again only if a caption is drawn.
    x += symbol + sizeBadgeSpacing * s;
    painter.setPen(white(0.78));
    // The value shrinks to 0.62 of its size before anything is cut; where even that does not
    // fit beside the caption, the caption gives way first, to "Size" and then to none, so the
    // size itself stays readable and no caption is cut.
    const double spacing = sizeBadgeSpacing * s;
    const double room = std::max(0.0, width() - x - sizeBadgePadding * s + 1);
    const QFont font = valueFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(value_);
    const QFontMetricsF captionMetrics(captionFont());
    const QStringList captions = {QStringLiteral("Session Size"), QStringLiteral("Size")};
    std::vector<double> captionWidths;
    for (const auto& caption : captions) {
        captionWidths.push_back(captionMetrics.horizontalAdvance(caption));
    }
    // The caption may use what is left once the value is at its smallest. With room 80, spacing 4
    // and a value 50 wide that is 80 - 4 - 31 = 45: a long caption of 50 does not fit, but "Size"
    // at 20 does. The captions are listed longest first, and no result means none is drawn.
    const auto shown = fittingTextForm(
        captionWidths, std::max(0.0, room - spacing - natural * sessionSizeValueMinimumScale), 1);
    double captionRoom = 0;
    if (shown) {
        // The spacing is charged only together with a caption, so without one the value starts
        // right after the symbol and has the whole room.
        captionRoom = captionWidths[*shown] + spacing;
        painter.setFont(captionFont());
        painter.drawText(QRectF(x, 0, captionWidths[*shown] + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         captions[static_cast<qsizetype>(*shown)]);
        x += captionRoom;
    }
    // In the example 80 - 24 = 56 remains, so the value of 50 is drawn at full size after all;
    // with less than its width left it shrinks, and below 0.62 it is cut with an ellipsis.
    const double valueRoom = std::max(0.0, room - captionRoom);
    paintShrunkText(painter, QRectF(x, 0, valueRoom, height()), value_, font,
                    sessionSizeValueMinimumScale);
}

}  // namespace lumora::ui

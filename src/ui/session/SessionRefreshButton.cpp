/*
 * Paints a capsule button holding an icon slot and a label, and speaks to a screen reader when a
 * refresh started with the focus on the button begins and ends. State arrives through setState and
 * setScales, which return early when nothing changed and otherwise schedule a repaint. The spinner
 * is a child widget that draws itself, so paintEvent leaves its slot empty while a refresh runs.
 * The size hints, the spinner's geometry and the painting add up the same paddings, so a change to
 * one has to reach the others.
 */
#include "ui/session/SessionRefreshButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/session/SessionRegionMetrics.h"

namespace lumora::ui {

namespace {

constexpr double refreshButtonPadding = 8;
constexpr double refreshButtonSpacing = 5;
constexpr double refreshButtonSymbolSize = 8.5;
constexpr double spinnerSize = 9;
constexpr double refreshLabelMinimumScale = 0.62;

}  // namespace

SessionRefreshButton::SessionRefreshButton(QWidget* parent)
    : QAbstractButton(parent), spinner_(new SmallSpinner(this)) {
    setObjectName(QStringLiteral("SessionRefreshButton"));
    setText(QStringLiteral("REFRESH"));
    setToolTip(QStringLiteral("Refresh session folder counts now"));
    spinner_->hide();
    // Connected in the constructor, so it runs before click handlers connected later: the flag is
    // already set if one of them starts the refresh and setState follows at once.
    connect(this, &QAbstractButton::clicked, this, [this] { saysRefresh_ = hasFocus(); });
}

QFont SessionRefreshButton::labelFont() const {
    QFont font = systemFont(8 * stripScale_, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6 * stripScale_);
    return font;
}

void SessionRefreshButton::setState(bool isRefreshing, const QColor& accent, double opacity) {
    if (isRefreshing == isRefreshing_ && accent == accent_ && opacity == opacity_) {
        return;
    }
    if (isRefreshing != isRefreshing_ && saysRefresh_) {
        announceToReader(*this, isRefreshing ? QStringLiteral("Refreshing session folders")
                                             : QStringLiteral("Session folders refreshed"));
        // Stays true at the start so that the end is spoken too, then drops to false so that later
        // refreshes nobody asked for here are silent.
        saysRefresh_ = isRefreshing;
    }
    isRefreshing_ = isRefreshing;
    accent_ = accent;
    opacity_ = opacity;
    // The painter's opacity does not reach a child widget, so at opacity 0 the spinner has to be
    // hidden itself.
    spinner_->setVisible(isRefreshing && opacity > 0);
    update();
}

void SessionRefreshButton::setScales(double stripScale) {
    if (stripScale == stripScale_) {
        return;
    }
    stripScale_ = stripScale;
    updateGeometry();
    update();
}

bool SessionRefreshButton::showsSpinner() const {
    // isHidden looks at the spinner's own flag, so the answer holds even while the window is not
    // on screen.
    return !spinner_->isHidden();
}

QSize SessionRefreshButton::sizeHint() const {
    const double s = stripScale_;
    const double width = (2 * refreshButtonPadding + spinnerSize + refreshButtonSpacing) * s +
                         QFontMetricsF(labelFont()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(17 * s))};
}

QSize SessionRefreshButton::minimumSizeHint() const {
    // The label shrinks but is never cut: the button keeps room for it at its least size.
    const double s = stripScale_;
    // At scale 1 the fixed part is 2 * 8 + 9 + 5 = 30; a label 40 wide then needs 30 + 24.8,
    // rounded up to 55, against 70 in sizeHint.
    const double width =
        (2 * refreshButtonPadding + spinnerSize + refreshButtonSpacing) * s +
        refreshLabelMinimumScale * QFontMetricsF(labelFont()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::lround(17 * s))};
}

void SessionRefreshButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const double size = spinnerSize * stripScale_;
    spinner_->setGeometry(
        QRectF(refreshButtonPadding * stripScale_, (height() - size) / 2, size, size).toRect());
}

void SessionRefreshButton::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) {
        return;
    }
    const double s = stripScale_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_ * (isRefreshing_ ? 0.72 : 1.0));
    paintCapsule(painter, QRectF(rect()), 0.055, 0.1);
    if (!isRefreshing_) {
        const double symbol = refreshButtonSymbolSize * s;
        QColor colour = accent_;
        colour.setAlphaF(0.86f);
        // The smaller arrow is centred in the spinner's slot, 0.25 in from its edge at scale 1, so
        // the label stays put when the two swap.
        painter.drawPixmap(QRectF(refreshButtonPadding * s + (spinnerSize * s - symbol) / 2,
                                  (height() - symbol) / 2, symbol, symbol),
                           symbolPixmap("arrow.clockwise", symbol, colour, devicePixelRatioF()),
                           QRectF());
    }
    painter.setPen(white(0.62));
    const double x = (refreshButtonPadding + spinnerSize + refreshButtonSpacing) * s;
    // The 1 added to the room keeps rounding from shrinking a label that fits: 70 wide leaves 70 -
    // 22 - 8 + 1 = 41 for a label of 40.
    paintShrunkText(
        painter, QRectF(x, 0, std::max(0.0, width() - x - refreshButtonPadding * s + 1), height()),
        text(), labelFont(), refreshLabelMinimumScale);
}

}  // namespace lumora::ui

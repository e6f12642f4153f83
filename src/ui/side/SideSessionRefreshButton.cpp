/*
 * Draws the refresh tile by hand and keeps it in step with the view model's scan state. A click
 * asks the view model to refresh the session folders; the state change then comes back through the
 * observer to refresh(), which disables the button, shows the spinner and requests a repaint.
 * Painting and spinner placement share one stack calculation, so the spinner sits exactly where
 * the arrow is otherwise drawn.
 */
#include "ui/side/SideSessionRefreshButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/ThemePalette.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/side/SideTileSurface.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr double sideRefreshSymbolSize = 12;
constexpr double sideRefreshSpacing = 4;

QFont sideRefreshFont() {
    return systemFont(7.6, QFont::DemiBold);
}

// The top of the symbol and the text stacked in the middle of the tile.
double sideRefreshStackTop(const QRectF& frame) {
    const double stack =
        sideRefreshSymbolSize + sideRefreshSpacing + QFontMetricsF(sideRefreshFont()).height();
    return frame.center().y() - stack / 2;
}

}  // namespace

SideSessionRefreshButton::SideSessionRefreshButton(DockViewModel& viewModel, double width,
                                                   QWidget* parent)
    : QAbstractButton(parent),
      viewModel_(viewModel),
      width_(width),
      spinner_(new SmallSpinner(this)) {
    setObjectName(QStringLiteral("SideSessionRefreshButton"));
    // The label is kept as the button's text because paintEvent() draws text().
    setText(QStringLiteral("Refresh"));
    setToolTip(QStringLiteral("Refresh session folder counts now"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this,
            [this] { viewModel_.folders().refreshSessionFolders(true); });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    setTileWidth(width);
    refresh();
}

// Keeps the exact width for sizeHint() and rounds only the widget's size. The size change leads to
// resizeEvent(), which places the spinner again.
void SideSessionRefreshButton::setTileWidth(double width) {
    width_ = width;
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(height));
}

// Asks whether the spinner was explicitly hidden, not whether it is on screen, so the answer also
// holds while the window itself is not shown.
bool SideSessionRefreshButton::showsSpinner() const {
    return !spinner_->isHidden();
}

QSize SideSessionRefreshButton::sizeHint() const {
    return {static_cast<int>(std::lround(width_)), static_cast<int>(height)};
}

void SideSessionRefreshButton::refresh() {
    const bool refreshing = viewModel_.folders().state().isRefreshingSessionFolders;
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    setEnabled(!refreshing);
    spinner_->setVisible(refreshing);
    // The drawing reads both from the view model.
    const auto shown = std::make_pair(refreshing, accent);
    // The stored pair is empty before the first call and so differs from any value, which makes
    // the first refresh repaint. Later view model changes that touch neither the scan nor the
    // accent cost no repaint.
    if (shown != shownState_) {
        shownState_ = shown;
        update();
    }
}

void SideSessionRefreshButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Centres the spinner on the arrow's square, whatever its own size. With the stack at 11 and a
    // spinner 16 high, its top is 11 + (12 - 16) / 2 = 9.
    const double top = sideRefreshStackTop(QRectF(rect()));
    spinner_->move(
        static_cast<int>(std::lround(width() / 2.0 - spinner_->width() / 2.0)),
        static_cast<int>(std::lround(top + (sideRefreshSymbolSize - spinner_->height()) / 2)));
}

void SideSessionRefreshButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool refreshing = viewModel_.folders().state().isRefreshingSessionFolders;
    // Only the opacity changes while a scan runs; fill and border stay.
    painter.setOpacity(refreshing ? 0.72 : 1);
    const QRectF frame(rect());
    paintSideTileSurface(painter, frame, false, Qt::transparent);
    const double top = sideRefreshStackTop(frame);
    // The arrow is left out during a scan because the spinner, a child widget, occupies the same
    // spot.
    if (!refreshing) {
        const QColor accent =
            toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
        painter.drawPixmap(QPointF(frame.center().x() - sideRefreshSymbolSize / 2, top),
                           symbolPixmap("arrow.clockwise", sideRefreshSymbolSize, accent,
                                        painter.device()->devicePixelRatioF()));
    }
    painter.setFont(sideRefreshFont());
    painter.setPen(white(0.68));
    // The text box is inset by 4 on each side and two lines high, so a label too wide for a narrow
    // tile can wrap once.
    painter.drawText(QRectF(frame.left() + 4, top + sideRefreshSymbolSize + sideRefreshSpacing,
                            frame.width() - 8, QFontMetricsF(sideRefreshFont()).height() * 2),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

}  // namespace lumora::ui

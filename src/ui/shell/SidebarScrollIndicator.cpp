#include "ui/shell/SidebarScrollIndicator.h"

#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ui/StripLayout.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

constexpr double capsuleWidth = 2;
// Between the capsule's ends and the view's ends, as the column pads its regions.
constexpr double trackInset = 4;
constexpr double shortestThumb = 18;
constexpr double chevronSize = 8;

}  // namespace

SidebarScrollIndicator::SidebarScrollIndicator(QScrollArea& area, QWidget* parent)
    : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("SidebarScrollIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The column scrolls by the wheel, the touchpad and the keyboard through the area's own
    // scroll bar, kept hidden; this only shows where it stands.
    area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bar = area_.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &SidebarScrollIndicator::repaintOwnParts);
    connect(bar, &QScrollBar::rangeChanged, this, &SidebarScrollIndicator::repaintOwnParts);
}

void SidebarScrollIndicator::place(const QRect& shell, int columnRight, const QRectF& panel) {
    // Laid out again on every change of the view model: only a new place repaints.
    if (columnRight_ != columnRight || panel_ != panel) {
        columnRight_ = columnRight;
        panel_ = panel;
        repaintOwnParts();
    }
    setGeometry(shell);
}

void SidebarScrollIndicator::repaintOwnParts() {
    // It lies over the whole shell: repainting all of it would repaint every region below.
    const QRect view = area_.geometry();
    QRegion parts(trackRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    parts += QRect(0, 0, width(), view.top());
    parts += QRect(0, view.bottom() + 1, width(), height() - view.bottom() - 1);
    update(parts);
}

bool SidebarScrollIndicator::isShowingIndicator() const {
    const QWidget* column = area_.widget();
    return area_.isVisibleTo(parentWidget()) && column != nullptr &&
           sidebarShowsScrollIndicators(area_.viewport()->height(), column->height()) &&
           area_.verticalScrollBar()->maximum() > 0;
}

bool SidebarScrollIndicator::showsMoreAbove() const {
    return isShowingIndicator() && area_.verticalScrollBar()->value() > 0;
}

bool SidebarScrollIndicator::showsMoreBelow() const {
    const auto* bar = area_.verticalScrollBar();
    return isShowingIndicator() && bar->value() < bar->maximum();
}

QRectF SidebarScrollIndicator::trackRect() const {
    const QRect view = area_.geometry();
    // In the margin right of the column, against the window's edge when the margin is thinner.
    const double margin = width() - columnRight_;
    const double x = margin >= capsuleWidth ? columnRight_ + (margin - capsuleWidth) / 2
                                            : width() - capsuleWidth;
    return {x, view.top() + trackInset, capsuleWidth,
            std::max(0.0, view.height() - 2 * trackInset)};
}

QRectF SidebarScrollIndicator::thumbRect() const {
    if (!isShowingIndicator()) {
        return {};
    }
    const auto* bar = area_.verticalScrollBar();
    const QRectF track = trackRect();
    const double page = bar->pageStep();
    const double whole = bar->maximum() - bar->minimum() + page;
    const double length =
        std::min(track.height(), std::max(shortestThumb, track.height() * page / whole));
    const double travel = track.height() - length;
    const double share =
        static_cast<double>(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
    return {track.x(), track.y() + travel * share, track.width(), length};
}

void SidebarScrollIndicator::paintEvent(QPaintEvent*) {
    if (!isShowingIndicator()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = trackRect();
    const double radius = capsuleWidth / 2;
    painter.setBrush(white(0.07));
    painter.drawRoundedRect(track, radius, radius);
    painter.setBrush(white(0.42));
    painter.drawRoundedRect(thumbRect(), radius, radius);

    const QColor colour = white(0.55);
    for (const bool below : {false, true}) {
        if (below ? showsMoreBelow() : showsMoreAbove()) {
            const QRectF place = chevronRect(below);
            painter.drawPixmap(place.topLeft(),
                               symbolPixmap(below ? "chevron.down" : "chevron.up", place.height(),
                                            colour, devicePixelRatioF()));
        }
    }
}

QRectF SidebarScrollIndicator::chevronRect(bool below) const {
    // Between the view and the panel's hairline border, so it marks neither; a band too low for
    // the full chevron gets a smaller one.
    const QRect view = area_.geometry();
    const double panelTop = panel_.isEmpty() ? 0 : panel_.top() + 1;
    const double panelBottom = panel_.isEmpty() ? height() : panel_.bottom() - 1;
    const double top = below ? view.bottom() + 1 : panelTop;
    const double bottom = below ? panelBottom : view.top();
    const double band = std::max(0.0, bottom - top);
    const double side = std::floor(std::min(chevronSize, band));
    return {std::round((width() - side) / 2), std::floor(top + (band - side) / 2), side, side};
}

}  // namespace lumora::ui

#include "ui/folders/PaintedRowList.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/folders/PaintedRowListAccessible.h"
#include "ui/kit/PopoverStyle.h"

namespace lumora::ui {

PaintedRowList::PaintedRowList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    installPaintedRowListAccessibility();
}

void PaintedRowList::setRowHeights(std::vector<double> heights, double spacing, double padding) {
    heights_ = std::move(heights);
    spacing_ = spacing;
    padding_ = padding;
    tops_.resize(heights_.size());
    double top = padding_;
    for (std::size_t row = 0; row < heights_.size(); ++row) {
        tops_[row] = top;
        top += heights_[row] + spacing_;
    }
    updateScrollRange();
    viewport()->update();
    ++rowsRevision_;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

double PaintedRowList::contentHeight() const {
    if (heights_.empty()) {
        return 0;
    }
    return tops_.back() + heights_.back() + padding_;
}

void PaintedRowList::updateScrollRange() {
    const int range =
        std::max(0, static_cast<int>(std::ceil(contentHeight())) - viewport()->height());
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
}

QRectF PaintedRowList::rowRect(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return {0, tops_[row] - verticalScrollBar()->value(), double(viewport()->width()),
            heights_[row]};
}

int PaintedRowList::rowAt(QPointF point) const {
    const double y = point.y() + verticalScrollBar()->value();
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    if (after == tops_.begin()) {
        return -1;
    }
    const auto row = static_cast<int>(after - tops_.begin()) - 1;
    return y <= tops_[row] + heights_[row] ? row : -1;
}

void PaintedRowList::scrollToRow(int row) {
    if (row >= 0 && row < rowCount()) {
        verticalScrollBar()->setValue(static_cast<int>(tops_[row]));
    }
}

PaintedRowAccessibility PaintedRowList::accessibleRow(int) const {
    return {};
}

QStringList PaintedRowList::accessibleEmptyTexts() const {
    return {};
}

void PaintedRowList::pressRow(int row, QPointF point) {
    if (row >= 0 && row < rowCount()) {
        rowPressed(row, point, Qt::LeftButton);
    }
}

void PaintedRowList::openRowMenu(int row, QPointF point) {
    if (row >= 0 && row < rowCount()) {
        rowContextMenu(row, point,
                       viewport()->mapToGlobal((point + rowRect(row).topLeft()).toPoint()));
    }
}

void PaintedRowList::rowPressed(int, QPointF, Qt::MouseButton) {}

void PaintedRowList::rowContextMenu(int, QPointF, QPoint) {}

QString PaintedRowList::rowToolTip(int, QPointF) const {
    return {};
}

void PaintedRowList::paintEmpty(QPainter&, const QRectF&) {}

void PaintedRowList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (heights_.empty()) {
        paintEmpty(painter, QRectF(viewport()->rect()));
        return;
    }
    const double offset = verticalScrollBar()->value();
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), offset);
    int row = std::max(0, static_cast<int>(first - tops_.begin()) - 1);
    for (; row < rowCount() && tops_[row] < offset + viewport()->height(); ++row) {
        const QRectF rect(0, tops_[row] - offset, viewport()->width(), heights_[row]);
        painter.save();
        paintRow(painter, row, rect);
        painter.restore();
    }
}

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position());
    if (row >= 0 && event->button() != Qt::RightButton) {
        rowPressed(row, event->position() - rowRect(row).topLeft(), event->button());
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PaintedRowList::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF point = event->pos();
    const int row = rowAt(point);
    if (row >= 0) {
        rowContextMenu(row, point - rowRect(row).topLeft(), event->globalPos());
    }
}

bool PaintedRowList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        const QString tip =
            row >= 0 ? rowToolTip(row, help->pos() - rowRect(row).topLeft()) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PaintedRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

}  // namespace lumora::ui

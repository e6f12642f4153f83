/*
 * Keeps rows of varying height as two parallel arrays, heights and running tops, and answers
 * painting, hit tests and scrolling from them, with a binary search where a position must become a
 * row. `setRowHeights` rebuilds the arrays and what depends on them. Tops are in content
 * coordinates while `rowRect` and `rowAt` speak viewport coordinates; the scroll bar's value is
 * the difference. Keyboard and accessibility actions become presses at a point of a row, so they
 * end in the same `rowPressed` hook as the mouse.
 */
#include "ui/folders/PaintedRowList.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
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
    // Only what assistive technology has read can have changed for it.
    const QStringList keysBefore = areKeysCurrent_ ? keyOfRow_ : QStringList{};
    heights_ = std::move(heights);
    spacing_ = spacing;
    padding_ = padding;
    tops_.resize(heights_.size());
    // Heights 20 and 30 with spacing 4 and padding 6 give tops 6 and 30. The content height is
    // then 30 + 30 + 6 = 66, with no spacing after the last row.
    double top = padding_;
    for (std::size_t row = 0; row < heights_.size(); ++row) {
        tops_[row] = top;
        top += heights_[row] + spacing_;
    }
    updateScrollRange();
    viewport()->update();
    // Both happen before the announcement below, so keys asked for from here on are built from the
    // new rows.
    ++rowsRevision_;
    areKeysCurrent_ = false;
    // Going from ten rows to four moves row 7 to row 3, and an empty list gives -1. The field is
    // set directly, so replacing rows does not scroll to the current one as `setCurrentRow` would.
    currentRow_ = std::min(currentRow_, rowCount() - 1);
    if (currentRow_ >= 0 && !isRowFocusable(currentRow_)) {
        currentRow_ = focusableRowFrom(currentRow_, 1);
    }
    if (QAccessible::isActive()) {
        if (auto* accessible = dynamic_cast<PaintedRowListAccessible*>(
                QAccessible::queryAccessibleInterface(this))) {
            accessible->announceRowChanges(keysBefore);
        }
    }
}

double PaintedRowList::contentHeight() const {
    if (heights_.empty()) {
        return 0;
    }
    return tops_.back() + heights_.back() + padding_;
}

void PaintedRowList::updateScrollRange() {
    // Rounding up keeps the last fraction of a row reachable: content of 66.5 in a viewport 40
    // high gives a range of 27. The scroll bar itself pulls its value back when the range shrinks
    // below it.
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
    // Finds the first row that starts below the point, so the candidate is the one before it. With
    // tops 6 and 30 and heights 20 and 30, y = 26 still hits row 0, y = 28 falls in the gap and y
    // = 3 in the padding, both giving -1.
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

// Scrolls no further than needed. A row from 200 to 230 below a viewport 100 high sets the bar to
// 130. Tops round down and bottoms round up, so a fractional edge is not cut off.
void PaintedRowList::ensureRowVisible(int row) {
    const QRectF rect = rowRect(row);
    if (rect.top() < 0) {
        verticalScrollBar()->setValue(static_cast<int>(tops_[row]));
    } else if (rect.bottom() > viewport()->height()) {
        verticalScrollBar()->setValue(
            static_cast<int>(std::ceil(tops_[row] + heights_[row] - viewport()->height())));
    }
}

void PaintedRowList::setCurrentRow(int row) {
    // Out-of-range rows are clamped, so -1 on a filled list means row 0, not "none". The result is
    // -1 only when the list is empty or no row from the clamped one down takes the keyboard.
    row = rowCount() == 0 ? -1 : std::clamp(row, 0, rowCount() - 1);
    if (row >= 0 && !isRowFocusable(row)) {
        row = focusableRowFrom(row, 1);
    }
    if (row == currentRow_) {
        return;
    }
    const int previous = currentRow_;
    currentRow_ = row;
    if (row >= 0) {
        ensureRowVisible(row);
    }
    viewport()->update();
    announceSelection(previous);
    announceCurrentRow();
}

bool PaintedRowList::isRowFocusable(int) const {
    return true;
}

// Tests `row` itself first, so callers that want to move on pass `row + step`. A start outside the
// list gives -1 at once; `step` must not be 0, or a row that is passed over would loop forever.
int PaintedRowList::focusableRowFrom(int row, int step) const {
    for (; row >= 0 && row < rowCount(); row += step) {
        if (isRowFocusable(row)) {
            return row;
        }
    }
    return -1;
}

void PaintedRowList::setFocusMarkColor(const QColor& color) {
    focusMarkColor_ = color;
    viewport()->update();
}

void PaintedRowList::announceSelection(int previousRow) {
    if (!selectionFollowsCurrentRow_ || !QAccessible::isActive()) {
        return;
    }
    if (previousRow >= 0 && previousRow < rowCount()) {
        QAccessibleEvent event(this, QAccessible::SelectionRemove);
        event.setChild(previousRow);
        QAccessible::updateAccessibility(&event);
    }
    if (currentRow_ >= 0) {
        QAccessibleEvent event(this, QAccessible::Selection);
        event.setChild(currentRow_);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedRowList::announceCurrentRow() {
    if (hasFocus() && currentRow_ >= 0 && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(currentRow_);
        QAccessible::updateAccessibility(&event);
    }
}

// Presses the middle of the chosen rectangle, so a toggle at (4, 2) sized 16 by 16 is pressed at
// (12, 10). False means nothing was pressed, which lets `keyPressEvent` hand the key to the base
// class.
bool PaintedRowList::activateRow(int row, bool toggleOnly) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    const PaintedRowAccessibility described = accessibleRow(row);
    if (!toggleOnly && described.pressRect) {
        pressRow(row, described.pressRect->center());
        return true;
    }
    // A row of buttons acts as a click on its first one, where the row's name is.
    if (!toggleOnly) {
        for (const auto& part : described.parts) {
            if (part.isPressable) {
                pressRow(row, part.rect.center());
                return true;
            }
        }
    }
    if (described.toggleRect) {
        pressRow(row, described.toggleRect->center());
        return true;
    }
    return false;
}

void PaintedRowList::keyPressEvent(QKeyEvent* event) {
    const int row = currentRow_;
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            // Past the first or the last row the keyboard stays where it is.
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            const int next = row < 0 ? focusableRowFrom(step > 0 ? 0 : rowCount() - 1, step)
                                     : focusableRowFrom(row + step, step);
            // A -1 must not reach `setCurrentRow`, which would clamp it to 0 and send the keyboard
            // to the top of the list.
            if (next >= 0) {
                setCurrentRow(next);
            }
            return;
        }
        case Qt::Key_Home:
            setCurrentRow(focusableRowFrom(0, 1));
            return;
        case Qt::Key_End:
            setCurrentRow(focusableRowFrom(rowCount() - 1, -1));
            return;
        case Qt::Key_Right:
        case Qt::Key_Left: {
            const PaintedRowAccessibility described =
                row >= 0 ? accessibleRow(row) : PaintedRowAccessibility{};
            const bool opens = event->key() == Qt::Key_Right;
            // Acts only when the state would change: Right on an open row or Left on a closed one
            // does nothing. Without a current row the description is empty and has no toggle.
            if (described.toggleRect && described.isExpanded != opens) {
                activateRow(row, true);
            }
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (activateRow(row, false)) {
                return;
            }
            break;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PaintedRowList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The first focus picks a row, and `setCurrentRow` then repaints and announces it. A row that
    // is already current would make that call return early, so the other branch does both itself.
    if (currentRow_ < 0 && focusableRowFrom(0, 1) >= 0) {
        setCurrentRow(focusableRowFrom(0, 1));
    } else {
        viewport()->update();
        announceCurrentRow();
    }
}

void PaintedRowList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

PaintedRowAccessibility PaintedRowList::accessibleRow(int) const {
    return {};
}

QStringList PaintedRowList::accessibleEmptyTexts() const {
    return {};
}

QString PaintedRowList::accessibleRowKey(int row) const {
    return QString::number(row);
}

bool PaintedRowList::keepsAccessibleRowKey(const QString&) const {
    return false;
}

void PaintedRowList::updateAccessibleKeys() const {
    if (areKeysCurrent_) {
        return;
    }
    rowOfKey_.clear();
    rowOfKey_.reserve(rowCount());
    keyOfRow_.clear();
    keyOfRow_.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QString key = accessibleRowKey(row);
        QString unique = key;
        // Keys "a", "a" and "a#1" become "a", "a#1" and "a#1#1": each candidate is checked against
        // the keys already given, including those that were made up here.
        for (int repeat = 1; rowOfKey_.contains(unique); ++repeat) {
            unique = key + QLatin1Char('#') + QString::number(repeat);
        }
        rowOfKey_.insert(unique, row);
        keyOfRow_.push_back(unique);
    }
    areKeysCurrent_ = true;
}

QString PaintedRowList::uniqueAccessibleRowKey(int row) const {
    updateAccessibleKeys();
    return row >= 0 && row < keyOfRow_.size() ? keyOfRow_[row] : QString();
}

int PaintedRowList::rowOfAccessibleKey(const QString& key) const {
    updateAccessibleKeys();
    return rowOfKey_.value(key, -1);
}

void PaintedRowList::pressRow(int row, QPointF point) {
    if (row >= 0 && row < rowCount()) {
        rowPressed(row, point, Qt::LeftButton);
    }
}

void PaintedRowList::openRowMenu(int row, QPointF point) {
    if (row >= 0 && row < rowCount()) {
        // The row's corner turns the point into viewport coordinates before the global mapping:
        // (5, 4) in a row whose top is at 30 becomes (5, 34).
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
    // Starts at the last row whose top is at or above the viewport's edge, which may be partly
    // scrolled out. An offset inside the top padding finds none, and the floor of 0 starts at the
    // first row.
    int row = std::max(0, static_cast<int>(first - tops_.begin()) - 1);
    for (; row < rowCount() && tops_[row] < offset + viewport()->height(); ++row) {
        const QRectF rect(0, tops_[row] - offset, viewport()->width(), heights_[row]);
        // Pens, clips and transforms a row sets are undone before the next row is drawn.
        painter.save();
        paintRow(painter, row, rect);
        painter.restore();
    }
    // The keyboard's row, only while the keyboard is here.
    if (hasFocus() && currentRow_ >= 0) {
        painter.setPen(
            QPen(focusMarkColor_.isValid() ? focusMarkColor_ : palette().color(QPalette::Highlight),
                 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rowRect(currentRow_).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position());
    // The right button is left to `contextMenuEvent`, so a right click opens a menu without also
    // pressing the row.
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
    // All rows share one viewport widget, so the tip is looked up by position. An empty one hides
    // the tip still showing from another row.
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
    // The viewport's height sets both the range and the page step, so each resize recomputes them.
    updateScrollRange();
}

}  // namespace lumora::ui

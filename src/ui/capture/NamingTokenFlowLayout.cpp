/*
 * Places a layout's items by asking rowFrames for their rectangles and copying these onto the
 * items. The height for a width, the preferred size and the final placement all use the same item
 * sizes and spacings, so the height reported for a width fits the rows later placed in it. Frames
 * are matched to items by index.
 */
#include "ui/capture/NamingTokenFlowLayout.h"

#include <QWidget>
#include <cmath>
#include <limits>

#include "ui/capture/NamingTokenRowFrames.h"

namespace lumora::ui {

namespace {

std::vector<platform::Size> namingTokenFlowSizes(const QList<QLayoutItem*>& items) {
    std::vector<platform::Size> sizes;
    for (auto* item : items) {
        // An empty item, such as one whose widget is hidden, still adds an entry, because
        // setGeometry expects one frame per item.
        if (item->isEmpty()) {
            sizes.push_back({});
            continue;
        }
        const QSize ideal = item->sizeHint();
        sizes.push_back({static_cast<double>(ideal.width()), static_cast<double>(ideal.height())});
    }
    return sizes;
}

double namingTokenFlowBottom(const std::vector<platform::Rect>& frames) {
    double bottom = 0;
    for (const auto& frame : frames) {
        bottom = std::max(bottom, frame.y + frame.height);
    }
    return bottom;
}

}  // namespace

NamingTokenFlowLayout::NamingTokenFlowLayout(double columnSpacing, double rowSpacing,
                                             QWidget* parent)
    : QLayout(parent), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing) {
    // The size and placement code does not take margins into account, so they are set to zero.
    setContentsMargins(0, 0, 0, 0);
}

NamingTokenFlowLayout::~NamingTokenFlowLayout() {
    // The layout owns its items. takeAt returns null once the list is empty, which ends the loop.
    while (auto* item = takeAt(0)) {
        delete item;
    }
}

void NamingTokenFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int NamingTokenFlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* NamingTokenFlowLayout::itemAt(int index) const {
    // Qt walks a layout by raising the index until it gets null, so an index out of range must not
    // fail.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* NamingTokenFlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int NamingTokenFlowLayout::heightForWidth(int width) const {
    const auto frames = rowFrames(namingTokenFlowSizes(items_), width, columnSpacing_, rowSpacing_);
    // Rounded up so that a fractional row height is not cut off.
    return static_cast<int>(std::ceil(namingTokenFlowBottom(frames)));
}

// Unwrapped: the items on one row.
QSize NamingTokenFlowLayout::sizeHint() const {
    const auto frames =
        rowFrames(namingTokenFlowSizes(items_), std::numeric_limits<double>::infinity(),
                  columnSpacing_, rowSpacing_);
    double right = 0;
    for (const auto& frame : frames) {
        right = std::max(right, frame.x + frame.width);
    }
    return {static_cast<int>(std::ceil(right)),
            static_cast<int>(std::ceil(namingTokenFlowBottom(frames)))};
}

QSize NamingTokenFlowLayout::minimumSize() const {
    // A zero minimum lets the parent make the layout narrower than one row, which is what causes
    // wrapping.
    return {0, 0};
}

void NamingTokenFlowLayout::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    const auto frames =
        rowFrames(namingTokenFlowSizes(items_), rect.width(), columnSpacing_, rowSpacing_);
    for (int index = 0; index < items_.size(); ++index) {
        const auto& frame = frames[static_cast<std::size_t>(index)];
        // Frames start at the layout's own origin, so its position is added before rounding.
        items_[index]->setGeometry(QRect(static_cast<int>(std::lround(rect.x() + frame.x)),
                                         static_cast<int>(std::lround(rect.y() + frame.y)),
                                         static_cast<int>(std::lround(frame.width)),
                                         static_cast<int>(std::lround(frame.height))));
    }
}

}  // namespace lumora::ui

/*
 * Leaves the drawing to a callback and decides when to repaint: `refreshLook` compares fresh input
 * values with those of the last refresh and calls `update` only when they differ.
 */
#include "ui/folders/PaintedButton.h"

#include <QPainter>

namespace lumora::ui {

PaintedButton::PaintedButton(Paint paint, QSize size, QWidget* parent)
    : QAbstractButton(parent), paint_(std::move(paint)), size_(size) {
    setCursor(Qt::PointingHandCursor);
}

void PaintedButton::setPreferredSize(QSize size) {
    size_ = size;
    updateGeometry();
}

void PaintedButton::setLookInputs(LookInputs inputs) {
    lookInputs_ = std::move(inputs);
    // With no remembered values, the next refresh repaints whatever the new inputs return.
    shownInputs_.reset();
}

void PaintedButton::refreshLook() {
    if (!lookInputs_) {
        update();
        return;
    }
    auto inputs = lookInputs_();
    if (inputs != shownInputs_) {
        shownInputs_ = std::move(inputs);
        update();
    }
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.42);
    }
    paint_(painter, QRectF(rect()), *this);
}

}  // namespace lumora::ui

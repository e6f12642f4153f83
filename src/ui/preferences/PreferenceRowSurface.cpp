/*
 * Draws the ground and border shared by the preference rows and gives plain rows a base widget
 * that paints them. A row names another border through setBorderColour(), and the next paint uses
 * it.
 */
#include "ui/preferences/PreferenceRowSurface.h"

#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

QColor defaultPreferenceRowBorder() {
    return white(0.09);
}

void paintPreferenceRowSurface(QPainter& painter, const QRectF& rect, const QColor& border) {
    // Saving and restoring keeps the antialiasing hint from staying set on the caller's painter.
    // The border comes after the fill so that it lies on top.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect, 9), white(0.055));
    painter.restore();
    paintRoundedBorder(painter, rect, 9, border);
}

PreferenceRowFrame::PreferenceRowFrame(QWidget* parent)
    : QWidget(parent), border_(defaultPreferenceRowBorder()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PreferenceRowFrame::setBorderColour(const QColor& colour) {
    // Setting the same colour again asks for no repaint, so callers may set it on each refresh.
    if (border_ != colour) {
        border_ = colour;
        update();
    }
}

void PreferenceRowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPreferenceRowSurface(painter, rect(), border_);
}

}  // namespace lumora::ui

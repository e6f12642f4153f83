#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "ui/kit/FocusMark.h"

namespace lumora::testing {

// The focus mark's contrast on a control, measured from its window's picture across the left
// edge of the control's surface at its middle row: the mark's outer pixel against the pixel
// outside it, and its inner pixel against the control's own pixel inside it.
struct MeasuredFocusMark {
    double againstSurroundings = 0;
    double againstControl = 0;
};

inline MeasuredFocusMark measureFocusMark(QWidget& control, const std::string& name) {
    ui::installFocusMark();
    control.window()->activateWindow();
    QApplication::processEvents();
    // Reached with Tab, also when it held the focus already.
    control.clearFocus();
    control.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    // A control may hand its focus to a part of it.
    QWidget& focused =
        QApplication::focusWidget() != nullptr ? *QApplication::focusWidget() : control;
    QWidget& window = *focused.window();
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = focused.mapTo(&window, QPoint());
    const QObject* drawnOn = focused.property("lumoraFocusMarkSurface").value<QObject*>();
    const QVariant inset =
        (drawnOn != nullptr ? drawnOn : &focused)->property("lumoraFocusMarkInset");
    const int edge = origin.x() + (inset.isValid() ? static_cast<int>(inset.toDouble()) : 0);
    const int y = origin.y() + focused.height() / 2;
    const MeasuredFocusMark measured{
        ui::contrastRatio(picture.pixelColor(edge, y), picture.pixelColor(edge - 1, y)),
        ui::contrastRatio(picture.pixelColor(edge + 1, y), picture.pixelColor(edge + 2, y))};
    std::printf("Focus mark on %s: %.2f:1 against its surroundings, %.2f:1 against the control\n",
                name.c_str(), measured.againstSurroundings, measured.againstControl);
    return measured;
}

}  // namespace lumora::testing

#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ui/kit/FocusMark.h"

namespace lumora::testing {

// The focus mark's contrast on a control, measured from its window's picture across the left
// edge of the control's surface at its middle row, in device pixels (at any scale): the pixel of
// the ring's outer half that stands out most from the first whole pixel outside the ring, against
// it, and the pixel of its inner half that stands out most from the first whole pixel of the
// control inside it, against that one. At a fractional scale the ring's edges fall inside pixels
// and are blended with their neighbours.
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
    const double scale = picture.devicePixelRatio();
    const QPoint origin = focused.mapTo(&window, QPoint());
    const QObject* drawnOn = focused.property("lumoraFocusMarkSurface").value<QObject*>();
    const QVariant inset =
        (drawnOn != nullptr ? drawnOn : &focused)->property("lumoraFocusMarkInset");
    // The ring: 2 points from the surface's edge inwards.
    const double start = (origin.x() + (inset.isValid() ? inset.toDouble() : 0)) * scale;
    const double end = start + 2 * scale;
    const int y = static_cast<int>((origin.y() + focused.height() / 2.0) * scale);
    const QColor outside = picture.pixelColor(static_cast<int>(std::floor(start)) - 1, y);
    const QColor inside = picture.pixelColor(static_cast<int>(std::ceil(end)), y);
    // The ring's outer half borders the surroundings, its inner half the control.
    const double middle = (start + end) / 2;
    const auto mostAgainst = [&](double from, double to, const QColor& neighbour) {
        double most = 0;
        for (int x = static_cast<int>(std::floor(from)); x < static_cast<int>(std::ceil(to)); ++x) {
            most = std::max(most, ui::contrastRatio(picture.pixelColor(x, y), neighbour));
        }
        return most;
    };
    const MeasuredFocusMark measured{mostAgainst(start, middle, outside),
                                     mostAgainst(middle, end, inside)};
    std::printf(
        "Focus mark on %s at scale %.2f: %.2f:1 against its surroundings, %.2f:1 against the "
        "control\n",
        name.c_str(), scale, measured.againstSurroundings, measured.againstControl);
    return measured;
}

}  // namespace lumora::testing

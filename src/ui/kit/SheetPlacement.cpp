/*
 * Gathers the control, its window and the screen in global coordinates, lets placeSheet choose the
 * frame and moves the sheet there.
 */
#include "ui/kit/SheetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "ui/SheetGeometry.h"
#include "ui/kit/QtGeometry.h"

namespace lumora::ui {

void placeSheetBeside(QWidget& sheet, const QWidget& anchor) {
    const QRect control(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QScreen* screen = QGuiApplication::screenAt(control.center());
    if (screen == nullptr) {
        screen = anchor.screen();
    }
    if (screen == nullptr) {
        return;
    }
    // The larger of each dimension: 300 x 100 with a minimum hint of 280 x 140 counts as 300 x
    // 140.
    const QSize size = sheet.size().expandedTo(sheet.minimumSizeHint());
    const auto frame =
        placeSheet(platformRect(control), platformRect(anchor.window()->frameGeometry()),
                   size.width(), size.height(), platformRect(screen->availableGeometry()));
    sheet.move(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)));
}

}  // namespace lumora::ui

#include "ui/kit/SheetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "ui/SheetGeometry.h"

namespace lumora::ui {

namespace {

platform::Rect sheetPlacementRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace

void placeSheetBeside(QWidget& sheet, const QWidget& anchor) {
    const QRect control(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QScreen* screen = QGuiApplication::screenAt(control.center());
    if (screen == nullptr) {
        screen = anchor.screen();
    }
    if (screen == nullptr) {
        return;
    }
    const QSize size = sheet.size().expandedTo(sheet.minimumSizeHint());
    const auto frame = placeSheet(
        sheetPlacementRect(control), sheetPlacementRect(anchor.window()->frameGeometry()),
        size.width(), size.height(), sheetPlacementRect(screen->availableGeometry()));
    sheet.move(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)));
}

}  // namespace lumora::ui

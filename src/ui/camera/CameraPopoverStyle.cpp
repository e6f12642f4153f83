#include "ui/camera/CameraPopoverStyle.h"

#include <QColor>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/kit/PopoverStyle.h"

namespace lumora::ui {

void stylePopoverScrollArea(QScrollArea& area) {
    area.setFrameShape(QFrame::NoFrame);
    // Its rows take the keyboard; the area around them would be an unnamed stop for a reader.
    area.setFocusPolicy(Qt::NoFocus);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    area.setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
}

QColor presetPanelGrey() {
    constexpr float grey = 0.14f;
    return QColor::fromRgbF(grey, grey, grey);
}

void fillWithPresetPanelGrey(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, presetPanelGrey());
    widget.setPalette(colours);
}

}  // namespace lumora::ui

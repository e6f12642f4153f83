#include "ui/camera/CameraPopoverStyle.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/kit/PopoverStyle.h"

namespace lumora::ui {

void stylePopoverScrollArea(QScrollArea& area) {
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    area.setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
}

void fillWithPresetPanelGrey(QWidget& widget) {
    constexpr float grey = 0.14f;
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, QColor::fromRgbF(grey, grey, grey));
    widget.setPalette(colours);
}

}  // namespace lumora::ui

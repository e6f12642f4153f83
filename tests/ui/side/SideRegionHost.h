#pragma once

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"

namespace lumora::testing {

// Shows a sidebar region on the dock's dark background at its own size.
inline void showInSidebar(QWidget& host, QWidget& view) {
    host.setAutoFillBackground(true);
    QPalette colours = host.palette();
    colours.setColor(QPalette::Window, ui::toQColor(dockBannerShade));
    host.setPalette(colours);
    view.setParent(&host);
    view.adjustSize();
    host.resize(view.size() + QSize(12, 12));
    view.move(6, 6);
    host.show();
    view.show();
}

// Posted widget work (new layouts, deleted panels) runs as the event loop would.
inline void settleWidgets() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace lumora::testing

#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <filesystem>

#include "ui/references/ReferenceHubFixture.h"

namespace lumora::testing {

// The reference hub's fixture (thumbnails on an executor the test runs) with the drags and
// drops a sidebar view is given.
class SideViewFixture : public ReferenceHubFixture {
protected:
    static std::unique_ptr<QMimeData> urlDrag(const QList<QUrl>& urls) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    static std::unique_ptr<QMimeData> fileDrag(const std::filesystem::path& path) {
        return urlDrag({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    }

    // A drag entering the widget; true when the widget takes it.
    static bool dragEnter(QWidget& widget, const QMimeData& data) {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }

    static void dragLeave(QWidget& widget) {
        QDragLeaveEvent event;
        QApplication::sendEvent(&widget, &event);
    }

    // A drop on the widget; true when the widget accepted it.
    static bool drop(QWidget& widget, const QMimeData& data) {
        dragEnter(widget, data);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }

    // Runs held bridge calls and what they start until nothing waits.
    void settle() {
        do {
            releaseBridgeCalls();
        } while (queuedExecutor.pendingCount() > 0);
    }

    // The view model's change signal, as the live refresh fires it while the Lock is on.
    void announceChanges(int times = 10) {
        for (int tick = 0; tick < times; ++tick) {
            model().changes().notifyChanged();
        }
    }
};

}  // namespace lumora::testing

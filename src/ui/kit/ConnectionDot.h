#pragma once

#include <QWidget>

#include "model/CameraDescriptor.h"

namespace lumora::ui {

// The camera region's status dot, 7 x 7: an empty ring without a camera, a glowing green dot
// while active, orange on standby, red when disconnected. Its owner sets the status it reads
// from the view model on every change.
class ConnectionDot final : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionDot(QWidget* parent = nullptr);

    void setStatus(CameraSlotStatus status);
    CameraSlotStatus status() const { return status_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraSlotStatus status_ = CameraSlotStatus::none;
};

}  // namespace lumora::ui

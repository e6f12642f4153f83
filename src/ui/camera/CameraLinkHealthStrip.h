#pragma once

#include <QWidget>

#include "model/CameraConnectionHealth.h"

class QHBoxLayout;

namespace lumora::ui {

class CameraLinkHealthMeter;
class CameraLinkMetricPill;
class CameraLinkSampleBars;

// The link health of the strip's wired camera under its popover row: the gauge beside chips
// for the cable, the USB speed and the tether state, the stability bars and the drop count.
class CameraLinkHealthStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* helpText =
        "USB link speed and recent tether stability. This does not measure cable or file "
        "throughput.";

    explicit CameraLinkHealthStrip(const CameraConnectionHealth& health, QWidget* parent = nullptr);

    void setHealth(const CameraConnectionHealth& health);
    // The chips' titles, left to right.
    QStringList chipTitles() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraLinkHealthMeter* meter_;
    QWidget* chipRow_;
    QHBoxLayout* chipLayout_;
    CameraLinkSampleBars* bars_;
    CameraLinkMetricPill* drops_;
};

}  // namespace lumora::ui

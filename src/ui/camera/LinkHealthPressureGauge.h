#pragma once

#include <QWidget>
#include <optional>

#include "model/CameraConnectionHealth.h"

class QVariantAnimation;

namespace lumora::ui {

// A half-circle pressure gauge: red, amber and green zones and a needle that sweeps to the value
// over 0.5 s. It fills the space it is given.
class LinkHealthPressureGauge : public QWidget {
    Q_OBJECT

public:
    LinkHealthPressureGauge(double lineWidth, bool showsNeedleHalo, QWidget* parent = nullptr);

    // Absent: no value to show; the needle rests midway in dimmed colours.
    void setValue(std::optional<double> value, const QString& stateLabel);
    // A label that stands in for "Link health: <state>" where the gauge is placed under a name
    // of its own; the state then changes only the value.
    void setAccessibleLabel(const QString& label);
    std::optional<double> value() const { return value_; }
    // The angle drawn now, mid-sweep included.
    double needleAngle() const { return needleAngle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double lineWidth_;
    bool showsNeedleHalo_;
    std::optional<double> value_;
    double needleAngle_;
    bool hasShownValue_ = false;
    QVariantAnimation* sweep_;
    QString accessibleLabel_;
};

// The gauge of a camera's link-health score: full size (70 x 46) in the popover's link-health
// strip, small (28 x 16) in the camera region.
class CameraLinkHealthMeter final : public LinkHealthPressureGauge {
    Q_OBJECT

public:
    enum class Size { full, mini };

    explicit CameraLinkHealthMeter(Size size, QWidget* parent = nullptr);

    void setHealth(const CameraConnectionHealth& health);
};

}  // namespace lumora::ui

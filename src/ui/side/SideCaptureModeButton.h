#pragma once

#include <functional>

#include "model/SettingsEnumerations.h"
#include "ui/side/SideToolTile.h"

namespace lumora::ui {

// One capture mode's tile in the sidebar: the mode's symbol and title, lit in the accent while
// the mode runs or is active. It keeps nothing but what its panel last told it.
class SideCaptureModeButton final : public SideToolTile {
    Q_OBJECT

public:
    SideCaptureModeButton(CaptureMode mode, int width, std::function<void()> action,
                          QWidget* parent = nullptr);

    void setState(bool isRunning, bool isActive, SrgbColor accent);

    CaptureMode mode() const { return mode_; }
    bool isRunning() const { return isRunning_; }
    bool isActive() const { return isActive_; }
    bool isHighlighted() const { return isRunning_ || isActive_; }

private:
    CaptureMode mode_;
    bool isRunning_ = false;
    bool isActive_ = false;
};

}  // namespace lumora::ui

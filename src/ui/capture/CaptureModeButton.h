#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "model/SettingsEnumerations.h"

class QLabel;

namespace lumora::ui {

class DockButton;
class FittedLabel;
class SmallSpinner;

// One mode button of the capture-mode panel: the mode's symbol (with a spinner while its run
// goes) above its two-line title, on a dock button lit in the accent while the mode is active.
// The widget keeps the dock button's glow margin around its surface.
class CaptureModeButton final : public QWidget {
    Q_OBJECT

public:
    static constexpr int buttonHeight = 46;

    CaptureModeButton(CaptureMode mode, std::function<void()> action, QWidget* parent = nullptr);

    void setState(bool isRunning, bool isActive, const QColor& accent, bool animated);
    // The strip draws the button at its scale (the sidebar at 1); the title also grows with the
    // strip's typography.
    void setScales(double stripScale, double typographyScale);

    CaptureMode mode() const { return mode_; }
    bool isRunning() const { return isRunning_; }
    bool isActive() const { return isActive_; }
    DockButton* button() const { return button_; }
    // The rounded surface the popover points at.
    QWidget* surface() const { return surface_; }
    QColor symbolColour() const { return symbolColour_; }
    SmallSpinner* spinner() const { return spinner_; }
    FittedLabel* title() const { return title_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScales();

    CaptureMode mode_;
    bool isRunning_ = false;
    bool isActive_ = false;
    QColor accent_ = Qt::white;
    QColor symbolColour_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    DockButton* button_;
    QWidget* surface_;
    QWidget* symbolBox_;
    QLabel* symbol_;
    SmallSpinner* spinner_;
    FittedLabel* title_;
};

}  // namespace lumora::ui

#pragma once

#include "platform/Observable.h"
#include "ui/camera/CameraCommandButton.h"

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

// The ring over a locked Lock button: at rest a thin accent outline of the button; pulsing, it
// grows from the edge while it thins and fades, every 1.1 s. It takes no clicks.
class LockGlowRing final : public QWidget {
    Q_OBJECT

public:
    struct Metrics {
        double cornerRadius;
        double restLineWidth;
        double pulseScale;
    };

    static constexpr double pulseDuration = 1.1;

    LockGlowRing(const Metrics& metrics, QWidget* parent);

    // Drawn only while shown.
    void setShown(bool shown);
    bool isShown() const { return isShown_; }
    void setPulsing(bool pulsing);
    bool isPulsing() const { return isPulsing_; }
    void setAccent(const QColor& accent);
    // The surface the ring outlines, in this widget's coordinates.
    void setSurface(const QRectF& surface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Metrics metrics_;
    QRectF surface_;
    QColor accent_ = Qt::white;
    bool isShown_ = false;
    bool isPulsing_ = false;
    double progress_ = 0;
    QVariantAnimation* animation_;
};

// The Lock of the camera settings region: a press asks the view model to toggle the selected
// Set's Lock, which refuses by itself (and says why) when it cannot arm; the button only shows
// the state the view model publishes. While locked it is lit in the accent and a ring pulses
// outward from its edge, restarting from the edge each time the Lock comes on. The strip's
// button also casts an accent shadow and explains itself; the sidebar's has no tooltip.
class CameraLockButton final : public CameraCommandButton {
    Q_OBJECT

public:
    enum class Arrangement { strip, sidebar };

    CameraLockButton(Arrangement arrangement, DockViewModel& viewModel, platform::RunLoop& runLoop,
                     QWidget* parent = nullptr);
    ~CameraLockButton() override;

    bool isLocked() const { return isLit(); }
    bool lockGlowPulse() const { return lockGlowPulse_; }
    const LockGlowRing& ring() const { return *ring_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setLockGlowPulse(bool pulse);

    Arrangement arrangement_;
    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    bool hasShownState_ = false;
    bool lockGlowPulse_ = false;
    LockGlowRing* ring_;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui

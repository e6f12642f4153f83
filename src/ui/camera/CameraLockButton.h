#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <vector>

#include "ui/camera/CameraCommandButton.h"
#include "ui/kit/OnScreenRefresh.h"

class QPainter;
class QTimer;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

// The ring over a locked Lock button: at rest a thin accent outline of the button; pulsing, it
// grows from the edge while it thins and fades, every 1.1 s. It takes no clicks. The pulse runs
// only while the ring is on screen. Its frames are spaced evenly along the eased pulse, not in
// time: each moves and fades the ring by the same small step, many while it grows fast at the
// start and few while it has all but faded. Each frame repaints only the band the ring passes
// through, through the button it lies on: a button that paints what lies behind it then stops
// the repaint at itself. The ring copies a picture made once per size, accent and pixel ratio
// instead of stroking it again.
class LockGlowRing final : public QWidget {
    Q_OBJECT

public:
    struct Metrics {
        double cornerRadius;
        double restLineWidth;
        double pulseScale;
    };

    static constexpr double pulseDuration = 1.1;
    // Eight steps: on the widest Lock each moves the ring's edge by under a point and fades it
    // by an eighth of its resting opacity. Every frame costs a repaint of the window's layers
    // under the ring, so more of them would cost more than the eye gains.
    static constexpr int framesPerPulse = 8;

    LockGlowRing(const Metrics& metrics, QWidget* parent);

    // Drawn only while shown.
    void setShown(bool shown);
    bool isShown() const { return isShown_; }
    void setPulsing(bool pulsing);
    bool isPulsing() const { return isPulsing_; }
    // Whether frames are being drawn: pulsing and on screen.
    bool isAnimating() const;
    // How far the pulse has come, eased: 0 at the button's edge, 1 grown and faded.
    double progress() const { return progress_; }
    void setAccent(const QColor& accent);
    // The surface the ring outlines, in this widget's coordinates.
    void setSurface(const QRectF& surface);
    // The ring around `surface` at `progress` of a pulse (0 at rest), and the pixels it may
    // touch.
    static void paintRing(QPainter& painter, const QRectF& surface, const Metrics& metrics,
                          const QColor& accent, double progress);
    static QRegion ringRegion(const QRectF& surface, const Metrics& metrics, double progress);
    // The pulse's frames: a frame's progress, when into the pulse it starts, and the frame shown
    // at a time into the pulse.
    static double frameProgress(int frame);
    static double frameStart(int frame);
    static int frameAt(double secondsIntoPulse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startFrames();
    void nextFrame();
    // The timer for the frame after `frame`, `elapsed` seconds since the pulse started.
    void scheduleFrameAfter(int frame, double elapsed);
    void repaintBand(const QRegion& band);
    // Where the ring draws at `progress`, within this widget.
    QRegion shownRegion(double progress) const;
    // The ring at `frame` of the pulse (0 at rest), drawn once for this size, accent and ratio.
    const QImage& framePicture(int frame);

    Metrics metrics_;
    QRectF surface_;
    QColor accent_ = Qt::white;
    bool isShown_ = false;
    bool isPulsing_ = false;
    double progress_ = 0;
    int frame_ = 0;
    struct Frames {
        QSize size;
        QRectF surface;
        QColor accent;
        qreal devicePixelRatio = 0;
        std::vector<QImage> pictures;
    };
    Frames frames_;
    // Since the pulse started.
    QElapsedTimer pulseClock_;
    QTimer* frameTimer_;
};

// The Lock of the camera settings region: a press asks the view model to toggle the selected
// Set's Lock, which refuses by itself (and says why) when it cannot arm; the button only shows
// the state the view model publishes. While locked it is lit in the accent and a ring pulses
// outward from its edge, restarting from the edge each time the Lock comes on. The strip's
// button also casts an accent shadow and explains itself; the sidebar's has no tooltip. The
// shadow is drawn in full around the button, with the glows, from an image made once per size,
// accent and pixel ratio, so that the ring's frames do not blur the button again.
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

    // The shadow drawn under the strip's button now, reaching `DockButton::glowReach` past its
    // edges; null when there is none.
    const QImage& shadow() const { return shadow_.image; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void labelChanged() override;

private:
    void refresh();
    void setLockGlowPulse(bool pulse);
    // The shadow follows the Lock, the size, the accent and the label: at once when it goes,
    // on the next turn of the event loop when it must be drawn, and only while shown.
    void updateShadow(bool labelChanged = false);
    void scheduleShadow();
    void makeShadow();

    Arrangement arrangement_;
    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    bool hasShownState_ = false;
    bool lockGlowPulse_ = false;
    LockGlowRing* ring_;
    // The strip's shadow, for the size, accent and pixel ratio it was made for.
    struct Shadow {
        QSize size;
        QColor accent;
        qreal devicePixelRatio = 0;
        QImage image;
    };
    Shadow shadow_;
    bool isShadowStale_ = false;
    bool isShadowScheduled_ = false;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui

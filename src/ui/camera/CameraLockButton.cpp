/*
 * Shows the camera lock's state on a button, with a pulsing ring over it and, in the strip, a cast
 * shadow under it. A click only toggles the lock in the view model; the look follows when the
 * observed change calls refresh, which sets the colours, symbol, ring, shadow and help text
 * together. The shadow is rendered on a later event loop turn and cached until the size, accent,
 * pixel ratio or label changes. The ring runs on its own clock and timer, and repaints just the
 * band its stroke covers.
 */
#include "ui/camera/CameraLockButton.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DropShadowImage.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

CameraCommandButton::Look lookFor(CameraLockButton::Arrangement arrangement) {
    if (arrangement == CameraLockButton::Arrangement::sidebar) {
        return {.symbolSize = 10,
                .titleSize = 8.5,
                .responsiveTitle = false,
                .titleMinimumScale = 0.72,
                .inset = 4};
    }
    return {.symbolSize = 11,
            .titleSize = 9.4,
            .responsiveTitle = true,
            .titleMinimumScale = 0.8,
            .inset = 4,
            .minimumLabelWidth = 52};
}

LockGlowRing::Metrics ringFor(CameraLockButton::Arrangement arrangement) {
    return arrangement == CameraLockButton::Arrangement::sidebar
               ? LockGlowRing::Metrics{8, 1.5, 1.16}
               : LockGlowRing::Metrics{9, 1.6, 1.18};
}

// The strip's shadow: the accent at 0.46, as blurred as a drop shadow effect of radius 16 draws
// it.
constexpr double shadowBlurRadius = 16;
constexpr double shadowOpacity = 0.46;

}  // namespace

CameraLockButton::CameraLockButton(Arrangement arrangement, DockViewModel& viewModel,
                                   platform::RunLoop& runLoop, QWidget* parent)
    : CameraCommandButton(lookFor(arrangement), QStringLiteral("Lock"), parent),
      arrangement_(arrangement),
      viewModel_(viewModel),
      runLoop_(runLoop),
      ring_(new LockGlowRing(ringFor(arrangement), &dockButton())) {
    setObjectName(arrangement == Arrangement::strip ? QStringLiteral("AutoPilotButton")
                                                    : QStringLiteral("SideLockButton"));
    // Nothing is drawn from here: refresh reads the lock back from the view model, so the button
    // can't show a state the model did not take.
    connect(&button(), &QAbstractButton::clicked, this,
            [this] { viewModel_.cameraSettings().toggleCameraLock(); });
    // The glow ring lies over the button's surface: the focus mark goes over the ring.
    setFocusMarkSurface(*this, *ring_);
    setFocusMarkSurface(dockButton(), *ring_);
    setFocusMarkShape(*ring_, DockButton::glowMargin, 8);
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

CameraLockButton::~CameraLockButton() {
    // Ends the observation before the members are destroyed, so that no refresh can reach a
    // half-destroyed button.
    onScreenRefresh_.reset();
}

void CameraLockButton::resizeEvent(QResizeEvent* event) {
    CameraCommandButton::resizeEvent(event);
    ring_->setGeometry(rect());
    const double glow = DockButton::glowMargin;
    // The ring widget also covers the glow margin, which gives the growing stroke room outside the
    // surface it starts from.
    ring_->setSurface(QRectF(rect()).adjusted(glow, glow, -glow, -glow));
    ring_->raise();
    updateShadow();
}

void CameraLockButton::labelChanged() {
    // The shadow is cast by the label too.
    updateShadow(true);
}

void CameraLockButton::showEvent(QShowEvent* event) {
    CameraCommandButton::showEvent(event);
    // A shadow asked for while the button was hidden is made up for now.
    if (isShadowStale_) {
        scheduleShadow();
    }
}

void CameraLockButton::updateShadow(bool labelChanged) {
    if (arrangement_ != Arrangement::strip) {
        return;
    }
    if (!isLit() || size().isEmpty()) {
        // Clearing the mark also turns a makeShadow that is already queued into a no-op.
        isShadowStale_ = false;
        if (!shadow_.image.isNull()) {
            shadow_ = {};
            dockButton().setCastShadow({});
        }
        return;
    }
    // The stored size, accent and pixel ratio tell whether the image still fits. They can't reveal
    // a new symbol or font, so labelChanged skips this test.
    if (!labelChanged && !shadow_.image.isNull() && shadow_.size == size() &&
        shadow_.accent == dockButton().style().activeTint &&
        shadow_.devicePixelRatio == devicePixelRatioF()) {
        return;
    }
    isShadowStale_ = true;
    scheduleShadow();
}

void CameraLockButton::scheduleShadow() {
    // Drawn from the button as it is laid out and shown, outside the refresh or the layout
    // pass that asked for it.
    if (isShadowScheduled_ || !isVisible()) {
        return;
    }
    isShadowScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change that arrives during makeShadow can queue
            // another round.
            isShadowScheduled_ = false;
            makeShadow();
        },
        Qt::QueuedConnection);
}

void CameraLockButton::makeShadow() {
    if (!isShadowStale_ || !isVisible()) {
        return;
    }
    isShadowStale_ = false;
    if (!isLit() || size().isEmpty()) {
        return;
    }
    const QColor accent = dockButton().style().activeTint;
    QColor colour = accent;
    colour.setAlphaF(static_cast<float>(shadowOpacity));
    // Cast by the button and its label, not by the ring over them.
    const bool ringHidden = ring_->isHidden();
    // Hiding the ring stops its timer through hideEvent. Showing it again resumes the frames from
    // the pulse clock, so the pulse keeps its phase.
    ring_->hide();
    const QImage settled = dockButton().settledImage();
    ring_->setHidden(ringHidden);
    shadow_ = {size(), accent, devicePixelRatioF(),
               dropShadowImage(settled, shadowBlurRadius, colour, DockButton::glowReach)};
    dockButton().setCastShadow(shadow_.image);
}

void CameraLockButton::refresh() {
    const bool locked = viewModel_.lock().isLockEnabledForCurrentSet();
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    // Has to be read before setLit, which overwrites the state that isLit reports.
    const bool changed = hasShownState_ && locked != isLit();
    setLit(locked, accent);
    setAccessibleChecked(button(), locked);
    setSymbol(locked ? "lock.fill" : "lock.open.fill", locked ? accent : white(0.72));
    ring_->setAccent(accent);
    ring_->setShown(locked);
    // The ring's frames then stop at the button instead of repainting the strip under it.
    dockButton().setPaintsBackdrop(locked);
    // Comes after setLit, because it reads the lit state and the tint.
    updateShadow();
    const auto& modes = viewModel_.captureModes().state();
    const QString help =
        qt(autoPilotHelpText(locked, modes.workflowRunning || modes.plateProtocolActive));
    if (arrangement_ == Arrangement::strip) {
        button().setToolTip(help);
    } else {
        // The sidebar shows no tooltip on it; a reader still hears what the Lock does.
        updateAccessibleDescription(button(), help);
    }

    if (!hasShownState_) {
        hasShownState_ = true;
        // The first state shown starts its pulse directly, as there is no earlier pulse to
        // restart.
        setLockGlowPulse(locked);
        return;
    }
    if (!changed) {
        return;
    }
    // Off at once; back on a turn later, so the ring starts again from the button's edge.
    setLockGlowPulse(false);
    // setPulsing ignores a value it already has, so the pulse must go off before it can restart.
    // By the time the posted call runs, the button may be gone or unlocked again; both are
    // checked.
    if (locked) {
        const QPointer<CameraLockButton> button(this);
        runLoop_.post([button] {
            if (button && button->isLocked()) {
                button->setLockGlowPulse(true);
            }
        });
    }
}

void CameraLockButton::setLockGlowPulse(bool pulse) {
    lockGlowPulse_ = pulse;
    ring_->setPulsing(pulse);
}

LockGlowRing::LockGlowRing(const Metrics& metrics, QWidget* parent)
    : QWidget(parent), metrics_(metrics), frameTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("LockGlowRing"));
    // Clicks pass through to the button under the ring.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frames are unevenly spaced, so each tick sets the wait for the next one.
    frameTimer_->setSingleShot(true);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, [this] { nextFrame(); });
}

void LockGlowRing::setShown(bool shown) {
    if (isShown_ != shown) {
        isShown_ = shown;
        // The band does not depend on isShown_, so the same repaint serves both appearing and
        // vanishing.
        repaintBand(shownRegion(progress_));
    }
}

void LockGlowRing::setPulsing(bool pulsing) {
    if (isPulsing_ == pulsing) {
        return;
    }
    // Taken before the progress is reset, so the stroke's old place is erased as well as the new
    // one drawn.
    const QRegion before = shownRegion(progress_);
    isPulsing_ = pulsing;
    progress_ = 0;
    frame_ = 0;
    if (pulsing) {
        pulseClock_.start();
        startFrames();
    } else {
        frameTimer_->stop();
    }
    repaintBand(before | shownRegion(progress_));
}

bool LockGlowRing::isAnimating() const {
    return frameTimer_->isActive();
}

void LockGlowRing::startFrames() {
    if (isPulsing_ && isVisible()) {
        // Reads the running clock instead of starting from zero, so a ring shown again joins the
        // pulse where it would have been.
        const double elapsed = static_cast<double>(pulseClock_.elapsed()) / 1000;
        scheduleFrameAfter(frameAt(elapsed), elapsed);
    }
}

void LockGlowRing::scheduleFrameAfter(int frame, double elapsed) {
    // The last frame lasts until the pulse ends, where frame 0 of the next one begins. The wait is
    // rounded up to whole milliseconds so that the timer does not aim short of the next frame, and
    // is at least 1.
    const double nextStart = frame + 1 < framesPerPulse ? frameStart(frame + 1) : pulseDuration;
    const double wait = nextStart - std::fmod(elapsed, pulseDuration);
    frameTimer_->start(std::max(1, static_cast<int>(std::ceil(wait * 1000))));
}

void LockGlowRing::nextFrame() {
    // The pulse keeps its period however late a frame comes.
    const double elapsed = static_cast<double>(pulseClock_.elapsed()) / 1000;
    const int frame = frameAt(elapsed);
    // Scheduled before the early returns below, which would otherwise end the animation.
    scheduleFrameAfter(frame, elapsed);
    if (frame == frame_) {
        return;
    }
    const double progress = frameProgress(frame);
    // An unshown ring keeps its place in the pulse without asking for repaints.
    if (!isShown_) {
        frame_ = frame;
        progress_ = progress;
        return;
    }
    const QRegion before = shownRegion(progress_);
    frame_ = frame;
    progress_ = progress;
    repaintBand(before | shownRegion(progress_));
}

void LockGlowRing::repaintBand(const QRegion& band) {
    // The widget under the ring repaints it with itself: an opaque one stops the repaint there
    // instead of at the window.
    if (QWidget* under = parentWidget()) {
        under->update(band.translated(pos()));
    } else {
        update(band);
    }
}

double LockGlowRing::frameProgress(int frame) {
    // Runs from 0 to just under 1; progress 1, where the ring would be fully transparent, is not a
    // frame of its own.
    return static_cast<double>(frame) / framesPerPulse;
}

double LockGlowRing::frameStart(int frame) {
    // The pulse eases out as a cubic: progress p is reached at 1 - cbrt(1 - p) of its duration.
    return pulseDuration * (1 - std::cbrt(1 - frameProgress(frame)));
}

int LockGlowRing::frameAt(double secondsIntoPulse) {
    // The eased progress reached by then, in whole steps.
    const double remaining = 1 - std::fmod(secondsIntoPulse, pulseDuration) / pulseDuration;
    const double progress = 1 - remaining * remaining * remaining;
    // Halfway through, remaining is 0.5 and progress 1 - 0.125 = 0.875. The upper bound catches a
    // progress that rounds to 1 at the very end and would index past the last frame.
    return std::min(framesPerPulse - 1, static_cast<int>(progress * framesPerPulse));
}

void LockGlowRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startFrames();
}

void LockGlowRing::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    frameTimer_->stop();
}

void LockGlowRing::setAccent(const QColor& accent) {
    if (accent_ != accent) {
        accent_ = accent;
        // A colour change leaves the band where it is, so one region is enough; framePicture
        // notices the new accent itself.
        if (isShown_) {
            repaintBand(shownRegion(progress_));
        }
    }
}

void LockGlowRing::setSurface(const QRectF& surface) {
    if (surface_ != surface) {
        surface_ = surface;
        update();
    }
}

QRegion LockGlowRing::shownRegion(double progress) const {
    return ringRegion(surface_, metrics_, progress) & rect();
}

QRegion LockGlowRing::ringRegion(const QRectF& surface, const Metrics& metrics, double progress) {
    if (surface.isEmpty()) {
        return {};
    }
    // With a pulse scale of 1.2, progress 0.5 gives 1.1, so a surface of 100 by 46 has a ring of
    // 110 by 50.6 around the same centre. paintRing uses the same scale and line width formulas;
    // if they differed, parts of the stroke could fall outside the repainted band.
    const double scale = 1 + (metrics.pulseScale - 1) * progress;
    const double lineWidth = metrics.restLineWidth + (0.8 - metrics.restLineWidth) * progress;
    QRectF ring(0, 0, surface.width() * scale, surface.height() * scale);
    ring.moveCenter(surface.center());
    // The stroke's half width and its antialiasing on both sides; inside, also the depth of the
    // rounded corners, whose arcs come in by less than a third of their radius.
    const double outside = lineWidth / 2 + 1.5;
    const double inside = outside + 0.3 * metrics.cornerRadius * scale;
    const QRegion outer(ring.adjusted(-outside, -outside, outside, outside).toAlignedRect());
    const QRectF hole = ring.adjusted(inside, inside, -inside, -inside);
    // Too small a hole to be worth cutting out: the whole outer rectangle is repainted.
    if (hole.width() < 1 || hole.height() < 1) {
        return outer;
    }
    // The hole is rounded inwards so that no partly covered pixel is left out of the band. QRect's
    // bottom right corner is inclusive, hence the - 1: a hole from 5.2 to 20.7 becomes pixels 6 to
    // 19.
    const QPoint topLeft(static_cast<int>(std::ceil(hole.left())),
                         static_cast<int>(std::ceil(hole.top())));
    const QPoint bottomRight(static_cast<int>(std::floor(hole.right())) - 1,
                             static_cast<int>(std::floor(hole.bottom())) - 1);
    return outer.subtracted(QRegion(QRect(topLeft, bottomRight)));
}

void LockGlowRing::paintRing(QPainter& painter, const QRectF& surface, const Metrics& metrics,
                             const QColor& accent, double progress) {
    const double opacity = 0.7 * (1 - progress);
    const double lineWidth = metrics.restLineWidth + (0.8 - metrics.restLineWidth) * progress;
    const double scale = 1 + (metrics.pulseScale - 1) * progress;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the centre to the origin and back makes the ring grow evenly on all sides.
    painter.translate(surface.center());
    painter.scale(scale, scale);
    painter.translate(-surface.center());
    QColor colour = accent;
    colour.setAlphaF(static_cast<float>(opacity));
    // The painter's scale would widen the stroke too; dividing by it keeps lineWidth as computed.
    painter.setPen(QPen(colour, lineWidth / scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(surface, metrics.cornerRadius));
    painter.restore();
}

const QImage& LockGlowRing::framePicture(int frame) {
    const qreal ratio = devicePixelRatioF();
    // Any change to what the pictures were drawn from drops the whole set, and each frame is then
    // drawn again on first use. The frame must be below framesPerPulse, and the returned reference
    // holds only until the set is replaced.
    if (frames_.size != size() || frames_.surface != surface_ || frames_.accent != accent_ ||
        frames_.devicePixelRatio != ratio) {
        frames_ = {size(), surface_, accent_, ratio, std::vector<QImage>(framesPerPulse)};
    }
    QImage& picture = frames_.pictures[static_cast<size_t>(frame)];
    if (picture.isNull()) {
        // Allocated in device pixels, then given the ratio before painting, so paintRing can work
        // in the widget's own coordinates.
        picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintRing(painter, surface_, metrics_, accent_, frameProgress(frame));
    }
    return picture;
}

void LockGlowRing::paintEvent(QPaintEvent*) {
    if (!isShown_ || surface_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(), framePicture(isPulsing_ ? frame_ : 0));
}

}  // namespace lumora::ui

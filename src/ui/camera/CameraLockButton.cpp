#include "ui/camera/CameraLockButton.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockButton.h"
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

}  // namespace

CameraLockButton::CameraLockButton(Arrangement arrangement, DockViewModel& viewModel,
                                   platform::RunLoop& runLoop, QWidget* parent)
    : CameraCommandButton(lookFor(arrangement), QStringLiteral("Lock"), parent),
      arrangement_(arrangement),
      viewModel_(viewModel),
      runLoop_(runLoop),
      ring_(new LockGlowRing(ringFor(arrangement), this)) {
    setObjectName(arrangement == Arrangement::strip ? QStringLiteral("AutoPilotButton")
                                                    : QStringLiteral("SideLockButton"));
    if (arrangement == Arrangement::strip) {
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setOffset(0, 0);
        shadow_->setBlurRadius(16);
        dockButton().setGraphicsEffect(shadow_);
    }
    connect(&button(), &QAbstractButton::clicked, this,
            [this] { viewModel_.cameraSettings().toggleCameraLock(); });
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

CameraLockButton::~CameraLockButton() {
    subscription_.cancel();
}

void CameraLockButton::resizeEvent(QResizeEvent* event) {
    CameraCommandButton::resizeEvent(event);
    ring_->setGeometry(rect());
    const double glow = DockButton::glowMargin;
    ring_->setSurface(QRectF(rect()).adjusted(glow, glow, -glow, -glow));
    ring_->raise();
}

void CameraLockButton::refresh() {
    const bool locked = viewModel_.lock().isLockEnabledForCurrentSet();
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    const bool changed = hasShownState_ && locked != isLit();
    setLit(locked, accent);
    setSymbol(locked ? "lock.fill" : "lock.open.fill", locked ? accent : white(0.72));
    ring_->setAccent(accent);
    ring_->setShown(locked);
    if (shadow_ != nullptr) {
        QColor shadow = accent;
        shadow.setAlphaF(locked ? 0.46f : 0.0f);
        shadow_->setColor(shadow);
    }
    if (arrangement_ == Arrangement::strip) {
        const auto& modes = viewModel_.captureModes().state();
        button().setToolTip(
            qt(autoPilotHelpText(locked, modes.workflowRunning || modes.plateProtocolActive)));
    }

    if (!hasShownState_) {
        hasShownState_ = true;
        setLockGlowPulse(locked);
        return;
    }
    if (!changed) {
        return;
    }
    // Off at once; back on a turn later, so the ring starts again from the button's edge.
    setLockGlowPulse(false);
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
    : QWidget(parent), metrics_(metrics), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("LockGlowRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(static_cast<int>(pulseDuration * 1000));
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
}

void LockGlowRing::setShown(bool shown) {
    if (isShown_ != shown) {
        isShown_ = shown;
        update();
    }
}

void LockGlowRing::setPulsing(bool pulsing) {
    if (isPulsing_ == pulsing) {
        return;
    }
    isPulsing_ = pulsing;
    progress_ = 0;
    if (pulsing) {
        animation_->start();
    } else {
        animation_->stop();
    }
    update();
}

void LockGlowRing::setAccent(const QColor& accent) {
    if (accent_ != accent) {
        accent_ = accent;
        update();
    }
}

void LockGlowRing::setSurface(const QRectF& surface) {
    surface_ = surface;
    update();
}

void LockGlowRing::paintEvent(QPaintEvent*) {
    if (!isShown_ || surface_.isEmpty()) {
        return;
    }
    const double t = isPulsing_ ? progress_ : 0;
    const double opacity = 0.7 * (1 - t);
    const double lineWidth = metrics_.restLineWidth + (0.8 - metrics_.restLineWidth) * t;
    const double scale = 1 + (metrics_.pulseScale - 1) * t;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(surface_.center());
    painter.scale(scale, scale);
    painter.translate(-surface_.center());
    QColor colour = accent_;
    colour.setAlphaF(static_cast<float>(opacity));
    painter.setPen(QPen(colour, lineWidth / scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(surface_, metrics_.cornerRadius));
}

}  // namespace lumora::ui

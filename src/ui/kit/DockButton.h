#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <memory>

#include "ui/kit/DockButtonLook.h"
#include "ui/kit/GlowOverlay.h"
#include "ui/kit/WidgetBackdrop.h"

class QPainter;
class QVariantAnimation;

namespace lumora::ui {

// A dock button: its label (text and/or symbol) on a rounded surface of radius 8 whose fill,
// border and two border-only glows follow `isActive`, `activeGlow` and the press. Active
// changes spring in, glow changes ease in over 0.14 s; the press shows at once. The button keeps
// `glowMargin` clear around its surface. The glows reach further than a widget may paint: they
// are blurred once per size, tint and pixel ratio; the button draws them inside its area and an
// overlay on its window past its edges, with a shadow its owner casts. A settled surface is drawn
// once into a pixmap and repainted from it until its size or look changes.
class DockButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Style {
        bool isActive = false;
        bool activeGlow = false;
        double horizontalPadding = 10;
        double height = 28;
        QColor activeTint = Qt::white;

        bool operator==(const Style&) const = default;
    };

    static constexpr int glowMargin = 5;
    // How far past the button's edges its glows and cast shadow reach: the wider glow's blur,
    // twice its radius as the effects measure it, and the pixel its fade ends on.
    static constexpr int glowReach = 29;

    explicit DockButton(const QString& text, QWidget* parent = nullptr);
    ~DockButton() override;

    // A view showing its first state passes animated false: the button starts there instead of
    // easing in from the default look.
    void setStyle(const Style& style, bool animated = true);
    const Style& style() const { return style_; }
    // What the button draws now, mid-animation included.
    DockButtonLook currentLook() const;
    bool isAnimating() const { return progress_ < 1; }
    // The surface (glows, fill and border) of `look` over the whole of `rect`, as the button
    // paints it.
    static void paintSurface(QPainter& painter, const QRectF& rect, const DockButtonLook& look);
    // The button with its children as it looks once any animation is over.
    QImage settledImage();
    // The widget the glows surround, in place of the button: one the button fills, whose
    // parent leaves the glows room.
    void setGlowAnchor(QWidget& anchor);
    // A shadow drawn under the glows: a picture of the anchor's size grown by `glowReach` on
    // every side; null for none.
    void setCastShadow(const QImage& shadow);
    // What draws the glows and the shadow past the button; null until there is one to draw.
    const GlowOverlay* overlay() const { return overlay_.data(); }
    // While on, the button draws what lies behind it from a picture, so that something
    // repainted over it many times a second repaints the button and nothing under it, nor
    // under the glow anchor it fills.
    void setPaintsBackdrop(bool on);
    const WidgetBackdrop* backdrop() const { return backdrop_.get(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr double innerGlowBlur = 14;
    static constexpr double outerGlowBlur = 28;

    DockButtonState targetState(bool pressed) const;
    const QPixmap& surfacePixmap(const DockButtonLook& look);
    QWidget& glowAnchor();
    void refreshGlow();

    Style style_;
    // The look an animation runs from, and how far it has come (1 when none runs).
    DockButtonLook animatedFrom_;
    double progress_ = 1;
    QVariantAnimation* animation_;
    // The settled surface, for the size, look and pixel ratio it was drawn for.
    struct SurfaceCache {
        QSize size;
        qreal devicePixelRatio = 0;
        DockButtonLook look;
        QPixmap pixmap;
    };
    SurfaceCache surfaceCache_;
    QWidget* glowAnchor_ = nullptr;
    QPointer<GlowOverlay> overlay_;
    QImage castShadow_;
    // The glows at their full strength, for the anchor's size, look and pixel ratio.
    struct GlowCache {
        QSize size;
        qreal devicePixelRatio = 0;
        DockButtonLook look;
        QImage image;
    };
    GlowCache glowCache_;
    std::unique_ptr<WidgetBackdrop> backdrop_;
    // The settled picture is of the button alone.
    bool isTakingSettledImage_ = false;
};

}  // namespace lumora::ui

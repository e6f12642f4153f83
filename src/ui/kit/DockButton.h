#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include "ui/kit/DockButtonLook.h"

class QPainter;
class QVariantAnimation;

namespace lumora::ui {

// A dock button: its label (text and/or symbol) on a rounded surface of radius 8 whose fill,
// border and two border-only glows follow `isActive`, `activeGlow` and the press. Active
// changes spring in, glow changes ease in over 0.14 s; the press shows at once. A widget cannot
// paint outside itself, so the button keeps `glowMargin` clear around its surface for the glows.
// The glows take a dozen antialiased strokes: a settled surface is drawn once into a pixmap and
// repainted from it until its size or look changes.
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

    explicit DockButton(const QString& text, QWidget* parent = nullptr);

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockButtonState targetState(bool pressed) const;
    const QPixmap& surfacePixmap(const DockButtonLook& look);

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
};

}  // namespace lumora::ui

#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// What the session region's small controls share: their fonts at the strip's scales and the
// faint capsule they sit on.
namespace lumora::ui {

// The bold responsive font of `size`, drawn at the strip's scale.
QFont scaledResponsiveFont(double size, double stripScale, double typographyScale);

// `text` left-aligned and vertically centred in `box`: shrunk as a whole (not by whole pixel
// sizes) down to `minimumScale` of `font` where it is too wide, and cut with an ellipsis where
// even that does not fit.
void paintShrunkText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     double minimumScale);

// A capsule filled with white at `fillOpacity` and stroked 1 wide in white at `strokeOpacity`.
void paintCapsule(QPainter& painter, const QRectF& rect, double fillOpacity, double strokeOpacity);

}  // namespace lumora::ui

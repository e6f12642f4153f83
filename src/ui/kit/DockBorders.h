#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The strip's rounded shapes and its three hairline borders, each a 1-point stroke centred on a
// rounded rectangle laid over its view.
namespace lumora::ui {

// A rounded rectangle with the strip's corner shape.
QPainterPath roundedShape(const QRectF& rect, double cornerRadius);

// A 1-point border in `colour` along the inside of the rounded rectangle.
void paintRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                        const QColor& colour);
// White at `opacity` (capture-mode cards, preference rows and buttons, the compare overview).
void paintHairlineRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                                double opacity);
// The dock hairline grey at `opacity` (control surfaces, side regions, the strip's background).
void paintDockHairlineRoundedBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                                    double opacity);
// Radius 8: the accent at 0.44 when active, the dock hairline at 0.5 otherwise (side tiles).
void paintTileOutlineBorder(QPainter& painter, const QRectF& rect, bool isActive,
                            const QColor& accent);

}  // namespace lumora::ui

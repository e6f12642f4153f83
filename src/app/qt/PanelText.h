#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the About panel and the welcome guide both draw with.
namespace lumora {

// A plain label in one font and colour.
QLabel* panelLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);

// The font with this much extra space between letters, in points.
QFont trackedFont(QFont font, double spacing);

// The application's icon clipped to a rounded square of `side` points.
QPixmap roundedApplicationIcon(int side, double cornerRadius, qreal devicePixelRatio = 2);

}  // namespace lumora

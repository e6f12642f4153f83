#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"

class QPainter;
class QRectF;

// Small drawing helpers the folder and compare views share.
namespace lumora::ui {

// A count with the locale's grouping.
QString groupedText(std::int64_t count);

// The system font with letter spacing and, optionally, in capitals.
QFont trackedFont(double size, QFont::Weight weight, double tracking, bool upperCase = false);

// Text drawn on one line inside `rect`, cut with an ellipsis at `elide` when it does not fit.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment alignment,
              Qt::TextElideMode elide = Qt::ElideRight);
// Text drawn on one line inside `rect` that first shrinks, down to `minimumScale` of its font,
// and only then is cut with an ellipsis at its end.
void drawShrinkingLine(QPainter& painter, const QRectF& rect, const QString& text,
                       const QFont& font, const QColor& colour, Qt::Alignment alignment,
                       double minimumScale);
// The first of `forms` (a text and its short forms, longest first) that fits `rect` at
// `minimumScale`, drawn as `drawShrinkingLine` draws it; the last, cut, where none does.
void drawFittingLine(QPainter& painter, const QRectF& rect, const QStringList& forms,
                     const QFont& font, const QColor& colour, Qt::Alignment alignment,
                     double minimumScale);
// A symbol of the icon catalogue centred in `rect`, `size` points square, drawn as sharp as the
// painter's own scale allows.
void drawSymbol(QPainter& painter, const QRectF& rect, std::string_view symbol, double size,
                const QColor& colour);
// A capsule filled, then stroked when `strokeOpacity` of `stroke` is above 0.
void drawCapsule(QPainter& painter, const QRectF& rect, const QColor& fill,
                 const QColor& stroke = Qt::transparent, double lineWidth = 1);

}  // namespace lumora::ui

#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QRect;

namespace lumora::ui {

// The look the notices at the bottom of the strip share, the camera notice and the status line:
// the system font at 12 points, semibold, in white, on a rounded panel of grey 0.14 (corner
// radius 9) edged with a 1-point line.
QFont noticeFont();
// The edge of a notice that is not a warning: white at 16 percent.
QColor noticeHairline();
void paintNoticeSurface(QPainter& painter, const QRect& bounds, const QColor& edge);

}  // namespace lumora::ui

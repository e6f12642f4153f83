#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace lumora::ui {

// How `text` shows in a line `room` wide: its font scaled as a whole down to `minimumScale` where
// it is too wide, and cut with an ellipsis where `elide` puts it where even that does not fit.
struct ShrunkText {
    double scale = 1;
    QString shown;
};
ShrunkText shrinkText(const QString& text, const QFont& font, double room, double minimumScale,
                      Qt::TextElideMode elide = Qt::ElideRight);

// `text` vertically centred in `box`, at its leading edge or centred as `alignment` says: shrunk
// as a whole (not by whole pixel sizes) down to `minimumScale` of `font` where it is too wide,
// and cut with an ellipsis where `elide` puts it where even that does not fit.
void paintShrunkText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                     double minimumScale, Qt::Alignment alignment = Qt::AlignLeft,
                     Qt::TextElideMode elide = Qt::ElideRight);

}  // namespace lumora::ui

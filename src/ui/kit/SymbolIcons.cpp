/*
 * Draws the kit's symbols in code, so one set of shapes serves different sizes, colours and screen
 * densities. A static table maps a name to a function that strokes and fills a 16 x 16 box;
 * symbolPixmap looks a name up, scales the painter to the asked size and returns one pixmap, while
 * symbolIcon runs the same function through drawnIcon for several pixel ratios. An unknown name
 * gives a transparent pixmap or a null icon, not an error. The application icon is painted apart
 * from the table, from fractions of its size.
 */
#include "ui/kit/SymbolIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumora::ui {

namespace {

// Each symbol draws itself into a 16 x 16 box with the pen and brush set up for it.
using Drawing = std::function<void(QPainter&, const QColor&)>;

QPen strokePen(const QColor& colour, double width = 1.6) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A camera outline open at its lower right corner, where a badge goes.
void symbolIconsBadgedCamera(QPainter& p, const QColor& c) {
    // The outline is a polyline, not a polygon: it starts at (9, 13) and ends at (13.5, 7), and no
    // line closes the corner between them. The pen is still set on return.
    p.setPen(strokePen(c, 1.2));
    p.drawPolyline(QPolygonF({{9, 13},
                              {1.5, 13},
                              {1.5, 4.5},
                              {4.5, 4.5},
                              {5.7, 2.6},
                              {9.3, 2.6},
                              {10.5, 4.5},
                              {13.5, 4.5},
                              {13.5, 7}}));
    p.drawEllipse(QPointF(7, 8.6), 2.2, 2.2);
}

// Built on the first call and kept until the program ends, so an iterator into it stays valid
// after the call; symbolPixmap and symbolIcon rely on that. The comparator std::less<> lets find
// take a std::string_view without building a std::string.
const std::map<std::string, Drawing, std::less<>>& drawings() {
    // Each function gets a fresh painter, whose brush is empty by default. Outline symbols count
    // on that, and a function that has set a brush must draw its outlines before it or clear it
    // with Qt::NoBrush. Later shapes cover earlier ones, so the order of the calls matters.
    static const std::map<std::string, Drawing, std::less<>> table{
        {"checkmark",
         [](QPainter& p, const QColor& c) {
             // A heavy pen for a mark that is shown small: in SettingsPickerOptionRow, at 11
             // units, it comes out 2 * 11 / 16, about 1.4 wide.
             p.setPen(strokePen(c, 2));
             p.drawPolyline(QPolygonF({{3, 8.5}, {6.5, 12}, {13, 4}}));
         }},
        {"circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             // The same 10 x 10 frame as circle.fill and square, so one can stand in for another
             // without the mark shifting.
             p.drawEllipse(QRectF(3, 3, 10, 10));
         }},
        {"xmark",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             // The strokes cross at (8, 8), the middle of the box, so the cross stays centred when
             // the remove badge centres the pixmap on its circle.
             p.drawLine(QPointF(4, 4), QPointF(12, 12));
             p.drawLine(QPointF(12, 4), QPointF(4, 12));
         }},
        {"plus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             // The bar of minus is the same as the level one here, so the two signs line up side
             // by side.
             p.drawLine(QPointF(8, 3), QPointF(8, 13));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"minus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawLine(QPointF(3, 8), QPointF(13, 8));
         }},
        {"globe",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawEllipse(QRectF(2, 2, 12, 12));
             // A meridian: as high as the globe but half as wide, it touches the outline at the
             // poles, (8, 2) and (8, 14).
             p.drawEllipse(QRectF(5, 2, 6, 12));
             p.drawLine(QPointF(2, 8), QPointF(14, 8));
         }},
        {"book.closed.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 2, 10, 12), 1.5, 1.5);
             // The spine is a translucent black strip over the fill, so it darkens whatever colour
             // was asked for; 90 of 255 is about 35 %. It starts at x = 5, past the corner
             // rounding that ends at 4.5, and so does not stick out of the cover.
             p.setBrush(QColor(0, 0, 0, 90));
             p.drawRect(QRectF(5, 2, 1.2, 12));
         }},
        {"arrow.down.doc",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
             // The shaft ends at (8, 11), the point where the two strokes of the head meet, so the
             // round caps hide the joint.
             p.drawLine(QPointF(8, 4.5), QPointF(8, 11));
             p.drawPolyline(QPolygonF({{5.5, 8.5}, {8, 11}, {10.5, 8.5}}));
         }},
        {"square.and.arrow.down",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // The box is left open at the top from x = 5 to 11, and the arrow comes in at x = 8
             // with 3 units free on each side.
             p.drawPolyline(QPolygonF({{5, 6}, {3, 6}, {3, 14}, {13, 14}, {13, 6}, {11, 6}}));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
             p.drawPolyline(QPolygonF({{5.5, 7.5}, {8, 10}, {10.5, 7.5}}));
         }},
        {"rectangle.on.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 5, 9, 8), 1.5, 1.5);
             // The rear rectangle is an open line from the front one's top edge at (5, 5) to its
             // right edge at (11, 10). A full rectangle would show through the unfilled front.
             p.drawPolyline(QPolygonF({{5, 5}, {5, 3}, {14, 3}, {14, 10}, {11, 10}}));
         }},
        {"dock.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
             // The pen goes off before the fill: with 1.3 still set, the bar would grow from 2 to
             // 3.3 high and nearly close the gap to the frame below it.
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(4, 10, 8, 2), 1, 1);
         }},
        // The preferences window's section, row and device symbols.
        {"macwindow",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.8, 1.8);
             p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The dots sit at y = 4, halfway between the top edge at 2.5 and the title line at
             // 5.5, in steps of 1.8.
             for (const double x : {3.4, 5.2, 7.0}) {
                 p.drawEllipse(QPointF(x, 4), 0.65, 0.65);
             }
         }},
        {"menubar.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.8, 1.8);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The bar's square corner at (2, 3) falls under the frame's stroke, so it neither
             // leaves a gap nor pokes out of the rounded corner.
             p.drawRect(QRectF(2, 3, 12, 2.6));
         }},
        {"camera.badge.clock",
         [](QPainter& p, const QColor& c) {
             // The helper leaves its 1.2 pen set, and the dial and hands below are drawn with it.
             symbolIconsBadgedCamera(p, c);
             p.drawEllipse(QPointF(12.3, 12), 3, 3);
             // One bent line draws both hands; it turns at (12.3, 12), the dial's centre.
             p.drawPolyline(QPolygonF({{12.3, 10.4}, {12.3, 12}, {13.5, 12.8}}));
         }},
        {"camera.badge.ellipsis",
         [](QPainter& p, const QColor& c) {
             symbolIconsBadgedCamera(p, c);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Dots 2 apart in the corner the camera leaves open; the last one ends at 14.5 + 0.9
             // = 15.4, inside the box.
             for (const double x : {10.5, 12.5, 14.5}) {
                 p.drawEllipse(QPointF(x, 12.5), 0.9, 0.9);
             }
         }},
        {"rectangle.3.group",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1.5, 2, 5.5, 5), 1, 1);
             p.drawRoundedRect(QRectF(9, 2, 5.5, 5), 1, 1);
             // Centred under the upper pair: its middle, 5.25 + 2.75, is x = 8, the middle of the
             // gap from 7 to 9 above it.
             p.drawRoundedRect(QRectF(5.25, 9, 5.5, 5), 1, 1);
         }},
        {"hand.tap",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             // QPainter counts arc angles in sixteenths of a degree, anticlockwise from three
             // o'clock, hence the factor 16 here and in the other arcs. From 20 degrees on for
             // 140, the arc spans the top of a circle around the fingertip at x = 6.5.
             p.drawArc(QRectF(3.5, 1, 6, 6), 20 * 16, 140 * 16);
             QPainterPath hand;
             // The path is not closed: it runs from (5.5, 14.5) up around the thumb and the finger
             // and down to (12.2, 14.5), leaving the wrist open. The finger lies between x = 5.6
             // and 7.4.
             hand.moveTo(5.5, 14.5);
             hand.lineTo(4, 10);
             hand.cubicTo(3.6, 8.8, 5, 8.3, 5.6, 9.3);
             hand.lineTo(5.6, 4.6);
             hand.cubicTo(5.6, 3.4, 7.4, 3.4, 7.4, 4.6);
             hand.lineTo(7.4, 8);
             hand.lineTo(11.5, 8.8);
             hand.cubicTo(12.6, 9, 13, 9.8, 12.8, 10.8);
             hand.lineTo(12.2, 14.5);
             p.drawPath(hand);
         }},
        {"tray.full",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolygon(QPolygonF(
                 {{1.5, 9}, {3.5, 3.5}, {12.5, 3.5}, {14.5, 9}, {14.5, 13.5}, {1.5, 13.5}}));
             // The front lip runs between the two side corners at y = 9 and dips to 10.8 in the
             // middle, from x = 6.5 to 9.5.
             p.drawPolyline(
                 QPolygonF({{1.5, 9}, {5.5, 9}, {6.5, 10.8}, {9.5, 10.8}, {10.5, 9}, {14.5, 9}}));
             // The lower of the two lines is longer because the sides slant outwards: the left one
             // is at x = 2.8 beside the upper line and at 2.1 beside the lower.
             p.drawLine(QPointF(5, 5.5), QPointF(11, 5.5));
             p.drawLine(QPointF(4.5, 7.3), QPointF(11.5, 7.3));
         }},
        {"rectangle.stack.badge.person.crop",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             // The front card is open between (8, 14.5) and (12.5, 8), which leaves its lower
             // right corner to the person.
             p.drawPolyline(QPolygonF({{8, 14.5}, {1.5, 14.5}, {1.5, 6}, {12.5, 6}, {12.5, 8}}));
             p.drawLine(QPointF(3, 4), QPointF(11, 4));
             p.drawLine(QPointF(4.5, 2), QPointF(9.5, 2));
             p.drawEllipse(QPointF(12.3, 10.2), 1.4, 1.4);
             // The upper half of an ellipse makes the shoulders: an arch with both feet at y =
             // 12.3 + 2.2 = 14.5, below the head.
             p.drawArc(QRectF(9.5, 12.3, 5.6, 4.4), 0, 180 * 16);
         }},
        {"ipad",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.6, 1.6);
             // The screen is inset by 1.6 on all four sides: 3 + 1.6 = 4.6 across and 1.5 + 1.6 =
             // 3.1 down, with 3.2 taken off the width and height.
             p.drawRoundedRect(QRectF(4.6, 3.1, 6.8, 9.8), 0.5, 0.5);
         }},
        {"folder.badge.minus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // The folder's outline stops at (8.5, 13) and (14.5, 8) so that the minus, drawn with
             // a heavier pen, has the corner to itself.
             p.drawPolyline(QPolygonF(
                 {{8.5, 13}, {1.5, 13}, {1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 8}}));
             p.setPen(strokePen(c, 1.6));
             p.drawLine(QPointF(10, 12), QPointF(15, 12));
         }},
        {"trash",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawLine(QPointF(2, 4), QPointF(14, 4));
             p.drawPolyline(QPolygonF({{6, 4}, {6.5, 2}, {9.5, 2}, {10, 4}}));
             p.drawPolyline(QPolygonF({{3.5, 4}, {4.5, 14.5}, {11.5, 14.5}, {12.5, 4}}));
             p.drawLine(QPointF(6.5, 6.5), QPointF(6.8, 12));
             p.drawLine(QPointF(9.5, 6.5), QPointF(9.2, 12));
         }},
        // The welcome guide's page, highlight and illustration symbols.
        {"arrow.left.arrow.right",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.5));
             p.drawLine(QPointF(3, 5.5), QPointF(13, 5.5));
             p.drawPolyline(QPolygonF({{10.5, 3}, {13, 5.5}, {10.5, 8}}));
             // The lower arrow is the upper one turned half round about (8, 8): the head's (10.5,
             // 3) becomes (5.5, 13). Change both together to keep the pair balanced.
             p.drawLine(QPointF(3, 10.5), QPointF(13, 10.5));
             p.drawPolyline(QPolygonF({{5.5, 8}, {3, 10.5}, {5.5, 13}}));
         }},
        {"lock.shield",
         [](QPainter& p, const QColor& c) {
             QPainterPath shield;
             shield.moveTo(8, 1.5);
             shield.lineTo(14, 3.5);
             // The two curves mirror each other about x = 8: control points at 14 and 11 on the
             // right answer 2 and 5 on the left. Both meet at the foot, (8, 14.5).
             shield.cubicTo(14, 10, 11, 13, 8, 14.5);
             shield.cubicTo(5, 13, 2, 10, 2, 3.5);
             // Draws the remaining edge, from (2, 3.5) back to the top at (8, 1.5); without it the
             // shield's upper left would be open.
             shield.closeSubpath();
             p.setPen(strokePen(c, 1.3));
             p.drawPath(shield);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(5.5, 7.5, 5, 4), 0.8, 0.8);
             p.setPen(strokePen(c, 1.1));
             p.setBrush(Qt::NoBrush);
             // The half arc ends at y = 5 + 2.5 = 7.5, the top edge of the lock's body, so the
             // shackle joins it.
             p.drawArc(QRectF(6.3, 5, 3.4, 5), 0, 180 * 16);
         }},
        {"square.grid.2x2",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // Cells of 5 at 2 and 9 leave a gap of 2 and, as 9 + 5 = 14, a margin of 2 on each
             // side.
             for (const double x : {2.0, 9.0}) {
                 for (const double y : {2.0, 9.0}) {
                     p.drawRoundedRect(QRectF(x, y, 5, 5), 1.2, 1.2);
                 }
             }
         }},
        {"square.grid.3x3",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Cells of 3.4 in steps of 4.5 leave gaps of 1.1. They are filled with the pen off; a
             // 1.3 outline would add 0.65 to each side and close those gaps.
             for (const double x : {2.0, 6.5, 11.0}) {
                 for (const double y : {2.0, 6.5, 11.0}) {
                     p.drawRoundedRect(QRectF(x, y, 3.4, 3.4), 0.8, 0.8);
                 }
             }
         }},
        {"iphone",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 1.8, 1.8);
             // The earpiece is centred on the phone: 4.5 + 3.5 and the middle of 7 to 9 are both x
             // = 8.
             p.drawLine(QPointF(7, 3.2), QPointF(9, 3.2));
         }},
        {"iphone.and.arrow.forward",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 1.5, 7, 13), 1.8, 1.8);
             // The shaft starts half a unit right of the phone's edge at x = 9; its round cap
             // closes that distance, so the arrow seems to leave the phone.
             p.drawLine(QPointF(9.5, 8), QPointF(14.5, 8));
             p.drawPolyline(QPolygonF({{12.5, 6}, {14.5, 8}, {12.5, 10}}));
         }},
        {"ipad.landscape",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
             // Inset by 1.5 on all sides, which gives an even border: 13 - 3 = 10 wide and 9 - 3 =
             // 6 high.
             p.drawRoundedRect(QRectF(3, 5, 10, 6), 0.5, 0.5);
         }},
        {"ipad.and.iphone",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1.5, 2, 9, 12), 1.5, 1.5);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The phone is filled where the tablet is only outlined, which tells the two apart
             // where they overlap, between x = 10 and 10.5.
             p.drawRoundedRect(QRectF(10, 6.5, 5, 8), 1.2, 1.2);
         }},
        {"applewatch",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(4, 4, 8, 8), 2.2, 2.2);
             // Each strap line starts on the edge of the case and leans in by 0.5 towards its far
             // end; the lower pair mirrors the upper about y = 8.
             p.drawLine(QPointF(6, 4), QPointF(6.5, 1.5));
             p.drawLine(QPointF(10, 4), QPointF(9.5, 1.5));
             p.drawLine(QPointF(6, 12), QPointF(6.5, 14.5));
             p.drawLine(QPointF(10, 12), QPointF(9.5, 14.5));
         }},
        {"macbook",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(3, 3.5, 10, 7.5), 1, 1);
             // The base is wider than the lid, 1 to 15 against 3 to 13, and lies 1.5 below it.
             p.drawLine(QPointF(1, 12.5), QPointF(15, 12.5));
         }},
        {"square.stack",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(3, 6, 10, 8.5), 1.5, 1.5);
             // Each card further back is 1.5 shorter at both ends: the edges go from 3 to 4.5 to 6
             // on the left, and from 13 to 11.5 to 10 on the right.
             p.drawLine(QPointF(4.5, 4), QPointF(11.5, 4));
             p.drawLine(QPointF(6, 2), QPointF(10, 2));
         }},
        {"rectangle.stack",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 6, 12, 8.5), 1.5, 1.5);
             // The same steps of 1.5 as in square.stack, on a front card that is 2 wider.
             p.drawLine(QPointF(3.5, 4), QPointF(12.5, 4));
             p.drawLine(QPointF(5, 2), QPointF(11, 2));
         }},
        {"slider.horizontal.3",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             const double rows[] = {3.5, 8, 12.5};
             // Goes with `rows` by index: the knob of the row at 8 is at x = 5. An entry added to
             // one array needs a partner in the other and a higher loop limit.
             const double knobs[] = {10, 5, 11};
             for (int i = 0; i < 3; ++i) {
                 p.drawLine(QPointF(2, rows[i]), QPointF(14, rows[i]));
             }
             // The knobs come after all the lines so that they cover them. The pen is still on, so
             // a radius of 1.7 shows as 1.7 + 0.65 = 2.35.
             p.setBrush(c);
             for (int i = 0; i < 3; ++i) {
                 p.drawEllipse(QPointF(knobs[i], rows[i]), 1.7, 1.7);
             }
         }},
        {"scope",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
             p.drawEllipse(QRectF(6, 6, 4, 4));
             // Each hair is 3 long and crosses the outer ring: this one runs from 0.8 to 3.8, and
             // the ring's top is at 2.5.
             p.drawLine(QPointF(8, 0.8), QPointF(8, 3.8));
             p.drawLine(QPointF(8, 12.2), QPointF(8, 15.2));
             p.drawLine(QPointF(0.8, 8), QPointF(3.8, 8));
             p.drawLine(QPointF(12.2, 8), QPointF(15.2, 8));
         }},
        {"camera.metering.center.weighted",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 2, 2);
             // The ring and the dot share the frame's centre, (8, 8), as 3 + 5 = 8 down and 1.5 +
             // 6.5 = 8 across.
             p.drawEllipse(QRectF(5, 5, 6, 6));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
         }},
        {"plusminus",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             p.drawLine(QPointF(8, 2.5), QPointF(8, 9.5));
             p.drawLine(QPointF(4.5, 6), QPointF(11.5, 6));
             // The minus is as wide as the plus, 4.5 to 11.5, and lies 3.5 below its foot.
             p.drawLine(QPointF(4.5, 13), QPointF(11.5, 13));
         }},
        {"paintpalette.fill",
         [](QPainter& p, const QColor& c) {
             QPainterPath palette;
             palette.addEllipse(QRectF(1.5, 2, 13, 12));
             QPainterPath thumb;
             thumb.addEllipse(QRectF(9, 8.5, 3.5, 3.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Subtracting the thumb hole leaves it transparent, so the background shows through,
             // while the paint dots are dark spots laid on the colour.
             p.drawPath(palette.subtracted(thumb));
             p.setBrush(QColor(0, 0, 0, 110));
             for (const QPointF dot :
                  {QPointF(5, 6), QPointF(8, 4.8), QPointF(11, 6), QPointF(5, 9.8)}) {
                 p.drawEllipse(dot, 1.1, 1.1);
             }
         }},
        {"ruler.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(1, 5, 14, 6), 1, 1);
             p.setPen(strokePen(QColor(0, 0, 0, 120), 1));
             for (int tick = 0; tick < 6; ++tick) {
                 // The ticks stand at x = 3, 5 and so on to 13. Even ones are 3.5 long and odd
                 // ones 2, measured from the top edge at y = 5.
                 const double x = 3 + tick * 2;
                 p.drawLine(QPointF(x, 5), QPointF(x, tick % 2 == 0 ? 8.5 : 7));
             }
         }},
        // The Adjust tools and their popovers.
        {"paintpalette",
         [](QPainter& p, const QColor& c) {
             QPainterPath palette;
             palette.addEllipse(QRectF(1.5, 2, 13, 12));
             QPainterPath thumb;
             thumb.addEllipse(QRectF(9, 8.5, 3.5, 3.5));
             p.setPen(strokePen(c, 1.3));
             // The hole lies wholly inside the ellipse, so after the subtraction its rim is part
             // of the path and is stroked with it.
             p.drawPath(palette.subtracted(thumb));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             for (const QPointF dot :
                  {QPointF(5, 6), QPointF(8, 4.8), QPointF(11, 6), QPointF(5, 9.8)}) {
                 p.drawEllipse(dot, 1.1, 1.1);
             }
         }},
        {"ruler",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 5, 13, 6), 1, 1);
             p.setPen(strokePen(c, 1));
             for (int tick = 0; tick < 5; ++tick) {
                 // Five ticks from x = 4 to 12, which puts the middle one at 8, the centre of the
                 // ruler.
                 const double x = 4 + tick * 2;
                 p.drawLine(QPointF(x, 5), QPointF(x, tick % 2 == 0 ? 8.5 : 7));
             }
         }},
        {"square.on.square",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(5, 5, 9, 9), 1.5, 1.5);
             // Only the part of the rear square that is not hidden: the line stops at (3, 11) and
             // (11, 3), 2 units short of the front square, which starts at 5.
             p.drawPolyline(QPolygonF({{3, 11}, {2, 11}, {2, 2}, {11, 2}, {11, 3}}));
         }},
        {"shippingbox",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawPolygon(
                 QPolygonF({{8, 1.5}, {14, 4.5}, {14, 11.5}, {8, 14.5}, {2, 11.5}, {2, 4.5}}));
             // This line and the next divide the outline into a lid and two sides, which meet at
             // (8, 7.5).
             p.drawPolyline(QPolygonF({{2, 4.5}, {8, 7.5}, {14, 4.5}}));
             p.drawLine(QPointF(8, 7.5), QPointF(8, 14.5));
             // A strip across the lid: its ends are the middles of two opposite lid edges, as (5,
             // 3) lies halfway between (2, 4.5) and (8, 1.5).
             p.drawLine(QPointF(5, 3), QPointF(11, 6));
         }},
        {"chevron.up",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             // The points of chevron.down mirrored about y = 8, so a control that swaps the two
             // does not make the arrow jump.
             p.drawPolyline(QPolygonF({{3.5, 10}, {8, 5.5}, {12.5, 10}}));
         }},
        {"arrow.right",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             p.drawLine(QPointF(2.5, 8), QPointF(13, 8));
             // The head's corner is the end of the shaft, (13, 8), and its arms go back 4 units at
             // 45 degrees.
             p.drawPolyline(QPolygonF({{9, 4}, {13, 8}, {9, 12}}));
         }},
        {"lightbulb.max.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(4.5, 3.5, 7, 7));
             // The socket starts at y = 9.5 and the bulb ends at 10.5, so no gap opens between
             // them.
             p.drawRoundedRect(QRectF(6, 9.5, 4, 3), 0.8, 0.8);
             p.setPen(strokePen(c, 1.2));
             p.drawLine(QPointF(6.5, 14), QPointF(9.5, 14));
             p.drawLine(QPointF(8, 0.8), QPointF(8, 2));
             // The slanted and the level rays come in pairs mirrored about x = 8: 2.5 answers
             // 13.5, and 1.2 answers 14.8.
             p.drawLine(QPointF(2.5, 3), QPointF(3.4, 3.9));
             p.drawLine(QPointF(13.5, 3), QPointF(12.6, 3.9));
             p.drawLine(QPointF(1.2, 7.5), QPointF(2.6, 7.5));
             p.drawLine(QPointF(14.8, 7.5), QPointF(13.4, 7.5));
         }},
        {"tablecells.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
             // The grid is translucent black over the filled table. The rows are close to equal,
             // 3.7, 3.6 and 3.7 high, and the lines are the same as in tablecells.
             p.setPen(strokePen(QColor(0, 0, 0, 120), 1));
             p.drawLine(QPointF(1.5, 6.2), QPointF(14.5, 6.2));
             p.drawLine(QPointF(1.5, 9.8), QPointF(14.5, 9.8));
             p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
             p.drawLine(QPointF(10.3, 2.5), QPointF(10.3, 13.5));
         }},
        {"dial.medium.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(2, 2, 12, 12));
             p.setPen(strokePen(QColor(0, 0, 0, 140), 1.6));
             // The pointer goes from the centre up to the right at 45 degrees and is about 4 long,
             // two thirds of the dial's radius of 6.
             p.drawLine(QPointF(8, 8), QPointF(10.8, 5.2));
         }},
        {"rectangle.and.pencil.and.ellipsis",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1, 3, 12, 10), 1.5, 1.5);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The last dot ends at 8.5 + 0.9 = 9.4, which leaves the right of the frame to the
             // pencil stroke starting at x = 10.
             for (const double x : {3.5, 6.0, 8.5}) {
                 p.drawEllipse(QPointF(x, 8), 0.9, 0.9);
             }
             p.setPen(strokePen(c, 1.6));
             p.drawLine(QPointF(10, 10), QPointF(15, 2.5));
         }},
        {"folder.fill",
         [](QPainter& p, const QColor& c) {
             QPainterPath folder;
             folder.moveTo(1.5, 4);
             folder.lineTo(6, 4);
             // The tab: the top edge steps down from y = 4 to 5.5 between x = 6 and 7.5 and stays
             // there to the right side.
             folder.lineTo(7.5, 5.5);
             folder.lineTo(14.5, 5.5);
             folder.lineTo(14.5, 13);
             folder.lineTo(1.5, 13);
             folder.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(folder);
         }},
        {"folder.fill.badge.gearshape",
         [](QPainter& p, const QColor& c) {
             QPainterPath folder;
             folder.moveTo(1, 3.5);
             folder.lineTo(5.5, 3.5);
             folder.lineTo(7, 5);
             folder.lineTo(13, 5);
             folder.lineTo(13, 12);
             folder.lineTo(1, 12);
             folder.closeSubpath();
             QPainterPath badge;
             badge.addEllipse(QPointF(12, 11.5), 4, 4);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // Cutting a circle of radius 4 out of the folder leaves a transparent ring around the
             // cog, so the two stay apart on different backgrounds even though they share one
             // colour.
             p.drawPath(folder.subtracted(badge));
             p.setPen(strokePen(c, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 11.5), 1.6, 1.6);
             // Six spokes, 60 degrees apart, from 2.3 to 3.4. They start just outside the ring,
             // whose stroke ends at 1.6 + 0.6 = 2.2, and with the round cap they reach 4, the edge
             // of the cut-out.
             for (int spoke = 0; spoke < 6; ++spoke) {
                 const double angle = spoke * M_PI / 3;
                 p.drawLine(QPointF(12 + 2.3 * std::cos(angle), 11.5 + 2.3 * std::sin(angle)),
                            QPointF(12 + 3.4 * std::cos(angle), 11.5 + 3.4 * std::sin(angle)));
             }
         }},
        {"airdrop",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // From -30 degrees on for 240, both arcs pass over the top and end at 210, which
             // leaves 120 degrees open, centred on the bottom.
             p.drawArc(QRectF(1.5, 1.5, 13, 13), -30 * 16, 240 * 16);
             p.drawArc(QRectF(4.5, 4.5, 7, 7), -30 * 16, 240 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
         }},
        {"person.text.rectangle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(1, 2.5, 14, 11), 1.8, 1.8);
             p.setBrush(QColor(0, 0, 0, 130));
             p.drawEllipse(QPointF(5, 6.5), 1.7, 1.7);
             // drawChord closes the half ellipse along its flat side at y = 8.5 + 2.5 = 11 and
             // fills it; drawArc would only draw a line.
             p.drawChord(QRectF(2.2, 8.5, 5.6, 5), 0, 180 * 16);
             p.setPen(strokePen(QColor(0, 0, 0, 130), 1.1));
             p.drawLine(QPointF(9, 6), QPointF(13, 6));
             p.drawLine(QPointF(9, 8.5), QPointF(13, 8.5));
             p.drawLine(QPointF(9, 11), QPointF(11.5, 11));
         }},
        {"gearshape.2.fill",
         [](QPainter& p, const QColor& c) {
             // Sets its own pen and brush at the start of each part, as the first gear leaves the
             // pen off and a dark brush behind.
             const auto gear = [&](QPointF centre, double radius) {
                 p.setPen(strokePen(c, radius * 0.55));
                 for (int tooth = 0; tooth < 8; ++tooth) {
                     const double angle = tooth * M_PI / 4;
                     // Teeth are strokes from the centre to 1.25 radii; the disc drawn next hides
                     // their inner part. For a radius of 3.4 they end at 4.25 and, with a cap of
                     // half the 1.87 pen, show up to about 5.2.
                     p.drawLine(centre, QPointF(centre.x() + radius * 1.25 * std::cos(angle),
                                                centre.y() + radius * 1.25 * std::sin(angle)));
                 }
                 p.setPen(Qt::NoPen);
                 p.setBrush(c);
                 p.drawEllipse(centre, radius, radius);
                 p.setBrush(QColor(0, 0, 0, 130));
                 p.drawEllipse(centre, radius * 0.38, radius * 0.38);
             };
             gear(QPointF(6, 6.5), 3.4);
             // The small gear comes second and lies over the edge of the large one. Its teeth
             // reach about 3.7 from x = 11.5, to 15.2, so they stay inside the box.
             gear(QPointF(11.5, 11.5), 2.4);
         }},
        {"accessibility",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
             // The head was filled with the pen off, so the limbs need it back; lines without a
             // pen would not show.
             p.setPen(strokePen(c, 1.3));
             p.drawLine(QPointF(4.5, 6.8), QPointF(11.5, 6.8));
             p.drawLine(QPointF(8, 6.8), QPointF(8, 9.5));
             // The legs are one line bent at (8, 9.5), where the trunk ends.
             p.drawPolyline(QPolygonF({{5.8, 12.5}, {8, 9.5}, {10.2, 12.5}}));
         }},
        {"questionmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(0, 0, 0, 150), 1.5));
             p.setBrush(Qt::NoBrush);
             // Starts at the bottom, (8, 8), and goes anticlockwise over the right and the top to
             // the left side; the missing quarter at the lower left makes the hook. The stem then
             // starts where the arc did.
             p.drawArc(QRectF(5.8, 4, 4.4, 4), -90 * 16, 270 * 16);
             p.drawLine(QPointF(8, 8), QPointF(8, 9.3));
             p.drawPoint(QPointF(8, 11.6));
         }},
        {"1.square",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.2, 2.2);
             // The digit is drawn with lines, not as text, so its shape does not depend on an
             // installed font.
             p.drawPolyline(QPolygonF({{6.5, 5.8}, {8.5, 4.6}, {8.5, 11.5}}));
         }},
        {"2.square",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.2, 2.2);
             QPainterPath two;
             two.moveTo(5.8, 6.3);
             // Both control points lie at y = 3.8, and the arch peaks halfway at 0.25 * 6.3 + 0.75
             // * 3.8, about 4.4. The next curve sweeps down to the left end of the foot.
             two.cubicTo(5.8, 3.8, 10.2, 3.8, 10.2, 6.3);
             two.cubicTo(10.2, 8, 7.5, 9, 5.8, 11.4);
             two.lineTo(10.4, 11.4);
             p.drawPath(two);
         }},
        {"exclamationmark.triangle.fill",
         [](QPainter& p, const QColor& c) {
             QPainterPath triangle;
             triangle.moveTo(8, 1.5);
             triangle.lineTo(15, 14);
             triangle.lineTo(1, 14);
             triangle.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawPath(triangle);
             // An opaque near-black, unlike the translucent shades above, so the mark looks the
             // same whatever colour the triangle has.
             p.setPen(strokePen(QColor(30, 30, 30), 1.6));
             p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
             // A point has no length; the round cap turns it into a dot 1.6 across.
             p.drawPoint(QPointF(8, 12));
         }},
        {"circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(3, 3, 10, 10));
         }},
        {"square",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
         }},
        {"checkmark.square.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // 12 wide, close to the outer size of the empty square, whose 10 units and 1.4 pen
             // make 11.4, so ticking a box hardly changes its size.
             p.drawRoundedRect(QRectF(2, 2, 12, 12), 2.5, 2.5);
             p.setPen(strokePen(QColor(30, 30, 30), 1.8));
             p.drawPolyline(QPolygonF({{4.5, 8.3}, {7, 10.8}, {11.5, 5.2}}));
         }},
        {"xmark.circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawEllipse(QRectF(2, 2, 12, 12));
             // The arms go 2.2 each way from the centre, about 3.1 along the diagonal, well inside
             // the ring's radius of 6.
             p.drawLine(QPointF(5.8, 5.8), QPointF(10.2, 10.2));
             p.drawLine(QPointF(10.2, 5.8), QPointF(5.8, 10.2));
         }},
        {"chevron.down",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawPolyline(QPolygonF({{3.5, 6}, {8, 10.5}, {12.5, 6}}));
         }},
        {"chevron.left",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             p.drawPolyline(QPolygonF({{10, 3.5}, {5.5, 8}, {10, 12.5}}));
         }},
        {"line.3.horizontal",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             // The bars are 4 apart around y = 8, so the symbol is centred in the box.
             for (const double y : {4.0, 8.0, 12.0}) {
                 p.drawLine(QPointF(3, y), QPointF(13, y));
             }
         }},
        {"arrow.clockwise",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.5));
             // Runs anticlockwise from 80 degrees through 290 to 370, that is 10, and leaves a gap
             // of 70 degrees at the upper right. The head sits at the start of the arc and points
             // right into the gap, which makes the turn read as clockwise.
             p.drawArc(QRectF(3, 3, 10, 10), 80 * 16, 290 * 16);
             p.drawPolyline(QPolygonF({{7, 1.2}, {9.4, 3.2}, {7.2, 5.4}}));
         }},
        {"arrow.counterclockwise",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.5));
             // The negative span runs the other way, from 100 degrees down to -190, that is 170.
             // The gap is now at the upper left, and the head points left into it.
             p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, -290 * 16);
             p.drawPolyline(QPolygonF({{9, 1.2}, {6.6, 3.2}, {8.8, 5.4}}));
         }},
        {"camera",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             QPainterPath body;
             body.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
             p.drawPath(body);
             // The hump has no lower side: its feet stand on the body's top edge at y = 4.5.
             p.drawPolyline(QPolygonF({{5, 4.5}, {6.2, 2.6}, {9.8, 2.6}, {11, 4.5}}));
             p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
         }},
        {"camera.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             QPainterPath body;
             body.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
             // The hump's feet reach to 4.6, 0.1 into the body, so that no seam shows between the
             // two shapes.
             body.addPolygon(QPolygonF({{5, 4.6}, {6.2, 2.6}, {9.8, 2.6}, {11, 4.6}}));
             // With the default odd-even rule the overlap of the two shapes would count as outside
             // and be left empty. The winding rule keeps it filled, and simplified then merges
             // both into one outline.
             body.setFillRule(Qt::WindingFill);
             p.drawPath(body.simplified());
             p.setBrush(QColor(30, 30, 30));
             p.drawEllipse(QPointF(8, 9), 2.6, 2.6);
         }},
        {"externaldrive",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 5, 13, 7), 2, 2);
             p.drawLine(QPointF(3.5, 9.5), QPointF(7, 9.5));
             // The drive's light: the round cap makes a dot as wide as the pen, 1.3.
             p.drawPoint(QPointF(12, 9.5));
         }},
        {"folder",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // drawPolygon adds the left side itself, from (1.5, 13) back to (1.5, 3.5). The tab
             // has the same step as in folder.badge.minus.
             p.drawPolygon(
                 QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13}, {1.5, 13}}));
         }},
        {"lock.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             // The half arc ends at y = 6, and two short lines take it down to 7.5, half a unit
             // into the body that is filled over them.
             p.drawArc(QRectF(5, 2, 6, 8), 0, 180 * 16);
             p.drawLine(QPointF(5, 6), QPointF(5, 7.5));
             p.drawLine(QPointF(11, 6), QPointF(11, 7.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1.5, 1.5);
         }},
        {"lock.open.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             // The shackle is moved right by 3 and up by 1 compared with lock.fill. Its left end
             // stops at (8, 5), 2 above the body, and its right leg hangs beside the body, which
             // ends at x = 11.5; that makes it look open.
             p.drawArc(QRectF(8, 1, 6, 8), 0, 180 * 16);
             p.drawLine(QPointF(14, 5), QPointF(14, 6.5));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(1.5, 7, 10, 7.5), 1.5, 1.5);
         }},
        {"checkmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // This 13-wide disc is also the base of the question mark, cross, plus, exclamation
             // mark and filter symbols, so one can replace another without a change in size.
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(30, 30, 30), 1.8));
             p.drawPolyline(QPolygonF({{4.8, 8.2}, {7.2, 10.6}, {11.4, 5.6}}));
         }},
        {"xmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(30, 30, 30), 1.7));
             p.drawLine(QPointF(5.6, 5.6), QPointF(10.4, 10.4));
             p.drawLine(QPointF(10.4, 5.6), QPointF(5.6, 10.4));
         }},
        {"plus.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(30, 30, 30), 1.7));
             // With the round caps the plus spans 6.4 + 1.7 = 8.1 of the disc's 13.
             p.drawLine(QPointF(8, 4.8), QPointF(8, 11.2));
             p.drawLine(QPointF(4.8, 8), QPointF(11.2, 8));
         }},
        {"exclamationmark.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(30, 30, 30), 1.7));
             p.drawLine(QPointF(8, 4.6), QPointF(8, 8.8));
             // The stroke's cap ends at 8.8 + 0.85 = 9.65 and the dot starts at 10.45, so a gap of
             // 0.8 keeps them apart.
             p.drawPoint(QPointF(8, 11.3));
         }},
        {"chevron.right",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.8));
             // The points of chevron.left mirrored about x = 8.
             p.drawPolyline(QPolygonF({{6, 3.5}, {10.5, 8}, {6, 12.5}}));
         }},
        {"doc",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolygon(
                 QPolygonF({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}}));
             // The page's upper right corner is cut off from (9.5, 1.5) to (12.5, 4.5); these two
             // lines add the flap folded over it.
             p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
         }},
        {"line.3.horizontal.decrease.circle.fill",
         [](QPainter& p, const QColor& c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(strokePen(QColor(30, 30, 30), 1.4));
             // The bars shrink from 6.8 to 4.4 to 2, and each is centred on x = 8: 4.6 + 11.4, 5.8
             // + 10.2 and 7 + 9 all make 16.
             p.drawLine(QPointF(4.6, 5.8), QPointF(11.4, 5.8));
             p.drawLine(QPointF(5.8, 8.2), QPointF(10.2, 8.2));
             p.drawLine(QPointF(7, 10.6), QPointF(9, 10.6));
         }},
        {"note.text",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(2.5, 2, 11, 12), 1.5, 1.5);
             for (const double y : {5.5, 8.0, 10.5}) {
                 p.drawLine(QPointF(5, y), QPointF(11, y));
             }
         }},
        {"tablecells",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
             p.drawLine(QPointF(1.5, 6.2), QPointF(14.5, 6.2));
             p.drawLine(QPointF(1.5, 9.8), QPointF(14.5, 9.8));
             p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
             p.drawLine(QPointF(10.3, 2.5), QPointF(10.3, 13.5));
         }},
        // A price tag with its hole: the capture-mode naming switch.
        {"tag",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolygon(QPolygonF({{2, 2.5}, {8, 2.5}, {14, 8.5}, {8.5, 14}, {2, 8}}));
             p.drawEllipse(QRectF(4.3, 4.8, 2.2, 2.2));
         }},
        // A hash sign: the capture-mode counter switch.
        {"number",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             p.drawLine(QPointF(6.5, 2.5), QPointF(5, 13.5));
             p.drawLine(QPointF(11, 2.5), QPointF(9.5, 13.5));
             // The uprights lean left by 1.5 over 11 units, about 0.5 over the 4 between the bars,
             // so the lower bar starts and ends 0.5 further left.
             p.drawLine(QPointF(3, 6), QPointF(13.5, 6));
             p.drawLine(QPointF(2.5, 10), QPointF(13, 10));
         }},
        {"photo.stack",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(4, 1.5, 10, 8), 1.2, 1.2);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The front picture is filled over the rear outline, so the rear one has to come
             // first. It stays clear above y = 4.5 and to the right of x = 13.
             p.drawRoundedRect(QRectF(2, 4.5, 11, 9.5), 1.5, 1.5);
             p.setBrush(QColor(0, 0, 0, 140));
             p.drawPolygon(
                 QPolygonF({{3.5, 12.5}, {6.5, 8.5}, {8.5, 10.8}, {9.8, 9.5}, {11.5, 12.5}}));
             p.drawEllipse(QPointF(10, 7), 1, 1);
         }},
        {"person.text.rectangle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1.8, 1.8);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(5.2, 6.6), 1.5, 1.5);
             // Shoulders closed along y = 8.6 + 2.2 = 10.8 and filled, below a head that ends at
             // 8.1.
             p.drawChord(QRectF(2.8, 8.6, 4.8, 4.4), 0, 180 * 16);
             p.setPen(strokePen(c, 1.1));
             p.drawLine(QPointF(9, 6.5), QPointF(12.5, 6.5));
             p.drawLine(QPointF(9, 9.5), QPointF(12.5, 9.5));
         }},
        {"list.clipboard",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1.5, 1.5);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The clip runs from y = 1 to 4, so it lies evenly across the board's top edge at
             // 2.5.
             p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
             for (const double y : {7.0, 9.5, 12.0}) {
                 p.drawEllipse(QPointF(5.2, y), 0.8, 0.8);
             }
             p.setPen(strokePen(c, 1.1));
             // A second pass over the same rows, as the bullets need a brush without a pen and the
             // lines a pen. A row added to one loop has to be added to the other.
             for (const double y : {7.0, 9.5, 12.0}) {
                 p.drawLine(QPointF(7.2, y), QPointF(11.2, y));
             }
         }},
        {"camera.viewfinder",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // Four brackets with arms of 3.5 mark the corners; the frame's sides between 5 and 11
             // stay open.
             p.drawPolyline(QPolygonF({{1.5, 5}, {1.5, 1.5}, {5, 1.5}}));
             p.drawPolyline(QPolygonF({{11, 1.5}, {14.5, 1.5}, {14.5, 5}}));
             p.drawPolyline(QPolygonF({{14.5, 11}, {14.5, 14.5}, {11, 14.5}}));
             p.drawPolyline(QPolygonF({{5, 14.5}, {1.5, 14.5}, {1.5, 11}}));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRoundedRect(QRectF(4, 5.5, 8, 6), 1.2, 1.2);
             // The finder hump overlaps the body by 0.2, as it ends at 4.5 + 1.2 = 5.7 and the
             // body starts at 5.5.
             p.drawRect(QRectF(6.5, 4.5, 3, 1.2));
             p.setBrush(QColor(0, 0, 0, 140));
             p.drawEllipse(QPointF(8, 8.5), 1.6, 1.6);
         }},
        {"line.3.horizontal.decrease.circle",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.drawLine(QPointF(4.5, 5.8), QPointF(11.5, 5.8));
             p.drawLine(QPointF(5.8, 8.2), QPointF(10.2, 8.2));
             p.drawLine(QPointF(7, 10.6), QPointF(9, 10.6));
         }},
        {"chevron.up.chevron.down",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.6));
             // The two arrows mirror each other about y = 8, with 3 units between their feet at
             // 6.5 and 9.5.
             p.drawPolyline(QPolygonF({{4.5, 6.5}, {8, 3}, {11.5, 6.5}}));
             p.drawPolyline(QPolygonF({{4.5, 9.5}, {8, 13}, {11.5, 9.5}}));
         }},
        {"pencil",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawPolygon(QPolygonF({{3, 13}, {3.6, 10}, {11, 2.6}, {13.4, 5}, {6, 12.4}}));
             // Divides the pencil's end from its shaft. Both ends lie on the long edges, along
             // which x + y stays 13.6 and 18.4.
             p.drawLine(QPointF(9.4, 4.2), QPointF(11.8, 6.6));
         }},
        {"person.crop.circle.badge.pencil",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             // The ring is drawn while no brush is set; after setBrush it would become a full disc
             // and swallow the head and shoulders.
             p.drawEllipse(QRectF(1, 1.5, 12, 12));
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawEllipse(QPointF(7, 6), 2.2, 2.2);
             // The flat side of the shoulders lies at y = 8.6 + 3.2 = 11.8, and its ends come just
             // up to the ring.
             p.drawChord(QRectF(3, 8.6, 8, 6.4), 0, 180 * 16);
             p.setPen(strokePen(c, 1.4));
             p.drawLine(QPointF(10.5, 14.5), QPointF(15, 10));
         }},
        // The sidebar's session region: the compare targets, the section header and the
        // reference column.
        {"folder.badge.plus",
         [](QPainter& p, const QColor& c) {
             QPainterPath folder;
             // The first point is repeated at the end because addPolygon does not close the shape
             // by itself.
             folder.addPolygon(
                 QPolygonF({{1, 3.5}, {5.5, 3.5}, {7, 5}, {13, 5}, {13, 12}, {1, 12}, {1, 3.5}}));
             QPainterPath badge;
             badge.addEllipse(QPointF(12, 11.5), 4, 4);
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             // The cut-out of radius 4 leaves clear space around the plus, whose arms reach 2 +
             // 0.65 = 2.65 from the same centre.
             p.drawPath(folder.subtracted(badge));
             p.setPen(strokePen(c, 1.3));
             p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
             p.drawLine(QPointF(10, 11.5), QPointF(14, 11.5));
         }},
        {"checklist.checked",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.4));
             for (const double y : {3.5, 8.0, 12.5}) {
                 // The tick hangs on the row's y: for 8 it goes from (1.5, 8) down to (2.8, 9.3)
                 // and up to (5, 6.7), and its line lies level with the start.
                 p.drawPolyline(QPolygonF({{1.5, y}, {2.8, y + 1.3}, {5, y - 1.3}}));
                 p.drawLine(QPointF(7.5, y), QPointF(14.5, y));
             }
         }},
        {"plus.rectangle.on.folder",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.2));
             p.drawPolygon(
                 QPolygonF({{1.5, 5.5}, {5, 5.5}, {6.3, 7}, {11, 7}, {11, 14}, {1.5, 14}}));
             p.drawRoundedRect(QRectF(6.5, 1.5, 8, 6.5), 1.2, 1.2);
             // The plus is centred in the rectangle, at x = 6.5 + 4 = 10.5 and y = 1.5 + 3.25 =
             // 4.75.
             p.drawLine(QPointF(10.5, 3), QPointF(10.5, 6.5));
             p.drawLine(QPointF(8.8, 4.75), QPointF(12.2, 4.75));
         }},
        {"trash",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
             p.drawPolyline(QPolygonF({{6, 4}, {6.5, 2}, {9.5, 2}, {10, 4}}));
             p.drawPolygon(QPolygonF({{4, 4}, {5, 14}, {11, 14}, {12, 4}}));
             p.drawLine(QPointF(7, 6.5), QPointF(7.2, 11.5));
             p.drawLine(QPointF(9, 6.5), QPointF(8.8, 11.5));
         }},
        // The sidebar's tools accordion.
        {"camera.aperture",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawEllipse(QRectF(1.8, 1.8, 12.4, 12.4));
             // Six blades: each edge runs from the rim towards the next blade's edge.
             for (int blade = 0; blade < 6; ++blade) {
                 const double angle = blade * M_PI / 3;
                 const double next = angle + M_PI / 3;
                 // 6.2 is the rim's radius, half of 12.4. The first blade goes from (14.2, 8) at 0
                 // degrees to about (9.3, 10.25) at 60, and the inner ends leave an opening of
                 // radius 2.6.
                 p.drawLine(QPointF(8 + 6.2 * std::cos(angle), 8 + 6.2 * std::sin(angle)),
                            QPointF(8 + 2.6 * std::cos(next), 8 + 2.6 * std::sin(next)));
             }
         }},
        {"terminal",
         [](QPainter& p, const QColor& c) {
             p.setPen(strokePen(c, 1.3));
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
             p.drawPolyline(QPolygonF({{4.5, 6}, {7, 8}, {4.5, 10}}));
             p.drawLine(QPointF(8.5, 10.5), QPointF(11.5, 10.5));
         }},
    };
    return table;
}

}  // namespace

// The names come in the map's key order, sorted by character, not in the order they are written
// above.
std::vector<std::string> symbolNames() {
    std::vector<std::string> names;
    for (const auto& [name, drawing] : drawings()) {
        names.push_back(name);
    }
    return names;
}

// `size` is in logical units, and the pixel count follows from the ratio: 11 at 1.5 is 16.5, so 17
// pixels a side. The picture is drawn anew on each call; nothing is kept here.
QPixmap symbolPixmap(std::string_view name, double size, const QColor& colour,
                     double devicePixelRatio) {
    const auto found = drawings().find(name);
    // Rounded up so that the last part of a pixel is not cut off, and at least 1 because a pixmap
    // without pixels is null and cannot be painted on.
    const int side = std::max(1, static_cast<int>(std::ceil(size * devicePixelRatio)));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    // Has to come before the painter is made, which takes the ratio over as a scale of its own;
    // the code below can then work in logical units.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // An unknown name still gives a pixmap of the asked size, only fully transparent, so callers
    // can draw it without a check.
    if (found == drawings().end()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit box onto `size`, pens included: at 7 the factor is 0.4375, and the cross's
    // 1.8 pen becomes about 0.8.
    painter.scale(size / 16, size / 16);
    found->second(painter, colour);
    return pixmap;
}

// Runs `draw` once for each pixel ratio, with a new painter working in `side` x `side` logical
// units. `draw` therefore has to give the same picture each time and set up its own pens and
// brushes.
QIcon drawnIcon(int side, const std::function<void(QPainter&)>& draw) {
    // Ratios 1 and 2 are there whatever the screens are; others are added only for screens
    // connected at the time of the call. The search below keeps a ratio from being drawn twice.
    std::vector<qreal> ratios{1, 2};
    for (const auto* screen : QGuiApplication::screens()) {
        if (std::find(ratios.begin(), ratios.end(), screen->devicePixelRatio()) == ratios.end()) {
            ratios.push_back(screen->devicePixelRatio());
        }
    }
    QIcon icon;
    for (const qreal ratio : ratios) {
        // Rounded up as in symbolPixmap: a side of 19 at 1.5 needs 28.5, so 29 pixels.
        const int pixels = static_cast<int>(std::ceil(side * ratio));
        QPixmap pixmap(pixels, pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // The painter has to finish before the icon takes the pixmap, which would otherwise be
        // shared while still being painted on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon symbolIcon(std::string_view name, const QColor& colour) {
    const auto found = drawings().find(name);
    // An unknown name gives a null icon, which callers can tell by isNull, unlike the blank pixmap
    // of symbolPixmap.
    if (found == drawings().end()) {
        return {};
    }
    // The side of 16 is the drawings' own box, so no scaling is needed. Capturing by reference
    // works because drawnIcon runs the function before it returns.
    return drawnIcon(16, [&found, &colour](QPainter& painter) { found->second(painter, colour); });
}

// `size` counts pixels and has to be above zero, as an empty pixmap cannot be painted on. The
// lengths below are fractions of it, so the picture keeps its proportions from 16 to 128.
QPixmap applicationIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QLinearGradient background(0, 0, 0, s);
    background.setColorAt(0, QColor(250, 160, 60));
    background.setColorAt(1, QColor(214, 96, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    // Leaves a margin of 4 % on each side: at 128 the plate starts at 5.12, is 117.76 wide and has
    // corners of 28.16.
    painter.drawRoundedRect(QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), 0.22 * s, 0.22 * s);

    // A six-bladed aperture: a dark ring with blades turning towards an open centre.
    const QPointF centre(s / 2, s / 2);
    const double outer = 0.32 * s;
    const double inner = 0.12 * s;
    painter.setBrush(QColor(28, 28, 30));
    painter.drawEllipse(centre, outer, outer);
    // The blades are at least 1 pixel wide. The floor takes effect below a size of 40: at 16 the
    // fraction would give only 0.4, too faint to see well.
    painter.setPen(QPen(QColor(250, 180, 90), std::max(1.0, 0.025 * s)));
    for (int blade = 0; blade < 6; ++blade) {
        const double angle = blade * M_PI / 3;
        const QPointF from(centre.x() + inner * std::cos(angle),
                           centre.y() + inner * std::sin(angle));
        // The outer end is turned on by 0.9 radians, about 52 degrees, from the inner one. That
        // slant makes the lines look like blades; without it they would be plain spokes.
        const QPointF to(centre.x() + outer * std::cos(angle + 0.9),
                         centre.y() + outer * std::sin(angle + 0.9));
        painter.drawLine(from, to);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 120));
    // The light centre has a radius of 0.066 of the size against 0.12 for the blades' inner ends,
    // so a dark band stays between them.
    painter.drawEllipse(centre, inner * 0.55, inner * 0.55);
    return pixmap;
}

QIcon applicationIcon() {
    QIcon icon;
    // Each size is painted on its own, not scaled from a larger one, so the small ones get the
    // minimum blade width.
    for (const int size : {16, 19, 22, 32, 38, 64, 128}) {
        icon.addPixmap(applicationIconPixmap(size));
    }
    return icon;
}

}  // namespace lumora::ui

/*
 * Paints the guide's buttons by hand in one of three looks fixed at construction. The look picks
 * the font and padding, from which sizeHint works out the size, and paintEvent draws inside that
 * size with the same font. The primary look keeps a 4 pixel margin for its glow, a number that the
 * constructor, sizeHint and paintEvent each hold and that has to change in all of them together.
 */
#include "app/qt/welcome/WelcomeButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/kit/DockFont.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/QtColors.h"

namespace lumora {

namespace {

constexpr double buttonHeight = 38;
constexpr double cornerRadius = 11;

}  // namespace

WelcomeButton::WelcomeButton(Look look, const QString& title, const SrgbColor& accent,
                             QWidget* parent)
    : QAbstractButton(parent), look_(look), accent_(accent) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // Tab walks the guide's buttons with the focus mark on the button's own surface.
    setFocusPolicy(Qt::StrongFocus);
    ui::setFocusMarkShape(*this, look == Look::primary ? 4 : 0,
                          look == Look::text ? 6 : cornerRadius);
    // Neither direction stretches or shrinks in a layout, so the button keeps the size sizeHint
    // gives.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont WelcomeButton::labelFont() const {
    switch (look_) {
        case Look::primary:
            return ui::systemFont(13, QFont::Bold);
        case Look::secondary:
            return ui::systemFont(13, QFont::DemiBold);
        case Look::text:
            return ui::systemFont(12, QFont::DemiBold);
    }
    // Reached by none of the three looks; it gives the function a value after the switch.
    return ui::systemFont(13, QFont::Normal);
}

double WelcomeButton::horizontalPadding() const {
    switch (look_) {
        case Look::primary:
            return 22;
        case Look::secondary:
            return 18;
        case Look::text:
            // Room for the focus mark around the words, which it must not cross.
            return 8;
    }
    return 0;
}

// A primary title 60 pixels wide gives 60 + 2 * 22 = 104, and with the glow 112 x 46. Rounding up
// keeps a fractional text width from being cut. The text look takes its height from the font
// instead: 15 becomes 31.
QSize WelcomeButton::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    const double width = std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalPadding());
    const double height = look_ == Look::text ? std::ceil(metrics.height() + 16) : buttonHeight;
    // Room for the primary button's glow.
    const int glow = look_ == Look::primary ? 4 : 0;
    return {static_cast<int>(width) + 2 * glow, static_cast<int>(height) + 2 * glow};
}

void WelcomeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    QRectF body = rect();
    QColor labelColour;
    switch (look_) {
        case Look::primary: {
            // Takes off the margin sizeHint added, so the body is 38 high again at the hinted
            // size.
            body = body.adjusted(4, 4, -4, -4);
            if (pressed) {
                // The whole button shrinks to 98 % around its centre.
                const QPointF centre = body.center();
                // Scaling works from the origin, so the centre is moved there and back. The
                // transform stays on the painter and shrinks the glow and the label too.
                painter.translate(centre);
                painter.scale(0.98, 0.98);
                painter.translate(-centre);
            }
            QPainterPath shape;
            shape.addRoundedRect(body, cornerRadius, cornerRadius);
            // A soft accent glow around the button.
            for (int ring = 4; ring >= 1; --ring) {
                QPainterPath halo;
                halo.addRoundedRect(body.adjusted(-ring, -ring, ring, ring), cornerRadius + ring,
                                    cornerRadius + ring);
                painter.fillPath(halo, ui::toQColor(accent_, (pressed ? 0.10 : 0.24) / 5));
            }
            QLinearGradient fill(body.topLeft(), body.bottomRight());
            fill.setColorAt(0, ui::toQColor(accent_, pressed ? 0.78 : 1.0));
            fill.setColorAt(1, ui::toQColor(accent_, 0.82));
            painter.fillPath(shape, fill);
            labelColour = QColor::fromRgbF(0, 0, 0, 0.86f);
            break;
        }
        case Look::secondary: {
            QPainterPath shape;
            // Half a pixel in, the 1 pixel outline falls on whole pixels and stays inside the
            // widget.
            shape.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
            painter.fillPath(shape, ui::white(pressed ? 0.05 : 0.08));
            painter.setPen(QPen(ui::white(0.10), 1));
            painter.drawPath(shape);
            labelColour = ui::white(pressed ? 0.58 : 0.82);
            break;
        }
        case Look::text:
            labelColour = ui::white(pressed ? 0.38 : 0.54);
            break;
    }
    painter.setFont(labelFont());
    painter.setPen(labelColour);
    painter.drawText(body, Qt::AlignCenter, text());
}

}  // namespace lumora

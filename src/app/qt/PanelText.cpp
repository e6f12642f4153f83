/*
 * Makes styled labels, letter-spaced fonts and a rounded application icon for panels; the
 * functions are independent and keep no state.
 */
#include "app/qt/PanelText.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/PopoverStyle.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

// The parent deletes the label; with a null parent that falls to the caller.
QLabel* panelLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    ui::setTextColour(*label, colour);
    return label;
}

QFont trackedFont(QFont font, double spacing) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Draws in device pixels and sets the ratio last: a side of 64 at ratio 2 asks for a 128-pixel
// icon, and a radius of 14 is clipped as 28.
QPixmap roundedApplicationIcon(int side, double cornerRadius, qreal devicePixelRatio) {
    const QPixmap icon = ui::applicationIconPixmap(static_cast<int>(side * devicePixelRatio));
    QPixmap clipped(icon.size());
    clipped.fill(Qt::transparent);
    QPainter painter(&clipped);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(clipped.rect()), cornerRadius * devicePixelRatio,
                        cornerRadius * devicePixelRatio);
    painter.setClipPath(path);
    painter.drawPixmap(0, 0, icon);
    painter.end();
    clipped.setDevicePixelRatio(devicePixelRatio);
    return clipped;
}

}  // namespace lumora

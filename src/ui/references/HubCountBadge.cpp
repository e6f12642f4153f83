/*
 * Shows a count as text in a small capsule and keeps its accessible value and name in step with
 * it. After construction the number changes through setCount alone, which updates text,
 * accessibility, size and picture together.
 */
#include "ui/references/HubCountBadge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

HubCountBadge::HubCountBadge(HubCountNoun noun, QWidget* parent)
    : QWidget(parent), noun_(std::move(noun)) {
    setObjectName(QStringLiteral("HubCountBadge"));
    installKitAccessibility();
    // The text starts as "0", so value and name are set here; a first setCount(0) finds the same
    // text and does nothing.
    setAccessibleValue(*this, text_);
    name(0);
    setFont(systemFont(9, QFont::Black));
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HubCountBadge::setCount(std::size_t count) {
    const QString text = QString::number(count);
    if (text != text_) {
        text_ = text;
        setAccessibleValue(*this, text_);
        // name() reads text_, so the new text must be stored first.
        name(count);
        updateGeometry();
        update();
    }
}

void HubCountBadge::name(std::size_t count) {
    updateAccessibleName(*this, text_ + QLatin1Char(' ') + (count == 1 ? noun_.one : noun_.many));
}

QSize HubCountBadge::sizeHint() const {
    return {static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_) + 16)), 20};
}

void HubCountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(roundedShape(frame, frame.height() / 2), white(0.065));
    painter.setPen(white(0.52));
    painter.drawText(frame, Qt::AlignCenter, text_);
}

}  // namespace lumora::ui

/*
 * Gives capture-mode cards one background and one inner layout. A card calls modeCardLayout() once
 * while it is built, adds its rows to the returned stack, and calls paintModeCard() from its
 * paintEvent().
 */
#include "ui/capture/ModeCardFrame.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/ModeCaptionStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

// Opens its own painter on the card, so it must run inside the card's paint event with no other
// painter active there.
void paintModeCard(QWidget& card) {
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(card.rect());
    painter.fillPath(roundedShape(frame, 9), toQColor(dockControlFill));
    paintHairlineRoundedBorder(painter, frame, 9, 0.08);
}

QVBoxLayout* modeCardLayout(QWidget& card, const QString& title, int spacing, QLabel** caption) {
    card.setMinimumHeight(58);
    card.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(&card);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(spacing);
    auto* label = new QLabel(title, &card);
    label->setObjectName(QStringLiteral("ModeCardTitle"));
    label->setTextFormat(Qt::PlainText);
    // Lets clicks on the caption reach the card, which may itself be a button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    modeCaptionStyle(*label);
    stack->addWidget(label);
    if (caption != nullptr) {
        *caption = label;
    }
    return stack;
}

}  // namespace lumora::ui

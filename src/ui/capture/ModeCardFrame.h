#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumora::ui {

// The shared look of a capture-mode card: the control fill in a rounded rectangle of radius 9
// with a white hairline at 0.08, 8 of padding, at least 58 high and as wide as offered, its
// caption in the mode caption style above the card's rows.
void paintModeCard(QWidget& card);

// Lays out a card: the caption, then the rows `spacing` apart.
QVBoxLayout* modeCardLayout(QWidget& card, const QString& title, int spacing, QLabel** caption);

}  // namespace lumora::ui

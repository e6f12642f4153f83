/*
 * Builds and paints a tile-shaped button with a symbol above its title. The constructor lays out
 * two child labels and ties the click to the given action. Painting adds only the tile's fill and
 * border, and the labels draw themselves on top.
 */
#include "ui/preferences/SettingsFooterButton.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

SettingsFooterButton::SettingsFooterButton(const QString& title, std::string systemImage,
                                           std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), systemImage_(std::move(systemImage)), title_(new FittedLabel) {
    setObjectName(QStringLiteral("SettingsFooterButton"));
    // The title is also kept as the button's own text, which paintEvent does not draw; Qt takes a
    // button's accessible name from there when no other is set.
    setText(title);
    setFixedHeight(66);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 0, 8, 0);
    stack->setSpacing(7);
    // Stretches of the same weight at both ends keep symbol and title centred in the fixed height.
    stack->addStretch(1);
    auto* symbol = new QLabel(this);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    symbol->setFixedHeight(18);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(symbolPixmap(systemImage_, 18, white(0.88), devicePixelRatioF()));
    stack->addWidget(symbol);
    title_->setParent(this);
    title_->setText(title);
    title_->setFont(systemFont(12, QFont::Bold));
    title_->setColour(white(0.88));
    title_->setMinimumScale(0.82);
    title_->setAlignment(Qt::AlignCenter);
    stack->addWidget(title_);
    stack->addStretch(1);
    runOnClick(*this, std::move(action));
}

QSize SettingsFooterButton::sizeHint() const {
    // One width for every title, so that buttons side by side share their row equally.
    return {80, 66};
}

void SettingsFooterButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect(), 10), white(0.075));
    paintHairlineRoundedBorder(painter, rect(), 10, 0.08);
}

}  // namespace lumora::ui

/*
 * Lines up an optional symbol, a title and a switch, and dims them together when the row is
 * disabled. The switch alone holds the on state and gets the change callback; the row keeps just
 * its disabled flag, from which applyColours derives every colour and the opacity.
 */
#include "ui/capture/ModeToggleRow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

ModeToggleRow::ModeToggleRow(const QString& title, std::optional<std::string> systemImage,
                             std::function<void(bool)> setOn, QWidget* parent)
    : QWidget(parent), systemImage_(std::move(systemImage)) {
    setObjectName(QStringLiteral("ModeToggleRow"));
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(9);
    // Without a symbol name symbol_ stays null and the title moves to the leading edge.
    if (systemImage_) {
        symbol_ = new QLabel(this);
        symbol_->setObjectName(QStringLiteral("ModeToggleRowSymbol"));
        symbol_->setFixedWidth(15);
        symbol_->setAlignment(Qt::AlignCenter);
        row->addWidget(symbol_);
    }
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("ModeToggleRowTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(systemFont(11, QFont::DemiBold));
    title_->setWordWrap(true);
    // Two lines at most: a longer title is cut.
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * 2);
    row->addWidget(title_, 1);
    // The layout's own 9 plus this 3 puts 12 between title and switch.
    row->addSpacing(12 - row->spacing());
    switch_ = new ToggleSwitch(std::move(setOn), this);
    switch_->setTint(QColor(52, 199, 89));
    row->addWidget(switch_);
    // Needed here because setRowDisabled(false) on a new row returns early and would not set the
    // colours.
    applyColours();
}

void ModeToggleRow::setOn(bool on) {
    switch_->setOn(on);
}

void ModeToggleRow::setRowDisabled(bool disabled) {
    if (disabled_ == disabled) {
        return;
    }
    disabled_ = disabled;
    // Disables the switch, not the row widget.
    switch_->setEnabled(!disabled);
    applyColours();
    update();
}

void ModeToggleRow::applyColours() {
    if (symbol_ != nullptr) {
        // The colour is part of the pixmap, so a new state needs a new one. Reading systemImage_
        // is valid here because symbol_ exists only when it holds a name.
        symbol_->setPixmap(
            symbolPixmap(*systemImage_, 11, white(disabled_ ? 0.3 : 0.62), devicePixelRatioF()));
    }
    setTextColour(*title_, white(disabled_ ? 0.36 : 0.76));
    // The whole row dims; a child effect would leave the switch bright.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // Created on the first call and reused after that. It multiplies with the colours: a disabled
    // title at 0.36 under 0.55 shows at about 0.2.
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(rowOpacity());
}

}  // namespace lumora::ui

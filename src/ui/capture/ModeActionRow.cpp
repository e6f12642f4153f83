/*
 * Lays out Cancel and Start at the end of a footer row and keeps the look of Start up to date. The
 * two callbacks are bound once in the constructor, while title, enabled state and accent can
 * change later through the setters. Start's dimming relies on the opacity effect installed in the
 * constructor.
 */
#include "ui/capture/ModeActionRow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {

namespace {

DockButton::Style modeActionRowStyle(bool isActive, const QColor& tint) {
    return {.isActive = isActive,
            .activeGlow = false,
            .horizontalPadding = 10,
            .height = 30,
            .activeTint = tint};
}

}  // namespace

ModeActionRow::ModeActionRow(std::function<void()> cancel, std::function<void()> start,
                             QWidget* parent)
    : QWidget(parent),
      cancel_(new DockButton(QStringLiteral("Cancel"), this)),
      start_(new DockButton(QStringLiteral("Start"), this)) {
    setObjectName(QStringLiteral("ModeActionRow"));
    // Start and Cancel stay in view where a low screen makes the form scroll.
    markAsPopoverFooter(*this);
    // The glow margin counts twice, once above and once below the buttons.
    setFixedHeight(32 + 2 * DockButton::glowMargin);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The buttons keep their glow margins, which stand in for the gap between them.
    row->setSpacing(0);
    row->addStretch(1);
    cancel_->setObjectName(QStringLiteral("ModeActionCancel"));
    cancel_->setStyle(modeActionRowStyle(false, QColor::fromRgbF(0.96f, 0.55f, 0.13f)), false);
    start_->setObjectName(QStringLiteral("ModeActionStart"));
    for (auto* button : {cancel_, start_}) {
        button->setFocusPolicy(Qt::TabFocus);
        row->addWidget(button);
    }
    runOnClick(*cancel_, std::move(cancel));
    runOnClick(*start_, std::move(start));
    // Must stay installed for the life of the button: setStartDisabled() and startOpacity() cast
    // graphicsEffect() without a null check. The button owns the effect.
    start_->setGraphicsEffect(new QGraphicsOpacityEffect(start_));
    setAccent(Qt::white);
}

void ModeActionRow::setStartTitle(const QString& title) {
    // A new title changes the width the button asks for, so the layout is told; an unchanged title
    // skips that work.
    if (start_->text() != title) {
        start_->setText(title);
        start_->updateGeometry();
    }
}

void ModeActionRow::setStartDisabled(bool disabled) {
    start_->setEnabled(!disabled);
    static_cast<QGraphicsOpacityEffect*>(start_->graphicsEffect())->setOpacity(disabled ? 0.45 : 1);
}

void ModeActionRow::setAccent(const QColor& accent) {
    // Callers may pass the accent on each refresh; the button is restyled only when the tint
    // differs.
    if (start_->style().activeTint != accent) {
        start_->setStyle(modeActionRowStyle(true, accent), false);
    }
}

double ModeActionRow::startOpacity() const {
    return static_cast<QGraphicsOpacityEffect*>(start_->graphicsEffect())->opacity();
}

}  // namespace lumora::ui

/*
 * Provides a card that is itself a button and opens a menu at its lower edge when clicked. The
 * base class shows the texts and owns the menu; the colour-tag card fills that menu and reports a
 * pick through its callback. A pick does not change the shown value, which follows when the owner
 * calls setColorTag().
 */
#include "ui/capture/ModeMenuCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/capture/ModeCardFrame.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

// One line that never widens the card: a long text ends in an ellipsis at the card's edge.
FittedLabel* modeMenuCardLabel(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new FittedLabel(parent);
    label->setFont(font);
    label->setColour(colour);
    // With the Ignored policy the layout disregards the width of the text, so a long value cannot
    // push the card wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The swatch circle, drawn for every pixel ratio a screen has, so the menu never scales it.
QIcon modeMenuCardSwatch(const QColor& colour) {
    return drawnIcon(16, [colour](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The circle is 8 across and centred in the 16 icon: 4 + 8 + 4.
        painter.drawEllipse(QRectF(4, 4, 8, 8));
    });
}

}  // namespace

ModeMenuCard::ModeMenuCard(const QString& title, QWidget* parent)
    : QAbstractButton(parent), title_(title), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("ModeMenuCard"));
    setFocusPolicy(Qt::TabFocus);
    auto* stack = modeCardLayout(*this, title, 4, nullptr);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    value_ = modeMenuCardLabel(systemFont(12, QFont::Bold), white(0.86), this);
    value_->setObjectName(QStringLiteral("ModeMenuCardValue"));
    row->addWidget(value_, 1);
    row->addSpacing(2);
    auto* chevron = new QLabel(this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setPixmap(symbolPixmap("chevron.down", 8, white(0.86), devicePixelRatioF()));
    row->addWidget(chevron);
    stack->addLayout(row);
    subtitle_ = modeMenuCardLabel(systemFont(8.5, QFont::Medium), white(0.38), this);
    subtitle_->setObjectName(QStringLiteral("ModeMenuCardSubtitle"));
    subtitle_->hide();
    stack->addWidget(subtitle_);
    // Takes up spare height, so the rows stay at the top when the card is stretched.
    stack->addStretch(1);
    // The point (0, height()) is the card's lower left corner. popup() returns at once, so a
    // choice arrives later through the action's signal.
    connect(this, &QAbstractButton::clicked, this,
            [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
}

void ModeMenuCard::setValue(const QString& value, const std::optional<QString>& subtitle) {
    value_->setText(value);
    // Both values go in with one arg() call, so a "%1" inside the title or value is not replaced a
    // second time.
    setToolTip(QStringLiteral("Choose %1: %2").arg(title_, value));
    const bool showsSubtitle = subtitle && !subtitle->isEmpty();
    subtitle_->setText(showsSubtitle ? *subtitle : QString());
    // Hiding the label, and not just clearing it, also takes its row and spacing out of the
    // layout.
    subtitle_->setVisible(showsSubtitle);
}

void ModeMenuCard::paintEvent(QPaintEvent*) {
    paintModeCard(*this);
}

ModeColorTagMenuCard::ModeColorTagMenuCard(std::function<void(std::optional<int>)> writeColorTag,
                                           QWidget* parent)
    : ModeMenuCard(QStringLiteral("Color Tag"), parent) {
    setObjectName(QStringLiteral("ModeColorTagMenuCard"));
    for (const auto& option : colorTagOptions()) {
        auto* action =
            menu()->addAction(modeMenuCardSwatch(toQColor(option.swatch)), qt(option.name));
        // The option and the callback are copied, because the loop variable and the parameter are
        // gone by the time an entry is picked.
        connect(action, &QAction::triggered, this, [writeColorTag, option] {
            if (writeColorTag) {
                writeColorTag(colorTagChoice(option));
            }
        });
    }
    // Gives the card a value from the start. This only sets texts and does not call the write
    // callback.
    setColorTag(std::nullopt);
}

void ModeColorTagMenuCard::setColorTag(std::optional<int> colorTag) {
    setValue(qt(colorTagCardOption(colorTag).name));
}

}  // namespace lumora::ui

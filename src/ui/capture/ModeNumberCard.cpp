/*
 * Draws a card with a value and two step buttons, and a variant that adds a "2x" switch over its
 * corner. The cards hold no logic for changing the number: a step or switch click calls the
 * function given at construction, and the display changes when the owner calls setValue or
 * setState. The switch sits outside the card's layout, so the variant sizes and places it by hand.
 */
#include "ui/capture/ModeNumberCard.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/capture/ModeCardFrame.h"
#include "ui/capture/ModeStepperButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// The "2x" capsule: on in the accent, off in faint white.
class FocusStepDoubleTapSwitch final : public QAbstractButton {
public:
    explicit FocusStepDoubleTapSwitch(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("FocusStepDoubleTapSwitch"));
        setText(QStringLiteral("2x"));
        QFont font = systemFont(9, QFont::Black);
        font.setStyleHint(QFont::SansSerif);
        setFont(font);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(QStringLiteral("Double-tap focus step 2 for a larger focus move."));
        // Not checkable, so a click cannot flip it; on_ follows setState alone.
        setCheckable(false);
    }

    void setState(bool on, const QColor& accent) {
        if (on_ != on || accent_ != accent) {
            on_ = on;
            accent_ = accent;
            update();
        }
    }
    bool isOn() const { return on_; }

    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 12, 20}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height makes the ends full half circles: at 20 high the capsule is 19 high and
        // the radius 9.5.
        const double radius = capsule.height() / 2;
        painter.setBrush(on_ ? withAlpha(accent_, 0.34) : white(0.08));
        painter.setPen(QPen(on_ ? withAlpha(accent_, 0.75) : white(0.08), 1));
        painter.drawRoundedRect(capsule, radius, radius);
        painter.setPen(on_ ? white(1) : white(0.55));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool on_ = false;
    QColor accent_ = Qt::white;
};

}  // namespace

// The order matters at the end: setValue writes to the label, both step buttons and the opacity
// effect, so all of them must exist before it is called.
ModeNumberCard::ModeNumberCard(const QString& title, std::function<void()> increment,
                               std::function<void()> decrement, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ModeNumberCard"));
    auto* stack = modeCardLayout(*this, title, 7, &caption_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    valueLabel_ = new QLabel(this);
    valueLabel_->setObjectName(QStringLiteral("ModeNumberCardValue"));
    // Plain text, so a value that looks like markup is shown as it is.
    valueLabel_->setTextFormat(Qt::PlainText);
    valueLabel_->setFont(systemFont(17, QFont::Bold));
    // One line that never widens the card: a long value is cut.
    valueLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColour(*valueLabel_, white(0.9));
    row->addWidget(valueLabel_, 1);
    auto* steps = new QVBoxLayout;
    steps->setSpacing(3);
    increment_ = new ModeStepperButton("chevron.up", std::move(increment), this);
    decrement_ = new ModeStepperButton("chevron.down", std::move(decrement), this);
    // Each card's pair says which value it steps.
    increment_->setAccessibleName(QStringLiteral("Increase ") + title);
    decrement_->setAccessibleName(QStringLiteral("Decrease ") + title);
    steps->addWidget(increment_);
    steps->addWidget(decrement_);
    row->addLayout(steps);
    stack->addLayout(row);
    // The effect covers the card with its children, and the widget owns it. setValue casts it
    // without a check, so it must not be swapped for another kind of effect.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setValue({});
}

void ModeNumberCard::setValue(const ModeNumberCardValue& value) {
    value_ = value;
    valueLabel_->setText(qt(value.value));
    // A step needs both the card enabled and its own direction allowed; with isEnabled false,
    // canIncrement no longer matters. A disabled step draws at 0.35 inside a card at 0.45, so it
    // ends up at about 0.16.
    increment_->setEnabled(value.isEnabled && value.canIncrement);
    decrement_->setEnabled(value.isEnabled && value.canDecrement);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(cardOpacity());
}

void ModeNumberCard::paintEvent(QPaintEvent*) {
    paintModeCard(*this);
}

// The switch starts hidden and shows only after a setState whose value calls for it. It is held as
// a QAbstractButton because its class is local to this file, hence the casts below.
FocusStepNumberCard::FocusStepNumberCard(std::function<void()> increment,
                                         std::function<void()> decrement,
                                         std::function<void(bool)> setDoubleTap, QWidget* parent)
    : ModeNumberCard(QStringLiteral("Focus Step"), std::move(increment), std::move(decrement),
                     parent),
      doubleTap_(new FocusStepDoubleTapSwitch(this)) {
    setObjectName(QStringLiteral("FocusStepNumberCard"));
    doubleTap_->resize(doubleTap_->sizeHint());
    doubleTap_->hide();
    connect(doubleTap_, &QAbstractButton::clicked, this, [this, setDoubleTap] {
        if (setDoubleTap) {
            // Passes on the opposite of the state now shown, as a request. The switch keeps its
            // look until the owner answers with setState.
            setDoubleTap(!static_cast<FocusStepDoubleTapSwitch*>(doubleTap_)->isOn());
        }
    });
}

void FocusStepNumberCard::setState(const ModeNumberCardValue& value, bool doubleTapEnabled,
                                   const QColor& accent) {
    setValue(value);
    static_cast<FocusStepDoubleTapSwitch*>(doubleTap_)->setState(doubleTapEnabled, accent);
    // Compares the text, not a number: "2.0" or an empty value hides the switch. The card's
    // enabled flag plays no part here.
    doubleTap_->setVisible(value.value == "2");
    placeSwitch();
}

// No layout moves the switch, so each change of width has to place it again to keep it at the
// right edge.
void FocusStepNumberCard::resizeEvent(QResizeEvent* event) {
    ModeNumberCard::resizeEvent(event);
    placeSwitch();
}

void FocusStepNumberCard::placeSwitch() {
    // Keeps 6 from the top and right edges: on a card 120 wide, a switch 30 wide goes to x = 84.
    // Raising it keeps it above the card's other children, so it is visible and gets the clicks.
    doubleTap_->move(width() - doubleTap_->width() - 6, 6);
    doubleTap_->raise();
}

}  // namespace lumora::ui

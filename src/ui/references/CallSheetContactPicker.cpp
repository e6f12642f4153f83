/*
 * Shows a captioned choice and opens a menu of the options under it. A click on the button pops up
 * the menu, and an entry passes its text to choose_. The picker does not move its own selection
 * then: the new choice appears once the host passes it to setOptions, which updates the face and
 * rebuilds the menu.
 */
#include "ui/references/CallSheetContactPicker.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "ui/TextFit.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/references/ReferenceHubStyle.h"

namespace lumora::ui {

namespace {

// The drop-down's face: the choice (shrinking to 0.78 before it is cut), a flexible gap and the
// up-down chevron, on black 0.26 with a hairline.
class CallSheetContactPickerButton final : public QAbstractButton {
public:
    explicit CallSheetContactPickerButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.fillPath(roundedShape(frame, 6), QColor::fromRgbF(0, 0, 0, 0.26F));
        paintHairlineRoundedBorder(painter, frame, 6, 0.08);
        constexpr double chevron = 7.2;
        // Leaves 8 at the left, and 8 + 7.2 + 6 = 21.2 at the right for the margin, chevron and
        // gap: a button 100 wide has 70.8 for its text.
        const QRectF textFrame = frame.adjusted(8, 0, -8 - chevron - 6, 0);
        // The font is sized in pixels: a shrunk choice is made at its own pixel size.
        const TextFit fit = fitTextScale(
            [&](double scale) {
                return QFontMetricsF(systemFont(9.4 * scale, QFont::Black))
                           .horizontalAdvance(text()) <= textFrame.width();
            },
            0.78);
        const QFont font = systemFont(9.4 * fit.scale, QFont::Black);
        painter.setFont(font);
        painter.setPen(white(0.78));
        // Text still too wide at the smallest scale ends in an ellipsis; text that fits is drawn
        // whole.
        painter.drawText(textFrame, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textFrame.width()));
        const QPixmap symbol =
            symbolPixmap("chevron.up.chevron.down", chevron, white(0.62), devicePixelRatioF());
        painter.drawPixmap(
            QRectF(frame.right() - 8 - chevron, frame.center().y() - chevron / 2, chevron, chevron),
            symbol, QRectF(symbol.rect()));
    }
};

}  // namespace

CallSheetContactPicker::CallSheetContactPicker(const QString& title, double width,
                                               std::function<void(const QString&)> choose,
                                               QWidget* parent)
    : QWidget(parent),
      title_(title),
      choose_(std::move(choose)),
      button_(new CallSheetContactPickerButton(this)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("CallSheetContactPicker"));
    setFixedHeight(26);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 0, 4, 0);
    layout->setSpacing(6);
    layout->addWidget(hubCaptionLabel(title, 7.5, QFont::Black, 0.4, 1.2));
    button_->setFixedSize(static_cast<int>(width), 18);
    layout->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(button_->mapToGlobal(QPoint(0, button_->height()))); });
}

// Does nothing when both values are unchanged, so a host may call it on each refresh without
// replacing the entries of an open menu.
void CallSheetContactPicker::setOptions(const QStringList& options, const QString& selection) {
    if (options == options_ && selection == selection_) {
        return;
    }
    options_ = options;
    selection_ = selection;
    button_->setText(selection);
    button_->update();
    rebuildMenu();
}

// Can run inside an entry's own triggered signal, when choose_ leads the host back to setOptions.
// Old entries therefore leave the menu at once but are deleted later.
void CallSheetContactPicker::rebuildMenu() {
    // An entry may be the one being triggered: it goes once its signal is over.
    for (auto* action : menu_->actions()) {
        menu_->removeAction(action);
        action->deleteLater();
    }
    for (const QString& option : options_) {
        auto* action = menu_->addAction(option);
        // Matched by text: a selection that is not among the options ticks no entry, though the
        // button still shows it.
        if (option == selection_) {
            action->setIcon(symbolIcon("checkmark"));
        }
        // The option is captured by value, because options_ may be replaced while choose_ is
        // running.
        connect(action, &QAction::triggered, this, [this, option] { choose_(option); });
    }
}

void CallSheetContactPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintHubCapsule(painter, QRectF(rect()), 0.055, 0.075);
}

}  // namespace lumora::ui

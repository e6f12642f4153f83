/*
 * Shows one contact as a fixed-height row and reports what the user does with it. setContact fills
 * the labels and keeps a copy, from which paintEvent takes the background and outline. A click on
 * the tick goes to setSelected_ and the menu entry to the edit callback; neither changes the copy,
 * so the painted look follows only with the next setContact.
 */
#include "ui/references/CallSheetContactRow.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/references/CallSheetContactTexts.h"
#include "ui/references/ReferenceHubStyle.h"

namespace lumora::ui {

CallSheetContactRow::CallSheetContactRow(std::function<void(bool)> setSelected,
                                         std::function<void()> edit, QWidget* parent)
    : QWidget(parent),
      setSelected_(std::move(setSelected)),
      checkBox_(new QCheckBox),
      name_(hubTextLabel({}, 11, QFont::Black, white(0.86))),
      position_(hubTextLabel({}, 9, QFont::Bold, white(0.44))),
      detail_(hubTextLabel({}, 9, QFont::DemiBold, white(0.54))) {
    setObjectName(QStringLiteral("CallSheetContactRow"));
    // callSheetContactListHeight counts 34 for a row, so the two must change together.
    setFixedHeight(34);
    setToolTip(QStringLiteral("Right-click to edit contact details before adding to Contacts."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);
    auto* tick = new QVBoxLayout;
    tick->setContentsMargins(0, 2, 0, 0);
    tick->addWidget(checkBox_);
    tick->addStretch(1);
    layout->addLayout(tick);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->setContentsMargins(0, 0, 0, 0);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(name_, 0, Qt::AlignBaseline);
    nameLine->addWidget(position_, 0, Qt::AlignBaseline);
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    texts->addWidget(detail_);
    layout->addLayout(texts, 1);

    // With this policy Qt builds the context menu from the widget's own actions, so addAction
    // below is all it needs.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* editAction =
        new QAction(symbolIcon("pencil"), QStringLiteral("Edit Contact Details"), this);
    connect(editAction, &QAction::triggered, this, [edit = std::move(edit)] { edit(); });
    addAction(editAction);
    // Uses clicked, which setChecked does not emit, so setContact can set the tick without calling
    // back to the host.
    connect(checkBox_, &QCheckBox::clicked, this, [this](bool checked) { setSelected_(checked); });
}

void CallSheetContactRow::setContact(const CallSheetContactCandidate& contact) {
    contact_ = contact;
    checkBox_->setChecked(contact.isSelected);
    name_->setText(qt(contact.name));
    const std::string position = text::trimmedWhiteSpace(contact.position);
    position_->setText(qt(position));
    // A blank position is hidden, so it takes no room or spacing beside the name.
    position_->setVisible(!position.empty());
    detail_->setText(qt(callSheetDetailLine(contact)));
    setTextColour(*detail_,
                  toQColor(callSheetContactRowLook(contact, contact.isSelected).detailText));
    // The background and outline are painted from contact_, so the row itself needs a repaint, not
    // just its labels.
    update();
}

void CallSheetContactRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(roundedShape(frame, 9), white(contact_.isSelected ? 0.075 : 0.035));
    const auto look = callSheetContactRowLook(contact_, contact_.isSelected);
    // A pen is centred on its path, so the path moves in by half the width to keep the stroke
    // inside the row. A width of 1.3 gives an inset of 0.65 and a radius of 8.35.
    const double inset = look.outlineWidth / 2;
    painter.setPen(QPen(toQColor(look.outline), look.outlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(frame.adjusted(inset, inset, -inset, -inset), 9 - inset));
}

}  // namespace lumora::ui

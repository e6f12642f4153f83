/*
 * Builds the form for one contact and turns its fields back into a record. The constructor fills
 * the widgets from its own copy of the contact; after that the edited values live in the widgets,
 * and the copy only supplies the id. Save reads them through editedCallSheetContact and hands the
 * result to the save callback, while Cancel calls its callback with nothing. Neither handler hides
 * or closes the widget itself.
 */
#include "ui/references/CallSheetContactEditPopover.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/ReferenceHubLook.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/LineField.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/references/CallSheetContactTexts.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/ReferenceHubStyle.h"

namespace lumora::ui {

namespace {

// Stacks a caption over a text field at the end of the layout and returns the field for later
// reading. The title serves twice: as the caption, and as the placeholder once the field is
// emptied.
QLineEdit* callSheetEditField(QVBoxLayout& layout, const QString& title, const std::string& value) {
    auto* field = new QVBoxLayout;
    field->setSpacing(4);
    field->addWidget(hubCaptionLabel(title, 8.2, QFont::Bold, 0.36, 0.7));
    auto* edit = new LineField(qt(value));
    edit->setPlaceholderText(title);
    edit->setFont(systemFont(11, QFont::Bold));
    edit->setFixedHeight(28);
    // The style sheet below draws the border, so the native frame is turned off.
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(255,255,255,15); border: 1px solid rgba(255,255,255,23);"
        " border-radius: 7px; padding: 0 9px; color: rgba(255,255,255,214); }"));
    field->addWidget(edit);
    layout.addLayout(field);
    return edit;
}

}  // namespace

// The body reads contact_, not the parameter, which has already been moved from. Both callbacks
// must be set: they are called without a check, and an empty std::function throws.
CallSheetContactEditPopover::CallSheetContactEditPopover(
    CallSheetContactCandidate contact, std::function<void(const CallSheetContactCandidate&)> save,
    std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), contact_(std::move(contact)) {
    setObjectName(QStringLiteral("CallSheetContactEditPopover"));
    auto* layout = hubPopoverColumn(*this, 330, 9);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new DockTileSymbol("person.crop.circle.badge.pencil", 13, QFont::Black,
                                         toQColor(referencesTileAccent)));
    header->addWidget(new PopoverHeader(QStringLiteral("Edit Contact")));
    header->addStretch(1);
    layout->addLayout(header);
    name_ = callSheetEditField(*layout, QStringLiteral("Name"), contact_.name);
    position_ =
        callSheetEditField(*layout, QStringLiteral("Position / Company"), contact_.position);
    // A list is edited as one text: {"111", "222"} shows as "111, 222", and splitCallSheetList
    // makes the same two entries of it on Save.
    phones_ = callSheetEditField(*layout, QStringLiteral("Phone"),
                                 joinedCallSheetList(contact_.phoneNumbers));
    emails_ =
        callSheetEditField(*layout, QStringLiteral("Email"), joinedCallSheetList(contact_.emails));
    isSelected_ = new QCheckBox(QStringLiteral("Add this contact"));
    isSelected_->setFont(systemFont(10.5, QFont::Bold));
    setTextColour(*isSelected_, white(0.72));
    isSelected_->setChecked(contact_.isSelected);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 2, 0, 0);
    box->addWidget(isSelected_);
    layout->addLayout(box);

    cancel_ = new HubCapsuleButton({.text = QStringLiteral("Cancel"),
                                    .fontSize = 10.5,
                                    .weight = QFont::Bold,
                                    .foreground = white(0.62),
                                    .fill = white(0.055),
                                    .cornerRadius = 7,
                                    .fixedWidth = 70,
                                    .height = 26});
    save_ = new HubCapsuleButton({.text = QStringLiteral("Save"),
                                  .fontSize = 10.5,
                                  .foreground = QColor::fromRgbF(0, 0, 0, 0.84F),
                                  .fill = toQColor(referencesTileAccent),
                                  .cornerRadius = 7,
                                  .fixedWidth = 72,
                                  .height = 26,
                                  .disabledOpacity = 0.45});
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(cancel_, &QAbstractButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    // The record is built at the click, so it carries the text as it stands then.
    connect(save_, &QAbstractButton::clicked, this,
            [this, save = std::move(save)] { save(editedCallSheetContact()); });
    // Only the name decides whether Save is on, so the other fields are not watched.
    connect(name_, &QLineEdit::textChanged, this, [this] { refreshSave(); });
    // The name was filled before the connection was made, so the first state has to be set by
    // hand.
    refreshSave();
}

// Starts from a default record, not from contact_: a field added to the candidate must be copied
// here too, or Save would reset it to its default.
CallSheetContactCandidate CallSheetContactEditPopover::editedCallSheetContact() const {
    CallSheetContactCandidate edited;
    edited.id = contact_.id;
    edited.name = text::trimmedWhiteSpace(name_->text().toStdString());
    edited.position = text::trimmedWhiteSpace(position_->text().toStdString());
    edited.phoneNumbers = splitCallSheetList(phones_->text().toStdString());
    edited.emails = splitCallSheetList(emails_->text().toStdString());
    edited.isSelected = isSelected_->isChecked();
    return edited;
}

// Trims just as editedCallSheetContact does, so a name of spaces alone counts as blank and a click
// on Save cannot hand on an empty name.
void CallSheetContactEditPopover::refreshSave() {
    save_->setEnabled(!text::trimmedWhiteSpace(name_->text().toStdString()).empty());
}

}  // namespace lumora::ui

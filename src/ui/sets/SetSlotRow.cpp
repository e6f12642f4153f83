/*
 * Builds the rows of the Set popover: one for a Set, with parts to select, rename and remove it,
 * and one with the count and a plus. Selecting, removing and adding go out through callbacks,
 * while typing writes the name straight to the view model. The rows do not observe the view model;
 * the owner has to call refresh() or setTitle() to bring them up to date. A refresh leaves the
 * text of a field with focus alone.
 */
#include "ui/sets/SetSlotRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "platform/Prompter.h"
#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/LineField.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The selected Set's dot is this orange in every theme.
const QColor selectedDotColour = QColor::fromRgbF(0.96f, 0.55f, 0.13f);
// The opacity is not part of this constant: refresh() sets it according to whether the Set can be
// removed.
const QColor removeColour = QColor::fromRgbF(0.94f, 0.32f, 0.30f);

// The dot and the label; the whole rectangle left over by the other two parts selects.
class SelectButton final : public QAbstractButton {
public:
    explicit SelectButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SetSlotSelectButton"));
        setMinimumHeight(30);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The minimum width is the dot, its gap and the label: 7 + 9 + 48 = 64, or 86 with the wider
    // label of 70. The selection is also passed to accessibility, since it is otherwise visible
    // only in colours and the dot's shape.
    void setLook(bool selected, double labelWidth) {
        selected_ = selected;
        setAccessibleSelected(*this, selected);
        labelWidth_ = labelWidth;
        setMinimumWidth(static_cast<int>(7 + 9 + labelWidth));
        update();
    }
    bool isSelectedSet() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double dot = 7;
        const QRectF dotRect(0, (height() - dot) / 2, dot, dot);
        painter.drawPixmap(
            dotRect,
            symbolPixmap(selected_ ? "circle.fill" : "circle", dot,
                         selected_ ? selectedDotColour : white(0.34), devicePixelRatioF()),
            QRectF());
        painter.setFont(systemFont(11, QFont::DemiBold));
        painter.setPen(white(selected_ ? 0.86 : 0.52));
        // The label starts at 16, the same dot and gap that setLook() counts into the minimum
        // width; the two must change together.
        painter.drawText(QRectF(dot + 9, 0, labelWidth_, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool selected_ = false;
    double labelWidth_ = 48;
};

}  // namespace

// The select callback goes straight to the button, while the remove callback is kept in the row,
// because removePressed() may have to ask before calling it.
SetSlotRow::SetSlotRow(DockViewModel& viewModel, int slot, bool canRemove,
                       std::function<void()> select, std::function<void()> remove, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      slot_(slot),
      remove_(std::move(remove)),
      select_(new SelectButton(this)),
      name_(new LineField(this)),
      removeButton_(new IconButton(
          {.symbol = "minus", .symbolSize = 10, .colour = removeColour, .frame = {36, 30}}, this)) {
    setObjectName(QStringLiteral("SetSlotRow"));
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(8);
    // The stretch of 1 gives the select button the width that the fixed-size name field leaves
    // over, so a click beside the label selects too.
    row->addWidget(select_, 1);
    name_->setObjectName(QStringLiteral("SetSlotNameField"));
    name_->setToolTip(QStringLiteral("Click to rename this set"));
    name_->setAccessibleName(QStringLiteral("Set name"));
    name_->setFont(systemFont(12, QFont::Medium));
    name_->setFrame(false);
    // Room for 142 of text plus the padding of 6 on each side that the style sheet below sets, 154
    // in all.
    name_->setFixedSize(142 + 2 * 6, 24);
    name_->setStyleSheet(
        QStringLiteral("background: rgba(255,255,255,14); border: none; "
                       "border-radius: 6px; padding: 0 6px; "
                       "color: rgba(255,255,255,224);"));
    row->addWidget(name_);
    removeButton_->setObjectName(QStringLiteral("SetSlotRemoveButton"));
    removeButton_->setToolTip(QStringLiteral("Remove this set"));
    row->addWidget(removeButton_);

    runOnClick(*select_, std::move(select));
    // textEdited is emitted for the user's edits but not for setText(), so a name that refresh()
    // puts into the field is not written back to the view model.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel_.setTexts().setName(text.toStdString(), slot_);
    });
    connect(removeButton_, &QAbstractButton::clicked, this, [this] { removePressed(); });
    refresh(canRemove);
}

void SetSlotRow::refresh(bool canRemove) {
    const bool multi = viewModel_.settings().state().orvoSettings.sessionWorkflowMode ==
                       SessionWorkflowMode::multi;
    select_->setText(qt(viewModel_.sets().setSlotLabel(slot_)));
    // Multi mode reserves 70 for the label instead of 48, which moves the minimum width of the
    // select button with it.
    static_cast<SelectButton*>(select_)->setLook(viewModel_.sets().selectedSetSlot() == slot_,
                                                 multi ? 70 : 48);
    const auto& names = viewModel_.setTexts().state().setNames;
    const auto named = names.find(slot_);
    // A slot with no stored name shows an empty field.
    const QString name = named != names.end() ? qt(named->second) : QString();
    // A blank name being typed is not stored; the field keeps it while it has the focus.
    if (name_->text() != name && !name_->hasFocus()) {
        // Reached only when the text differs, because setText() would otherwise move the cursor to
        // the end and drop the selection for nothing.
        name_->setText(name);
    }
    removeButton_->setEnabled(canRemove);
    QColor colour = removeColour;
    // The dimming is done through the colour here, 0.86 when the button works and 0.35 when it
    // does not.
    colour.setAlphaF(canRemove ? 0.86f : 0.35f);
    removeButton_->setColour(colour);
}

// A Set with nothing saved is removed at once. Otherwise the answer to the alert decides, and the
// row itself deletes nothing: the actual removal is the callback's task.
void SetSlotRow::removePressed() {
    if (!viewModel_.sets().hasSavedSetInformation(slot_)) {
        remove_();
        return;
    }
    const platform::Alert confirmation{
        .style = platform::Alert::Style::warning,
        .message = "Delete " + viewModel_.sets().setSlotLabel(slot_) + "?",
        .informativeText = "There is information saved on this set",
        .buttons = {"Delete", "Cancel"},
        .escapeButton = 1,
    };
    // The index counts the buttons listed above: 0 is Delete, and 1, also the escape button, is
    // Cancel and leaves the Set as it is.
    if (viewModel_.prompter().runModal(confirmation).buttonIndex == 0) {
        remove_();
    }
}

// The disabled opacity is given to the icon button here, so setTitle() has only to enable or
// disable it and no colour to compute.
SlotAddRow::SlotAddRow(std::function<void()> add, QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      addButton_(new IconButton({.symbol = "plus",
                                 .symbolSize = 10,
                                 .colour = white(0.82),
                                 .frame = {36, 30},
                                 .disabledOpacity = 0.35},
                                this)) {
    setObjectName(QStringLiteral("SlotAddRow"));
    setFixedHeight(34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(8);
    title_->setFont(systemFont(10.5, QFont::DemiBold));
    setTextColour(*title_, white(0.48));
    row->addWidget(title_);
    // The stretch takes the spare width and holds the plus at the right edge, whatever the length
    // of the title.
    row->addStretch(1);
    addButton_->setObjectName(QStringLiteral("SlotAddButton"));
    addButton_->setToolTip(QStringLiteral("Add one set"));
    row->addWidget(addButton_);
    runOnClick(*addButton_, std::move(add));
}

// The row knows no limit on the number of Sets; the caller decides through canAdd whether the plus
// can be pressed.
void SlotAddRow::setTitle(const QString& title, bool canAdd) {
    title_->setText(title);
    addButton_->setEnabled(canAdd);
}

QString SlotAddRow::title() const {
    return title_->text();
}

}  // namespace lumora::ui

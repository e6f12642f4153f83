/*
 * Shows the light table as a grid of editors and keeps it in step with the view model. User
 * actions change the view model, and its change reports come back through refresh(), which
 * rebuilds the columns if the shown fields differ, matches rows to groups by id, and then fits the
 * popover's size. Keyboard focus runs beside this: an event filter on the table area and on each
 * cell editor records the focused cell and turns arrow keys into moves. The layout keeps the
 * header row at position 0, the rows from 1 on and a stretch at the end, and the insertions rely
 * on that order.
 */
#include "ui/utility/LightSettingsPopover.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "ui/kit/CompactSymbolIcon.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SettingsPickerOptionRow.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/utility/LightSettingsTableRow.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Room left in the header row before the first label, above the rows' remove controls. The table
// width calculation in LightSettingsTableLayout.cpp counts the same 30, so the two have to change
// together.
constexpr int removeColumnWidth = 30;

// A plain button whose whole face is a label widget (a symbol, an icon frame).
class PlainLabelButton final : public QAbstractButton {
public:
    PlainLabelButton(const QString& objectName, const QString& helpText, QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(objectName);
        setToolTip(helpText);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(24, 22);
    }

    void setLabel(QWidget* label) {
        // The button owns its label: the old one is deleted here, so a caller must not keep a
        // pointer to it. On the first call there is none, and deleting null does nothing.
        delete label_;
        label_ = label;
        label_->setParent(this);
        // Lets clicks through to the button, which would otherwise be covered by its own label.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setGeometry(rect());
        // A child given to a parent that is already on screen stays hidden until shown.
        label_->show();
    }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QWidget* label_ = nullptr;
};

QLabel* resetLabel() {
    auto* label = new QLabel;
    label->setFixedSize(24, 22);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(symbolPixmap("arrow.counterclockwise", 10, white(0.72)));
    return label;
}

// Gives none for any key but the four arrows, which tells eventFilter() to leave the key to the
// widget that has it.
std::optional<LightSettingsMoveDirection> moveDirection(int key) {
    switch (key) {
        case Qt::Key_Up:
            return LightSettingsMoveDirection::up;
        case Qt::Key_Down:
            return LightSettingsMoveDirection::down;
        case Qt::Key_Left:
            return LightSettingsMoveDirection::left;
        case Qt::Key_Right:
            return LightSettingsMoveDirection::right;
        default:
            return std::nullopt;
    }
}

// In a text field, left and right move the caret as text fields do; only at the field's edge,
// with nothing selected, do they reach the table as a move to the neighbouring cell.
bool reachesTable(const QLineEdit& editor, LightSettingsMoveDirection direction) {
    if (direction == LightSettingsMoveDirection::up ||
        direction == LightSettingsMoveDirection::down) {
        return true;
    }
    if (editor.hasSelectedText()) {
        return false;
    }
    // With the text "450", left leaves the field at caret 0 and right at caret 3, while at 1 or 2
    // both stay inside it. In an empty field caret 0 is both edges, so either key leaves at once.
    return direction == LightSettingsMoveDirection::left
               ? editor.cursorPosition() == 0
               : editor.cursorPosition() == editor.text().size();
}

}  // namespace

LightSettingsPopover::LightSettingsPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("LightSettingsPopover"));
    fillWithPopoverBackground(*this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(7, 7, 7, 7);
    stack->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new PopoverHeader(QStringLiteral("Light Settings Table")));
    header->addStretch(1);
    // The button only flips the flag; setShowingColumnPicker() then updates the button and the
    // picker together.
    columnPickerButton_ = new UtilityPanelHamburgerButton(
        QColor(), false, QStringLiteral("Choose table columns"),
        [this] { setShowingColumnPicker(!isShowingColumnPicker_); }, this);
    columnPickerButton_->setObjectName(QStringLiteral("LightSettingsColumnPickerButton"));
    header->addWidget(columnPickerButton_);
    auto* reset = new PlainLabelButton(QStringLiteral("LightSettingsResetButton"),
                                       QStringLiteral("Reset table"), this);
    reset->setLabel(resetLabel());
    connect(reset, &QAbstractButton::clicked, this,
            [this] { viewModel_.lightTable().resetLightSettingsTable(); });
    resetButton_ = reset;
    header->addWidget(resetButton_);
    addButton_ = new PlainLabelButton(QStringLiteral("LightSettingsAddButton"),
                                      QStringLiteral("Add the next light group"), this);
    connect(addButton_, &QAbstractButton::clicked, this, [this] {
        // Asked again at the click: the table may have changed since the last redraw.
        auto& table = viewModel_.lightTable();
        if (auto letter = table.nextLightGroupLetter()) {
            table.addLightGroup(*letter);
        }
    });
    header->addWidget(addButton_);
    stack->addLayout(header);

    columnPicker_ = new Popover(columnPickerButton_, PopoverEdge::top);
    columnPicker_->setObjectName(QStringLiteral("LightSettingsColumnPicker"));
    // The click that closes the picker is not handed on to its toggling button.
    columnPicker_->setAttribute(Qt::WA_NoMouseReplay);
    auto* picker = new QWidget;
    auto* pickerStack = new QVBoxLayout(picker);
    pickerStack->setContentsMargins(7, 7, 7, 7);
    pickerStack->setSpacing(3);
    // One row per field, in the order of allLightSettingsFields(). refresh() pairs rows and fields
    // by index, so no row may be skipped or reordered here.
    for (const auto field : allLightSettingsFields()) {
        auto* row = new SettingsPickerOptionRow(
            qt(lightSettingsColumn(field).pickerTitle), false, std::nullopt,
            [this, field] { viewModel_.lightTable().toggleLightSettingsColumn(field); }, picker);
        pickerRows_.push_back(row);
        pickerStack->addWidget(row);
    }
    picker->setFixedWidth(150);
    columnPicker_->setContent(picker);
    // Open state reported by the picker goes through the same setter as the button's toggle, so
    // the flag and the button's active look follow it too.
    columnPicker_->setOpenFlagWriter([this](bool open) { setShowingColumnPicker(open); });

    tableArea_ = new QScrollArea(this);
    tableArea_->setObjectName(QStringLiteral("LightSettingsTableArea"));
    tableArea_->setAccessibleName(QStringLiteral("Light settings table"));
    tableArea_->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll light groups"));
    tableArea_->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll columns"));
    tableArea_->setFrameShape(QFrame::NoFrame);
    tableArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the table widget fill the area when the columns are narrower than it, and scroll when
    // they are wider.
    tableArea_->setWidgetResizable(true);
    tableArea_->viewport()->setAutoFillBackground(false);
    tableArea_->setFocusPolicy(Qt::StrongFocus);
    // The filter sees arrow keys before the scroll area does, so they move the focused cell
    // instead of scrolling.
    tableArea_->installEventFilter(this);
    table_ = new QWidget;
    table_->setAutoFillBackground(false);
    tableStack_ = new QVBoxLayout(table_);
    tableStack_->setContentsMargins(0, 0, 0, 0);
    tableStack_->setSpacing(4);
    // This stretch stays last and takes up spare height, which keeps a short table at the top of
    // its area.
    tableStack_->addStretch(1);
    tableArea_->setWidget(table_);
    stack->addWidget(tableArea_);

    // Observing and the first refresh come last because refresh() uses the buttons, picker rows
    // and table stack built above.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

std::vector<LightSettingsTableRow*> LightSettingsPopover::rows() const {
    return rows_;
}

void LightSettingsPopover::refresh() {
    auto& lightTable = viewModel_.lightTable();
    const auto& table = lightTable.state().lightSettingsTable;
    const auto fields = lightTable.visibleLightSettingsFields();
    const auto groups = lightTable.visibleLightGroups();
    // Taken before anything below changes a width or height, for the comparison at the end.
    const QSize sizeBefore = sizeHint();

    columnPickerButton_->setAccent(
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor)));
    const bool canAdd = lightTable.nextLightGroupLetter().has_value();
    // The icon is rebuilt only when the enabled state changes. The check for children covers the
    // first refresh: a new button is already enabled, so with a group left to add the states would
    // match and it would stay without an icon.
    if (addButton_->isEnabled() != canAdd || addButton_->children().isEmpty()) {
        static_cast<PlainLabelButton*>(addButton_)
            ->setLabel(compactSymbolIcon("plus", 22, white(canAdd ? 0.78 : 0.32)));
        addButton_->setEnabled(canAdd);
    }
    const auto all = allLightSettingsFields();
    for (std::size_t index = 0; index < all.size(); ++index) {
        pickerRows_[index]->setSelected(table.enabledColumns.contains(all[index]));
    }
    // Has to run before rows are matched: it empties rows_, so after a column change each row
    // below is created anew with the new fields.
    if (shownFields_ != fields) {
        rebuildColumns(fields);
    }

    // Rows follow their group's id, so a re-sorted table moves them and a cell being typed in
    // keeps its focus and caret.
    std::vector<LightSettingsTableRow*> ordered;
    // A copy from which matched rows are struck off; what is left after the loop belongs to groups
    // no longer visible.
    auto unused = rows_;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const auto& group = groups[index];
        auto found = std::find_if(unused.begin(), unused.end(),
                                  [&](auto* row) { return row->groupID() == group.id; });
        LightSettingsTableRow* row = nullptr;
        if (found != unused.end()) {
            row = *found;
            unused.erase(found);
        } else {
            row = new LightSettingsTableRow(viewModel_, fields, table_);
            for (const auto field : fields) {
                // Each editor reports its focus and key presses to eventFilter(). The filter is
                // installed once, when the row is created, since reused rows still have it.
                row->cellEditor(field)->installEventFilter(this);
            }
        }
        // Reused rows need this as well, as their group's values, its position or the group count
        // may have changed.
        row->setGroup(group, static_cast<int>(index), table.groupCount >= 2);
        ordered.push_back(row);
    }
    for (auto* row : unused) {
        dropRow(row);
    }
    // Takes each row out and puts it back one place after its index, because the header holds
    // position 0: the first group's row goes to 1, the second's to 2. Leaving the layout neither
    // hides a row nor takes its focus.
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        tableStack_->removeWidget(ordered[index]);
        tableStack_->insertWidget(static_cast<int>(index) + 1, ordered[index]);
        // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
        ordered[index]->show();
    }
    rows_ = std::move(ordered);
    tableArea_->setFixedHeight(
        static_cast<int>(lightSettingsTableAreaHeight(static_cast<int>(groups.size()))));

    // The width follows the columns, the height the content.
    setFixedHeight(layout()->sizeHint().height());
    // The host is asked to refit only when the size really changed. Where the window is not a
    // Popover the cast gives null and nothing is refitted.
    if (sizeHint() != sizeBefore) {
        if (auto* host = qobject_cast<Popover*>(window()); host != nullptr) {
            host->refit();
        }
    }
}

// A row may be dropped from inside its own remove control's click, so it goes once Qt's loop
// is done with that event.
void LightSettingsPopover::dropRow(LightSettingsTableRow* row) {
    // Leaving the layout and hiding take effect at once, so the waiting row is neither seen nor
    // counted in the height that refresh() sets.
    tableStack_->removeWidget(row);
    row->hide();
    row->deleteLater();
}

// Starts the table over for a new set of fields. A row receives its fields when it is created, so
// the old rows cannot be adapted and are dropped; refresh() then makes new ones.
void LightSettingsPopover::rebuildColumns(const std::vector<LightSettingsField>& fields) {
    shownFields_ = fields;
    for (auto* row : rows_) {
        dropRow(row);
    }
    rows_.clear();
    // Deleting a widget also takes it out of its layout, which frees position 0 for the new
    // header. On the first call the pointer is null.
    delete headerRow_;
    headerRow_ = new QWidget(table_);
    headerRow_->setObjectName(QStringLiteral("LightSettingsHeaderRow"));
    auto* header = new QHBoxLayout(headerRow_);
    header->setContentsMargins(4, 0, 4, 0);
    header->setSpacing(5);
    header->addSpacing(removeColumnWidth);
    for (const auto field : fields) {
        const auto column = lightSettingsColumn(field);
        auto* label = new QLabel(qt(column.headerLabel), headerRow_);
        label->setFont(systemFont(8, QFont::Bold));
        // The label takes its width from the column description, the same value that
        // lightSettingsTableWidth() adds up.
        label->setFixedWidth(static_cast<int>(column.width));
        label->setAlignment(column.alignment == LightSettingsColumnAlignment::centre
                                ? Qt::AlignCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
        setTextColour(*label, white(0.34));
        header->addWidget(label);
    }
    header->addStretch(1);
    tableStack_->insertWidget(0, headerRow_);
    headerRow_->show();
    tableArea_->setFixedWidth(static_cast<int>(lightSettingsTableWidth(fields)));
    // Wider than the table area by the popover's margins. The height is left to refresh(), which
    // knows the number of rows.
    setFixedWidth(static_cast<int>(lightSettingsPopoverWidth(fields)));
}

void LightSettingsPopover::setShowingColumnPicker(bool showing) {
    isShowingColumnPicker_ = showing;
    columnPickerButton_->setActive(showing);
    columnPicker_->setPresented(showing);
}

// Ids in the order the rows are shown, so that one step up or down in this list is one row on
// screen.
std::vector<Uuid> LightSettingsPopover::visibleGroupIDs() const {
    std::vector<Uuid> groupIDs;
    for (const auto& group : viewModel_.lightTable().visibleLightGroups()) {
        groupIDs.push_back(group.id);
    }
    return groupIDs;
}

// The target is worked out from the current groups and fields, not from the row widgets, and then
// applied by setFocusedCell().
void LightSettingsPopover::moveFocus(LightSettingsMoveDirection direction) {
    setFocusedCell(movedLightSettingsFocus(focusedCell_, direction, visibleGroupIDs(),
                                           viewModel_.lightTable().visibleLightSettingsFields()));
}

void LightSettingsPopover::focusFirstCell() {
    // With no groups or no columns there is no first cell, and the present focus is left as it is.
    if (auto first = firstLightSettingsCell(visibleGroupIDs(),
                                            viewModel_.lightTable().visibleLightSettingsFields())) {
        setFocusedCell(first);
    }
}

void LightSettingsPopover::setFocusedCell(const std::optional<LightSettingsCellFocus>& cell) {
    // Stored before the editor is focused. Focusing it sends a FocusIn through eventFilter(),
    // which stores the same cell again. A cell without a matching row is remembered but no editor
    // takes the focus.
    focusedCell_ = cell;
    if (!cell) {
        return;
    }
    for (auto* row : rows_) {
        if (row->groupID() != cell->groupID) {
            continue;
        }
        if (auto* editor = row->cellEditor(cell->field)) {
            editor->setFocus(Qt::OtherFocusReason);
            // Scrolls the area just far enough to show the editor with 4 pixels around it.
            tableArea_->ensureWidgetVisible(editor, 4, 4);
        }
    }
}

// Finds the row by asking each whether the object is one of its editors. The table area shares the
// event filter but belongs to no row, so it gives null.
LightSettingsTableRow* LightSettingsPopover::rowOf(const QObject* editor) const {
    for (auto* row : rows_) {
        if (row->fieldOf(editor)) {
            return row;
        }
    }
    return nullptr;
}

// The table area, not a cell, holds the keyboard at first: no cell starts in editing, and the
// first arrow key reaches the table and focuses the top-left cell.
void LightSettingsPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With a cell already remembered, the focus is not pulled away from it.
    if (!focusedCell_) {
        tableArea_->setFocus(Qt::PopupFocusReason);
    }
}

bool LightSettingsPopover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Catches focus gained by a click or Tab as well as by an arrow key, so the next move
        // starts from the cell really in use. Returning false afterwards lets the editor handle
        // the event itself.
        if (auto* row = rowOf(watched)) {
            // The field can be read without a check, because rowOf() returned this row for having
            // one.
            focusedCell_ = LightSettingsCellFocus{row->groupID(), *row->fieldOf(watched)};
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto direction = moveDirection(key->key());
    // Arrows with Shift, Ctrl or the like stay with the widget, so Shift+Left still selects text.
    // The keypad modifier is let through because Qt can set it on ordinary arrow keys, as on
    // macOS.
    if (!direction || key->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    // The caret rule applies to line edits only. For the table area the cast gives null, and each
    // arrow moves the focus.
    if (const auto* editor = qobject_cast<const QLineEdit*>(watched);
        editor != nullptr && !reachesTable(*editor, *direction)) {
        return false;
    }
    moveFocus(*direction);
    // Ends the key press here, so the field does not move its caret nor the area scroll as well.
    return true;
}

}  // namespace lumora::ui

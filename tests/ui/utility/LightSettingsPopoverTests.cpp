/*
 * Exercises the light table's popover against a live table controller. Edits travel both ways:
 * keys and clicks sent to the popover's widgets must show up in the table's state, and changes
 * made straight on the table must show up in the rows. Focus is held as a group id with a field,
 * not as a row number, so tests look up the id from the visible groups when they need a cell. Key
 * and mouse events are sent directly to the widgets, so no active window is needed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/kit/Popover.h"
#include "ui/kit/SettingsPickerOptionRow.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/utility/LightSettingsPopover.h"
#include "ui/utility/LightSettingsTableRow.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum LightSettingsField;
using enum LightSettingsMoveDirection;

class LightSettingsPopoverTest : public WorkspaceFixture {
protected:
    // Filling the table first lets the popover build its rows from the sample values. It is shown
    // because the focus and picker tests need visible widgets.
    LightSettingsPopoverTest() : model(open()), table(model.lightTable()) {
        fillLightTable(model);
        popover = std::make_unique<ui::LightSettingsPopover>(model);
        popover->show();
    }

    // This is a reference to the live state, so a test that compares before and after has to take
    // a copy.
    const OrvoLightSettingsTable& shownTable() const { return table.state().lightSettingsTable; }
    ui::LightSettingsTableRow& row(int index) {
        return *popover->rows().at(static_cast<std::size_t>(index));
    }
    // The id is looked up at call time. After a removal the same index names a different group, so
    // an id needed later must be saved beforehand.
    LightSettingsCellFocus cell(int index, LightSettingsField field) {
        return {table.visibleLightGroups().at(static_cast<std::size_t>(index)).id, field};
    }
    // Removes from the back, so the first groups and their values survive. With a count of 1 only
    // the first group is left.
    void keepGroups(int count) {
        while (shownTable().groupCount > count) {
            table.removeLightGroup(table.visibleLightGroups().back().id, 0);
        }
    }
    static void tap(QWidget& widget) {
        const QPointF centre = QRectF(widget.rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // On release the button is reported as the cause but no longer as held, which is how Qt
        // describes a finished left click.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
    // The text matters for printable keys: a line edit inserts the event's text, not the key code.
    // Arrows and Backspace can leave it empty.
    static void press(QWidget& widget, Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &event);
    }

    DockViewModel& model;
    LightTableController& table;
    std::unique_ptr<ui::LightSettingsPopover> popover;
};

TEST_F(LightSettingsPopoverTest, RowsAndColumnsFollowTheTable) {
    ASSERT_EQ(popover->rows().size(), 6u);
    EXPECT_EQ(row(0).cellEditor(label)->text(), QStringLiteral("Key"));
    EXPECT_EQ(row(1).cellEditor(modifier)->text(), QStringLiteral("Strip 30x140"));
    EXPECT_EQ(row(0).cellEditor(colorTemperature)->text(), QStringLiteral("5600"));
    // All nine columns: 536 wide, scrolling sideways, in a 560-wide popover.
    EXPECT_EQ(popover->tableArea()->width(), 536);
    EXPECT_EQ(popover->width(), 560);
    EXPECT_EQ(popover->tableArea()->height(), 228);

    // Switching off five of the nine columns leaves group, label, modifier and power, in table
    // order.
    for (auto field : {channel, type, meter, distance, colorTemperature}) {
        table.toggleLightSettingsColumn(field);
    }
    EXPECT_EQ(row(0).fields(), (std::vector<LightSettingsField>{group, label, modifier, power}));
    EXPECT_EQ(row(0).cellEditor(channel), nullptr);
    // The four widths 42 + 92 + 82 + 52 give 268, and 20 is four times 5. The sum of 332 lies
    // between the limits, so it is used as it stands.
    EXPECT_EQ(popover->tableArea()->width(), 14 + 30 + 268 + 20);
}

TEST_F(LightSettingsPopoverTest, CellsReadTheirColumnAndRowAndTheScrollBarsAreNamed) {
    const std::vector<std::pair<LightSettingsField, QString>> columns = {
        {channel, "Channel"}, {group, "Group"},       {type, "Type"},
        {label, "Label"},     {modifier, "Modifier"}, {power, "Power"},
        {meter, "Meter"},     {distance, "Distance"}, {colorTemperature, "Temp"}};
    // The second row is used so that the expected description, "Light group 2", shows counting
    // from one while row indexes start at zero.
    for (const auto& [field, name] : columns) {
        auto* cell = QAccessible::queryAccessibleInterface(row(1).cellEditor(field));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), name);
        EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("Light group 2"));
    }
    // Removing the first group moves the second up: its cells say their new row.
    table.removeLightGroup(table.visibleLightGroups().front().id, 0);
    // The row now at index 0 held "Light group 2" before the removal, so the text must be
    // refreshed and not just set when the row is built.
    EXPECT_EQ(row(0).cellEditor(power)->accessibleDescription(), QStringLiteral("Light group 1"));
    EXPECT_FALSE(popover->tableArea()->accessibleName().isEmpty());
    EXPECT_FALSE(popover->tableArea()->verticalScrollBar()->accessibleName().isEmpty());
    EXPECT_FALSE(popover->tableArea()->horizontalScrollBar()->accessibleName().isEmpty());
}

TEST_F(LightSettingsPopoverTest, TypingWritesEachKeystrokeAndKeepsTheRow) {
    auto* editor = row(2).cellEditor(power);
    editor->setFocus();
    // Moves the cursor behind "4.5" without selecting it, so the typed 5 is appended and gives
    // "4.55" instead of replacing the value.
    editor->end(false);
    press(*editor, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(table.lightGroupValue(cell(2, power).groupID, power), "4.55");
    // Comparing pointers proves it is the same editor. A rebuilt row would lose the cursor and
    // focus after each key.
    EXPECT_EQ(row(2).cellEditor(power), editor) << "the row is not rebuilt while typing";

    // Emptying a colour temperature stores the default, which the cell then reads.
    auto* temperature = row(0).cellEditor(colorTemperature);
    temperature->selectAll();
    press(*temperature, Qt::Key_Backspace);
    EXPECT_EQ(table.lightGroupValue(cell(0, power).groupID, colorTemperature), "5600");
    EXPECT_EQ(temperature->text(), QStringLiteral("5600"));
}

TEST_F(LightSettingsPopoverTest, AddIsDisabledOnceZIsTaken) {
    auto& add = *popover->addButton();
    EXPECT_TRUE(add.isEnabled());
    // Kept to compare identity later: adding a group must leave the existing row widgets in place.
    const auto rowOfA = popover->rows().front();
    add.click();
    EXPECT_EQ(shownTable().groupCount, 7);
    EXPECT_EQ(row(6).cellEditor(group)->text(), QStringLiteral("G"));
    EXPECT_EQ(model.state().statusMessage, "Added light group G");
    EXPECT_EQ(popover->rows().front(), rowOfA) << "rows follow their group";

    // Renames the new seventh group from G to Z. The button goes dead although just seven groups
    // exist, so the letter decides and not the count.
    table.setLightGroupValue("Z", cell(6, label).groupID, group);
    EXPECT_FALSE(add.isEnabled());
    // Clicking a disabled Qt button does nothing, so the count stays at seven.
    add.click();
    EXPECT_EQ(shownTable().groupCount, 7);
}

TEST_F(LightSettingsPopoverTest, RemoveWorksOnlyAboveOneGroup) {
    // The id is saved before the tap, since afterwards index 1 belongs to the group that moved up.
    const auto removed = cell(1, label).groupID;
    tap(*row(1).removeControl());
    EXPECT_EQ(shownTable().groupCount, 5);
    EXPECT_EQ(popover->rows().size(), 5u);
    for (const auto& group : table.visibleLightGroups()) {
        EXPECT_NE(group.id, removed);
    }
    EXPECT_EQ(model.state().statusMessage, "Removed light group");

    keepGroups(1);
    // Copies the whole table, because shownTable returns a reference that would change along with
    // the state and make the comparison pointless.
    const auto before = shownTable();
    tap(*row(0).removeControl());
    EXPECT_EQ(shownTable(), before);
}

TEST_F(LightSettingsPopoverTest, ResetReplacesTheTableWithoutAsking) {
    // Cutting the table to three groups makes it differ from the default in size as well as in
    // values, so the return to six rows shows a full replacement.
    keepGroups(3);
    popover->resetButton()->click();
    EXPECT_EQ(shownTable(), OrvoLightSettingsTable::default_());
    // The fixture's prompter records what it was asked to show; an empty list means no
    // confirmation came up.
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(popover->rows().size(), 6u);
    EXPECT_EQ(row(0).cellEditor(label)->text(), QString());
    EXPECT_EQ(model.state().statusMessage, "Light settings reset");
}

TEST_F(LightSettingsPopoverTest, ColumnPickerStaysOpenWhileColumnsAreSwitched) {
    auto& button = *popover->columnPickerButton();
    EXPECT_FALSE(popover->isShowingColumnPicker());
    button.click();
    ASSERT_TRUE(popover->columnPicker()->isPresented());
    EXPECT_TRUE(button.isActive());

    auto rows = popover->columnPickerRows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[8]->text(), QStringLiteral("Temp"));
    // Picker rows follow the column order: index 0 is the channel, 2 the type and 8 the
    // temperature.
    rows[0]->click();
    rows[2]->click();
    EXPECT_FALSE(rows[0]->isSelected());
    EXPECT_FALSE(shownTable().enabledColumns.contains(type));
    EXPECT_TRUE(popover->columnPicker()->isPresented());
    EXPECT_TRUE(popover->isShowingColumnPicker());

    // The only column shown stays shown.
    rows[0]->click();
    // The channel has just been switched back on and the type is still off, so toggling the other
    // seven leaves the channel alone.
    for (auto field : {group, label, modifier, power, meter, distance, colorTemperature}) {
        table.toggleLightSettingsColumn(field);
    }
    ASSERT_EQ(shownTable().enabledColumns, std::set<LightSettingsField>{channel});
    // The click is refused, and the row must still look selected, in step with the table.
    rows[0]->click();
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_EQ(shownTable().enabledColumns, std::set<LightSettingsField>{channel});

    // Dismissed from outside, the picker's flag goes back.
    popover->columnPicker()->hide();
    EXPECT_FALSE(popover->isShowingColumnPicker());
    EXPECT_FALSE(button.isActive());
}

TEST_F(LightSettingsPopoverTest, ArrowKeysMoveTheFocusClampedWithoutWrapping) {
    EXPECT_EQ(popover->focusedCell(), std::nullopt);
    ASSERT_EQ(popover->focusWidget(), popover->tableArea()) << "the keys reach the table";
    press(*popover->focusWidget(), Qt::Key_Right);
    EXPECT_EQ(popover->focusedCell(), cell(0, channel)) << "nothing focused: the top-left cell";
    EXPECT_EQ(popover->focusWidget(), row(0).cellEditor(channel));

    // From a cell's text field: up and down always move, left and right only at its edges.
    auto* editor = row(0).cellEditor(channel);
    press(*editor, Qt::Key_Down);
    EXPECT_EQ(popover->focusedCell(), cell(1, channel));
    auto* label1 = row(1).cellEditor(label);
    // What Qt delivers when a click or Tab focuses the field (the offscreen window is never
    // active, so setFocus alone sends nothing).
    label1->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(label1, &focusIn);
    EXPECT_EQ(popover->focusedCell(), cell(1, label)) << "a click or Tab sets the focus too";
    // The cursor stands after the first letter of "Fill". The first Left moves it to 0 inside the
    // text, and the second, now at the edge, moves to the type cell.
    label1->setCursorPosition(1);
    press(*label1, Qt::Key_Left);
    EXPECT_EQ(popover->focusedCell(), cell(1, label));
    EXPECT_EQ(label1->cursorPosition(), 0);
    press(*label1, Qt::Key_Left);
    EXPECT_EQ(popover->focusedCell(), cell(1, type));

    // From the type column six steps reach the last column. The other six must change nothing.
    for (int step = 0; step < 12; ++step) {
        popover->moveFocus(right);
    }
    EXPECT_EQ(popover->focusedCell(), cell(1, colorTemperature));
    // Four steps lead from row 1 to row 5, the last one, and the rest are clamped there.
    for (int step = 0; step < 8; ++step) {
        popover->moveFocus(down);
    }
    EXPECT_EQ(popover->focusedCell(), cell(5, colorTemperature));
    EXPECT_EQ(popover->focusWidget(), row(5).cellEditor(colorTemperature));

    // A focused cell whose column went away moves to the top-left cell on the next arrow.
    table.toggleLightSettingsColumn(colorTemperature);
    // Hiding the column does not clear the focus by itself; the old cell is kept until the next
    // move finds it gone.
    EXPECT_EQ(popover->focusedCell(), cell(5, colorTemperature));
    popover->moveFocus(up);
    EXPECT_EQ(popover->focusedCell(), cell(0, channel));
}

}  // namespace
}  // namespace lumora::testing

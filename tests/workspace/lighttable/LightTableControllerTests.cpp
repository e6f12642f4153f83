/*
 * Tests editing of a Set's light table, both as the controller shows it and as storage keeps it.
 * showTable writes rows straight to storage and has the controller reload them; the tests then
 * edit through lightTable() and compare its state with storedTable(). A table holds visible rows,
 * counted by groupCount, followed by hidden ones, and many cases turn on that difference.
 * showTable has to run first, because the other helpers use the model it opens.
 */
#include <gtest/gtest.h>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Field = LightSettingsField;

class LightTableControllerTest : public WorkspaceFixture {
protected:
    // The selected Set's table with rows named as given, of which the first `visible` show.
    DockViewModel& showTable(const std::vector<std::string>& names, int visible) {
        // Later calls reuse the open model and just replace its table, which lets a test loop over
        // several tables.
        if (!model) {
            model = &open();
        }
        std::vector<OrvoLightGroupSettings> rows;
        for (std::size_t index = 0; index < names.size(); ++index) {
            auto row = OrvoLightGroupSettings::newGroup(static_cast<int>(index));
            row.group = names[index];
            // Entered content keeps a small table from being widened to the default size.
            row.label = "Light " + std::to_string(index);
            rows.push_back(row);
        }
        storage().saveLightSettingsTable(visible, rows, OrvoLightSettingsTable::allColumns(),
                                         model->sets().selectedSetSlot());
        // The rows were saved behind the controller's back, so without the reload it would go on
        // showing the previous table.
        model->lightTable().reloadLightSettingsTable();
        return *model;
    }

    // With visibleOnly false the hidden rows are listed as well, after the visible ones.
    std::vector<std::string> groupNames(bool visibleOnly = true) const {
        std::vector<std::string> names;
        const auto rows = visibleOnly ? model->lightTable().visibleLightGroups()
                                      : model->lightTable().state().lightSettingsTable.groups;
        for (const auto& row : rows) {
            names.push_back(row.group);
        }
        return names;
    }

    std::optional<OrvoLightSettingsTable> storedTable() {
        return storage().loadLightSettingsTable(model->sets().selectedSetSlot());
    }

    // Null until the first showTable call; groupNames and storedTable use it without a check.
    DockViewModel* model = nullptr;
};

struct CellCase {
    const char* name;
    Field field;
    std::string typed;
    // The text expected back from the cell, which may be a default and not what was typed.
    std::string stored;
};

TEST_F(LightTableControllerTest, CellsKeepBlanksButNotLineBreaks) {
    auto& table = showTable({"A", "B"}, 2);
    // The id of the second row, which is why the stored and shown tables are compared at index 1.
    const auto row = table.lightTable().visibleLightGroups()[1].id;
    // Line breaks go and blanks stay: two leading blanks and one trailing blank survive around
    // 4800. A colour temperature with nothing else in it falls back to 5600, while an empty power
    // stays empty. The cases share one row, so each starts from the value the one before it left.
    for (const auto& cell : {
             CellCase{"blanks stay", Field::colorTemperature, "  4800 \n", "  4800 "},
             CellCase{"only blanks", Field::colorTemperature, "   ", "5600"},
             CellCase{"only a line break", Field::colorTemperature, "\n", "5600"},
             CellCase{"an empty power", Field::power, "", ""},
             CellCase{"a label", Field::label, "\r\nKey light\n", "Key light"},
         }) {
        SCOPED_TRACE(cell.name);
        table.lightTable().setLightGroupValue(cell.typed, row, cell.field);

        EXPECT_EQ(table.lightTable().lightGroupValue(row, cell.field), cell.stored);
        const auto stored = storedTable();
        ASSERT_TRUE(stored);
        // Each edit has to be in storage already, with no separate save.
        EXPECT_EQ(stored->groups[1], table.lightTable().state().lightSettingsTable.groups[1]);
    }
}

TEST_F(LightTableControllerTest, UnknownRowsReadEmptyAndIgnoreWrites) {
    auto& table = showTable({"A", "B"}, 2);
    const auto before = table.lightTable().state().lightSettingsTable;
    // A fresh random id, so it matches no row in the table.
    const auto stranger = Uuid::random();

    table.lightTable().setLightGroupValue("3", stranger, Field::power);

    EXPECT_EQ(table.lightTable().lightGroupValue(stranger, Field::power), "");
    // Compares the whole table, so a write that landed in another row would show as well.
    EXPECT_EQ(table.lightTable().state().lightSettingsTable, before);
}

struct LetterCase {
    const char* name;
    std::vector<std::string> rows;
    // How many of `rows` show; the rest are stored as hidden rows.
    int visible;
    // Empty when no letter is left to offer.
    std::optional<std::string> next;
};

TEST_F(LightTableControllerTest, NextLetterFollowsTheHighestVisibleLetter) {
    // The next letter is one past the highest single letter among the visible rows. A, B and D
    // give E, not the free C. With two rows visible, the hidden Q is passed over and B gives C.
    // Blanks and case are ignored, so " c " counts as C and gives D.
    for (const auto& letters : {
             LetterCase{"a gap is not filled", {"A", "B", "D"}, 3, "E"},
             LetterCase{"names are not letters", {"Key", "Fill"}, 2, "A"},
             LetterCase{"Z is the last", {"A", "Z"}, 2, std::nullopt},
             LetterCase{"hidden rows do not count", {"A", "B", "Q"}, 2, "C"},
             LetterCase{"a lower-case letter counts", {"a", " c "}, 2, "D"},
         }) {
        SCOPED_TRACE(letters.name);
        EXPECT_EQ(showTable(letters.rows, letters.visible).lightTable().nextLightGroupLetter(),
                  letters.next);
    }
}

TEST_F(LightTableControllerTest, AddedGroupsAreSortedInAmongTheVisibleOnes) {
    // The first four rows show and H is hidden.
    auto& table = showTable({"C", "Key", "A", "Fill", "H"}, 4);

    table.lightTable().addLightGroup(" b ");

    // The new name is trimmed and put in upper case, then all visible rows are sorted, so C, Key,
    // A and Fill become A, B, C, Fill, Key. H stays behind them and is not counted.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"A", "B", "C", "Fill", "Key"}));
    EXPECT_EQ(groupNames(false).back(), "H");
    EXPECT_EQ(table.lightTable().state().lightSettingsTable.groupCount, 5);
    EXPECT_EQ(table.state().statusMessage, "Added light group B");
    EXPECT_EQ(storedTable()->groupCount, 5);
    // Index 1 is the new B row, which starts with the default colour temperature.
    EXPECT_EQ(table.lightTable().lightGroupValue(table.lightTable().visibleLightGroups()[1].id,
                                                 Field::colorTemperature),
              "5600");
}

TEST_F(LightTableControllerTest, AddingIgnoresNonLettersAndAFullTable) {
    auto& table = showTable({"A", "B"}, 2);
    const auto before = table.lightTable().state().lightSettingsTable;
    table.lightTable().addLightGroup("BB");
    table.lightTable().addLightGroup("");
    EXPECT_EQ(table.lightTable().state().lightSettingsTable, before);

    // One row short of the limit of 26, so the next add fits and the one after it must change
    // nothing.
    showTable(std::vector<std::string>(25, "X"), 25);
    table.lightTable().addLightGroup("C");
    EXPECT_EQ(table.lightTable().state().lightSettingsTable.groupCount, 26);
    EXPECT_EQ(table.lightTable().state().lightSettingsTable.groups.size(), 26u);

    // Has to be a copy: a reference would follow the table and the comparison would prove nothing.
    const auto full = table.lightTable().state().lightSettingsTable;
    table.lightTable().addLightGroup("D");
    EXPECT_EQ(table.lightTable().state().lightSettingsTable, full);
}

TEST_F(LightTableControllerTest, HiddenRowsStayBehindAndTheTableNeverPasses26) {
    std::vector<std::string> names(26, "");
    for (int index = 0; index < 26; ++index) {
        names[index] = lightGroupLetter(index);
    }
    // A to X show, while Y and Z are hidden.
    auto& table = showTable(names, 24);

    table.lightTable().addLightGroup("Z");

    const auto& rows = table.lightTable().state().lightSettingsTable.groups;
    EXPECT_EQ(table.lightTable().state().lightSettingsTable.groupCount, 25);
    EXPECT_LE(rows.size(), 26u);
    EXPECT_EQ(table.lightTable().visibleLightGroups().back().group, "Z");
    // The added Z makes 25 visible rows, and two hidden ones would bring the total to 27. The last
    // hidden row, the old Z, gives way, so Y ends the table.
    EXPECT_EQ(rows.back().group, "Y");

    table.lightTable().removeLightGroup(table.lightTable().visibleLightGroups()[0].id, 0);
    EXPECT_EQ(table.lightTable().state().lightSettingsTable.groupCount, 24);
    EXPECT_EQ(groupNames().front(), "B");
    EXPECT_LE(table.lightTable().state().lightSettingsTable.groups.size(), 26u);
}

TEST_F(LightTableControllerTest, RemovingFallsBackToTheVisibleIndexAndKeepsTheLastGroup) {
    auto& table = showTable({"A", "B", "C"}, 3);

    // No row has this id, so the index decides. 7 is past the three visible rows and is taken as
    // the last one, which removes C.
    table.lightTable().removeLightGroup(Uuid::random(), 7);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(table.state().statusMessage, "Removed light group");

    table.lightTable().removeLightGroup(table.lightTable().visibleLightGroups()[0].id, 0);
    EXPECT_EQ(groupNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(storedTable()->groupCount, 1);

    // The id and index are both valid here, but a table keeps at least one visible group.
    table.lightTable().removeLightGroup(table.lightTable().visibleLightGroups()[0].id, 0);
    EXPECT_EQ(groupNames(), std::vector<std::string>{"B"});
}

TEST_F(LightTableControllerTest, TheLastColumnCannotBeSwitchedOff) {
    auto& table = showTable({"A"}, 1);
    const auto all = OrvoLightSettingsTable::allColumns();
    // Switches off each column except power, leaving a single one.
    for (auto field : all) {
        if (field != Field::power) {
            table.lightTable().toggleLightSettingsColumn(field);
        }
    }
    EXPECT_EQ(table.lightTable().visibleLightSettingsFields(), std::vector<Field>{Field::power});

    table.lightTable().toggleLightSettingsColumn(Field::power);
    EXPECT_EQ(table.lightTable().visibleLightSettingsFields(), std::vector<Field>{Field::power});

    // Power was on first, yet channel is listed before it: the fields follow the column order, not
    // the order of switching on.
    table.lightTable().toggleLightSettingsColumn(Field::channel);
    EXPECT_EQ(table.lightTable().visibleLightSettingsFields(),
              (std::vector<Field>{Field::channel, Field::power}));
    EXPECT_EQ(storedTable()->enabledColumns, (std::set<Field>{Field::channel, Field::power}));
}

TEST_F(LightTableControllerTest, ResetWritesTheDefaultTable) {
    auto& table = showTable({"A", "B"}, 2);

    table.lightTable().resetLightSettingsTable();

    EXPECT_EQ(table.lightTable().state().lightSettingsTable, OrvoLightSettingsTable::default_());
    // An empty optional would not equal the default table, so this also proves that the reset was
    // written to storage.
    EXPECT_EQ(storedTable(), OrvoLightSettingsTable::default_());
    EXPECT_EQ(table.state().statusMessage, "Light settings reset");
}

TEST_F(LightTableControllerTest, EachSetShowsItsOwnTableAndANewSetWritesNone) {
    auto& table = showTable({"A", "B"}, 2);
    table.lightTable().setLightGroupValue("2.8", table.lightTable().visibleLightGroups()[0].id,
                                          Field::meter);

    // Adding a Set also selects it, so the controller shows the new Set's table from here on.
    const auto added = table.sets().addSet(1);
    ASSERT_TRUE(added);
    EXPECT_EQ(table.lightTable().state().lightSettingsTable, OrvoLightSettingsTable::default_());
    // Showing the default table must not save it: the new Set has nothing in storage until it is
    // edited.
    EXPECT_FALSE(storage().loadLightSettingsTable(*added));

    // Going back loads the first Set's rows again, including the 2.8 entered before the switch.
    table.sets().selectSet(1);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(table.lightTable().lightGroupValue(table.lightTable().visibleLightGroups()[0].id,
                                                 Field::meter),
              "2.8");
}

}  // namespace
}  // namespace lumora::testing

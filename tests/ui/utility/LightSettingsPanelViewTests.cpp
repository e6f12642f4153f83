/*
 * Drives the light table panel through a real model and checks what the user would read and click.
 * The fixture opens a workspace, fills the sample values and lays the panel on a host strip. Each
 * test then changes the model's light table or clicks the panel, and reads the result back through
 * the panel's grid, count text or symbol colour. The changes go to the model and never to the
 * panel's labels, so the panel has to follow the model without being rebuilt.
 */
#include <gtest/gtest.h>

#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"
#include "ui/utility/LightSettingsCompactCell.h"
#include "ui/utility/LightSettingsCompactGrid.h"
#include "ui/utility/LightSettingsPanelView.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class LightSettingsPanelViewTest : public WorkspaceFixture {
protected:
    // The table is filled before the panel exists, so its first display already has the samples.
    // hostOnStrip makes the host the panel's parent, and the host deletes it on destruction.
    LightSettingsPanelViewTest() : model(open()) {
        fillLightTable(model);
        panel = new ui::LightSettingsPanelView(model);
        hostOnStrip(host, *panel, 262, 46);
    }

    ui::LightSettingsCompactCell& cell(int row, int column) {
        auto* found = panel->grid()->cell(row, column);
        EXPECT_NE(found, nullptr) << row << ", " << column;
        return *found;
    }

    DockViewModel& model;
    QWidget host;
    ui::LightSettingsPanelView* panel = nullptr;
};

TEST_F(LightSettingsPanelViewTest, ShowsTheCountAndTheFirstSixGroupsRowByRow) {
    EXPECT_EQ(panel->countText(), QStringLiteral("6 groups"));
    EXPECT_EQ(panel->height(), 46);
    EXPECT_EQ(panel->grid()->columnCount(), 3);
    EXPECT_EQ(panel->grid()->rowCount(), 2);
    EXPECT_EQ(cell(0, 2).letterText(), QStringLiteral("C"));
    EXPECT_EQ(cell(0, 2).valueTexts(), (QStringList{"Rim", "4.5", "Grid"}));
    EXPECT_EQ(cell(1, 0).letterText(), QStringLiteral("D"));
    // An untouched group shows dashes.
    EXPECT_EQ(cell(1, 2).valueTexts(), (QStringList{"-", "-", "-"}));

    // Nine groups: the header counts them all, the grid keeps six.
    for (int added = 0; added < 3; ++added) {
        // Each call asks for the next letter afresh, because the previous addition has just used
        // one up. Three additions take six groups to nine.
        model.lightTable().addLightGroup(*model.lightTable().nextLightGroupLetter());
    }
    EXPECT_EQ(panel->countText(), QStringLiteral("9 groups"));
    EXPECT_EQ(panel->grid()->columnCount(), 3);
    EXPECT_EQ(panel->grid()->rowCount(), 2);
    EXPECT_EQ(cell(1, 2).letterText(), QStringLiteral("F"));
}

TEST_F(LightSettingsPanelViewTest, SmallTablesLeaveEmptySlots) {
    auto& table = model.lightTable();
    // Groups leave from the back, so the first four stay, and slot (1, 0) is the fourth group
    // while (1, 1) and (1, 2) fall empty.
    while (table.state().lightSettingsTable.groupCount > 4) {
        table.removeLightGroup(table.visibleLightGroups().back().id, 0);
    }
    EXPECT_EQ(panel->countText(), QStringLiteral("4 groups"));
    ASSERT_EQ(panel->grid()->rowCount(), 2);
    EXPECT_TRUE(cell(1, 0).holdsGroup());
    for (int column : {1, 2}) {
        EXPECT_FALSE(cell(1, column).holdsGroup());
        EXPECT_EQ(cell(1, column).letterText(), QStringLiteral("-"));
        EXPECT_EQ(cell(1, column).valueTexts(), (QStringList{"", "", ""}));
    }

    // A value of spaces and line breaks reads "-" (the table gives a blank letter back its
    // letter, so only the pure rule meets a blank one).
    const auto first = table.visibleLightGroups().front().id;
    table.setLightGroupValue(" \n ", first, LightSettingsField::power);
    // Value texts run label, power, modifier, so index 1 is the power just written.
    EXPECT_EQ(cell(0, 0).valueTexts().at(1), QStringLiteral("-"));
}

TEST_F(LightSettingsPanelViewTest, ClicksToggleThePopoverFlagAndTheThemeRecolours) {
    panel->click();
    EXPECT_TRUE(model.lightTable().state().isLightSettingsPopoverOpen);
    panel->click();
    EXPECT_FALSE(model.lightTable().state().isLightSettingsPopoverOpen);
    // The third click shows that the flag toggles both ways and does not stick once closed.
    panel->click();
    EXPECT_TRUE(model.lightTable().state().isLightSettingsPopoverOpen);

    model.preferences().setThemeColor(ThemeColor::teal);
    EXPECT_EQ(panel->symbolColour(), ui::toQColor(accentColor(ThemeColor::teal)));
}

}  // namespace
}  // namespace lumora::testing

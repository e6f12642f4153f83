/*
 * Tests the whole utility region: the row of titles, the accessory beside them and the panel
 * below. A title click or a change in the preferences sets the selected panel in the model, and
 * the region answers by swapping panel and accessory. The light table's popover hangs on one flag
 * in the model that the button, the panel and an outside dismissal all change. Each test calls
 * makeRegion first, since the model and region pointers are null until then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>

#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/utility/LightSettingsPanelView.h"
#include "ui/utility/LightSettingsPopover.h"
#include "ui/utility/UtilityPanelPlace.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "ui/utility/UtilityPanelTitleButton.h"
#include "ui/utility/UtilityPanelTitleSelector.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class UtilityPanelRegionViewTest : public WorkspaceFixture {
protected:
    // Opens the workspace and builds the region in the wanted form before it is shown. The host
    // becomes its parent and deletes it, so the region pointer must not be deleted by a test.
    ui::UtilityPanelRegionView& makeRegion(bool compact = true) {
        model = &open();
        region = new ui::UtilityPanelRegionView(*model);
        region->setCompact(compact);
        hostOnStrip(host, *region, 278, 66);
        return *region;
    }

    ui::UtilityPanelTitleSelector& selector() { return *region->selector(); }
    // Reads the choice from the stored settings and not from the region, so a test can tell a
    // changed model from a changed display.
    UtilityPanel selectedPanel() const {
        return model->settings().state().orvoSettings.selectedUtilityPanel;
    }
    bool isPopoverOpen() const { return model->lightTable().state().isLightSettingsPopoverOpen; }

    // Sends the event straight to the widget, so the real pointer's place plays no part. The
    // positions are there because QEnterEvent requires them.
    static void enter(QWidget& widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&widget, &event);
    }
    static void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }

    DockViewModel* model = nullptr;
    QWidget host;
    ui::UtilityPanelRegionView* region = nullptr;
};

TEST_F(UtilityPanelRegionViewTest, TitlesShowInDisplayOrderWithSeparatorsBetween) {
    makeRegion();
    QStringList titles;
    QStringList helps;
    for (auto* title : selector().titleButtons()) {
        titles << title->text();
        helps << title->toolTip();
    }
    // The buttons show the titles in capitals, while the help texts keep their mixed case.
    EXPECT_EQ(titles, (QStringList{"CAPTURE MODE", "ADJUST", "LIGHT TABLE", "SCRIPTER"}));
    EXPECT_EQ(helps, (QStringList{"Capture Mode", "Capture One Adjust", "Light Settings Table",
                                  "Scripter"}));
    ASSERT_EQ(selector().separators().size(), 3u);
    for (auto* separator : selector().separators()) {
        EXPECT_EQ(separator->text(), QStringLiteral("|"));
    }
    // The first title has no separator before it.
    EXPECT_LT(selector().titleButtons().front()->x(), selector().separators().front()->x());
}

TEST_F(UtilityPanelRegionViewTest, ATitleClickSelectsThePanelAndSwapsItAtOnce) {
    makeRegion();
    EXPECT_EQ(selectedPanel(), UtilityPanel::captureMode);
    EXPECT_EQ(region->panel()->objectName(), QStringLiteral("CaptureModePanelView"));

    selector().titleButton(UtilityPanel::lightSettings)->click();
    EXPECT_EQ(selectedPanel(), UtilityPanel::lightSettings);
    auto* lightPanel = qobject_cast<ui::LightSettingsPanelView*>(region->panel());
    ASSERT_NE(lightPanel, nullptr);
    EXPECT_TRUE(lightPanel->isVisibleTo(&host));

    // A choice made elsewhere swaps the panel too; each showing starts afresh.
    model->preferences().selectUtilityPanel(UtilityPanel::scripter);
    EXPECT_EQ(region->panel()->objectName(), QStringLiteral("ScripterPanel"));
    // Moves away from the light table first, so that the next click on its title is a real change
    // and builds a panel again.
    model->preferences().selectUtilityPanel(UtilityPanel::captureOneAdjust);
    EXPECT_EQ(region->panel()->objectName(), QStringLiteral("CaptureOneAdjustPanelView"));
    selector().titleButton(UtilityPanel::lightSettings)->click();
    EXPECT_NE(region->panel(), lightPanel);
}

TEST_F(UtilityPanelRegionViewTest, SelectedTitleIsBrighterAndThePointersTitleBrightest) {
    makeRegion();
    selector().titleButton(UtilityPanel::lightSettings)->click();
    auto& adjust = *selector().titleButton(UtilityPanel::captureOneAdjust);
    auto& light = *selector().titleButton(UtilityPanel::lightSettings);
    auto& scripter = *selector().titleButton(UtilityPanel::scripter);
    // The first number is the title's opacity: 0.42 when selected, 0.23 at rest and 0.68 under the
    // pointer.
    EXPECT_EQ(light.look(), (UtilityPanelTitleLook{0.42, 0.79}));
    EXPECT_EQ(adjust.look(), (UtilityPanelTitleLook{0.23, 0.79}));

    enter(adjust);
    EXPECT_EQ(selector().hoveredPanel(), UtilityPanel::captureOneAdjust);
    EXPECT_EQ(adjust.look(), (UtilityPanelTitleLook{0.68, 1.0}));
    EXPECT_EQ(light.look(), (UtilityPanelTitleLook{0.42, 0.79}));

    // Straight onto the next title: the newer one stays lit when the older reports leaving.
    enter(scripter);
    leave(adjust);
    EXPECT_EQ(selector().hoveredPanel(), UtilityPanel::scripter);
    EXPECT_EQ(scripter.look().opacity, 0.68);
    EXPECT_EQ(adjust.look().opacity, 0.23);
    leave(scripter);
    EXPECT_EQ(selector().hoveredPanel(), std::nullopt);
    EXPECT_EQ(scripter.look(), (UtilityPanelTitleLook{0.23, 0.79}));
}

TEST_F(UtilityPanelRegionViewTest, AccessoryFollowsTheSelectedPanel) {
    makeRegion(false);
    EXPECT_EQ(selector().accessory(), nullptr);

    model->preferences().selectUtilityPanel(UtilityPanel::lightSettings);
    auto* button = selector().lightTableButton();
    ASSERT_NE(button, nullptr);
    // The compact button even in the regular form.
    EXPECT_EQ(button->size(), QSize(22, 16));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Open Light Table"));
    EXPECT_TRUE(button->isVisibleTo(&host));

    model->preferences().selectUtilityPanel(UtilityPanel::scripter);
    // The accessory is there but is not the light table button, so this getter must give null
    // instead of the scripter's menu.
    EXPECT_EQ(selector().lightTableButton(), nullptr);
    ASSERT_NE(selector().accessory(), nullptr);
    EXPECT_EQ(selector().accessory()->objectName(), QStringLiteral("ScripterPresetMenu"));

    model->preferences().selectUtilityPanel(UtilityPanel::captureOneAdjust);
    EXPECT_EQ(selector().accessory(), nullptr);
}

TEST_F(UtilityPanelRegionViewTest, LightTablePopoverFollowsItsFlag) {
    makeRegion();
    fillLightTable(*model);
    model->preferences().selectUtilityPanel(UtilityPanel::lightSettings);
    // Both references are taken after the light table is selected, because the button does not
    // exist for other panels. The selection then stays put, so they remain usable to the end of
    // the test.
    auto& button = *selector().lightTableButton();
    auto& popover = *selector().lightTablePopover();
    EXPECT_FALSE(popover.isPresented());
    EXPECT_FALSE(button.isActive());

    button.click();
    EXPECT_TRUE(isPopoverOpen());
    EXPECT_TRUE(popover.isPresented());
    EXPECT_TRUE(button.isActive());
    auto* firstContent = popover.findChild<ui::LightSettingsPopover*>();
    ASSERT_NE(firstContent, nullptr);
    // Leaves the picker open on purpose, so the second opening can show that this state is not
    // carried over.
    firstContent->columnPickerButton()->click();
    ASSERT_TRUE(firstContent->isShowingColumnPicker());

    // Dismissed from outside: the flag goes back and the highlight with it. The closing click
    // is not handed on, or the button or panel under it would toggle the popover open again.
    EXPECT_TRUE(popover.testAttribute(Qt::WA_NoMouseReplay));
    popover.hide();
    EXPECT_FALSE(isPopoverOpen());
    EXPECT_FALSE(button.isActive());

    // The panel toggles the same flag; the new opening starts with the picker hidden.
    auto& panel = *qobject_cast<ui::LightSettingsPanelView*>(region->panel());
    panel.click();
    EXPECT_TRUE(popover.isPresented());
    // Content released through deleteLater lives on until its deferred delete event is handled,
    // and no event loop runs here. Delivering those events now keeps findChild from returning the
    // first content again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* secondContent = popover.findChild<ui::LightSettingsPopover*>();
    ASSERT_NE(secondContent, nullptr);
    EXPECT_FALSE(secondContent->isShowingColumnPicker());
    // The cell focus starts empty as well, so the new content keeps nothing from the earlier
    // opening.
    EXPECT_EQ(secondContent->focusedCell(), std::nullopt);
    panel.click();
    EXPECT_FALSE(isPopoverOpen());
    EXPECT_FALSE(popover.isPresented());
}

TEST_F(UtilityPanelRegionViewTest, SqueezedTitlesShareOneSize) {
    // A narrow region at a large type size hands the titles less than they ask for, each a
    // different share of it.
    makeRegion();
    for (const int width : {150, 190, 230}) {
        region->setScales(1, 1.4);
        region->resize(width, 66);
        // Without an event loop a resize does not settle the nested layouts. They are activated
        // from the outside in, since each one needs the width its parent has just given it;
        // otherwise the font sizes would belong to the old width.
        region->layout()->activate();
        selector().layout()->activate();
        selector().titleButtons().front()->parentWidget()->layout()->activate();
        // One title serves as the measure for all. Its own fitted size would differ from the
        // others if each label were fitted to its own share of the width alone.
        const int size =
            selector().titleButton(UtilityPanel::captureMode)->label()->fittedFont().pixelSize();
        for (auto* title : selector().titleButtons()) {
            EXPECT_EQ(title->label()->fittedFont().pixelSize(), size)
                << title->text().toStdString() << " at " << width;
        }
    }
}

TEST_F(UtilityPanelRegionViewTest, CompactFormTightensTheTitleTracking) {
    makeRegion(false);
    auto& title = *selector().titleButton(UtilityPanel::captureMode);
    // Taken before the switch to the compact form. The text stays the same, so a smaller hint
    // afterwards comes from the tighter form and not from other words.
    const int regularWidth = title.sizeHint().width();
    region->setCompact(true);
    EXPECT_LT(title.sizeHint().width(), regularWidth);
    EXPECT_TRUE(region->isCompact());
}

}  // namespace
}  // namespace lumora::testing

/*
 * Drives real popover widgets for the four adjustment tools and checks their texts, visibility,
 * enabled state and stored selection after each click. A test usually writes preset state with
 * store(), builds popovers with makePopover() and clicks their buttons, then calls drain() where
 * the action has to reach Capture One. Selecting, removing and clearing a preset show their result
 * without a drain. The popovers of one test share a single view model, so a change made through
 * one of them, or directly on the model, reaches the others that are open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <memory>

#include "ui/adjust/AdjustPresetListRow.h"
#include "ui/adjust/AdjustSamples.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CompactAdjustButton.h"
#include "ui/kit/SmallSpinner.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum CaptureOneAdjustTool;

// Starts each test with a session assigned and the queue drained, so a bridge call that is pending
// later was caused by the test itself. The popovers live as long as the fixture, which lets a test
// keep references to several at once.
class CaptureOneAdjustPopoverTest : public WorkspaceFixture {
protected:
    // Capture One work waits for drain(), so a test can look at a running adjustment.
    CaptureOneAdjustPopoverTest() : model(openHeld()) {
        model.sessions().assignSession(openSession("Shoot"));
        drain();
    }

    // Holding starts before open(), so calls made while the workspace opens are queued too. This
    // is a function because model is a reference and has to be bound in the initializer list.
    DockViewModel& openHeld() {
        holdBridgeCalls();
        return open();
    }

    void drain() {
        // One release may lead to further queued calls, so this repeats until the queue is empty.
        // Only then does the run loop deliver what is left; the count is not checked again after
        // that.
        while (queuedExecutor.pendingCount() > 0) {
            releaseBridgeCalls();
        }
        runLoop.runUntilIdle();
    }

    // The returned reference stays valid when more popovers are made, because the vector may move
    // its pointers but not the widgets they own.
    ui::CaptureOneAdjustPopover& makePopover(CaptureOneAdjustTool tool) {
        popovers.push_back(std::make_unique<ui::CaptureOneAdjustPopover>(model, tool, [] {}));
        popovers.back()->show();
        return *popovers.back();
    }

    // The default slot 1 is the Set the tests work on. A test that adds another Set selects 1
    // again before it stores.
    void store(const CaptureOneAdjustState& state, int setSlot = 1) {
        storeAdjustState(storage(), model, setSlot, state);
    }

    // Rows dropped from the list go once Qt's loop is done with the click that dropped them.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Keeps the order of presetRows(), so comparing the result checks the sorting as well as the
    // names.
    static QStringList rowNames(const ui::CaptureOneAdjustPopover& popover) {
        QStringList names;
        for (auto* row : popover.presetRows()) {
            names.push_back(row->nameText());
        }
        return names;
    }
    // Returns a list rather than one name, so a test notices both a missing checkmark and a second
    // one.
    static QStringList checkedRows(const ui::CaptureOneAdjustPopover& popover) {
        QStringList names;
        for (auto* row : popover.presetRows()) {
            if (row->showsCheckmark()) {
                names.push_back(row->nameText());
            }
        }
        return names;
    }
    // isVisibleTo() leaves out whether the popover's own window is on screen and looks only at
    // what is hidden inside it. A part that does not exist counts as not shown.
    static bool shows(const ui::CaptureOneAdjustPopover& popover, const QWidget* part) {
        return part != nullptr && part->isVisibleTo(&popover);
    }
    // A hidden row gives an empty string, so text left in its label from earlier is not taken for
    // current feedback.
    static QString feedback(const ui::CaptureOneAdjustPopover& popover) {
        return shows(popover, popover.feedbackRow()) ? popover.feedbackText()->text() : QString();
    }

    // Replaces the whole recipe list. The names come by value so that each string can be moved
    // into the state. An empty list leaves nothing to save, which the save test uses to make a
    // save fail.
    void enableExportRecipes(std::vector<std::string> names) {
        captureOne.withState([&](auto& state) {
            state.tools.exportRecipes.clear();
            for (auto& name : names) {
                state.tools.exportRecipes.push_back({std::move(name), true, false});
            }
        });
    }

    DockViewModel& model;
    // In order of creation, so front() is a test's first popover and back() its latest. As a
    // member of the derived class it is destroyed before the base fixture and the run loop in it.
    std::vector<std::unique_ptr<ui::CaptureOneAdjustPopover>> popovers;
};

TEST_F(CaptureOneAdjustPopoverTest, AToolWithoutPresetsSaysSoAndOffersOnlySave) {
    auto& popover = makePopover(guides);
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("None saved"));
    EXPECT_EQ(popover.savedRow()->accessibleName(), QStringLiteral("Saved Guides presets"));
    EXPECT_EQ(popover.width(), 232);
    EXPECT_FALSE(shows(popover, popover.emptyListText()));

    // The list area opens even without entries and shows its text in place of the list, so
    // showsPresets() is true while presetList() stays hidden.
    popover.savedRow()->click();
    EXPECT_TRUE(popover.showsPresets());
    EXPECT_TRUE(shows(popover, popover.emptyListText()));
    EXPECT_EQ(popover.emptyListText()->text(), QStringLiteral("No saved presets yet."));
    EXPECT_FALSE(shows(popover, popover.presetList()));

    EXPECT_TRUE(popover.saveButton()->isEnabled());
    EXPECT_DOUBLE_EQ(popover.saveButton()->contentOpacity(), 1);
    // A disabled button is dimmed to 0.45 as well as being switched off; an enabled one is drawn
    // at 1.
    for (auto* button : {popover.applyButton(), popover.clearButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_DOUBLE_EQ(button->contentOpacity(), 0.45);
    }
    // The active style belongs to Apply whatever its state: here Apply is disabled and still has
    // it, while the enabled Save does not.
    EXPECT_TRUE(popover.applyButton()->isActiveStyle());
    EXPECT_FALSE(popover.saveButton()->isActiveStyle());
    EXPECT_EQ(
        popover.clearButton()->toolTip(),
        QStringLiteral("Clear the selection without removing presets or changing Capture One."));

    popover.savedRow()->click();
    EXPECT_FALSE(popover.showsPresets());
    EXPECT_FALSE(shows(popover, popover.emptyListText()));
}

TEST_F(CaptureOneAdjustPopoverTest, TheSelectionDecidesTheValueTheCheckmarkAndTheActions) {
    auto state = sampleAdjustState();
    // Overlays: an entry, no selection. Exports: a selection naming no entry (a damaged file).
    addPresets(state.exports, {"JPEG"});
    // A random id matches none of the entries, so the bank has a selection that cannot be resolved
    // to a name.
    state.exports.selectedID = Uuid::random();
    store(state);

    struct Case {
        CaptureOneAdjustTool tool;
        QString value;
        QStringList checked;
        bool actionsEnabled;
    };
    // Exports has to stay last, because the code after the loop takes the popover with the damaged
    // selection from popovers.back().
    const Case cases[] = {
        {guides, "Thirds", {"Thirds"}, true},
        {overlays, "None selected", {}, false},
        // Apply and Clear test the selected id alone.
        {exports, "None selected", {}, true},
    };
    for (const auto& c : cases) {
        auto& popover = makePopover(c.tool);
        popover.savedRow()->click();
        EXPECT_EQ(popover.savedValueText(), c.value) << toRawValue(c.tool);
        EXPECT_EQ(popover.savedRow()->accessibleDescription(), c.value) << toRawValue(c.tool);
        EXPECT_EQ(checkedRows(popover), c.checked) << toRawValue(c.tool);
        EXPECT_EQ(popover.applyButton()->isEnabled(), c.actionsEnabled) << toRawValue(c.tool);
        EXPECT_EQ(popover.clearButton()->isEnabled(), c.actionsEnabled) << toRawValue(c.tool);
        EXPECT_DOUBLE_EQ(popover.applyButton()->contentOpacity(), c.actionsEnabled ? 1 : 0.45);
    }

    // Applying the damaged selection fails in the view model, shown as this tool's feedback.
    auto& damaged = *popovers.back();
    // The button is enabled because an id is set, so the click gets through and the missing entry
    // is only noticed while applying.
    damaged.applyButton()->click();
    drain();
    EXPECT_EQ(feedback(damaged), QStringLiteral("No saved export recipes to apply"));
    // A failure is drawn in this light red; the neutral message in the feedback test further down
    // is white at 0.78 opacity.
    EXPECT_EQ(damaged.feedbackText()->palette().color(QPalette::WindowText),
              QColor::fromRgbF(1.0f, 0.56f, 0.51f));
}

TEST_F(CaptureOneAdjustPopoverTest, TheListShowsTheNewestFirstAndScrollsPastFiveRows) {
    CaptureOneAdjustState state;
    addPresets(state.overlays, {"One", "Two", "Three"});
    store(state);
    auto& popover = makePopover(overlays);
    popover.savedRow()->click();
    EXPECT_EQ(rowNames(popover), (QStringList{"Three", "Two", "One"}));
    // Three rows take 78, which is 26 for each row.
    EXPECT_EQ(popover.presetList()->height(), 78);
    EXPECT_EQ(popover.presetRows().front()->removeButton()->toolTip(),
              QStringLiteral("Remove Three"));
    EXPECT_EQ(popover.presetRows().front()->selectButton()->toolTip(), QStringLiteral("Three"));

    // The local state still holds the first three presets, so the second store() writes six. The
    // open popover has to follow without being made again.
    addPresets(state.overlays, {"Four", "Five", "Six"});
    store(state);
    EXPECT_EQ(rowNames(popover), (QStringList{"Six", "Five", "Four", "Three", "Two", "One"}));
    // The height stops at five rows, 5 x 26 = 130, although six rows exist; the sixth is reached
    // by scrolling.
    EXPECT_EQ(popover.presetList()->height(), 130);
}

TEST_F(CaptureOneAdjustPopoverTest, RemovingKeepsTheListOpenAndTheCheckmarkFollowsTheSelection) {
    CaptureOneAdjustState state;
    addPresets(state.guides, {"A", "B", "C"});
    // Entries are kept oldest first, so index 1 is "B". In the reversed list "B" is at index 1 as
    // well, which is why the row removed below is the selected one.
    state.guides.selectedID = state.guides.entries[1].id;
    store(state);
    auto& popover = makePopover(guides);
    popover.savedRow()->click();
    ASSERT_EQ(rowNames(popover), (QStringList{"C", "B", "A"}));

    popover.presetRows()[1]->removeButton()->click();
    // The removed row is deleted later through a posted event, so that event has to run before the
    // rows are read again.
    settle();
    EXPECT_TRUE(popover.showsPresets());
    EXPECT_EQ(rowNames(popover), (QStringList{"C", "A"}));
    // The selection moved to the last remaining entry, the top row.
    EXPECT_EQ(checkedRows(popover), QStringList{"C"});
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("C"));
    EXPECT_EQ(feedback(popover), QStringLiteral("Removed saved preset."));

    // Selecting closes the list; Clear keeps the entries.
    popover.presetRows()[1]->selectButton()->click();
    EXPECT_FALSE(popover.showsPresets());
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("A"));
    EXPECT_EQ(feedback(popover), QStringLiteral("Preset selected. Click Apply to restore it."));
    popover.clearButton()->click();
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("None selected"));
    EXPECT_EQ(feedback(popover), QStringLiteral("Cleared selection."));
    // Clear has dropped only the selection: "A" and "C" are both still stored after "B" was
    // removed.
    EXPECT_EQ(model.adjust().state().captureOneAdjustState.guides.entries.size(), 2u);
}

TEST_F(CaptureOneAdjustPopoverTest, OnlyTheStylesPopoverHasNoNameRow) {
    EXPECT_EQ(makePopover(styles).nameField(), nullptr);
    // Looks for the surrounding row as well, so an empty row left in the styles popover would also
    // fail the test.
    EXPECT_EQ(makePopover(styles).findChild<QWidget*>("AdjustPresetNameRow"), nullptr);
    for (const auto tool : {guides, overlays, exports}) {
        auto& popover = makePopover(tool);
        ASSERT_NE(popover.nameField(), nullptr) << toRawValue(tool);
        EXPECT_EQ(popover.nameField()->placeholderText(), QStringLiteral("Name for this save"));
        EXPECT_EQ(popover.nameField()->accessibleName(), QStringLiteral("Preset name"));
    }
    // A style's Save still goes to the view model, which names the style itself.
    auto& stylesPopover = *popovers.front();
    stylesPopover.saveButton()->click();
    drain();
    // Stops the test here if there is no feedback, since the next line dereferences the optional.
    ASSERT_TRUE(model.adjust().state().adjustmentFeedback.has_value());
    EXPECT_EQ(model.adjust().state().adjustmentFeedback->tool, styles);
    EXPECT_FALSE(feedback(stylesPopover).isEmpty());
}

TEST_F(CaptureOneAdjustPopoverTest, FeedbackShowsOnlyForItsToolAndTheSelectedSet) {
    store(sampleAdjustState());
    auto& guidesPopover = makePopover(guides);
    auto& overlaysPopover = makePopover(overlays);
    EXPECT_FALSE(shows(guidesPopover, guidesPopover.feedbackRow()));

    // Guides has a selection in the sample state, so Clear is enabled and leaves a message for
    // this tool only.
    guidesPopover.clearButton()->click();
    EXPECT_EQ(feedback(guidesPopover), QStringLiteral("Cleared selection."));
    EXPECT_EQ(guidesPopover.feedbackText()->palette().color(QPalette::WindowText),
              QColor::fromRgbF(1, 1, 1, 0.78f));
    EXPECT_FALSE(shows(guidesPopover, guidesPopover.progress()));
    EXPECT_FALSE(shows(overlaysPopover, overlaysPopover.feedbackRow()));

    // The feedback names Set 1; on another Set it is not shown.
    const int second = *model.sets().addSet(1);
    model.sets().selectSet(second);
    drain();
    EXPECT_FALSE(shows(guidesPopover, guidesPopover.feedbackRow()));
    // The message was hidden by the change of Set, not discarded, so it is back once its own Set
    // is selected again.
    model.sets().selectSet(1);
    drain();
    EXPECT_EQ(feedback(guidesPopover), QStringLiteral("Cleared selection."));
}

TEST_F(CaptureOneAdjustPopoverTest, AnotherSetClosesTheListAndDropsTheTypedName) {
    const int second = *model.sets().addSet(1);
    // Selects Set 1 explicitly, so the test does not depend on which Set is selected after
    // addSet().
    model.sets().selectSet(1);
    drain();
    store(sampleAdjustState());
    auto& popover = makePopover(guides);
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("Thirds"));
    popover.savedRow()->click();
    popover.nameField()->setText("Tethered Wide");
    EXPECT_EQ(popover.presetName(), "Tethered Wide");

    model.sets().selectSet(second);
    drain();
    EXPECT_FALSE(popover.showsPresets());
    EXPECT_EQ(popover.presetName(), "");
    EXPECT_TRUE(popover.nameField()->text().isEmpty());
    // Presets were stored for Set 1 only, so the new Set has none to show.
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("None saved"));
}

TEST_F(CaptureOneAdjustPopoverTest, ASaveEmptiesTheNameOnlyAfterItsOwnSuccess) {
    auto& popover = makePopover(exports);

    // Nothing to save: the name stays for another try.
    enableExportRecipes({});
    popover.nameField()->setText("Web");
    popover.saveButton()->click();
    drain();
    EXPECT_EQ(feedback(popover),
              QStringLiteral("Check an export recipe in Capture One before saving."));
    // Only a successful save empties the field; after this failure the same name is used by the
    // next click.
    EXPECT_EQ(popover.nameField()->text(), QStringLiteral("Web"));

    enableExportRecipes({"JPEG", "TIFF"});
    popover.saveButton()->click();
    drain();
    EXPECT_EQ(feedback(popover), QStringLiteral("Saved 2 recipes"));
    EXPECT_TRUE(popover.nameField()->text().isEmpty());
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("Web"));

    // A name typed while the save runs stays when it ends; meanwhile the list and the actions
    // wait and this tool's popover spins.
    popover.nameField()->setText("Print");
    popover.saveButton()->click();
    // Runs the loop without releasing the held bridge call, so the save has started but cannot
    // finish until drain().
    runLoop.runUntilIdle();
    auto& other = makePopover(guides);
    EXPECT_FALSE(popover.actionRow()->isEnabled());
    // One running adjustment blocks the actions of the other tools too, although the message and
    // the spinner appear only in the popover of the tool that is saving.
    EXPECT_FALSE(other.actionRow()->isEnabled());
    EXPECT_FALSE(popover.presetList()->isEnabled());
    EXPECT_EQ(feedback(popover), QStringLiteral("Saving\u2026"));
    EXPECT_TRUE(shows(popover, popover.progress()));
    EXPECT_FALSE(shows(other, other.feedbackRow()));
    popover.nameField()->setText("Print 2");
    drain();
    EXPECT_EQ(feedback(popover), QStringLiteral("Saved 2 recipes"));
    EXPECT_FALSE(shows(popover, popover.progress()));
    EXPECT_TRUE(popover.actionRow()->isEnabled());
    EXPECT_EQ(popover.nameField()->text(), QStringLiteral("Print 2"));
    // The preset got the name as it was at the click, "Print", while the field keeps the later
    // "Print 2".
    EXPECT_EQ(popover.savedValueText(), QStringLiteral("Print"));
}

}  // namespace
}  // namespace lumora::testing

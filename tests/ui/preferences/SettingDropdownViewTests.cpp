/*
 * Drives the setting dropdowns by clicking their rows and options, then checks the widgets, the
 * stored settings and the status text. The views come from dropdown() and share one model, so a
 * choice in one of them, or a change stored directly, has to show in others that already exist.
 * openList() and choose() carry the clicks. Where a test needs a row's full texts it asks
 * settingDropdownRow(), and so holds the view against the table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <functional>

#include "PreferencesViewFixture.h"
#include "support/qt/ReaderNotices.h"
#include "ui/kit/QtColors.h"
#include "ui/preferences/SettingsChevron.h"
#include "ui/preferences/SettingsInlinePicker.h"
#include "ui/preferences/SettingsLeadingIcon.h"

namespace lumora::testing {
namespace {

class SettingDropdownViewTest : public PreferencesViewFixture {
protected:
    // The click toggles the list, so this is for a closed dropdown. On failure ASSERT_TRUE leaves
    // just this helper, and the calling test goes on.
    void openList(ui::SettingDropdownView& view) {
        view.row()->click();
        ASSERT_TRUE(view.isShowingPicker());
    }
    // Opens the list first if needed, since clicking the row of an open one would close it. A
    // wrong index throws from at(), and the run to idle lets the effects of the choice settle
    // before the caller checks them.
    void choose(ui::SettingDropdownView& view, std::size_t index) {
        if (!view.isShowingPicker()) {
            openList(view);
        }
        view.optionRows().at(index)->click();
        runLoop.runUntilIdle();
    }
    std::filesystem::path settingsFile() { return root() / "settings.json"; }
};

TEST_F(SettingDropdownViewTest, EachMemberShowsTheTablesRowForTheStoredSettings) {
    // Stored before the dropdowns are made, so a new view has to take its texts from the model as
    // it stands.
    model().settings().changeAndStore([](OrvoSettings& stored) {
        stored.slotLabelStyle = "cam";
        stored.dockEdge = DockEdge::right;
        stored.themeColor = ThemeColor::purple;
        stored.folderRefreshCadence = FolderRefreshCadence::manual;
    });
    for (const auto which : allSettingDropdowns()) {
        const auto expected = settingDropdownRow(which, settings());
        SCOPED_TRACE(expected.title);
        auto& view = dropdown(which);
        EXPECT_FALSE(view.isShowingPicker()) << "a new dropdown starts closed";
        EXPECT_EQ(view.titleLabel()->text().toStdString(), expected.title);
        EXPECT_EQ(view.valueLabel()->text().toStdString(), expected.valueText);
        // A row leads with either an icon or a colour dot; the theme color is the one without a
        // symbol.
        if (expected.symbol) {
            ASSERT_NE(view.icon(), nullptr);
            EXPECT_EQ(view.icon()->systemName(), *expected.symbol);
        } else {
            EXPECT_EQ(view.icon(), nullptr);
            EXPECT_NE(view.dot(), nullptr);
        }
        if (expected.description) {
            ASSERT_NE(view.descriptionLabel(), nullptr);
            EXPECT_EQ(view.descriptionLabel()->text().toStdString(), *expected.description);
        } else {
            EXPECT_EQ(view.descriptionLabel(), nullptr);
        }
        // Fatal, as the loop below indexes both lists together.
        ASSERT_EQ(view.optionRows().size(), expected.options.size());
        for (std::size_t index = 0; index < expected.options.size(); ++index) {
            const auto& option = expected.options[index];
            const auto* row = view.optionRows()[index];
            EXPECT_EQ(row->text().toStdString(), option.title);
            EXPECT_EQ(row->isSelected(), option.isSelected) << option.title;
            // Compares whether there is a swatch, not which colour it has.
            EXPECT_EQ(row->colour().has_value(), option.swatch.has_value());
            EXPECT_EQ(row->toolTip().toStdString(), option.helpText.value_or(""));
        }
    }
}

// One choice and its effects: index counts from 0 in the list's order, status is the message the
// choice has to produce, and stored tells whether the setting took the new value.
struct ChoiceCase {
    SettingDropdown dropdown;
    std::size_t index;
    std::string status;
    std::function<bool(const OrvoSettings&)> stored;
    // Choosing the current option again runs the setter, which saves again.
    bool runsAgain;
};

TEST_F(SettingDropdownViewTest, AChoiceGoesToItsSetterClosesTheListAndAgainRunsOnlyForSome) {
    // Settings carry over from case to case, as the dropdowns share the model. In the cases ending
    // in false, index has to name an option that isn't current yet, or the first choice would
    // leave no status.
    const ChoiceCase cases[] = {
        {SettingDropdown::setLabel, 1, "Set indicator: Look",
         [](const OrvoSettings& s) { return s.slotLabelStyle == "LOOK"; }, true},
        {SettingDropdown::cameraSlotAssignment, 1, "Manual Camera Slot Assignment",
         [](const OrvoSettings& s) { return s.cameraSlotMode == CameraSlotMode::manual; }, true},
        {SettingDropdown::sessionWorkflowMode, 1, "Vura Zezarud",
         [](const OrvoSettings& s) { return s.sessionWorkflowMode == SessionWorkflowMode::multi; },
         false},
        {SettingDropdown::folderRefreshCadence, 2, "Folder refresh: 60 sec",
         [](const OrvoSettings& s) {
             return s.folderRefreshCadence == FolderRefreshCadence::sixtySeconds;
         },
         false},
        {SettingDropdown::referenceScope, 1, "References: General",
         [](const OrvoSettings& s) { return s.referenceFileScope == ReferenceFileScope::general; },
         false},
        {SettingDropdown::windowBehavior, 1, "Window behavior: Normal Window",
         [](const OrvoSettings& s) {
             return s.windowStackingMode == WindowStackingMode::normalWindow;
         },
         true},
        {SettingDropdown::dockPosition, 1, "Dock position: Bottom",
         [](const OrvoSettings& s) { return s.dockEdge == DockEdge::bottom; }, true},
        {SettingDropdown::themeColor, 1, "Theme color: Blue",
         [](const OrvoSettings& s) { return s.themeColor == ThemeColor::blue; }, true},
    };
    StatusHistory history(model());
    for (const auto& choice : cases) {
        auto& view = dropdown(choice.dropdown);
        SCOPED_TRACE(view.titleLabel()->text().toStdString());
        choose(view, choice.index);
        EXPECT_TRUE(choice.stored(settings()));
        EXPECT_TRUE(history.contains(choice.status));
        EXPECT_FALSE(view.isShowingPicker());
        EXPECT_TRUE(view.optionRows()[choice.index]->isSelected());
        EXPECT_EQ(view.valueLabel()->text(), view.optionRows()[choice.index]->text());

        // With the file gone, its return is the proof of a second save. Choosing Look twice writes
        // it again, so it exists; choosing Vura Zezarud twice saves nothing, so it stays missing.
        std::filesystem::remove(settingsFile());
        choose(view, choice.index);
        EXPECT_FALSE(view.isShowingPicker());
        EXPECT_EQ(std::filesystem::exists(settingsFile()), choice.runsAgain);
    }
}

TEST_F(SettingDropdownViewTest, ASecondClickOnTheRowClosesWithoutAChoice) {
    auto& view = dropdown(SettingDropdown::dockPosition);
    const auto before = settings();
    const auto statusBefore = status();
    openList(view);
    EXPECT_TRUE(view.chevron()->isExpanded());
    view.row()->click();
    EXPECT_FALSE(view.isShowingPicker());
    EXPECT_FALSE(view.chevron()->isExpanded());
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(status(), statusBefore);
}

TEST_F(SettingDropdownViewTest, AnOpenListClosesWithItsWindowAndHandsTheFocusToItsRow) {
    auto& view = dropdown(SettingDropdown::windowBehavior);
    QWidget& window = *view.window();
    window.activateWindow();
    openList(view);
    view.optionRows().at(1)->setFocus(Qt::TabFocusReason);
    // focusWidget() gives the window's own focus child, so this check doesn't need the window to
    // be the active one.
    ASSERT_EQ(window.focusWidget(), view.optionRows().at(1));

    window.hide();
    EXPECT_FALSE(view.isShowingPicker());
    EXPECT_FALSE(view.chevron()->isExpanded());
    window.show();
    EXPECT_FALSE(view.isShowingPicker()) << "opened again, the list stays closed";
    // The option that had the focus belongs to the closed list, so the focus has to move to the
    // row, from where the keyboard can open the list again.
    EXPECT_EQ(window.focusWidget(), view.row());
}

TEST_F(SettingDropdownViewTest, OpenedFromTheKeyboardTheListSaysItsNameAndValue) {
    auto& view = dropdown(SettingDropdown::windowBehavior);
    QWidget& window = *view.window();
    const auto said = [&window] { return readerNoticesSaid(window); };
    // Both openings in this test go through click(); what sets the second apart is the focus that
    // the row is given first.
    openList(view);
    view.row()->click();
    EXPECT_TRUE(said().isEmpty()) << "a click says nothing; the list shows";

    window.show();
    window.activateWindow();
    // hasFocus() needs an active window, so the activation has to be processed before the focus is
    // checked.
    QApplication::processEvents();
    view.row()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view.row()->hasFocus());
    openList(view);
    const QString opened = QString::fromStdString(view.shownRow().title) +
                           QStringLiteral(" list, ") +
                           QString::fromStdString(view.shownRow().valueText);
    EXPECT_EQ(said(), QStringList{opened});
    EXPECT_TRUE(opened.startsWith(QStringLiteral("Window Behavior list, ")));
    view.row()->click();
    // The earlier notice is still in the list, so a size of 1 means that closing added none.
    EXPECT_EQ(said().size(), 1) << "closing says nothing";
}

TEST_F(SettingDropdownViewTest, OpenListsStayOpenInPlaceThroughChanges) {
    auto& window = dropdown(SettingDropdown::windowBehavior);
    auto& theme = dropdown(SettingDropdown::themeColor);
    openList(window);
    openList(theme);
    // Copies the row pointers, so the comparison further down can tell rows updated in place from
    // rows built anew.
    const auto rows = window.optionRows();
    EXPECT_TRUE(window.isShowingPicker()) << "opening one leaves the other open";

    // Ten refreshes a second with the Lock on, and a change made elsewhere.
    for (int tick = 0; tick < 10; ++tick) {
        model().setDockVisualScale(1.0);
    }
    // Goes past the dropdown, whose mark and value then have to follow the model while its list is
    // open.
    model().preferences().setWindowStackingMode(WindowStackingMode::menuBar);
    // The theme list is open already, so this clicks option 4, Pink, directly. The list in which
    // the choice was made closes, the other stays.
    choose(theme, 4);
    EXPECT_TRUE(window.isShowingPicker());
    EXPECT_EQ(window.optionRows(), rows) << "the same rows, updated in place";
    EXPECT_TRUE(window.optionRows()[0]->isSelected());
    EXPECT_EQ(window.valueLabel()->text(), "System Tray");
    EXPECT_FALSE(theme.isShowingPicker());
}

TEST_F(SettingDropdownViewTest, StoredTextsOutsideTheChoicesShowAsTheStripReadsThem) {
    auto& label = dropdown(SettingDropdown::setLabel);
    auto& theme = dropdown(SettingDropdown::themeColor);
    // Both dropdowns exist before this change and have to update. The padded look is trimmed and
    // upper-cased to match Look, and captureOne, which the list doesn't offer, reads as Orange.
    model().settings().changeAndStore([](OrvoSettings& stored) {
        stored.slotLabelStyle = "  look ";
        stored.themeColor = ThemeColor::captureOne;
    });
    EXPECT_EQ(label.valueLabel()->text(), "Look");
    EXPECT_TRUE(label.optionRows()[1]->isSelected());
    EXPECT_EQ(theme.valueLabel()->text(), "Orange");
    EXPECT_TRUE(theme.optionRows()[0]->isSelected());
    EXPECT_EQ(theme.shownRow().dotColour, accentColor(ThemeColor::orange));

    // No option matches SCENE, so value, description and mark all fall back to the first, Set.
    model().settings().changeAndStore(
        [](OrvoSettings& stored) { stored.slotLabelStyle = "SCENE"; });
    EXPECT_EQ(label.valueLabel()->text(), "Set");
    EXPECT_EQ(label.descriptionLabel()->text(), "Label slots as Set 1, Set 2, Set 3.");
    EXPECT_TRUE(label.optionRows()[0]->isSelected());

    // Orange is already marked although captureOne is stored. The setter runs all the same and
    // replaces the stored value with orange.
    choose(theme, 0);
    EXPECT_EQ(settings().themeColor, ThemeColor::orange);
}

TEST_F(SettingDropdownViewTest, VuraZezarudLeavesOnlyManualAssignmentToChoose) {
    auto& camera = dropdown(SettingDropdown::cameraSlotAssignment);
    auto& session = dropdown(SettingDropdown::sessionWorkflowMode);
    EXPECT_EQ(camera.valueLabel()->text(), "Auto Camera Slot Assignment");

    // The session choice reaches the camera dropdown too: its value turns to manual without a
    // click there.
    choose(session, 1);
    EXPECT_EQ(camera.valueLabel()->text(), "Manual Camera Slot Assignment");
    EXPECT_EQ(camera.descriptionLabel()->text(),
              "Vura Zezarud uses manual assignment so each camera stays linked to its assigned "
              "session.");
    openList(camera);
    auto* automatic = camera.optionRows()[0];
    EXPECT_FALSE(automatic->isEnabled());
    EXPECT_DOUBLE_EQ(automatic->opacity(), 0.38);
    EXPECT_EQ(automatic->toolTip(), "Automatic assignment is disabled in Vura Zezarud mode.");
    // Qt ignores click() on a disabled button, so neither the setting nor the open list changes.
    // The manual mode checked next was stored by the session choice.
    automatic->click();
    EXPECT_EQ(settings().cameraSlotMode, CameraSlotMode::manual);
    EXPECT_TRUE(camera.isShowingPicker()) << "a disabled choice is no choice";
    EXPECT_TRUE(camera.optionRows()[1]->isEnabled());
    EXPECT_DOUBLE_EQ(camera.optionRows()[1]->opacity(), 1);
}

// Both descriptions get the same height of 24, so switching the scope doesn't shift what lies
// below.
TEST_F(SettingDropdownViewTest, ReferenceScopeDescriptionKeepsItsHeightForEitherScope) {
    auto& scope = dropdown(SettingDropdown::referenceScope);
    EXPECT_EQ(scope.descriptionLabel()->height(), 24);
    choose(scope, 1);
    EXPECT_EQ(scope.descriptionLabel()->height(), 24);
    // Masks out the other flags, so the horizontal alignment plays no part.
    EXPECT_EQ(scope.descriptionLabel()->alignment() & Qt::AlignTop, Qt::AlignTop);
}

}  // namespace
}  // namespace lumora::testing

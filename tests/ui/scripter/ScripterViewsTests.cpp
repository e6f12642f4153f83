/*
 * Works the Scripter panels as a user would: clicks, drags, drops and typed names go to real
 * widgets, and the outcome is read from those widgets and from model.scripter(). A fake in-process
 * runner stands in for running scripts and records what was loaded. Deferred work completes only
 * when a test runs runLoop or processes Qt events, which lets it look at the state before and
 * after. Both the six-button strip grid and the sidebar column are covered, along with the preset
 * menu and the error alert that open panels share.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "support/FakeInProcessScriptRunner.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/scripter/ScripterErrorAlert.h"
#include "ui/scripter/ScripterPanelView.h"
#include "ui/scripter/ScripterPresetMenu.h"
#include "ui/scripter/ScripterSlotButton.h"
#include "ui/scripter/SideScripterPanelView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

class ScripterViewsTest : public WorkspaceFixture {
protected:
    // Set in the constructor so that the fake is in place before a test calls open().
    ScripterViewsTest() { scripterScripts = &scripts; }

    // The host owns the panel as its Qt parent, so the returned reference is good only while the
    // host lives. The panel is added before host.show(), which then shows it along with the host.
    ui::ScripterPanelView& makePanel(DockViewModel& model, QWidget& host, int width = 300,
                                     int height = 120) {
        auto* panel = new ui::ScripterPanelView(model, &host);
        host.resize(width, height);
        panel->setGeometry(0, 0, width, height);
        host.show();
        return *panel;
    }

    // The contents are the same whatever the name, so Readme.txt differs from First.scpt by its
    // name alone when the store refuses it.
    fs::path userScript(const std::string& name) {
        const auto file = folder / "user" / name;
        fs::create_directories(file.parent_path());
        writeFile(file, "on run\nend run\n");
        return file;
    }

    // A drag carrying these URLs (and text) entering the widget, or dropped on it; whether the
    // widget took it.
    template <typename Event>
    static bool sendDrag(QWidget& target, const QList<QUrl>& urls, const QString& text) {
        QMimeData data;
        // Empty URLs or text are left out altogether, so the drag does not offer a format it has
        // no data for.
        if (!urls.isEmpty()) {
            data.setUrls(urls);
        }
        if (!text.isEmpty()) {
            data.setText(text);
        }
        // QDragEnterEvent and QDropEvent can both be built from these arguments, which is what
        // lets one template serve both. The event only points at the data, and sendEvent returns
        // after delivery, so a local QMimeData lives long enough.
        Event event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
    static bool dragOver(QWidget& target, const QList<QUrl>& urls, const QString& text = {}) {
        return sendDrag<QDragEnterEvent>(target, urls, text);
    }
    // Qt delivers a drop only to the widget that took the drag's entry, as a real drag does.
    static bool drop(QWidget& target, const QList<QUrl>& urls, const QString& text = {}) {
        // The entry's answer is dropped on purpose: the caller is told whether the drop itself was
        // taken.
        sendDrag<QDragEnterEvent>(target, urls, text);
        return sendDrag<QDropEvent>(target, urls, text);
    }

    platform::FakeInProcessScriptRunner scripts;
};

TEST_F(ScripterViewsTest, TheStripGridIsSixCompactButtons46High) {
    auto& model = open();
    QWidget host;
    auto& panel = makePanel(model, host, 420, 200);
    // makePanel asked for a height of 200, yet the panel holds its own: two rows of 21 and a gap
    // of 4.
    EXPECT_EQ(panel.height(), 46);
    ASSERT_EQ(panel.slotButtons().size(), 6u);
    for (auto* button : panel.slotButtons()) {
        EXPECT_EQ(button->height(), 21);
    }
    // Three columns sharing the width; the second row below the first with a 4-point gap.
    const auto* first = panel.slotButtons()[0];
    const auto* fourth = panel.slotButtons()[3];
    EXPECT_EQ(fourth->x(), first->x());
    EXPECT_EQ(fourth->y(), first->y() + 21 + 4);
    // QRect::right() is x + width - 1, so a last column that reaches the edge of 420 ends at 419.
    // The tolerance of 1 leaves room for rounding when the width is shared out.
    EXPECT_NEAR(panel.slotButtons()[2]->geometry().right(), 419, 1);
    panel.resize(200, 46);
    EXPECT_EQ(panel.height(), 46);
}

TEST_F(ScripterViewsTest, ButtonsFollowTheSlotsAndTheRunningScript) {
    auto& model = open();
    QWidget host;
    auto& panel = makePanel(model, host);
    // The model opens with scripts already in some slots: indexes 0 and 4 hold one and index 5 is
    // empty. The tests below count on this.
    auto* empty = panel.slotButtons()[5];
    EXPECT_EQ(empty->nameLabel()->text(), QStringLiteral("Slot 6"));
    EXPECT_EQ(empty->toolTip(), QStringLiteral("Drop a script here or click to choose one."));
    EXPECT_EQ(empty->accessibleName(), QStringLiteral("Empty script slot 6"));
    EXPECT_FALSE(empty->clearAction()->isEnabled());
    EXPECT_DOUBLE_EQ(empty->look().nameOpacity, 0.52);

    auto* assigned = panel.slotButtons()[4];
    EXPECT_EQ(assigned->nameLabel()->text(), QStringLiteral("Rename Before Counter"));
    EXPECT_EQ(assigned->toolTip(), QStringLiteral("Run Rename Before Counter"));
    EXPECT_EQ(assigned->accessibleName(), QStringLiteral("Rename Before Counter"));
    EXPECT_TRUE(assigned->clearAction()->isEnabled());

    assigned->click();
    // The script stays running until the loop is drained below, so the spinner and the dimming can
    // be checked now. isVisibleTo asks only whether the spinner is shown within its button,
    // whatever the state of the window.
    EXPECT_TRUE(assigned->spinner()->isVisibleTo(assigned));
    for (auto* button : panel.slotButtons()) {
        EXPECT_DOUBLE_EQ(button->look().opacity, button == assigned ? 1.0 : 0.46);
    }
    // A click on another slot with a script is ignored while one runs.
    panel.slotButtons()[0]->click();
    runLoop.runUntilIdle();
    // One load shows that the second click was dropped, not queued; a queued one would have loaded
    // its script while the loop drained.
    EXPECT_EQ(scripts.loaded().size(), 1u);
    EXPECT_FALSE(assigned->spinner()->isVisibleTo(assigned));
    for (auto* button : panel.slotButtons()) {
        EXPECT_DOUBLE_EQ(button->look().opacity, 1.0);
    }

    // An empty slot's click opens the chooser; Clear Script empties an assigned one.
    empty->click();
    EXPECT_EQ(fileChooser.openCount(), 1u);
    // Clearing brings back the fallback name, which counts from 1: index 4 becomes "Slot 5".
    assigned->clearAction()->trigger();
    EXPECT_EQ(assigned->nameLabel()->text(), QStringLiteral("Slot 5"));
    EXPECT_FALSE(assigned->clearAction()->isEnabled());
}

TEST_F(ScripterViewsTest, DropsTakeTheFirstFileAndRefuseWhatCarriesNone) {
    auto& model = open();
    QWidget host;
    auto& panel = makePanel(model, host);
    auto* button = panel.slotButtons()[5];

    // Text without a file URL is refused with no alert.
    EXPECT_FALSE(dragOver(*button, {}, QStringLiteral("just words")));
    EXPECT_FALSE(button->isDropTarget());
    EXPECT_FALSE(drop(*button, {}, QStringLiteral("just words")));
    runLoop.runUntilIdle();
    EXPECT_FALSE(model.scripter().presentedError());

    // A drag over the button shows the drop look until it leaves.
    const auto normal = button->look();
    // The test never creates this file: entry is judged by the URL, and the store has its say only
    // after a drop.
    EXPECT_TRUE(dragOver(*button, {QUrl::fromLocalFile(QStringLiteral("/tmp/x.scpt"))}));
    EXPECT_TRUE(button->isDropTarget());
    EXPECT_DOUBLE_EQ(button->look().borderWidth, 1.5);
    EXPECT_DOUBLE_EQ(button->look().fill.opacity, 0.17);
    QDragLeaveEvent leave;
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->look(), normal);

    const auto first = userScript("First.scpt");
    const auto second = userScript("Second.scpt");
    // Two files and a web link in one drop: the first file wins, and the others neither replace it
    // nor make the drop fail.
    EXPECT_TRUE(drop(*button, {QUrl::fromLocalFile(QString::fromStdString(first.string())),
                               QUrl::fromLocalFile(QString::fromStdString(second.string())),
                               QUrl(QStringLiteral("https://example.com/third.scpt"))}));
    runLoop.runUntilIdle();
    EXPECT_EQ(button->nameLabel()->text(), QStringLiteral("First"));
    EXPECT_FALSE(button->isDropTarget());

    // Accepted by the button, refused by the store.
    EXPECT_TRUE(drop(
        *button, {QUrl::fromLocalFile(QString::fromStdString(userScript("Readme.txt").string()))}));
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.scripter().presentedError());
    EXPECT_EQ(model.scripter().presentedError()->title, "Unsupported Script");
    EXPECT_EQ(panel.errorAlert()->titleText(), QStringLiteral("Unsupported Script"));
    // A refused script leaves the slot as it was, with the one from the earlier drop.
    EXPECT_EQ(button->nameLabel()->text(), QStringLiteral("First"));
}

TEST_F(ScripterViewsTest, ThePresetMenuSavesAfterThePopoverClosesAndLoadsAPreset) {
    auto& model = open();
    QWidget host;
    auto* menu = new ui::ScripterPresetMenu(model, true, &host);
    host.resize(200, 40);
    host.show();
    EXPECT_EQ(menu->menuButton()->toolTip(), QStringLiteral("Save or load Scripter presets."));

    menu->menuButton()->click();
    EXPECT_TRUE(menu->isShowingPresetActions());
    EXPECT_TRUE(menu->menuButton()->isActive());
    EXPECT_EQ(menu->captionTexts(), (QStringList{"LOAD PRESET", "No saved presets"}));
    EXPECT_TRUE(menu->presetRows().empty());
    EXPECT_EQ(menu->saveRow()->text(), QStringLiteral("Save Current Preset..."));

    menu->saveRow()->click();
    // Neither popover is up at this point: the click closes the actions at once, and the save
    // dialog opens on a later turn of the event loop. The processEvents call is needed before
    // saveDialog() is used.
    EXPECT_FALSE(menu->isShowingPresetActions());
    EXPECT_FALSE(menu->isShowingSavePreset());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isShowingSavePreset());
    auto* dialog = menu->saveDialog();
    EXPECT_EQ(dialog->nameField()->placeholderText(), QStringLiteral("Preset Name"));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    dialog->nameField()->setText(QStringLiteral(" \n "));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    dialog->nameField()->setText(QStringLiteral("  Day 1 "));
    ASSERT_TRUE(dialog->saveButton()->isEnabled());
    dialog->saveButton()->click();
    EXPECT_FALSE(menu->isShowingSavePreset());
    ASSERT_EQ(model.scripter().presets().size(), 1u);
    // The preset is stored under the trimmed name, while the menu keeps the text exactly as typed.
    EXPECT_EQ(model.scripter().presets()[0].name, "Day 1");
    // The typed name stays until "Save Current Preset..." is chosen again.
    EXPECT_EQ(menu->presetName(), QStringLiteral("  Day 1 "));

    // Emptying slot 0 after the save makes the load visible: choosing the preset has to bring "New
    // Capture Folder" back.
    model.scripter().clearSlot(0);
    menu->menuButton()->click();
    ASSERT_EQ(menu->presetRows().size(), 1u);
    EXPECT_EQ(menu->captionTexts(), (QStringList{"LOAD PRESET"}));
    menu->presetRows()[0]->click();
    EXPECT_FALSE(menu->isShowingPresetActions());
    EXPECT_EQ(model.scripter().slotList()[0].displayName(), "New Capture Folder");

    menu->menuButton()->click();
    menu->saveRow()->click();
    QApplication::processEvents();
    EXPECT_TRUE(menu->presetName().isEmpty());
    // This dialog pointer was fetched at the first opening, so the test relies on the menu keeping
    // the same object between openings.
    EXPECT_TRUE(dialog->nameField()->text().isEmpty());
    dialog->cancelButton()->click();
    EXPECT_EQ(model.scripter().presets().size(), 1u);
}

TEST_F(ScripterViewsTest, AnErrorShowsInOneAlertAcrossTwoStripsAndOKClearsIt) {
    auto& first = open();
    // A second window's view model over the same Scripter errors: what one publishes the other
    // presents, and OK in one clears it for both.
    auto& second = open(DockViewModelRole::secondaryWindow);
    // Published before any panel is up: it shows once one is.
    first.scripter().savePreset("..");
    QWidget firstHost;
    QWidget secondHost;
    auto& firstPanel = makePanel(first, firstHost);
    auto* secondPanel = new ui::SideScripterPanelView(second, 180, &secondHost);
    secondHost.show();
    // Counts the alerts on screen across both panels, so 1 means shown exactly once. It reaches
    // into both panels and must not be called after one is deleted below.
    const auto shown = [&] {
        return int(firstPanel.errorAlert()->isVisible()) +
               int(secondPanel->errorAlert()->isVisible());
    };
    EXPECT_EQ(shown(), 1);
    // The first panel was up before the second existed, so it is the one holding the alert.
    EXPECT_EQ(firstPanel.errorAlert()->titleText(), QStringLiteral("Preset Wasn't Saved"));
    EXPECT_EQ(firstPanel.errorAlert()->messageText(),
              QStringLiteral("Enter a name for this preset."));

    firstPanel.errorAlert()->okButton()->click();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(second.scripter().presentedError());

    // The same texts again are a new error, shown again.
    second.scripter().savePreset("..");
    EXPECT_EQ(shown(), 1);
    // A panel that goes away with its alert up hands the error to the other one.
    const bool firstHasIt = firstPanel.errorAlert()->isVisible();
    // The survivor's alert is picked out before the delete, since afterwards the other panel can
    // no longer be asked.
    auto* remaining = firstHasIt ? secondPanel->errorAlert() : firstPanel.errorAlert();
    if (firstHasIt) {
        // Deleting a child directly also takes it off its host's list, so the host will not delete
        // it a second time.
        delete &firstPanel;
    } else {
        delete secondPanel;
    }
    // No event loop runs between the delete and this check, so the handover has to happen while
    // the panel is being destroyed.
    EXPECT_TRUE(remaining->isVisible());
    EXPECT_EQ(remaining->titleText(), QStringLiteral("Preset Wasn't Saved"));
}

TEST_F(ScripterViewsTest, TheSidebarColumnKeepsItsWidthWithRowButtons) {
    auto& model = open();
    QWidget host;
    auto* side = new ui::SideScripterPanelView(model, 96, &host);
    host.resize(96, 320);
    host.show();
    EXPECT_EQ(side->width(), 96);
    ASSERT_EQ(side->slotButtons().size(), 6u);
    for (auto* button : side->slotButtons()) {
        // The row form's height, where the strip's grid uses 21.
        EXPECT_EQ(button->height(), 38);
        EXPECT_LE(button->width(), 96);
    }
    EXPECT_NE(side->presetMenu(), nullptr);
}

TEST_F(ScripterViewsTest, InANarrowColumnThePresetsCaptionShrinksThenEndsInAnEllipsis) {
    auto& model = open();
    // 62: what the 82-point sidebar gives an open section.
    for (const int width : {62, 96}) {
        // Declared inside the loop so that each width gets a fresh host and panel, both destroyed
        // before the next pass.
        QWidget host;
        auto* side = new ui::SideScripterPanelView(model, width, &host);
        host.resize(width, 320);
        host.show();
        // Found by object name, so renaming that object in the panel makes the ASSERT below stop
        // the test.
        auto* caption = side->findChild<QWidget*>("SideScripterPresetsCaption");
        ASSERT_NE(caption, nullptr);
        // Null when the caption is not a FittedLabel. It can then never count as ending in an
        // ellipsis, so its text has to fit the width in full.
        const auto* fitted = qobject_cast<const ui::FittedLabel*>(caption);
        // A plain label gives way by losing its last letters, with nothing to say so.
        const bool whole =
            fitted != nullptr
                ? !fitted->isElided()
                : QFontMetricsF(caption->font()).horizontalAdvance(QStringLiteral("PRESETS")) <=
                      caption->width();
        const bool endsInEllipsis = fitted != nullptr && fitted->isElided();
        EXPECT_TRUE(whole || endsInEllipsis) << width;
        if (fitted != nullptr && !whole) {
            EXPECT_LT(fitted->fittedFont().pointSizeF(), 7.2) << "it shrinks before it cuts";
        }
        // The menu beside it stays whole.
        const QRect menu(side->presetMenu()->mapTo(side, QPoint(0, 0)), side->presetMenu()->size());
        EXPECT_TRUE(side->rect().contains(menu)) << width;
        EXPECT_LE(caption->geometry().right(), menu.left()) << width;
    }
}

}  // namespace
}  // namespace lumora::testing

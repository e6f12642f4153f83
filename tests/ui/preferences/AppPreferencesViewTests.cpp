/*
 * Exercises the preferences content: a sidebar that selects a section, a page of captioned groups
 * for that section, and a storage line. Clicks go through the real widgets into the model, and the
 * tests read the result back from the status text, the settings, the widgets or rendered pixels.
 * Widgets on the page are looked up under its current scroll area. Switching sections replaces
 * that area, so they have to be looked up again after a switch.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "PreferencesViewFixture.h"
#include "support/qt/ShownTitle.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/RenderedImage.h"
#include "ui/preferences/LoginItemSettingsRow.h"
#include "ui/preferences/PreferencesStorageLine.h"
#include "ui/preferences/SettingsChevron.h"
#include "ui/preferences/SettingsFooterButton.h"
#include "ui/preferences/SettingsGroup.h"
#include "ui/preferences/WatchConnectionInformation.h"

namespace lumora::testing {
namespace {

class AppPreferencesViewTest : public PreferencesViewFixture {
protected:
    QStringList groupCaptions() {
        QStringList captions;
        for (auto* group : content().groups()) {
            captions << group->caption()->text();
        }
        return captions;
    }
    // Searches only the page now shown, so the right section must be open first; a dropdown of
    // another section gives null.
    ui::SettingDropdownView* pageDropdown(SettingDropdown which) {
        for (auto* view : all<ui::SettingDropdownView>(*content().scrollArea())) {
            if (view->dropdown() == which) {
                return view;
            }
        }
        return nullptr;
    }
    // Matches the button's exact text on the current page and gives null when there is none, so
    // callers check the result before clicking.
    ui::SettingsFooterButton* footerButton(const QString& title) {
        for (auto* button : all<ui::SettingsFooterButton>(*content().scrollArea())) {
            if (button->text() == title) {
                return button;
            }
        }
        return nullptr;
    }
    // The selected sidebar row's fill, sampled clear of its symbol and title.
    QColor selectedRowFill() {
        auto* row = content().sidebarRow(content().section());
        // Takes the point six pixels in from the right edge at half height: in a row 200 wide and
        // 30 high that is x 194, y 15.
        return ui::renderedImage(*row).pixelColor(row->width() - 6, row->height() / 2);
    }
};

TEST_F(AppPreferencesViewTest, OpensOnGeneralWithStartupAboveWindow) {
    auto& view = content();
    EXPECT_EQ(view.section(), AppPreferencesSection::general);
    EXPECT_EQ(view.pageTitle()->text(), "General");
    EXPECT_EQ(view.pageSubtitle()->text(), "Choose how Lumora opens and where its window lives.");
    EXPECT_EQ(groupCaptions(), (QStringList{"STARTUP", "WINDOW"}));
    EXPECT_EQ(all<ui::LoginItemSettingsRow>(*view.groups()[0]).size(), 1u);
    EXPECT_NE(pageDropdown(SettingDropdown::windowBehavior), nullptr);
    EXPECT_NE(pageDropdown(SettingDropdown::dockPosition), nullptr);

    QStringList titles;
    for (const auto& info : appPreferencesSections()) {
        auto* row = view.sidebarRow(info.section);
        // What the row draws, and what a reader hears.
        titles << shownTitle(row->text());
        // Qt reads a single ampersand in a button's text as a shortcut mark, which matters for
        // "Session & Sets". The accessible name is therefore compared with the title as drawn, not
        // with the raw text.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name),
                  shownTitle(row->text()));
        EXPECT_EQ(row->isChecked(), info.section == AppPreferencesSection::general);
    }
    EXPECT_EQ(titles,
              (QStringList{"General", "Appearance", "Session & Sets", "Camera", "Devices"}));
}

TEST_F(AppPreferencesViewTest, TheKeyboardStartsOnTheSectionsAndEscapeCloses) {
    // Declared before the window, so that the counter the callback refers to outlives the view,
    // which the window deletes.
    int dismissed = 0;
    QWidget window;
    auto* view = new ui::AppPreferencesView(model(), loginItems, [&dismissed] { ++dismissed; });
    auto* layout = new QVBoxLayout(&window);
    // Adding the view to the layout makes it a child of the window, which then owns it.
    layout->addWidget(view);
    window.resize(720, 600);
    window.show();
    // Qt reports a focus widget only within the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), view->sidebarRow(AppPreferencesSection::general))
        << "not the storage line below the page";
    EXPECT_EQ(view->scrollArea()->focusPolicy(), Qt::NoFocus) << "the page's area is no stop";
    EXPECT_FALSE(view->storageLine()->accessibleName().isEmpty());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the focused row and not to the view, so the count rises only if Escape finds its way
    // from the row to the dismiss callback.
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    EXPECT_EQ(dismissed, 1);

    // In an open list, Escape closes the list only, back on its row; the next one the window.
    auto* behaviour = all<ui::SettingDropdownView>(*view->scrollArea()).front();
    behaviour->row()->setFocus();
    behaviour->row()->click();
    ASSERT_TRUE(behaviour->isShowingPicker());
    // With the focus on an option, closing the list takes the focused widget out of view. The
    // focus must return to the row, so that the next Escape starts from there and closes the
    // window.
    behaviour->optionRows().back()->setFocus();
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(behaviour->isShowingPicker());
    EXPECT_EQ(QApplication::focusWidget(), behaviour->row());
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(AppPreferencesViewTest, EachSectionShowsItsHeadingAndGroups) {
    // General stands last because the view opens on it: only after another section is showing it a
    // real switch.
    const std::tuple<AppPreferencesSection, QString, QStringList> cases[] = {
        {AppPreferencesSection::appearance, "Appearance", {"THEME"}},
        {AppPreferencesSection::session,
         "Session & Sets",
         {"SESSION", "SETS & REFERENCES", "CURRENT SET"}},
        {AppPreferencesSection::camera, "Camera", {"ASSIGNMENT"}},
        {AppPreferencesSection::devices, "Devices", {"IPHONE & IPAD", "APPLE WATCH"}},
        {AppPreferencesSection::general, "General", {"STARTUP", "WINDOW"}},
    };
    for (const auto& [section, title, captions] : cases) {
        showSection(section);
        EXPECT_EQ(content().section(), section);
        EXPECT_EQ(content().pageTitle()->text(), title);
        EXPECT_EQ(content().pageSubtitle()->text().toStdString(),
                  preferencesSection(section).subtitle);
        EXPECT_EQ(groupCaptions(), captions);
        // Goes through the whole sidebar, so a row left checked from the section before would be
        // noticed too.
        for (const auto& info : appPreferencesSections()) {
            EXPECT_EQ(content().sidebarRow(info.section)->isChecked(), info.section == section);
        }
    }
}

TEST_F(AppPreferencesViewTest, SwitchingSectionsStartsThePageAfreshAndTheCurrentRowChangesNothing) {
    // A height of 300 makes the Session page longer than its area; without a scroll range, the
    // position checks below would prove nothing.
    content().resize(720, 300);
    showSection(AppPreferencesSection::session);
    auto* area = content().scrollArea();
    auto* scrollBar = area->verticalScrollBar();
    ASSERT_GT(scrollBar->maximum(), 0) << "the page needs scrolling at this height";
    scrollBar->setValue(scrollBar->maximum());
    auto* scope = pageDropdown(SettingDropdown::referenceScope);
    // The open list and the scrolled position are two pieces of page state: a click on the current
    // row must keep both, a real switch must drop both.
    scope->row()->click();

    content().sidebarRow(AppPreferencesSection::session)->click();
    EXPECT_EQ(content().scrollArea(), area) << "the current row changes nothing";
    EXPECT_EQ(scrollBar->value(), scrollBar->maximum());
    EXPECT_TRUE(scope->isShowingPicker());

    // The way back leads through another section, since choosing the current one changes nothing.
    showSection(AppPreferencesSection::camera);
    showSection(AppPreferencesSection::session);
    // A different area shows that the page was built again. The old pointer is only compared here;
    // the page's earlier widgets, such as scope and scrollBar, must not be used after the switch.
    EXPECT_NE(content().scrollArea(), area);
    EXPECT_EQ(content().scrollArea()->verticalScrollBar()->value(), 0);
    for (auto* dropdown : all<ui::SettingDropdownView>(*content().scrollArea())) {
        EXPECT_FALSE(dropdown->isShowingPicker());
    }
}

TEST_F(AppPreferencesViewTest, StorageLineShowsTheRootCutInTheMiddleAndCopiesWhole) {
    EXPECT_EQ(content().storageLine()->text(),
              QStringLiteral("Storage: ") + QString::fromStdString(root().string()));

    const QString path =
        QStringLiteral("/home/photographer/.local/share/a/rather/deep/folder/Lumora");
    ui::PreferencesStorageLine line(path);
    // At 180 pixels the path does not fit, so the line has to shorten it. The checks below expect
    // the beginning and the last folder to stay readable, with an ellipsis (U+2026) between them.
    line.resize(180, 16);
    line.show();
    EXPECT_TRUE(line.text().startsWith("Storage: /home"));
    EXPECT_TRUE(line.text().contains(QChar(0x2026))) << line.text().toStdString();
    EXPECT_TRUE(line.text().endsWith("Lumora"));
    EXPECT_TRUE(line.isReadOnly());

    // Reached with Tab it selects nothing, so a reader says no selection coming and going.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&line, &focusIn);
    EXPECT_FALSE(line.hasSelectedText());
    EXPECT_TRUE(line.text().contains(QChar(0x2026)))
        << "the whole text once a reader has been told of the focus, not before";
    // Delivers the event that the line posted when it got the focus; only then does the whole path
    // replace the shortened one.
    QApplication::sendPostedEvents();
    EXPECT_EQ(line.text(), QStringLiteral("Storage: ") + path);
    // Selecting must yield the full path, as a copy taken from the shortened text would be of no
    // use.
    line.selectAll();
    EXPECT_EQ(line.selectedText(), QStringLiteral("Storage: ") + path);
}

TEST_F(AppPreferencesViewTest, ClearAndApplyAllActAtOnce) {
    showSection(AppPreferencesSection::session);
    const int slot = model().sets().selectedSetSlot();
    // Gives Clear something to remove, so that the missing name afterwards shows it has worked.
    model().setTexts().setName("Hero", slot);
    auto* clear = footerButton("Clear");
    auto* applyAll = footerButton("Apply All");
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(applyAll, nullptr);
    EXPECT_EQ(clear->toolTip(), "Clear all current Lumora saved values.");
    EXPECT_EQ(applyAll->toolTip(), "Apply saved camera settings, style, guides, and overlay.");

    clear->click();
    EXPECT_EQ(status(), "Cleared current Lumora settings") << "no confirmation first";
    EXPECT_FALSE(model().setTexts().state().setNames.contains(slot));
    EXPECT_TRUE(prompter.presented().empty());
    applyAll->click();
    // Lets the work queued on the run loop finish before the status is read.
    runLoop.runUntilIdle();
    EXPECT_EQ(status(), "No saved settings to apply") << "Clear left nothing to apply";
}

TEST_F(AppPreferencesViewTest, ANewThemeRecoloursTheWindowAtOnce) {
    // Works out the fill expected behind the selected sidebar row: the theme's accent at an
    // opacity of 0.4.
    const auto fillOf = [](ThemeColor theme) {
        return ui::withAlpha(ui::toQColor(accentColor(theme)), 0.4);
    };
    // Orange is the accent at the start, so the later comparison shows a real change.
    EXPECT_EQ(content().accent(), ui::toQColor(accentColor(ThemeColor::orange)));
    showSection(AppPreferencesSection::appearance);
    auto* theme = pageDropdown(SettingDropdown::themeColor);
    theme->row()->click();
    // Picks the theme by its place in the list: index 8 must be clearShaded, which the next check
    // confirms. A change in the order of the themes would need a new index here.
    theme->optionRows()[8]->click();
    EXPECT_EQ(settings().themeColor, ThemeColor::clearShaded);
    EXPECT_EQ(content().accent(), QColor::fromRgbF(0.78F, 0.86F, 0.92F));
    const QColor fill = selectedRowFill();
    const QColor expected = fillOf(ThemeColor::clearShaded);
    // The tolerance of 0.02 is about five steps of an 8-bit channel (0.02 × 255 = 5.1), which
    // leaves room for rounding when a translucent colour is drawn.
    EXPECT_NEAR(fill.redF(), expected.redF(), 0.02);
    EXPECT_NEAR(fill.greenF(), expected.greenF(), 0.02);
    EXPECT_NEAR(fill.blueF(), expected.blueF(), 0.02);
    EXPECT_NEAR(fill.alphaF(), 0.4, 0.02);
}

TEST_F(AppPreferencesViewTest, WatchCardIsFixedText) {
    showSection(AppPreferencesSection::devices);
    auto cards = all<ui::WatchConnectionInformation>(*content().scrollArea());
    ASSERT_EQ(cards.size(), 1u);
    QStringList texts;
    for (auto* label : all<QLabel>(*cards[0])) {
        // Labels without text are passed over, so that only the card's words are compared.
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    EXPECT_EQ(texts, (QStringList{"Watch Connection", "Via paired iPhone",
                                  "Connect Lumora on your paired iPhone to this computer. Watch "
                                  "controls and folder readouts use that connection."}));
    // With neither a button nor a chevron, nothing on the card suggests that it can be clicked.
    EXPECT_TRUE(all<QAbstractButton>(*cards[0]).empty());
    EXPECT_TRUE(all<ui::SettingsChevron>(*cards[0]).empty());
}

}  // namespace
}  // namespace lumora::testing

/*
 * Drives the welcome guide and the About panel with clicks and key events sent straight to their
 * widgets, then reads back what the widgets show. Callbacks given at construction count or record
 * the calls, which separates what a view asks for from what its owner decides. Tests that depend
 * on the keyboard focus activate a window and process events before they read it. The last test
 * gives both windows a host with a main menu and triggers the same command from each.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <set>
#include <vector>

#include "app/MainMenu.h"
#include "app/qt/QtApplicationHost.h"
#include "app/qt/QtWelcomeAndAboutWindows.h"
#include "app/qt/about/LumoraAboutView.h"
#include "app/qt/about/QtAboutPanel.h"
#include "app/qt/welcome/QtWelcomeWindow.h"
#include "app/qt/welcome/WelcomeButton.h"
#include "app/qt/welcome/WelcomeExperienceView.h"
#include "app/qt/welcome/WelcomeIllustrationView.h"
#include "app/qt/welcome/WelcomePageView.h"
#include "app/welcome/WelcomeIllustration.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/Popover.h"
#include "ui/kit/RenderedImage.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {
namespace {

// Delivers a key press at once, without the event queue and with no release after it. Qt passes a
// press that the widget ignores on to its parent, so a window can still handle a key sent to a
// child.
void pressKey(QWidget& widget, int key) {
    QKeyEvent keyPress(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &keyPress);
}

TEST(WelcomeViewTest, EverySymbolTheGuideShowsIsDrawn) {
    const auto pages = welcomePages();
    std::set<std::string> names;
    for (const auto& page : pages) {
        const auto illustration = welcomeIllustration(page, pages);
        // The head symbol counts only where the head of the illustration is a page symbol; the set
        // then drops names that several pages share.
        if (illustration.head == WelcomeIllustration::Head::pageSymbol) {
            names.insert(illustration.headSymbol);
        }
        for (const auto& highlight : page.highlights) {
            names.insert(highlight.symbol);
        }
        for (const auto& tile : illustration.tiles) {
            names.insert(tile.symbol);
        }
        names.insert(illustration.deviceSymbols.begin(), illustration.deviceSymbols.end());
    }
    names.insert("folder.fill");
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // An empty picture has 0 painted pixels. Asking for more than 8 means that a few stray
        // pixels do not pass for a symbol: 8 fails, 9 passes.
        EXPECT_GT(ui::paintedPixels(ui::symbolPixmap(name, 16, Qt::white)), 8);
    }
}

class WelcomeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto guide = std::make_unique<WelcomeExperience>(SrgbColor{0.9, 0.5, 0.1, 1},
                                                         [this] { ++finishes; });
        // The answer tells the window whether it may close. closeAllowed starts as false, so a
        // close request is counted and refused.
        window = std::make_unique<WelcomeWindowWidget>(std::move(guide), [this] {
            ++closeRequests;
            return closeAllowed;
        });
        window->show();
        view = window->view();
    }

    int finishes = 0;
    int closeRequests = 0;
    bool closeAllowed = false;
    // Declared after the counters its callbacks use, so it is destroyed before them.
    std::unique_ptr<WelcomeWindowWidget> window;
    // Belongs to the window and is valid only as long as the window lives.
    WelcomeExperienceView* view = nullptr;
};

TEST_F(WelcomeWindowTest, FooterAndCounterFollowThePages) {
    EXPECT_EQ(view->pageCounter()->text(), "1 OF 8");
    EXPECT_EQ(view->stepIndicator()->accessibleName(), "Step 1 of 8");
    // Qt reports a child as visible only when its window is shown too, so these checks rely on the
    // show() in SetUp.
    EXPECT_FALSE(view->backButton()->isVisible());
    EXPECT_TRUE(view->skipButton()->isVisible());
    EXPECT_EQ(view->primaryButton()->text(), "Next");

    view->primaryButton()->click();
    EXPECT_EQ(view->pageCounter()->text(), "2 OF 8");
    EXPECT_TRUE(view->backButton()->isVisible());
    // Return is the primary button.
    pressKey(*window, Qt::Key_Return);
    EXPECT_EQ(view->pageCounter()->text(), "3 OF 8");
    view->backButton()->click();
    EXPECT_EQ(view->stepIndicator()->accessibleName(), "Step 2 of 8");

    // Back has led to page 2, and six clicks from there reach page 8. The last page's button has
    // not been pressed yet, so finishes is still 0.
    for (int i = 0; i < 6; ++i) {
        view->primaryButton()->click();
    }
    EXPECT_EQ(view->pageCounter()->text(), "8 OF 8");
    EXPECT_EQ(view->primaryButton()->text(), "Start Lumora");
    EXPECT_EQ(finishes, 0);
    view->primaryButton()->click();
    EXPECT_EQ(finishes, 1);
    view->skipButton()->click();
    EXPECT_EQ(finishes, 2) << "counting once is the controller's job";
}

TEST_F(WelcomeWindowTest, TabWalksTheButtonsWithTheMarkAndReturnPressesTheFocusedOne) {
    ui::installFocusMark();
    window->activateWindow();
    QApplication::processEvents();
    // Moves on to page 2, where Back is visible. On page 1 it is hidden, and Tab passes over
    // hidden widgets.
    view->primaryButton()->click();
    ASSERT_EQ(window->focusWidget(), view->primaryButton()) << "the guide opens on Next";
    // Round the cycle back to Next: the texts are a stop too where they scroll.
    std::vector<QWidget*> buttons;
    // The walk starts on Next and stops when it gets back there. Three stops are buttons, so the
    // limit of six leaves room for three text stops and keeps a broken cycle from running on.
    for (int step = 0; step < 6; ++step) {
        pressKey(*window->focusWidget(), Qt::Key_Tab);
        QWidget* focused = window->focusWidget();
        EXPECT_TRUE(ui::showsFocusMark(*focused)) << step;
        // Other stops must show the mark as well, but they stay out of the list because their
        // number depends on whether the texts scroll.
        if (qobject_cast<WelcomeButton*>(focused) != nullptr) {
            buttons.push_back(focused);
        }
        if (focused == view->primaryButton()) {
            break;
        }
    }
    EXPECT_EQ(buttons, (std::vector<QWidget*>{view->skipButton(), view->backButton(),
                                              view->primaryButton()}));
    // Text stops may lie between Next and Back, so the number of Tabs is not fixed.
    while (window->focusWidget() != view->backButton()) {
        pressKey(*window->focusWidget(), Qt::Key_Tab);
    }
    // The guide is on page 2. Had Return gone to the primary button, the counter would read 3;
    // page 1 shows that the focused button took it.
    pressKey(*view->backButton(), Qt::Key_Return);
    EXPECT_EQ(view->pageCounter()->text(), "1 OF 8") << "Return on Back goes back";
}

TEST_F(WelcomeWindowTest, CloseRequestsAskTheControllerAndStayOpenUnlessItCloses) {
    EXPECT_FALSE(window->close());
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(window->isVisible());

    // Closing from the controller does not ask the callback: the count stays at 1, and the window
    // goes although closeAllowed is still false.
    window->closeFromController();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(WelcomeWindowTest, NarrowWindowsStackTheIllustrationAboveTheTexts) {
    EXPECT_EQ(window->minimumSize(), QSize(780, 600));
    struct Case {
        int width;
        WelcomeArrangement arrangement;
    };
    // The arrangement changes somewhere between 800 and 900. The last case widens the window
    // again, so the way back from stacked is covered as well as the way in.
    for (const auto& c :
         {Case{980, WelcomeArrangement::sideBySide}, Case{800, WelcomeArrangement::stacked},
          Case{900, WelcomeArrangement::sideBySide}}) {
        window->resize(c.width, 700);
        // Layout work after a resize can wait in the event queue, so it is delivered before any
        // geometry is read.
        QApplication::sendPostedEvents();
        auto* page = view->pageView();
        EXPECT_EQ(page->arrangement(), c.arrangement) << c.width;
        const QRect panel = page->illustrationView()->geometry();
        const QRect texts = page->textColumn()->geometry();
        if (c.arrangement == WelcomeArrangement::stacked) {
            EXPECT_GT(texts.top(), panel.top());
            EXPECT_EQ(texts.left(), panel.left());
        } else {
            // QRect::right() is left + width - 1. A panel at 0 that is 400 wide ends at 399, so
            // texts starting at 400 pass and any overlap fails.
            EXPECT_GT(texts.left(), panel.right());
        }
    }
}

TEST(AboutViewTest, ShowsTheVersionAndReturnOrEscapeRunsClose) {
    int closes = 0;
    AboutPanelContent content;
    content.version = "2.4";
    content.build = "318";
    LumoraAboutView view(content, [&] { ++closes; });
    view.show();
    EXPECT_EQ(view.size(), QSize(560, 490));
    bool versionShown = false;
    // Version and build must appear together in one label; a match in any label below the view is
    // enough.
    for (auto* label : view.findChildren<QLabel*>()) {
        versionShown = versionShown || label->text() == "Version 2.4 (318)";
    }
    EXPECT_TRUE(versionShown);

    pressKey(view, Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    // The callback only counts, so the view is still there after Return and can take Escape, which
    // brings the count to 2.
    pressKey(view, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
}

// However the panel goes, the keyboard goes back to the control that had it: with no window
// manager nothing else would.
TEST(AboutViewTest, TheKeyboardGoesBackWhereItWasWhenThePanelHides) {
    QWidget strip;
    auto* notes = new QPushButton(QStringLiteral("Notes"), &strip);
    strip.show();
    strip.activateWindow();
    notes->setFocus();
    // The focus takes effect once the window is active, which needs the events processed. The
    // check below makes sure the button really had the keyboard.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), notes);

    QtAboutPanel panel(AboutPanelContent{}, [] {});
    panel.makeKeyAndOrderFront();
    QCoreApplication::processEvents();
    // The panel must really have taken over. Otherwise the focus would never have left the button,
    // and the last check would pass without proving anything.
    ASSERT_EQ(QApplication::activeWindow(), panel.window());
    panel.orderOut();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), notes);
}

TEST(AboutViewTest, CreditsToggleItsPopoverAndADismissalClearsTheFlag) {
    LumoraAboutView view(AboutPanelContent{}, [] {});
    view.show();
    EXPECT_FALSE(view.showingCredits());
    view.creditsButton()->click();
    EXPECT_TRUE(view.showingCredits());
    EXPECT_TRUE(view.creditsPopover()->isPresented());
    view.creditsButton()->click();
    EXPECT_FALSE(view.showingCredits());

    view.creditsButton()->click();
    // Hides the popover without the button. The flag has to follow, or the next click would try to
    // close something already gone.
    view.creditsPopover()->hide();
    EXPECT_FALSE(view.showingCredits());
}

// Close Window (and every other menu shortcut) reaches the guide and the About panel too.
TEST(WelcomeAndAboutWindowsTest, MenuShortcutsWorkInBothWindows) {
    std::vector<MenuCommand> performed;
    QtApplicationHost host([&](const MenuItem& item) { performed.push_back(item.command); });
    host.setMainMenu(buildMainMenu({}));
    QtWelcomeAndAboutWindows windows(host);
    auto guide = windows.makeWelcomeWindow(std::make_unique<WelcomeExperience>(SrgbColor{}, [] {}),
                                           [] { return false; });
    auto about = windows.makeAboutPanel(AboutPanelContent{}, [] {});
    // The factory returns the general window types, so the casts go down to the Qt classes to
    // reach the widgets.
    auto* welcomeWidget = static_cast<QtWelcomeWindow&>(*guide).widget();
    auto* aboutWidget = static_cast<QtAboutPanel&>(*about).window();
    // The cast gives both pointers the same type, which the braced list needs.
    for (auto* window : {static_cast<QWidget*>(welcomeWidget), aboutWidget}) {
        QAction* close = nullptr;
        for (auto* action : window->actions()) {
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+W"))) {
                close = action;
            }
        }
        ASSERT_NE(close, nullptr);
        // Triggers the action itself and sends no key, so the test does not depend on which window
        // is active. Each window adds one entry to performed.
        close->trigger();
    }
    EXPECT_EQ(performed, (std::vector<MenuCommand>{MenuCommand::closeFrontWindow,
                                                   MenuCommand::closeFrontWindow}));
}

}  // namespace
}  // namespace lumora

/*
 * Checks how a popover is placed, sized, closed and focused when it opens from an anchor widget in
 * a small shown window. The base fixture builds window, anchor and popover and records in
 * `written` what the popover reports through its open-flag writer, so a test can tell a close the
 * popover made itself from one its owner asked for. Two fixtures build on it: one runs modal
 * alerts while the popover is open, the other fills it with buttons and follows the focus. Layout
 * and queued work need event passes, so several tests process events between a change and its
 * check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/QtPrompter.h"
#include "ui/kit/Popover.h"
#include "ui/kit/ReadingOrder.h"

namespace lumora::ui {
namespace {

struct PopoverFixture : testing::Test {
    PopoverFixture() {
        window.setGeometry(100, 100, 600, 90);
        anchor = new QWidget(&window);
        anchor->setGeometry(200, 20, 80, 40);
        // The window has to be shown before a test presents the popover, because an anchor in a
        // hidden part opens nothing.
        window.show();
        popover = new Popover(anchor);
        auto* content = new QLabel(QStringLiteral("Sets"));
        content->setFixedSize(330, 120);
        popover->setContent(content);
        popover->setOpenFlagWriter([this](bool open) { written = open; });
    }

    // Sends a left press straight to the popover, even for a point outside it, because an open
    // popup receives outside presses too. The local position then lies beyond the popover's
    // rectangle.
    void clickAt(QPoint global) {
        const QPoint local = popover->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(popover, &press);
    }

    QWidget window;
    QWidget* anchor = nullptr;
    Popover* popover = nullptr;
    // Stays empty until the popover calls the writer, so "never told" and "told it closed" remain
    // different outcomes.
    std::optional<bool> written;
};

TEST_F(PopoverFixture, OpensBelowItsAnchorWithRoomForTheArrow) {
    popover->setPresented(true);
    ASSERT_TRUE(popover->isPresented());
    EXPECT_EQ(popover->shownEdge(), PopoverEdge::bottom);
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // With the window where it was asked to be, the anchor ends at 100 + 20 + 40 = 160, and the
    // popover's top row lies there.
    EXPECT_EQ(popover->geometry().top(), anchorBottom.y());
    // The 8 is the arrow's band, added to the content's 120 for a height of 128.
    EXPECT_EQ(popover->height(), 120 + 8);
    EXPECT_EQ(popover->geometry().center().x(), anchor->mapToGlobal(anchor->rect().center()).x());
    // Showing it is the owner's doing: the flag is not written.
    EXPECT_FALSE(written.has_value());
}

TEST_F(PopoverFixture, TheWindowIsTheContentsSizeAndFollowsIt) {
    // A panel framed 390 wide and padded 7 around its column, as the notes popover is.
    auto* panel = new QWidget;
    panel->setFixedWidth(390);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(7, 7, 7, 7);
    auto* line = new QLabel(QStringLiteral("Notes"));
    line->setFixedHeight(40);
    column->addWidget(line);
    popover->setContent(panel);
    popover->setPresented(true);
    QApplication::processEvents();
    EXPECT_EQ(popover->width(), 390);
    // Margins and line make 7 + 40 + 7 = 54. The arrow's band is not part of the panel, so the
    // popover is 62 high.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 390, 54)) << "the content fills the body";
    EXPECT_EQ(popover->height(), 54 + 8);

    // Rows come in while it shows: it grows with them.
    auto* more = new QLabel(QStringLiteral("More"));
    more->setFixedHeight(60);
    column->addWidget(more);
    QApplication::processEvents();
    EXPECT_EQ(popover->width(), 390);
    EXPECT_EQ(popover->height(), 54 + column->spacing() + 60 + 8);
}

TEST_F(PopoverFixture, ContentLargerThanTheScreenShrinksToItAndScrolls) {
    const QRect screen = anchor->screen()->availableGeometry();
    auto* content = new QLabel(QStringLiteral("Folders"));
    content->setFixedSize(screen.width() + 200, screen.height() * 2);
    popover->setContent(content);
    popover->setPresented(true);
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(popover->frameGeometry()));
    EXPECT_EQ(content->size(), QSize(screen.width() + 200, screen.height() * 2))
        << "the content keeps its size";
    auto* area = popover->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The content exceeds the screen in both directions, so both scroll bars must have a range.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PopoverFixture, AFormTallerThanTheScreenScrollsAboveItsFooterWhichStaysInView) {
    const QRect screen = anchor->screen()->availableGeometry();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(12, 10, 14, 9);
    auto* options = new QLabel(QStringLiteral("Options"));
    // Twice the screen's height forces scrolling, so a footer that scrolled along with the options
    // would start far below the view.
    options->setFixedSize(360, screen.height() * 2);
    column->addWidget(options);
    auto* footer = new QPushButton(QStringLiteral("Start"));
    footer->setFixedHeight(32);
    markAsPopoverFooter(*footer);
    column->addWidget(footer);
    popover->setContent(form);
    popover->setPresented(true);
    QApplication::processEvents();

    EXPECT_TRUE(screen.contains(popover->frameGeometry()));
    const QRect shown(footer->mapToGlobal(QPoint(0, 0)), footer->size());
    EXPECT_TRUE(popover->frameGeometry().contains(shown)) << "Start in view, unscrolled";
    EXPECT_EQ(shown.height(), 32);
    // It keeps its insets: 12 from the left, 9 above the popover's bottom.
    EXPECT_EQ(shown.left() - popover->x(), 12);
    // Both bottoms are inclusive pixel rows, so their difference is the 9-pixel margin itself.
    EXPECT_EQ(popover->geometry().bottom() - shown.bottom(), 9);
    EXPECT_GT(popover->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);

    // New content takes the old footer away with the old content.
    const QPointer<QPushButton> old(footer);
    popover->setContent(new QLabel(QStringLiteral("Sets")));
    // Pending deletions are delivered explicitly, because an ordinary pass of events at this loop
    // level may leave them queued.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(PopoverFixture, AnAnchorInAHiddenPartOfAShownWindowOpensNothing) {
    // The layout the window does not show (the strip while the dock is upright) shares flags
    // with the one it shows; only the shown one's popover opens.
    auto* layout = new QWidget(&window);
    auto* hiddenAnchor = new QWidget(layout);
    layout->hide();
    Popover hidden(hiddenAnchor);
    hidden.setPresented(true);
    // The anchor was not hidden itself, only its parent was, and that is enough to refuse.
    EXPECT_FALSE(hidden.isPresented());
    layout->show();
    // The refused request left the popover closed, so asking again with the same value opens it
    // now that the layout is visible.
    hidden.setPresented(true);
    EXPECT_TRUE(hidden.isPresented());

    // A hidden marker anchor in a shown view still opens its popover.
    anchor->hide();
    popover->setPresented(true);
    EXPECT_TRUE(popover->isPresented());
}

TEST_F(PopoverFixture, AClickOutsideClosesItAndWritesTheFlagBack) {
    popover->setPresented(true);
    clickAt(popover->geometry().center());
    EXPECT_TRUE(popover->isPresented());
    EXPECT_FALSE(written.has_value());

    clickAt(popover->geometry().bottomRight() + QPoint(40, 40));
    EXPECT_FALSE(popover->isPresented());
    // An empty optional does not equal false, so this also proves that the writer was called.
    EXPECT_EQ(written, false);
}

TEST_F(PopoverFixture, ClosingOnRequestWritesNothing) {
    popover->setPresented(true);
    popover->setPresented(false);
    EXPECT_FALSE(popover->isPresented());
    EXPECT_FALSE(written.has_value());
}

// Alerts asked from a popover as the strip asks them, each answered by a key from inside its
// own loop after `whileShown`; Qt closes every open popup as a modal window shows.
struct PopoverAlertFixture : PopoverFixture {
    PopoverAlertFixture() {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        // The buttons exist already, as member initializers run before this body. The layout then
        // makes them children of the content.
        for (auto* button : {remove, save, add}) {
            row->addWidget(button);
        }
        content->setFixedSize(330, 60);
        popover->setContent(content);
        popover->setPresented(true);
        QApplication::processEvents();
    }

    // Asks one alert and stores the index of the button chosen. The answer is queued first because
    // runModal returns only once the alert is answered: the zero timer fires inside its loop, runs
    // `whileShown`, then sends the key. With these two buttons Return gives 0 and Escape gives 1.
    void ask(int key, const std::function<void()>& whileShown = {}) {
        QTimer::singleShot(0, qApp, [key, whileShown] {
            if (whileShown) {
                whileShown();
            }
            auto* alert = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(alert, nullptr);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // The key goes to the alert's focused child where there is one, as a typed key would,
            // and otherwise to the dialog itself.
            QApplication::sendEvent(alert->focusWidget() ? alert->focusWidget() : alert, &press);
        });
        answers.push_back(
            prompter.runModal({.message = "Question", .buttons = {"OK", "Cancel"}}).buttonIndex);
    }

    // Takes several turns, since work done in one turn may queue more for the next.
    static void settle() {
        for (int turn = 0; turn < 5; ++turn) {
            QApplication::processEvents();
        }
    }

    QPushButton* remove = new QPushButton(QStringLiteral("Remove"));
    QPushButton* save = new QPushButton(QStringLiteral("Save"));
    QPushButton* add = new QPushButton(QStringLiteral("Add"));
    platform::QtPrompter prompter;
    std::vector<int> answers;
};

TEST_F(PopoverAlertFixture, ARunOfAlertsAskedFromItLeavesItOpenWithTheKeyboardWhereItWas) {
    save->setFocus();
    // The name box, then the overwrite question asked as the first closes.
    ask(Qt::Key_Return);
    // There is no settling between the two, so the second alert is asked before the test has
    // processed any events after the first.
    ask(Qt::Key_Escape);
    settle();
    EXPECT_EQ(answers, (std::vector<int>{0, 1}));
    EXPECT_TRUE(popover->isPresented());
    EXPECT_FALSE(written.has_value()) << "the owner is never told it closed";
    EXPECT_EQ(QApplication::focusWidget(), save);
}

TEST_F(PopoverAlertFixture, AnAnswerThatRemovesTheAskingRowLeavesTheKeyboardInIt) {
    remove->setFocus();
    ask(Qt::Key_Return);
    // The button that had the focus is gone before events are processed again, so the focus cannot
    // simply return to it and must land elsewhere in the popover.
    delete remove;
    settle();
    EXPECT_TRUE(popover->isPresented());
    EXPECT_TRUE(popover->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(PopoverAlertFixture, ClosedByItsOwnerOrWithItsWindowDuringAnAlertItStaysClosed) {
    // The owner closes it from inside the alert's loop, so the end of the alert must neither
    // reopen it nor write the flag.
    ask(Qt::Key_Escape, [this] { popover->setPresented(false); });
    settle();
    EXPECT_FALSE(popover->isPresented());
    EXPECT_FALSE(written.has_value());

    popover->setPresented(true);
    // Hiding the window is not a request to the popover, so this time the flag is written. It was
    // still empty just above, so the false comes from this close.
    ask(Qt::Key_Escape, [this] { window.hide(); });
    settle();
    EXPECT_FALSE(popover->isPresented());
    EXPECT_EQ(written, false);
}

struct PopoverFocusFixture : PopoverFixture {
    // A row of buttons named by their texts; the first is kept from the first focus.
    void showButtons(const QStringList& texts) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        for (const auto& text : texts) {
            auto* button = new QPushButton(text);
            button->setObjectName(text);
            row->addWidget(button);
            buttons.push_back(button);
        }
        keepFromFirstFocus(*buttons.front());
        content->setFixedSize(330, 60);
        popover->setContent(content);
        popover->setPresented(true);
    }

    // Sends the key to the popover's own focus widget, which may be a disabled button.
    void pressTab() const {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(popover->focusWidget(), &press);
    }

    std::vector<QPushButton*> buttons;
};

TEST_F(PopoverFocusFixture, AControlDisabledForAMomentKeepsTheFocus) {
    showButtons({"Clear", "Refresh", "Done"});
    EXPECT_EQ(popover->focusWidget(), buttons[1]) << "the first control not kept from it";
    // Qt normally passes the focus of a widget being disabled on to the next one in the tab order,
    // which would be Done.
    buttons[1]->setEnabled(false);
    EXPECT_EQ(popover->focusWidget(), buttons[1]) << "kept while the scan runs";
    popover->refit();
    EXPECT_EQ(popover->focusWidget(), buttons[1]) << "kept as the content grows meanwhile";
    buttons[1]->setEnabled(true);
    EXPECT_EQ(popover->focusWidget(), buttons[1]);

    // Tab while it is still disabled moves on from its place, and the next disabling keeps it
    // again.
    buttons[1]->setEnabled(false);
    pressTab();
    EXPECT_EQ(popover->focusWidget(), buttons[2]);
    buttons[1]->setEnabled(true);
    // Tab left the focus on buttons[2], so it is put back by hand before the second disabling.
    buttons[1]->setFocus(Qt::TabFocusReason);
    buttons[1]->setEnabled(false);
    EXPECT_EQ(popover->focusWidget(), buttons[1]);
}

}  // namespace
}  // namespace lumora::ui

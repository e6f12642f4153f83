/*
 * Checks how the folder compare popover opens and closes with the model's open flag, and which
 * input it lets through meanwhile. Tests set the flag, then send key, mouse and application state
 * events straight to widgets and look at three things: whether the popover is up, whether the flag
 * was written back, and whether the strip received the event. The presenter watches events only
 * while the popover is open, so most tests close it and check what is left behind.
 */
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/folders/FolderComparePopover.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// A strip window holding the anchor, and a key and click recorder standing for the strip's own
// handling of what the presenter lets through.
class StripStandIn final : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Puts a presenter inside a visible strip window, with helpers to set and read the model's flag
// and to send input.
class StableComparePopoverPresenterTest : public WorkspaceFixture {
protected:
    StableComparePopoverPresenterTest() {
        strip.resize(400, 60);
        // The strip is the presenter's parent, so the presenter goes in before strip.show() and
        // becomes visible along with it.
        presenter = std::make_unique<ui::StableComparePopoverPresenter>(*model, PopoverEdge::bottom,
                                                                        &strip);
        presenter->move(200, 30);
        strip.show();
    }

    void setOpen(bool open) { model->folders().setFolderComparePopoverOpen(open); }

    bool isOpen() const { return model->folders().state().isFolderComparePopoverOpen; }

    // sendEvent delivers before it returns and still passes through event filters on the
    // application, so a test can check the outcome on the next line. The global position is worked
    // out from the target, which keeps it consistent with the local point.
    void press(QWidget& target) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5),
                          target.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    void escape(QWidget& target) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    DockViewModel* model = &open();
    StripStandIn strip;
    // Declared after the strip so it is destroyed first and leaves the strip's children. In the
    // opposite order the strip would delete its child and this pointer would delete it a second
    // time.
    std::unique_ptr<ui::StableComparePopoverPresenter> presenter;
};

TEST_F(StableComparePopoverPresenterTest, EscapeClosesUnlessAFolderPanelIsUp) {
    setOpen(true);
    ASSERT_TRUE(presenter->isShowingPopover());
    // While a folder is being chosen, neither Escape nor a click may close the popover, as both
    // can belong to the folder panel.
    model->folders().setChoosingCompareFolder(true);
    escape(strip);
    EXPECT_TRUE(presenter->isShowingPopover());
    EXPECT_EQ(strip.keys, 0) << "Escape is swallowed";
    press(strip);
    EXPECT_TRUE(presenter->isShowingPopover()) << "nor does a click close it meanwhile";

    model->folders().setChoosingCompareFolder(false);
    escape(strip);
    EXPECT_FALSE(presenter->isShowingPopover());
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(presenter->isWatchingEvents());
    // The count ends at 1 after three Escapes, so the one that closed the popover was swallowed
    // too.
    escape(strip);
    EXPECT_EQ(strip.keys, 1) << "closed, Escape reaches the strip again";
}

TEST_F(StableComparePopoverPresenterTest, ClicksInThePopoverOrAnotherWindowKeepItOpen) {
    setOpen(true);
    press(*presenter->popover());
    EXPECT_TRUE(presenter->isShowingPopover());
    // A separate top-level window, so this click lies outside both the popover and the strip's
    // window and must not close anything.
    QWidget preferences;
    preferences.show();
    press(preferences);
    EXPECT_TRUE(presenter->isShowingPopover());
    const int before = strip.clicks;
    press(strip);
    EXPECT_FALSE(presenter->isShowingPopover());
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(strip.clicks, before + 1) << "the click still reaches the strip";
}

TEST_F(StableComparePopoverPresenterTest, GoingInactiveClosesIt) {
    setOpen(true);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    // Sent to the application object, where Qt reports state changes. Closing must also clear the
    // model's flag, or the two would disagree.
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(presenter->isShowingPopover());
}

TEST_F(StableComparePopoverPresenterTest, UpdatesNeitherShowItAgainNorWatchTwice) {
    setOpen(true);
    auto* window = presenter->popoverWindow();
    const QPoint position = window->pos();
    // Moves the window 30 pixels off its place by hand. If an update placed it again, this offset
    // would be lost.
    window->move(position + QPoint(30, 0));
    for (int tick = 0; tick < 10; ++tick) {
        model->folders().setChoosingCompareFolder(false);
    }
    EXPECT_EQ(presenter->popoverWindow(), window);
    EXPECT_EQ(window->pos(), position + QPoint(30, 0)) << "not placed again";
    escape(strip);
    EXPECT_FALSE(presenter->isShowingPopover());
    EXPECT_FALSE(presenter->isWatchingEvents()) << "one watch, removed once";
    setOpen(true);
    EXPECT_TRUE(presenter->isShowingPopover());
    EXPECT_EQ(presenter->popoverWindow(), window) << "made once";
}

TEST_F(StableComparePopoverPresenterTest, ACompareThatReopensThePopoverShowsIt) {
    // Both folders exist on disk before the compare starts. The test does not set the open flag
    // itself; the compare has to do that.
    std::filesystem::create_directories(folder / "A");
    std::filesystem::create_directories(folder / "B");
    model->folders().compareFolders((folder / "A").string(), (folder / "B").string(), true);
    runLoop.runUntilIdle();
    EXPECT_TRUE(presenter->isShowingPopover());
}

TEST_F(StableComparePopoverPresenterTest, DestroyedWhileOpenItLetsEventsThroughUnchanged) {
    setOpen(true);
    // Destroys the presenter without closing first. Had it kept watching, the Escape and the click
    // below would reach a dead object or be swallowed; one of each must arrive at the strip.
    presenter.reset();
    escape(strip);
    press(strip);
    EXPECT_EQ(strip.keys, 1);
    EXPECT_EQ(strip.clicks, 1);
}

}  // namespace
}  // namespace lumora::testing

/*
 * Checks when a view that watches a shared value reads it again: at once while on screen or still
 * being built, and once on being shown if changes came while it was hidden. A small label does the
 * watching and counts its reads, so the tests can tell a skipped refresh from a repeated one. The
 * fixture changes the value and then notifies, and each test hides or shows the view, a parent,
 * its window or a popover around that call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Observable.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {
namespace {

// A label that shows a shared value and counts how often it read it.
class ValueView final : public QLabel {
public:
    ValueView(platform::Observable& changes, const int& value, QWidget* parent = nullptr)
        : QLabel(parent), value_(value) {
        // The callback captures this, which is sound because the view owns the observer and
        // destroys it with its own members.
        onScreenRefresh_ = OnScreenRefresh::observe(*this, changes, [this] { refresh(); });
        // The first read is the view's own, so the count stands at 1 before any change; the tests
        // therefore compare with a saved count rather than with a fixed number.
        refresh();
    }

    void refresh() {
        ++refreshes;
        setText(QString::number(value_));
    }

    const OnScreenRefresh& observer() const { return *onScreenRefresh_; }
    int refreshes = 0;

private:
    // A reference, not a copy, so a refresh sees the newest value; the value must outlive the
    // view.
    const int& value_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

class OnScreenRefreshTest : public ::testing::Test {
protected:
    void change(int newValue) {
        // The value is set before the notification, because a view on screen reads it during that
        // call.
        value = newValue;
        changes.notifyChanged();
    }

    platform::Observable changes;
    int value = 1;
};

TEST_F(OnScreenRefreshTest, AViewHiddenInItsShownWindowWaitsAndIsCurrentWhenShownAgain) {
    QWidget window;
    auto* view = new ValueView(changes, value, &window);
    window.show();
    change(2);
    EXPECT_EQ(view->text(), "2") << "on screen: at once";
    const int refreshes = view->refreshes;

    view->hide();
    change(3);
    change(4);
    EXPECT_EQ(view->refreshes, refreshes);
    EXPECT_TRUE(view->observer().isStale());

    view->show();
    EXPECT_EQ(view->text(), "4");
    EXPECT_EQ(view->refreshes, refreshes + 1) << "once for all the changes it missed";
    EXPECT_FALSE(view->observer().isStale());

    // Shown again without a change in between: nothing to read.
    view->hide();
    view->show();
    EXPECT_EQ(view->refreshes, refreshes + 1);
}

TEST_F(OnScreenRefreshTest, AViewUnderAHiddenParentCatchesUpWhenTheParentShows) {
    QWidget window;
    auto* column = new QWidget(&window);
    auto* view = new ValueView(changes, value, column);
    window.show();
    // Only the parent is hidden; the view itself never gets a hide() of its own, yet it must wait
    // as well.
    column->hide();
    change(7);
    EXPECT_EQ(view->text(), "1");
    column->show();
    EXPECT_EQ(view->text(), "7");
}

TEST_F(OnScreenRefreshTest, AWindowClosedByHandWaitsButOneBeingBuiltRefreshesAtOnce) {
    QWidget building;
    auto* built = new ValueView(changes, value, &building);
    change(5);
    EXPECT_EQ(built->text(), "5") << "never shown: still being built";

    QWidget closed;
    auto* waiting = new ValueView(changes, value, &closed);
    closed.show();
    closed.hide();
    // One change reaches both views. The waiting one keeps the 5 it read when it was constructed,
    // while the one never shown goes on to 6.
    change(6);
    EXPECT_EQ(waiting->text(), "5");
    EXPECT_EQ(built->text(), "6");
    closed.show();
    EXPECT_EQ(waiting->text(), "6");
}

TEST_F(OnScreenRefreshTest, AClosedPopoversContentIsBroughtUpToDateBeforeItIsMeasured) {
    QWidget window;
    auto* anchor = new QWidget(&window);
    window.show();
    auto* popover = new Popover(anchor);
    auto* view = new ValueView(changes, value, nullptr);
    popover->setContent(view);
    const int refreshes = view->refreshes;
    // Eight digits against the single one shown before: a popover measured on the old text would
    // come out too narrow, and the width check below would fail.
    change(12345678);
    EXPECT_EQ(view->refreshes, refreshes) << "a closed popover, never opened, waits";

    // The popover takes its size from its content's size hint before it shows.
    popover->setPresented(true);
    EXPECT_EQ(view->text(), "12345678");
    EXPECT_EQ(view->refreshes, refreshes + 1);
    EXPECT_GE(popover->width(), view->sizeHint().width());
    popover->setPresented(false);
}

}  // namespace
}  // namespace lumora::ui

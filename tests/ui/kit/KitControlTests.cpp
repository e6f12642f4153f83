/*
 * Drives four small controls directly, with real Qt events and calls, and checks them through
 * their state, their size or the pixels they paint. The button and the switch report a click
 * through a callback and keep their own state until a setter changes it. The focus tests share a
 * fixture whose manual run loop stands in for real waiting: focus moves only as the test runs the
 * loop idle or advances its clock, so the order of those calls is part of each test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "RenderedImage.h"
#include "support/ManualRunLoop.h"
#include "support/TestClock.h"
#include "ui/kit/PopoverInitialFocusClearer.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"

namespace lumora::ui {
namespace {

TEST(KitControlTests, HamburgerButtonSizesFollowCompactAndClicksRunTheAction) {
    int clicks = 0;
    UtilityPanelHamburgerButton compact(Qt::red, true, QStringLiteral("Light table"),
                                        [&] { ++clicks; });
    UtilityPanelHamburgerButton regular(Qt::red, false,
                                        QStringLiteral("Save or load Scripter presets."), {});
    EXPECT_EQ(compact.size(), QSize(22, 16));
    EXPECT_EQ(regular.size(), QSize(26, 22));
    EXPECT_EQ(regular.toolTip(), QStringLiteral("Save or load Scripter presets."));

    compact.click();
    EXPECT_EQ(clicks, 1);
    // Whether it is active is the caller's to say; a click does not change it.
    EXPECT_FALSE(compact.isActive());
    // Rendered before the highlight goes on, so that the same button serves as its own baseline;
    // the last check compares whole images, so any trace left by the active state would fail it.
    const QImage resting = renderedImage(compact);
    compact.setActive(true);
    EXPECT_TRUE(compact.isActive());
    // Inside the fill, clear of the symbol and the rounded edge.
    const QPoint inside(3, 8);
    EXPECT_GT(renderedImage(compact).pixelColor(inside).lightness(),
              resting.pixelColor(inside).lightness())
        << "the faint highlight shows";
    compact.setActive(false);
    EXPECT_EQ(renderedImage(compact), resting);
}

// Member order matters here. The run loop holds the clock, and the popover is declared after both,
// so it is destroyed first and takes its children with it while the loop they use still exists.
struct FocusClearerFixture : testing::Test {
    FocusClearerFixture() {
        auto* layout = new QVBoxLayout(&popover);
        field = new QLineEdit;
        layout->addWidget(field);
        clearer = new PopoverInitialFocusClearer(runLoop, &popover);
    }

    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    QWidget popover;
    // Both are children of the popover, which deletes them; the fixture must not.
    QLineEdit* field = nullptr;
    PopoverInitialFocusClearer* clearer = nullptr;
};

TEST_F(FocusClearerFixture, IsNoStopOfTheKeyboardsCycle) {
    auto* button = new QPushButton(QStringLiteral("Done"));
    popover.layout()->addWidget(button);
    popover.show();
    popover.activateWindow();
    runLoop.runUntilIdle();
    EXPECT_EQ(popover.focusWidget(), button) << "the popover's control takes the focus";
    // The popover has two ordinary stops, the field and the button, so four tabs go right round
    // the cycle and would land on the clearer if it were one of them.
    for (int tab = 0; tab < 4; ++tab) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(popover.focusWidget(), &press);
        EXPECT_NE(popover.focusWidget(), clearer) << "tab " << tab;
    }
}

TEST_F(FocusClearerFixture, TakesTheFocusThreeTimesInTheFirstMomentsThenNeverAgain) {
    popover.show();
    popover.activateWindow();
    EXPECT_TRUE(clearer->didClearInitialFocus());
    // The first of the three tries waits for no timer; the other two are both counted from the
    // showing, not from each other.
    EXPECT_EQ(runLoop.activeTimerIntervals(), (std::vector<double>{0.04, 0.12}));

    runLoop.runUntilIdle();
    EXPECT_EQ(popover.focusWidget(), clearer);
    // Each round moves the focus away first, otherwise the next check would pass on the focus left
    // by the try before.
    field->setFocus();
    runLoop.advance(0.04);
    EXPECT_EQ(popover.focusWidget(), clearer);
    field->setFocus();
    // 0.04 and 0.08 make 0.12 since the showing, which is when the second timer is due.
    runLoop.advance(0.08);
    EXPECT_EQ(popover.focusWidget(), clearer);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0U);

    // Shown again later, it leaves the focus where the user put it.
    popover.hide();
    field->setFocus();
    popover.show();
    runLoop.advance(1);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0U);
}

TEST_F(FocusClearerFixture, LaterTriesDoNothingOnceThePopoverIsGone) {
    popover.show();
    runLoop.runUntilIdle();
    // The idle run has used up the first try, so the two timed ones are still waiting when the
    // clearer goes. Deleting a child also takes it off its parent's list, so the popover does not
    // delete it again.
    delete clearer;
    runLoop.advance(0.2);  // the held tries find no view and do nothing
    EXPECT_EQ(runLoop.pendingTimerCount(), 0U);
}

TEST(KitControlTests, ToggleSwitchAsksForTheOtherValueAndShowsOnlyWhatItIsGiven) {
    std::vector<bool> asked;
    ToggleSwitch toggle([&](bool on) { asked.push_back(on); });
    EXPECT_EQ(toggle.size(), QSize(30, 18));
    toggle.click();
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(toggle.isOn()) << "the owner decides";

    toggle.setOn(true);
    // The value asked for is the opposite of the one shown: with the switch now on, this click
    // asks for false. Had the first click switched it by itself, setOn(true) would have made no
    // difference.
    toggle.click();
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle.isOn());
    auto* accessible = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_TRUE(accessible->state().checked);

    // The track is the tint while on, the palette's highlight unless one is set; the knob
    // covers the other end.
    const QPoint track(5, 9);
    QPalette colours = toggle.palette();
    colours.setColor(QPalette::Highlight, Qt::blue);
    toggle.setPalette(colours);
    EXPECT_EQ(renderedImage(toggle).pixelColor(track), QColor(Qt::blue));
    toggle.setTint(Qt::red);
    EXPECT_EQ(renderedImage(toggle).pixelColor(track), QColor(Qt::red));
    toggle.setOn(false);
    // The same point as before: when off, the knob rests at the left end and hides the track
    // there, so the track itself has to be sampled near the right end, at x 22 of 30.
    EXPECT_EQ(renderedImage(toggle).pixelColor(track), QColor(Qt::white)) << "the knob";
    EXPECT_LT(renderedImage(toggle).pixelColor(22, 9).alpha(), 80) << "a faint track";
}

TEST(KitControlTests, SmallSpinnerTurnsOnlyWhileShown) {
    SmallSpinner spinner;
    EXPECT_EQ(spinner.size(), QSize(9, 9));
    EXPECT_FALSE(spinner.isSpinning());
    spinner.show();
    EXPECT_TRUE(spinner.isSpinning());
    spinner.hide();
    EXPECT_FALSE(spinner.isSpinning());
}

}  // namespace
}  // namespace lumora::ui

/*
 * Checks when the keyboard focus mark shows, how its colours are chosen and that it really reaches
 * the pixels. A fixture puts five controls in one window; the tests move the focus by explicit
 * reasons, synthetic Tab keys and clicks, then ask showsFocusMark or compare grabbed pictures.
 * Whether the focus came by keyboard or mouse carries over from one focus change to the next, so
 * the order of the setFocus calls is part of each case. The contrast tests measure the mark from
 * pixels and also call the colour choice directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "RenderedImage.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/ToggleSwitch.h"

namespace lumora::ui {
namespace {

// What the control shows inside its window, its viewport's picture included.
QImage pictureOf(QWidget& control) {
    return control.grab().toImage();
}

// Sends the press and the release straight to the widget, so no real pointer is needed. The
// release reports no held buttons because Qt leaves the button being released out of that set.
void click(QWidget& widget) {
    const QPointF at(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The key goes to the widget that has the focus, so some widget of the active window must hold it
// before this is called.
void pressTab(bool forward = true) {
    QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// The window owns the controls through its layout, so the raw pointers stay valid as long as the
// fixture. Tests address controls by position: 0 is the DockButton, 1 the switch, 2 the line edit,
// 3 the text edit and 4 the push button. A change in the order of making them changes what those
// tests check.
struct FocusMarkFixture : ::testing::Test {
    FocusMarkFixture() {
        // This runs once for each test of the fixture, so installing the mark has to stand being
        // repeated within one process.
        installFocusMark();
        window.setStyleSheet(QStringLiteral("background: rgb(28, 28, 30);"));
        auto* row = new QHBoxLayout(&window);
        start = new QPushButton(QStringLiteral("Start"));
        row->addWidget(start);
        for (const auto& make : std::vector<std::function<QWidget*()>>{
                 [] { return new DockButton(QStringLiteral("REFRESH")); },
                 [] { return new ToggleSwitch({}); },
                 [] { return new QLineEdit(QStringLiteral("5 ft")); },
                 [] { return new QPlainTextEdit(QStringLiteral("Notes")); },
                 [] { return new QPushButton(QStringLiteral("Done")); }}) {
            QWidget* control = make();
            // StrongFocus lets a control take the focus by both Tab and click, whatever its own
            // default is.
            control->setFocusPolicy(Qt::StrongFocus);
            control->setMinimumSize(60, 28);
            row->addWidget(control);
            controls.push_back(control);
        }
        window.show();
        // The application has a focus widget only while one of its windows is active, and the
        // activation arrives through the event loop.
        window.activateWindow();
        QApplication::processEvents();
    }

    QWidget window;
    QPushButton* start = nullptr;
    std::vector<QWidget*> controls;
};

TEST_F(FocusMarkFixture, EveryControlReachedWithTabShowsTheMarkAndNoneAfterAClick) {
    // Qt's own fields show a caret or a frame of their own once focused: the mark is what the
    // keyboard adds to a control focused by a click.
    std::vector<QImage> clicked;
    // The pictures taken here, focused but without the mark, are the baseline for every comparison
    // below.
    for (QWidget* control : controls) {
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(showsFocusMark(*control));
        clicked.push_back(pictureOf(*control));
    }
    // The start button is not among the controls and comes first in the row. The focus leaves them
    // all, and the next Tab lands on control 0.
    start->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(pictureOf(*controls[0]), clicked[0]) << "the kit's button draws no focus itself";
    for (std::size_t index = 0; index < controls.size(); ++index) {
        QWidget& control = *controls[index];
        pressTab();
        ASSERT_EQ(QApplication::focusWidget(), &control) << index;
        EXPECT_TRUE(showsFocusMark(control)) << index;
        EXPECT_NE(pictureOf(control), clicked[index]) << "the mark shows on control " << index;
    }
    // The loop ended on the last control, so one step back reaches index 5 - 2 = 3, the text edit.
    pressTab(false);
    const std::size_t notes = controls.size() - 2;
    EXPECT_NE(pictureOf(*controls[notes]), clicked[notes]) << "Shift+Tab shows it too";

    // A click anywhere takes the mark away.
    click(window);
    EXPECT_EQ(QApplication::focusWidget(), controls[notes]);
    EXPECT_FALSE(showsFocusMark(*controls[notes]));
    EXPECT_EQ(pictureOf(*controls[notes]), clicked[notes]);
}

TEST_F(FocusMarkFixture, TheFocusKeepsTheWayItCameWhenAWindowOrAControlHandsItOn) {
    QWidget& button = *controls[0];
    QWidget& field = *controls[2];
    // This first call sets the keyboard as the way the focus came; the popup reason that follows
    // says nothing of its own about keyboard or mouse.
    field.setFocus(Qt::TabFocusReason);
    // A popover opened or closed from the keyboard hands the focus on without a Tab.
    button.setFocus(Qt::PopupFocusReason);
    EXPECT_TRUE(showsFocusMark(button));
    // The same hand-over again, now starting from a click: the neutral reason must carry on the
    // mouse and show no mark.
    field.setFocus(Qt::MouseFocusReason);
    button.setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(showsFocusMark(button));

    // A key that moves the focus (an arrow in a list, Escape closing a popover) is keyboard's.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key alone moves no focus here. It is remembered, and the neutral focus change after it
    // counts as made by the keyboard.
    QApplication::sendEvent(&button, &escape);
    field.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(showsFocusMark(field));
}

TEST_F(FocusMarkFixture, TheRingTakesTheAccentAndFollowsTheSurfaceInsideAControl) {
    auto& button = static_cast<DockButton&>(*controls[0]);
    const QImage unfocused = pictureOf(button);
    // The accent is given without a widget, so it is not tied to this button.
    setFocusMarkAccent(QColor(255, 0, 0));
    button.setFocus(Qt::TabFocusReason);
    const QImage marked = pictureOf(button);
    // A grabbed picture is in device pixels while the widget's measures are logical, so positions
    // are scaled by the ratio before a pixel is read.
    const double ratio = marked.devicePixelRatio();
    const auto pixel = [&](double x, double y) {
        return marked.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    // The surface begins `glowMargin` inside the button; the ring lies on its edge.
    const double middle = button.height() / 2.0;
    EXPECT_EQ(pixel(DockButton::glowMargin + 1, middle), QColor(255, 0, 0));
    EXPECT_EQ(pixel(1, middle), unfocused.pixelColor(static_cast<int>(ratio), middle * ratio))
        << "nothing is drawn past the surface, where the glows go";
}

// The mark's contrast measured from the pixels across the button's left edge at its middle:
// its outer pixel against what lies outside the surface, its inner pixel against the fill.
struct MeasuredMark {
    double outside = 0;
    double inside = 0;
};

// Reads four pixels in a row, from edge - 1 to edge + 2: surroundings, outer mark, inner mark,
// fill. The edge must therefore be at least 1 and leave two more pixels to its right.
MeasuredMark measuredMark(const QImage& marked, int edge, int y) {
    return {contrastRatio(marked.pixelColor(edge, y), marked.pixelColor(edge - 1, y)),
            contrastRatio(marked.pixelColor(edge + 1, y), marked.pixelColor(edge + 2, y))};
}

TEST_F(FocusMarkFixture, TheMarkStandsOutThreeToOneOnEveryFillAndAroundIt) {
    auto& button = static_cast<DockButton&>(*controls[0]);
    struct Case {
        const char* name;
        QColor accent;
        // Without a value the button stays inactive and keeps its plain fill; with one it is
        // active and tinted in that colour.
        std::optional<QColor> fill;
    };
    const Case cases[] = {
        {"a plain button, blue accent", QColor(10, 132, 255), std::nullopt},
        {"filled with the orange accent (the armed Lock)", QColor(245, 140, 33),
         QColor(245, 140, 33)},
        {"filled with the green accent", QColor(48, 209, 88), QColor(48, 209, 88)},
        {"a light fill", QColor(10, 132, 255), QColor(235, 235, 240)},
        {"a mid-grey fill, as near the strip's own as a fill gets", QColor(142, 142, 147),
         QColor(60, 60, 64)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFocusMarkAccent(c.accent);
        button.setStyle({.isActive = c.fill.has_value(), .activeTint = c.fill.value_or(c.accent)},
                        false);
        // The button still has the focus from the previous row, and focusing it again would change
        // nothing. Moving to the field first makes each row a fresh arrival by Tab.
        controls[2]->setFocus(Qt::MouseFocusReason);
        button.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage marked = pictureOf(button).convertToFormat(QImage::Format_RGB32);
        // The sampled positions below are logical pixels used directly as image pixels, which
        // agree only at a ratio of 1.
        ASSERT_EQ(marked.devicePixelRatio(), 1);
        const MeasuredMark measured =
            measuredMark(marked, DockButton::glowMargin, button.height() / 2);
        EXPECT_GE(measured.outside, 3.0) << "against the surroundings";
        EXPECT_GE(measured.inside, 3.0) << "against the fill";
    }
}

// Each result holds the outer colour first, then the inner one. For the orange fill on the dark
// strip, white reaches only about 2.4:1 against orange but about 17:1 against the strip, while
// black reaches about 8.6:1 against orange and about 1.2:1 against the strip. So white has to go
// outside and black inside.
TEST(FocusRingColoursTest, OneColourWhereOneServesBothSidesElseAHairlineForEach) {
    const QColor orange(245, 140, 33);
    const QColor strip(28, 28, 30);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    EXPECT_EQ(focusRingColours(orange, {QColor(58, 58, 60)}, {strip}),
              (FocusRingColours{orange, orange}))
        << "the accent where it stands out";
    EXPECT_EQ(focusRingColours(orange, {orange}, {orange}), (FocusRingColours{black, black}))
        << "a dark on a fill and surroundings of the accent";
    EXPECT_EQ(focusRingColours(orange, {orange}, {strip}), (FocusRingColours{white, black}))
        << "the orange fill on the dark strip: no one colour stands 3:1 from both";
    // The two ends of the scale: (1 + 0.05) / (0 + 0.05) = 21 for white on black, and 1 for a
    // colour on itself.
    EXPECT_NEAR(contrastRatio(white, black), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(orange, orange), 1, 1e-9);
}

TEST_F(FocusMarkFixture, AMenuOpenedFromTheKeysIsMarkedByItsHighlightedItemOnly) {
    QWidget& field = *controls[2];
    // The field is marked first, so the keyboard origin would carry over to the menu through the
    // popup reason. The menu staying unmarked is then its own exception and not a lost origin.
    field.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(showsFocusMark(field));
    QMenu menu;
    menu.addAction(QStringLiteral("Dock Position"));
    menu.popup({20, 20});
    menu.setFocus(Qt::PopupFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &menu);
    EXPECT_FALSE(showsFocusMark(menu));
    menu.close();
}

}  // namespace
}  // namespace lumora::ui

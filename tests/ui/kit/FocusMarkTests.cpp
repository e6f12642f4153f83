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

void click(QWidget& widget) {
    const QPointF at(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

void pressTab(bool forward = true) {
    QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

struct FocusMarkFixture : ::testing::Test {
    FocusMarkFixture() {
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
            control->setFocusPolicy(Qt::StrongFocus);
            control->setMinimumSize(60, 28);
            row->addWidget(control);
            controls.push_back(control);
        }
        window.show();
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
    for (QWidget* control : controls) {
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(showsFocusMark(*control));
        clicked.push_back(pictureOf(*control));
    }
    start->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(pictureOf(*controls[0]), clicked[0]) << "the kit's button draws no focus itself";
    for (std::size_t index = 0; index < controls.size(); ++index) {
        QWidget& control = *controls[index];
        pressTab();
        ASSERT_EQ(QApplication::focusWidget(), &control) << index;
        EXPECT_TRUE(showsFocusMark(control)) << index;
        EXPECT_NE(pictureOf(control), clicked[index]) << "the mark shows on control " << index;
    }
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
    field.setFocus(Qt::TabFocusReason);
    // A popover opened or closed from the keyboard hands the focus on without a Tab.
    button.setFocus(Qt::PopupFocusReason);
    EXPECT_TRUE(showsFocusMark(button));
    field.setFocus(Qt::MouseFocusReason);
    button.setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(showsFocusMark(button));

    // A key that moves the focus (an arrow in a list, Escape closing a popover) is keyboard's.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&button, &escape);
    field.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(showsFocusMark(field));
}

TEST_F(FocusMarkFixture, TheRingTakesTheAccentAndFollowsTheSurfaceInsideAControl) {
    auto& button = static_cast<DockButton&>(*controls[0]);
    const QImage unfocused = pictureOf(button);
    setFocusMarkAccent(QColor(255, 0, 0));
    button.setFocus(Qt::TabFocusReason);
    const QImage marked = pictureOf(button);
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

TEST_F(FocusMarkFixture, TheMarkShowsOnAControlFilledWithTheAccent) {
    auto& button = static_cast<DockButton&>(*controls[0]);
    const QColor accent(245, 140, 33);
    setFocusMarkAccent(accent);
    button.setStyle({.isActive = true, .activeTint = accent}, false);
    const QImage unfocused = pictureOf(button);
    button.setFocus(Qt::TabFocusReason);
    const QImage marked = pictureOf(button);
    const double ratio = marked.devicePixelRatio();
    const int y = static_cast<int>(button.height() / 2.0 * ratio);
    // Across the ring and its lining the mark stands out from the accent fill it lies on: a
    // band of at least two pixels far from the fill (a single dark hairline is lost on it).
    const auto farFromFill = [&](int x) {
        const QColor before = unfocused.pixelColor(x, y);
        const QColor after = marked.pixelColor(x, y);
        return std::abs(after.red() - before.red()) + std::abs(after.green() - before.green()) +
                   std::abs(after.blue() - before.blue()) >
               150;
    };
    int far = 0;
    for (int x = 0; x < static_cast<int>((DockButton::glowMargin + 5) * ratio); ++x) {
        far += farFromFill(x) ? 1 : 0;
    }
    EXPECT_GE(far, static_cast<int>(2 * ratio));
}

TEST_F(FocusMarkFixture, AMenuOpenedFromTheKeysIsMarkedByItsHighlightedItemOnly) {
    QWidget& field = *controls[2];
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

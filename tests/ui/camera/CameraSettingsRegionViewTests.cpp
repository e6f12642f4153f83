/*
 * Drives the camera settings region through real widgets, against a view model and a simulated
 * camera. Tests click cells, buttons and menu rows, let queued work run, then read back the
 * widgets, the model's state or the camera. Time that goes through runLoop is advanced by hand, so
 * a delay can be checked on both sides of its limit. Much of the interface answers a click at once
 * while its effect on the camera or the lists arrives later, so where a test calls settle()
 * matters. The LockGlowRing tests need no fixture, as they use its static functions.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ui/camera/CameraActionButton.h"
#include "ui/camera/CameraLockButton.h"
#include "ui/camera/CameraPresetEditor.h"
#include "ui/camera/CameraSettingsPresetList.h"
#include "ui/camera/CameraSettingsPresetMenu.h"
#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/camera/FieldCell.h"
#include "ui/camera/ValuePickerPopover.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PaintCounter.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Layout = CameraSettingsRegionLayout;

// Owns the region under test and adds helpers for reaching its cells and running queued work. A
// test prepares the model first and calls makeRegion() afterwards.
class CameraSettingsRegionViewTest : public ConnectedWorkspaceFixture {
protected:
    // Builds the view, gives it a size and shows it. The strip gets a fixed size; the sidebar
    // takes its size hint, which is read after the field width is set. A second call destroys the
    // earlier view, so references into that one must not be used again.
    ui::CameraSettingsRegionView& makeRegion(DockViewModel& model,
                                             Layout layout = Layout::horizontal) {
        region = std::make_unique<ui::CameraSettingsRegionView>(model, runLoop, layout);
        if (layout == Layout::horizontal) {
            region->setFieldWidth(80);
            region->resize(560, 66);
        } else {
            region->setFieldWidth(120);
            region->resize(region->sizeHint());
        }
        region->show();
        settle();
        return *region;
    }

    // Uses the key's numeric value as an index, so the order of cells() has to match the order of
    // FieldKey.
    ui::FieldCell& cell(FieldKey key) const {
        return *region->cells()[static_cast<std::size_t>(key)];
    }

    // Runs queued model work first, then the Qt events it posted, then deferred deletions. The
    // last call names DeferredDelete because, with no event loop running, a plain
    // sendPostedEvents() leaves those events in the queue.
    void settle() {
        drain();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Delivers the key straight to the target, whether or not it has the focus, and returns once
    // it is handled. No release event follows.
    static void press(QWidget& target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &down);
    }

    // The camera offers twenty ISO values, from 50 to 25600 in third stops.
    static sim::SimulatedCamera bodyWithManyISOValues() {
        auto camera = body();
        camera.iso = "1600";
        // Positions in this list matter to the tests: counted from zero, "400" is row 9 and the
        // current "1600" is row 15.
        camera.availableISO = {"50",   "64",   "80",   "100",  "125",   "160",  "200",
                               "250",  "320",  "400",  "500",  "640",   "800",  "1000",
                               "1250", "1600", "3200", "6400", "12800", "25600"};
        return camera;
    }

    // Named presets made from the Set's saved settings, "P1" to "P<count>".
    void makePresets(DockViewModel& model, int count) {
        // Needs settings saved for the Set beforehand. A failed assertion leaves just this helper,
        // and the calling test carries on.
        for (int index = 1; index <= count; ++index) {
            ASSERT_TRUE(model.cameraPresets().saveCameraSettingsPreset("P" + std::to_string(index),
                                                                       std::nullopt))
                << model.state().statusMessage;
        }
        settle();
    }

    // The owner of the shown view, replaced by makeRegion(). One test releases it after a parent
    // widget has taken over the ownership.
    std::unique_ptr<ui::CameraSettingsRegionView> region;
};

TEST_F(CameraSettingsRegionViewTest, CellsShowLiveAndSavedValuesWithTheLockComparison) {
    auto& model = openConnected();
    // ISO and aperture are saved as the camera has them and the shutter is not (1/250 against a
    // live 1/125), so both results of the comparison appear. The empty lens reads as "-".
    saveForSet(model, 1, {.iso = "200", .shutter = "1/250", .aperture = "5.6", .lens = ""});
    makeRegion(model);

    const auto& iso = cell(FieldKey::iso).look();
    EXPECT_EQ(iso.liveText, "200");
    EXPECT_EQ(iso.savedText, "200");
    EXPECT_EQ(iso.leadingBar, fieldPassGreen);
    const auto& shutter = cell(FieldKey::shutter);
    EXPECT_EQ(shutter.look().leadingBar, fieldFailRed);
    EXPECT_EQ(shutter.toolTip(), "Click to choose Shutter. Live: 1/125. Saved: 1/250.");
    EXPECT_EQ(cell(FieldKey::aperture).look().liveText, "f/5.6");
    EXPECT_EQ(shutter.findChild<ui::FittedLabel*>("FieldCellLiveValue")->text(), "1/125");
    EXPECT_TRUE(shutter.hasChevron());

    // The lens is for reference: disabled, no chevron, no picker and no value list asked for.
    auto& lens = cell(FieldKey::lens);
    EXPECT_FALSE(lens.isEnabled());
    EXPECT_FALSE(lens.hasChevron());
    EXPECT_EQ(lens.toolTip(),
              "Lens reference. Live: -. Saved: -. Lens changes are informational and do not "
              "trigger Lock errors.");
    lens.click();
    EXPECT_FALSE(lens.isShowingPopover());
    // A picker is made when a cell first opens, so a null one proves that the click went nowhere.
    EXPECT_EQ(lens.picker(), nullptr);

    // Away from the camera the live value is "-" and the saved one stays.
    unplug(model);
    EXPECT_EQ(cell(FieldKey::iso).look().liveText, "-");
    EXPECT_EQ(cell(FieldKey::iso).look().savedText, "200");
    EXPECT_EQ(cell(FieldKey::iso).toolTip(), "Click to choose ISO. Live: -. Saved: 200.");
}

TEST_F(CameraSettingsRegionViewTest, PickerListsTheCamerasValuesAndCentresTheCurrentOne) {
    session = openSession("Shoot");
    // The camera with the long list is connected before openConnected() runs, so the model meets
    // it from the start.
    captureOne.connectCamera(bodyWithManyISOValues());
    auto& model = openConnected();
    makeRegion(model);

    auto& iso = cell(FieldKey::iso);
    iso.click();
    ASSERT_TRUE(iso.isShowingPopover());
    ASSERT_TRUE(iso.popover().isPresented());
    // The popover is presented right away, but its values arrive through queued work. The rows can
    // be counted after this.
    settle();
    auto& picker = *iso.picker();
    EXPECT_EQ(picker.rowTexts().size(), 20);
    EXPECT_EQ(picker.rowTexts().front(), "50");
    EXPECT_EQ(picker.highlightedText(), "1600");
    // Twenty rows do not fit into 260, so the list scrolls while the picker itself keeps to its
    // size hint.
    EXPECT_EQ(picker.list().height(), 260);
    EXPECT_EQ(picker.height(), picker.sizeHint().height());
    // Row 15 of 20 in a view 260 high: the expected offset comes from the same function that is
    // meant to place the list, so this checks that it is applied, not its arithmetic.
    EXPECT_EQ(picker.list().verticalScrollBar()->value(),
              static_cast<int>(valuePickerScrollOffset(15, 20, 260)));

    // Picking sends the value once and closes the picker.
    picker.rows()[9]->click();
    // The picker closes within the click. The camera holds the new value after the queued work has
    // run.
    EXPECT_FALSE(iso.isShowingPopover());
    EXPECT_FALSE(iso.popover().isPresented());
    settle();
    EXPECT_EQ(camera().iso, "400");
}

TEST_F(CameraSettingsRegionViewTest, ThePickerOpensOnTheCurrentValueAndReturnChoosesARow) {
    session = openSession("Shoot");
    captureOne.connectCamera(bodyWithManyISOValues());
    auto& model = openConnected();
    makeRegion(model);

    auto& iso = cell(FieldKey::iso);
    // A reader meets a combo box that holds its value and says whether its list is open.
    auto* cellReads = QAccessible::queryAccessibleInterface(&iso);
    ASSERT_NE(cellReads, nullptr);
    EXPECT_EQ(cellReads->role(), QAccessible::ComboBox);
    EXPECT_FALSE(cellReads->state().expanded);
    // Records each widget that receives the focus while the picker opens and fills. The handler
    // keeps a reference to this local vector, so it is disconnected as soon as the opening is
    // over.
    std::vector<QWidget*> focused;
    const auto watch =
        QObject::connect(qApp, &QApplication::focusChanged,
                         [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    iso.click();
    settle();
    QObject::disconnect(watch);
    auto& picker = *iso.picker();
    ASSERT_EQ(picker.highlightedText(), "1600");
    EXPECT_EQ(iso.popover().focusWidget(), picker.currentRow());
    EXPECT_EQ(picker.currentRow(), picker.rows()[15]);
    // The list arriving after the opening moves the focus straight to the value, not through
    // the rows on the way.
    EXPECT_LE(focused.size(), 2U);
    EXPECT_TRUE(cellReads->state().expanded);
    // Its rows are list items of a list holding them alone, the current one checked.
    auto* current = QAccessible::queryAccessibleInterface(picker.currentRow());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->role(), QAccessible::ListItem);
    EXPECT_TRUE(current->state().checked);
    EXPECT_EQ(current->parent()->role(), QAccessible::List);
    // The child count equals the number of rows, so a screen reader that announces a position such
    // as "16 of 20" is not thrown off by other widgets in the list.
    EXPECT_EQ(current->parent()->childCount(), static_cast<int>(picker.rows().size()));
    EXPECT_EQ(current->parent()->indexOfChild(current), 15);

    picker.rows()[9]->setFocus();
    press(*picker.rows()[9], Qt::Key_Return);
    EXPECT_FALSE(iso.isShowingPopover());
    EXPECT_FALSE(cellReads->state().expanded);
    settle();
    EXPECT_EQ(camera().iso, "400");
}

TEST_F(CameraSettingsRegionViewTest, PickerFallsBackToTheSavedValueOrSaysUnavailable) {
    auto& model = openConnected();
    // Saving comes before unplugging, so that a saved value is left to fall back on once the live
    // one is gone.
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "4", .lens = ""});
    unplug(model);
    makeRegion(model);
    auto& aperture = cell(FieldKey::aperture);
    aperture.click();
    settle();
    // Without the camera its usual values are offered; the saved value is the current one.
    EXPECT_TRUE(aperture.picker()->rowTexts().contains("f/4"));
    EXPECT_EQ(aperture.picker()->highlightedText(), "f/4");
    EXPECT_TRUE(aperture.picker()->emptyNote().isEmpty());

    // With the camera back its own, shorter list replaces the usual values and the popover
    // shrinks to it.
    captureOne.connectCamera(body());
    runLoop.advance(1);
    // Asks for the live settings explicitly after the reconnected camera has had a second of run
    // loop time.
    model.camera().refreshLiveSettings();
    settle();
    // The popover is still open from before: the first click closes it and the second opens it
    // again with the camera's own list.
    aperture.click();
    aperture.click();
    settle();
    ASSERT_TRUE(aperture.isShowingPopover());
    EXPECT_EQ(aperture.picker()->rowTexts(), (QStringList{"f/4", "f/5.6", "f/8"}));
    // Three values need 180, less than the 260 given to the list of twenty.
    EXPECT_EQ(aperture.picker()->list().height(), 180);
    EXPECT_EQ(aperture.picker()->height(), aperture.picker()->sizeHint().height());

    // No list at all (the lens has none): the note stands in its place.
    ui::ValuePickerPopover lens(model, runLoop, FieldKey::lens, [](const std::string&) {});
    lens.show();
    settle();
    EXPECT_EQ(lens.emptyNote(), "Unavailable");
    EXPECT_TRUE(lens.rows().empty());
}

TEST_F(CameraSettingsRegionViewTest, CommandsAreNeverDisabledAndTheViewModelSaysWhy) {
    // Opens the workspace without a camera and assigns just a session, so the commands have a
    // reason to refuse.
    auto& model = open();
    model.sessions().assignSession(openSession("Shoot"));
    drain();
    // Collects status messages from here on, so a message is still found after a later one has
    // replaced it. It has to exist before the first click.
    StatusHistory status(model);
    auto& view = makeRegion(model);
    for (auto* cellView : view.cells()) {
        EXPECT_EQ(cellView->isEnabled(), cellView->key() != FieldKey::lens);
    }
    EXPECT_TRUE(view.clearButton().isEnabled());
    EXPECT_TRUE(view.saveButton().button().isEnabled());
    EXPECT_TRUE(view.lockButton().button().isEnabled());
    EXPECT_TRUE(view.presetMenu().menuButton().isEnabled());
    EXPECT_EQ(view.clearButton().toolTip(), "Clear saved camera settings for this set and camera");

    // Save with nothing to save still flashes for half a second.
    view.saveButton().button().click();
    EXPECT_TRUE(status.contains("Read live settings before saving"));
    EXPECT_TRUE(view.saveButton().isFlashing());
    // Stops just short of the half second. The next 0.01 reaches 0.5 exactly, and by then the
    // flash must have ended.
    runLoop.advance(0.49);
    EXPECT_TRUE(view.saveButton().isFlashing());
    runLoop.advance(0.01);
    EXPECT_FALSE(view.saveButton().isFlashing());

    view.clearButton().click();
    EXPECT_TRUE(status.contains("No saved camera settings to clear"));

    // A refused Lock leaves the button dark and without its ring.
    view.lockButton().button().click();
    settle();
    EXPECT_TRUE(status.contains("Connect the selected camera before using Lock"));
    EXPECT_FALSE(view.lockButton().isLocked());
    EXPECT_FALSE(view.lockButton().ring().isShown());
}

TEST_F(CameraSettingsRegionViewTest, LockButtonLightsAndRestartsItsPulseWithTheLock) {
    auto& model = openConnected();
    auto& view = makeRegion(model);
    auto& lock = view.lockButton();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(lock.symbol(), "lock.open.fill");
    EXPECT_EQ(lock.button().toolTip(),
              "Lock saved ISO, shutter, and aperture until you unlock it.");

    // No settle() follows, so the lit button, the closed symbol and the ring must come from the
    // click itself.
    lock.button().click();
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet()) << model.state().statusMessage;
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(lock.symbol(), "lock.fill");
    EXPECT_TRUE(lock.ring().isShown());
    // The pulse starts a turn later, so the ring grows from the button's edge.
    EXPECT_FALSE(lock.lockGlowPulse());
    runLoop.runUntilIdle();
    EXPECT_TRUE(lock.lockGlowPulse());

    lock.button().click();
    // Lets the unlocking finish before the next click, which would otherwise meet a change still
    // under way.
    settle();
    EXPECT_FALSE(model.lock().isLockEnabledForCurrentSet());
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(lock.ring().isShown());
    EXPECT_FALSE(lock.lockGlowPulse());

    // Shown while locked: pulsing from the start; the sidebar's Lock has no tooltip.
    lock.button().click();
    settle();
    // Replaces the strip's view, so `view` and `lock` refer to a destroyed widget from here on.
    // The new view finds the lock already on and has no change to wait for.
    auto& side = makeRegion(model, Layout::sideStrip);
    EXPECT_TRUE(side.lockButton().lockGlowPulse());
    EXPECT_TRUE(side.lockButton().isLocked());
    EXPECT_TRUE(side.lockButton().button().toolTip().isEmpty());
    EXPECT_EQ(side.saveButton().button().toolTip(),
              "Save the current live camera settings for this set.");
}

TEST(LockGlowRingTest, EachFrameRepaintsOnlyTheBandTheRingPassesThrough) {
    // The surface ends at 91 by 51, so the image of 120 by 80 leaves room for the ring to grow to
    // the right and downwards.
    const QRectF surface(5, 5, 86, 46);
    const QColor accent = QColor::fromRgbF(0.96F, 0.55F, 0.13F);
    // The strip's ring and the sidebar's.
    for (const auto& metrics :
         {ui::LockGlowRing::Metrics{9, 1.6, 1.18}, ui::LockGlowRing::Metrics{8, 1.5, 1.16}}) {
        for (const double progress : {0.0, 0.1, 0.35, 0.6, 0.85, 0.99}) {
            QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
            // Starts from full transparency, so a pixel with any alpha afterwards was drawn by the
            // ring.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            ui::LockGlowRing::paintRing(painter, surface, metrics, accent, progress);
            // Finishes the drawing before the image is read back.
            painter.end();
            const QRegion band = ui::LockGlowRing::ringRegion(surface, metrics, progress);
            int outside = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Adds one for each painted pixel that the band misses. Such a pixel would
                    // stay behind on the screen, because the next frame would not repaint it.
                    outside += qAlpha(image.pixel(x, y)) > 0 && !band.contains(QPoint(x, y));
                }
            }
            EXPECT_EQ(outside, 0) << metrics.pulseScale << " at " << progress;
            // The button's middle, with its label, is not drawn again.
            EXPECT_FALSE(band.intersects(QRect(25, 15, 46, 26))) << progress;
        }
    }
}

TEST(LockGlowRingTest, EachFrameStepsTheEasedPulseEvenlyAndMovesTheRingUnderAPoint) {
    using Ring = ui::LockGlowRing;
    // The curve is fast at first and slow at the end, so evenly spaced steps of progress need
    // unevenly spaced start times. Half the progress, for example, is reached after about a fifth
    // of the duration, as 1 - (1 - 0.206)^3 is about 0.5.
    const QEasingCurve pulse(QEasingCurve::OutCubic);
    // The widest Lock the ring grows round: the sidebar's, as wide as the sidebar, with the
    // larger pulse.
    const double sidebarLockWidth = 82;
    const double sidebarPulseScale = 1.18;
    EXPECT_EQ(Ring::frameProgress(0), 0);
    EXPECT_EQ(Ring::frameStart(0), 0);
    for (int frame = 0; frame < Ring::framesPerPulse; ++frame) {
        SCOPED_TRACE(frame);
        // A frame shows the ring where the eased pulse is when the frame starts.
        EXPECT_NEAR(pulse.valueForProgress(Ring::frameStart(frame) / Ring::pulseDuration),
                    Ring::frameProgress(frame), 1e-9);
        // Looks a microsecond inside the frame at both ends, because rounding exactly on a
        // boundary could give either neighbour.
        EXPECT_EQ(Ring::frameAt(Ring::frameStart(frame) + 1e-6), frame);
        const double nextStart =
            frame + 1 < Ring::framesPerPulse ? Ring::frameStart(frame + 1) : Ring::pulseDuration;
        EXPECT_LT(Ring::frameStart(frame), nextStart);
        EXPECT_EQ(Ring::frameAt(nextStart - 1e-6), frame);
        const double step =
            (frame + 1 < Ring::framesPerPulse ? Ring::frameProgress(frame + 1) : 1) -
            Ring::frameProgress(frame);
        EXPECT_NEAR(step, 1.0 / Ring::framesPerPulse, 1e-12) << "the steps are even";
        // Half the growth in width falls on each side: 0.18 * 82 / 2 = 7.38 points over a whole
        // pulse. A step stays under a point with at least 8 frames per pulse.
        EXPECT_LT(step * (sidebarPulseScale - 1) * sidebarLockWidth / 2, 1)
            << "the ring's edge moves under a point";
    }
    // A time beyond the duration wraps round: one pulse plus the start of frame 1 lands in frame 1
    // again.
    EXPECT_EQ(Ring::frameAt(Ring::pulseDuration + Ring::frameStart(1) + 1e-6), 1)
        << "the next pulse starts over";
}

TEST_F(CameraSettingsRegionViewTest, TheArmedLocksPulseRepaintsNothingUnderTheButton) {
    auto& model = openConnected();
    for (const auto layout : {Layout::horizontal, Layout::sideStrip}) {
        SCOPED_TRACE(layout == Layout::horizontal ? "strip" : "sidebar");
        auto& view = makeRegion(model, layout);
        auto& lock = view.lockButton();
        // The lock stays on in the model from the first layout to the second, where another click
        // would switch it off.
        if (!lock.isLocked()) {
            lock.button().click();
        }
        // The pulse starts a turn after the click, and the assertion below needs it running.
        runLoop.runUntilIdle();
        // The Lock's button springs into its locked look; its frames are not the pulse's.
        ui::finishAnimations(view);
        ASSERT_TRUE(lock.lockGlowPulse());
        const auto* button = lock.findChild<ui::DockButton*>();
        ASSERT_NE(button->backdrop(), nullptr);
        // The button must already hold a picture of its background. With it, the ring can be
        // redrawn without asking the widgets beneath to paint.
        ASSERT_TRUE(button->backdrop()->hasPicture());

        // A new frame's band, as each frame of the pulse asks for it.
        ui::PaintCounter paints;
        auto& ring = const_cast<ui::LockGlowRing&>(lock.ring());
        // Changing the accent asks for a repaint without waiting for a frame to fall due. The cast
        // is needed because the button hands out its ring as const.
        ring.setAccent(Qt::green);
        ui::deliverPaints();
        // The names of the painted widgets, so that a failure says who was drawn.
        const QString painted = paints.painted().join(", ");
        EXPECT_GT(paints.count(&ring), 0) << painted.toStdString();
        EXPECT_EQ(paints.count(&view), 0) << painted.toStdString();
        // The Save button's edge lies under the Lock's.
        auto& save = view.saveButton();
        EXPECT_EQ(paints.count(&save), 0) << painted.toStdString();
        EXPECT_EQ(paints.count(save.findChild<ui::DockButton*>()), 0) << painted.toStdString();
    }

    // Unlocked, the button no longer keeps a picture of what lies behind it.
    auto& lock = region->lockButton();
    lock.button().click();
    settle();
    EXPECT_EQ(lock.findChild<ui::DockButton*>()->backdrop(), nullptr);
    // With this attribute Qt does not draw what lies behind the widget. It has to go together with
    // the picture, or the area around the button would keep stale pixels.
    EXPECT_FALSE(lock.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(CameraSettingsRegionViewTest, TheRingDrawsFramesOnlyWhileOnScreen) {
    auto& model = openConnected();
    auto& view = makeRegion(model);
    auto& lock = view.lockButton();
    lock.button().click();
    runLoop.runUntilIdle();
    ASSERT_TRUE(lock.lockGlowPulse());
    EXPECT_TRUE(lock.ring().isAnimating());

    view.hide();
    // Hiding stops the frames but not the pulse itself, so showing the view again needs neither a
    // click nor a turn of the run loop.
    EXPECT_FALSE(lock.ring().isAnimating());
    EXPECT_TRUE(lock.ring().isPulsing()) << "it resumes where the pulse is";
    view.show();
    EXPECT_TRUE(lock.ring().isAnimating());

    lock.button().click();
    settle();
    EXPECT_FALSE(lock.ring().isAnimating());
}

TEST_F(CameraSettingsRegionViewTest, OnlyTheStripsLockedButtonCastsItsShadow) {
    auto& model = openConnected();
    auto& strip = makeRegion(model).lockButton();
    EXPECT_TRUE(strip.shadow().isNull());
    strip.button().click();
    settle();
    ASSERT_TRUE(strip.isLocked());
    ASSERT_FALSE(strip.shadow().isNull());
    const int reach = ui::DockButton::glowReach;
    // The picture extends past the button by the glow's reach on all four sides, and is measured
    // in device pixels so that it stays sharp on dense screens.
    EXPECT_EQ(strip.shadow().size(),
              (strip.size() + QSize(2 * reach, 2 * reach)) * strip.devicePixelRatioF());
    // The accent shadow shows in the margin around the surface and past the button's edges.
    EXPECT_GT(qAlpha(strip.shadow().pixel(reach + strip.width() / 2, reach + 1)), 0);
    EXPECT_GT(qAlpha(strip.shadow().pixel(reach + strip.width() / 2, reach - 4)), 0);

    strip.button().click();
    settle();
    EXPECT_TRUE(strip.shadow().isNull());

    // Locked again before the layout changes, so the missing shadow below is due to the sidebar
    // and not to an open lock.
    strip.button().click();
    settle();
    auto& side = makeRegion(model, Layout::sideStrip).lockButton();
    EXPECT_TRUE(side.isLocked());
    EXPECT_TRUE(side.shadow().isNull());
}

TEST_F(CameraSettingsRegionViewTest, TheArmedLocksGlowFadesToTheBackgroundPastTheButton) {
    auto& model = openConnected();
    for (const auto layout : {Layout::horizontal, Layout::sideStrip}) {
        SCOPED_TRACE(layout == Layout::horizontal ? "strip" : "sidebar");
        // The region on a ground with room around it, as the strip's window gives it.
        QWidget host;
        ui::fillWithPopoverBackground(host);
        auto& view = makeRegion(model, layout);
        view.setParent(&host);
        (void)region.release();
        view.move(60, 60);
        // Leaves 60 free on each side of the region, so the glow is not cut off by the window's
        // edge.
        host.resize(view.size() + QSize(120, 120));
        host.show();
        // Giving a widget a new parent hides it, so it has to be shown again.
        view.show();
        auto& lock = view.lockButton();
        if (!lock.isLocked()) {
            lock.button().click();
        }
        // The button's eased changes run on the wall clock: they are taken to their end.
        for (auto* animation : view.findChildren<QVariantAnimation*>()) {
            animation->setCurrentTime(animation->duration());
        }
        settle();
        ASSERT_TRUE(lock.isLocked());
        // Drops the alpha channel, so that plain colour values are compared.
        const QImage picture = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ground = ui::toQColor(dockPopoverBackground);
        // The largest difference in a single colour channel: a pixel off by 2, 0 and 1 counts as
        // 2. Differences cannot cancel out as they might in a sum with signs.
        const auto distance = [&](QPoint at) {
            const QColor pixel = picture.pixelColor(at);
            return std::max({std::abs(pixel.red() - ground.red()),
                             std::abs(pixel.green() - ground.green()),
                             std::abs(pixel.blue() - ground.blue())});
        };
        // Brings the button into the host's coordinates, which are those of the picture and of the
        // region's geometry.
        const QRect button(lock.mapTo(&host, QPoint()), lock.size());
        const QRect region(view.geometry());
        // The glow shows past the button's own area, where the button cannot paint...
        const QPoint centre = button.center();
        for (const QPoint outside :
             {QPoint(centre.x(), button.top() - 2), QPoint(centre.x(), button.bottom() + 2)}) {
            EXPECT_GE(distance(outside), 3) << outside.x() << "," << outside.y();
        }
        // ... and is gone where it stops being drawn: no edge, however faint, around it.
        const int reach = ui::DockButton::glowReach;
        // The outermost line of pixels that the glow can reach. The loops below walk its four
        // sides and keep the worst difference.
        const QRect drawn = button.adjusted(-reach, -reach, reach, reach);
        int worst = 0;
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            for (const int y : {drawn.top(), drawn.bottom()}) {
                // Inside the region other widgets are drawn, and their colours would be taken for
                // glow.
                if (!region.contains(x, y)) {
                    worst = std::max(worst, distance(QPoint(x, y)));
                }
            }
        }
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            for (const int x : {drawn.left(), drawn.right()}) {
                if (!region.contains(x, y)) {
                    worst = std::max(worst, distance(QPoint(x, y)));
                }
            }
        }
        // One level of 255 is left for rounding in the blending; a visible edge would exceed it.
        EXPECT_LE(worst, 1);
    }
}

TEST_F(CameraSettingsRegionViewTest, SidebarStacksFullWidthCellsUnderItsHeader) {
    auto& model = openConnected();
    auto& view = makeRegion(model, Layout::sideStrip);
    EXPECT_EQ(view.title().text(), "SETTINGS");
    // The height is 20 + 5 + 276 + 30 = 331: the header and its gap, six rows of 46 and five gaps
    // of 6.
    EXPECT_EQ(view.size(), QSize(120, 20 + 5 + 6 * 46 + 5 * 6));
    int previousBottom = 0;
    for (auto* cellView : view.cells()) {
        EXPECT_EQ(cellView->width(), 120);
        // The comparison is strict, so neighbours must not touch, and the first cell has to start
        // below the top edge, where the header is.
        EXPECT_GT(cellView->y(), previousBottom);
        previousBottom = cellView->y() + cellView->height();
    }
    EXPECT_GT(view.lockButton().y(), view.saveButton().y());
}

class CameraSettingsPresetMenuTest : public CameraSettingsRegionViewTest {
protected:
    // Builds a new strip and opens its preset menu. It returns a reference, so it can use EXPECT
    // but not ASSERT, which needs a void function: a test goes on even if the menu failed to open.
    ui::CameraSettingsPresetMenu& openMenu(DockViewModel& model) {
        auto& menu = makeRegion(model).presetMenu();
        menu.menuButton().click();
        settle();
        EXPECT_TRUE(menu.isShowingPanel());
        EXPECT_TRUE(menu.popover().isPresented());
        return menu;
    }

    // Saves the settings that presets are made from. They also supply the "(ISO 200, 1/125,
    // f/5.6)" that the tests expect after a preset's name.
    DockViewModel& openWithSavedSettings() {
        auto& model = openConnected();
        saveForSet(model, 1, {.iso = "200", .shutter = "1/125", .aperture = "5.6", .lens = ""});
        return model;
    }
};

TEST_F(CameraSettingsPresetMenuTest, WithoutPresetsOrSavedSettingsTheListSaysSo) {
    auto& model = openConnected();
    auto& menu = openMenu(model);
    auto& list = menu.list();
    EXPECT_TRUE(list.showsEmptyNote());
    EXPECT_TRUE(list.presetRows().empty());
    EXPECT_FALSE(list.deletePresetRow().isEnabled());
    EXPECT_FALSE(list.newPresetRow().isEnabled()) << "nothing saved to make a preset from";
    EXPECT_EQ(menu.menuButton().toolTip(),
              "Camera presets: load camera settings without changing the rest of the set");

    // Escape closes the list.
    press(list, Qt::Key_Escape);
    EXPECT_FALSE(menu.isShowingPanel());
    EXPECT_FALSE(menu.popover().isPresented());
}

TEST_F(CameraSettingsPresetMenuTest, TheListScrollsAboveTenPresets) {
    auto& model = openWithSavedSettings();
    // Ten is the largest number shown without scrolling; the eleventh, saved below, crosses the
    // limit.
    makePresets(model, 10);
    auto& menu = openMenu(model);
    EXPECT_EQ(menu.list().presetRows().size(), 10);
    EXPECT_FALSE(menu.list().scrollArea().isVisible());
    EXPECT_TRUE(menu.list().newPresetRow().isEnabled());
    EXPECT_TRUE(menu.list().deletePresetRow().isEnabled());

    ASSERT_TRUE(model.cameraPresets().saveCameraSettingsPreset("P11", std::nullopt));
    // The menu is still open, so the new preset must reach the list without reopening it.
    settle();
    EXPECT_EQ(menu.list().presetRows().size(), 11);
    EXPECT_TRUE(menu.list().scrollArea().isVisible());
    EXPECT_EQ(menu.list().scrollArea().height(), 220);
    EXPECT_EQ(menu.list().presetRows()[0]->text(), "P1 (ISO 200, 1/125, f/5.6)");
    EXPECT_EQ(menu.list().presetRows()[0]->toolTip(), "P1 (ISO 200, 1/125, f/5.6)");
}

TEST_F(CameraSettingsPresetMenuTest, ARowClosesThePanelAndLoadsThePresetAfterwards) {
    auto& model = openWithSavedSettings();
    makePresets(model, 1);
    // Changes the saved settings after P1 was made from ISO 200, so that loading the preset makes
    // a visible difference: 800 before, 200 after.
    saveForSet(model, 1, {.iso = "800", .shutter = "1/60", .aperture = "8", .lens = ""});
    auto& menu = openMenu(model);
    menu.list().presetRows()[0]->click();
    EXPECT_FALSE(menu.isShowingPanel());
    EXPECT_FALSE(menu.popover().isPresented());
    EXPECT_EQ(model.lock().state().savedPreset->iso, "800") << "the load waits for a turn";
    settle();
    // The load runs in steps: queued work starts it, a second of run loop time lets it complete,
    // and the last settle() delivers the result.
    runLoop.advance(1);
    settle();
    EXPECT_EQ(model.lock().state().savedPreset->iso, "200");

    // The panel reopens on the list.
    menu.menuButton().click();
    EXPECT_TRUE(menu.isShowingPanel());
    EXPECT_FALSE(menu.isShowingEditor());
}

TEST_F(CameraSettingsPresetMenuTest, TheEditorNeedsANameButReturnStillSubmits) {
    auto& model = openWithSavedSettings();
    auto& menu = openMenu(model);
    menu.list().newPresetRow().click();
    ASSERT_TRUE(menu.isShowingEditor());
    // This reference is used through closing and reopening below, so the menu has to keep the same
    // editor.
    auto& editor = menu.editor();
    EXPECT_EQ(editor.title().text(), "New Camera Preset");
    EXPECT_FALSE(editor.submitButton().isEnabled());
    EXPECT_EQ(editor.submitButton().text(), "Save Preset");

    // A name of spaces counts as empty: the button stays off and the preview shows its
    // placeholder.
    editor.nameField().setText(QStringLiteral("   "));
    EXPECT_FALSE(editor.submitButton().isEnabled());
    EXPECT_EQ(editor.preview().text(), "Saved as: Preset name (ISO 200, 1/125, f/5.6)");

    // Return submits anyway; the refusal shows in red and the editor stays.
    press(editor.nameField(), Qt::Key_Return);
    EXPECT_TRUE(menu.isShowingPanel());
    EXPECT_TRUE(menu.isShowingEditor());
    EXPECT_TRUE(editor.errorLine().isVisible());
    EXPECT_EQ(editor.errorLine().text().toStdString(), model.state().statusMessage);
    EXPECT_EQ(editor.errorLine().text(), "Enter a preset name (up to 80 characters).");

    // Editing keeps the error; a successful save closes the panel.
    editor.nameField().setText(QStringLiteral("Key light"));
    EXPECT_TRUE(editor.errorLine().isVisible());
    EXPECT_EQ(editor.preview().text(), "Saved as: Key light (ISO 200, 1/125, f/5.6)");
    ASSERT_TRUE(editor.submitButton().isEnabled());
    editor.submitButton().click();
    // Checked without settle(): unlike loading a preset, saving one is complete when the click
    // returns.
    EXPECT_FALSE(menu.isShowingPanel());
    ASSERT_EQ(model.lock().state().cameraSettingsPresets.size(), 1);
    EXPECT_EQ(model.lock().state().cameraSettingsPresets[0].name,
              "Key light (ISO 200, 1/125, f/5.6)");

    // Opening the editor again clears the error; Escape closes the whole panel.
    menu.menuButton().click();
    menu.list().newPresetRow().click();
    EXPECT_FALSE(editor.errorLine().isVisible());
    EXPECT_TRUE(editor.nameField().text().isEmpty());
    press(editor.nameField(), Qt::Key_Escape);
    EXPECT_FALSE(menu.isShowingPanel());
    EXPECT_FALSE(menu.popover().isPresented());
    // The panel was closed from the editor, yet it must open on the list again.
    menu.menuButton().click();
    EXPECT_FALSE(menu.isShowingEditor());
}

TEST_F(CameraSettingsPresetMenuTest, DeleteWaitsForATickAndCancelClosesThePanel) {
    auto& model = openWithSavedSettings();
    makePresets(model, 2);
    auto& menu = openMenu(model);
    menu.list().deletePresetRow().click();
    auto& editor = menu.editor();
    EXPECT_EQ(editor.title().text(), "Delete Camera Presets");
    EXPECT_EQ(editor.submitButton().text(), "Delete Selected");
    ASSERT_EQ(editor.checkboxes().size(), 2);
    EXPECT_FALSE(editor.submitButton().isEnabled());

    editor.cancelButton().click();
    EXPECT_FALSE(menu.isShowingPanel());
    menu.menuButton().click();
    menu.list().deletePresetRow().click();
    EXPECT_FALSE(editor.checkboxes()[0]->isChecked());

    // The boxes follow the order of the presets, so this ticks P2, and P1 is the one left at the
    // end.
    editor.checkboxes()[1]->setChecked(true);
    EXPECT_TRUE(editor.submitButton().isEnabled());
    editor.submitButton().click();
    EXPECT_FALSE(menu.isShowingPanel());
    ASSERT_EQ(model.lock().state().cameraSettingsPresets.size(), 1);
    EXPECT_EQ(model.lock().state().cameraSettingsPresets[0].name, "P1 (ISO 200, 1/125, f/5.6)");
}

}  // namespace
}  // namespace lumora::testing

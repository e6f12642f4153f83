/*
 * Renders the camera views of the strip and sidebar in chosen states and saves each as a named
 * picture, and also measures the keyboard focus mark on their controls. The fixture helpers build
 * on each other: a model is opened, given a session, then optionally a connected camera, and the
 * save helpers put a region on a grey banner and picture it. Simulated time moves only when a test
 * or helper advances the run loop, so a state change is followed by settle() before pixels are
 * read. Two tests check pixels: one the mark's contrast, the other that the mark crosses no text.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "sim/camera/SimulatedScenario.h"
#include "ui/camera/CameraLinkHealthStrip.h"
#include "ui/camera/CameraLockButton.h"
#include "ui/camera/CameraPopover.h"
#include "ui/camera/CameraPresetEditor.h"
#include "ui/camera/CameraRegionView.h"
#include "ui/camera/CameraSettingsPresetList.h"
#include "ui/camera/CameraSettingsPresetMenu.h"
#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/camera/FieldCell.h"
#include "ui/camera/LinkHealthPressureGauge.h"
#include "ui/capture/FocusBracketPopoverContent.h"
#include "ui/capture/FocusBracketSpacing.h"
#include "ui/gallery/FocusMarkContrast.h"
#include "ui/gallery/FocusMarkOverText.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The camera pages draw on a strip whose Capture One has the camera connected.
class CameraGallery : public ViewGallery {
protected:
    // Members are constructed before this body runs, so the two pointers refer to live objects.
    // They are set here, ahead of the first open() in a test body.
    CameraGallery() {
        captureOneInterface = &tree;
        captureOneInput = &input;
    }
    // tree and input belong to this class and are destroyed before the base class's own members.
    // Clearing the windows here ends them while both simulated objects still exist.
    ~CameraGallery() override { windows.clear(); }

    // The camera, when asked for, is connected before the session is assigned, so the assignment
    // already finds it. Without it the model has a session and no camera, which the no-camera
    // pictures need.
    DockViewModel& openWithSession(bool connectCamera = false) {
        auto& model = open();
        const auto session = openSession("Shoot");
        if (connectCamera) {
            captureOne.connectCamera(body());
        }
        model.sessions().assignSession(session);
        settle();
        return model;
    }

    // The clock moves on before the live settings are read again, and the closing settle() lets
    // the results reach the views. Tests that save settings start from here because they need a
    // current camera.
    DockViewModel& openConnected() {
        auto& model = openWithSession(true);
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        settle();
        return model;
    }

    // A few link samples of the strip's camera, a second apart.
    void sampleLink(DockViewModel& model, int count) {
        // The clock advances before each sample, so no two samples share a time and the first does
        // not fall on the moment of the previous step. With a count of 4 the samples lie at 1, 2,
        // 3 and 4 seconds after the call.
        for (int sample = 0; sample < count; ++sample) {
            runLoop.advance(1);
            model.camera().recordWiredLinkSample();
        }
        settle();
    }

    // Work on the simulated loop goes first because it can post Qt events, which the second call
    // then delivers. Deferred deletions need the third call: a plain sendPostedEvents() outside an
    // event loop leaves them waiting, and widgets given to deleteLater() would still be there in
    // the picture.
    void settle() {
        runLoop.runUntilIdle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The region on the strip's banner grey, at its place's size.
    void saveRegion(DockViewModel& model, const std::string& name) {
        QWidget banner;
        banner.setAutoFillBackground(true);
        QPalette colours = banner.palette();
        colours.setColor(QPalette::Window, QColor(32, 32, 32));
        banner.setPalette(colours);
        // The banner owns the region and deletes it when this function returns, so nothing may
        // keep a pointer to it. The model must already be in the wanted state, since the picture
        // is taken once.
        auto* region = new ui::CameraRegionView(model, runLoop, &banner);
        region->setGeometry(0, 0, 126, 66);
        banner.resize(126, 66);
        banner.show();
        settle();
        save(banner, name);
    }

    // Saved settings for Set 1 that differ from the camera's shutter (1/125), so one cell fails.
    void saveSettings(DockViewModel& model) {
        // Needs a current camera, as the ID is dereferenced; callers go through openConnected()
        // first. A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(model.lock().storeSavedPreset(
            {.iso = "200", .shutter = "1/250", .aperture = "5.6", .lens = ""},
            *model.camera().currentCameraID(), 1, false));
        settle();
    }

    // The camera settings region on the strip's banner grey: the strip's size, or the sidebar's
    // column.
    void saveSettingsRegion(DockViewModel& model, CameraSettingsRegionLayout layout,
                            const std::string& name) {
        QWidget banner;
        banner.setAutoFillBackground(true);
        QPalette colours = banner.palette();
        colours.setColor(QPalette::Window, QColor(32, 32, 32));
        banner.setPalette(colours);
        auto* region = new ui::CameraSettingsRegionView(model, runLoop, layout, &banner);
        const bool strip = layout == CameraSettingsRegionLayout::horizontal;
        // The field width is set before sizeHint() is asked below, so the column's size is taken
        // with cells of 132. The horizontal layout ignores the hint and uses the fixed 560 by 66.
        region->setFieldWidth(strip ? 84 : 132);
        const QSize size = strip ? QSize(560, 66) : region->sizeHint();
        region->setGeometry(QRect(QPoint(0, 0), size));
        banner.resize(size);
        banner.show();
        settle();
        save(banner, name);
    }

    // The strip of the screenshot scenario, launched, with the scenario's session assigned and
    // its cameras connected; with `spareCamera`, also a camera no Set has.
    std::unique_ptr<ui::DockShellView> openScenarioStrip(bool spareCamera = false) {
        std::ifstream in(LUMORA_SCREENSHOT_SCENARIO);
        std::stringstream text;
        text << in.rdbuf();
        const auto scenario = sim::SimulatedScenario::parse(text.str());
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and nullptr is returned. Callers check for nullptr before using the shell.
        EXPECT_TRUE(scenario.has_value() && !scenario->sessions.empty());
        if (!scenario.has_value() || scenario->sessions.empty()) {
            return nullptr;
        }
        // Capture One lists a body in the documents open when it is tethered.
        const auto session = openSession(scenario->sessions.front().name);
        for (const auto& camera : scenario->cameras) {
            captureOne.connectCamera(camera.body);
        }
        if (spareCamera) {
            // A copy of the fixture's body with its own identifier and serial, so it counts as
            // another camera and not as one from the scenario.
            auto spare = body();
            spare.identifier = "Aster K7 (0120)";
            spare.serial = "0120";
            captureOne.connectCamera(spare);
        }
        // The model is opened only now, with the session and cameras already in place, so its
        // launch finds them.
        auto& model = open();
        model.sessions().assignSession(session);
        auto shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
        shell->resize(1460, 82);
        shell->show();
        // Waits in simulated time, at most 30 seconds, for the launch to finish. On a timeout the
        // failure is recorded and the strip is still returned.
        EXPECT_TRUE(runLoop.advanceUntil(
            [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
        model.camera().refreshDetectedCameras();
        sampleLink(model, 4);
        // The overlay's fade runs on the wall clock; the page shows the strip after it.
        shell->overlay()->hide();
        return shell;
    }

    // input is built from tree, and members are initialised in the order they are declared, so
    // tree has to stay first.
    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
};

TEST_F(CameraGallery, CameraRegionWithoutASession) {
    saveRegion(open(), "camera-region-no-session");
}

TEST_F(CameraGallery, CameraRegionWithASessionAndNoCamera) {
    saveRegion(openWithSession(), "camera-region-no-camera");
}

TEST_F(CameraGallery, CameraRegionWithACameraConnected) {
    saveRegion(openConnected(), "camera-region-connected");
}

TEST_F(CameraGallery, CameraRegionWiredWithLinkHealth) {
    auto& model = openConnected();
    sampleLink(model, 6);
    saveRegion(model, "camera-region-link-health");
}

TEST_F(CameraGallery, CameraPopover) {
    auto& model = openConnected();
    auto spare = body();
    spare.identifier = "Canon EOS R5 (0120)";
    spare.name = "Canon EOS R5";
    spare.serial = "0120";
    spare.battery = "82%";
    captureOne.connectCamera(spare);
    // The same steps as in openConnected(), repeated because the spare camera came after them. The
    // list of detected cameras is then refreshed on its own before the popover is built.
    runLoop.advance(1);
    model.camera().refreshLiveSettings();
    settle();
    model.camera().refreshDetectedCameras();
    sampleLink(model, 8);
    ui::CameraPopover popover(model);
    showAsPopover(popover);
    settle();
    save(popover, "camera-popover");
}

TEST_F(CameraGallery, CameraPopoverOfTheSecondStripInVuraZezarud) {
    openConnected();
    // The first strip stays open beside this one, and only the second is pictured. Its settings
    // and assignments are changed before the popover is built from it.
    auto& second = open(DockViewModelRole::secondaryWindow);
    second.settings().modifySettings(
        [](OrvoSettings& settings) { settings.sessionWorkflowMode = SessionWorkflowMode::multi; });
    // Each key repeats the slot inside its value, 1 with slot 1 and 2 with slot 2. Only the second
    // entry has a display name beside its model name, so the picture holds a row of either kind.
    second.camera().replaceAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:3012345", .modelName = "NIKON Z 8"}},
         {2, CameraAssignment{.slot = 2,
                              .cameraID = "serial:0120",
                              .modelName = "Canon EOS R5",
                              .displayName = "EOS_R5__192.168.0.20"}}});
    settle();
    ui::CameraPopover popover(second);
    showAsPopover(popover);
    settle();
    save(popover, "camera-popover-vura-zezarud");
}

TEST_F(CameraGallery, CameraPopoverWithNothingDetected) {
    ui::CameraPopover popover(openWithSession());
    showAsPopover(popover);
    settle();
    save(popover, "camera-popover-empty");
}

TEST_F(CameraGallery, LinkHealthViews) {
    using Tether = CameraConnectionTetherState;
    // The views are fed these values directly, without a model or a camera. Fields left out keep
    // their defaults, as the labels do in the last page.
    const std::pair<CameraConnectionHealth, const char*> pages[] = {
        {{.tetherState = Tether::tethered,
          .linkSamples = {0.92, 0.92, 0.92, 0.92, 0.92, 0.92},
          .wiredLabel = "Cable OK",
          .connectionDetailLabel = "10G"},
         "link-health-stable"},
        {{.tetherState = Tether::reconnecting,
          .linkSamples = {0.92, 0.92, 0.56, 0.4, 0.2, 0.56, 0.56, 0.92, 0.48},
          .dropCount = 1,
          .wiredLabel = "USB-C",
          .connectionDetailLabel = "USB 2"},
         "link-health-watch"},
        {{.tetherState = Tether::disconnected,
          .linkSamples = {0.92, 0.92, 0, 0, 0},
          .dropCount = 3},
         "link-health-no-link"},
    };
    for (const auto& [health, name] : pages) {
        ui::CameraLinkHealthStrip strip(health);
        // Takes the strip's own height but at least 286 of width: a hint of 200 by 40 becomes 286
        // by 40, and one of 300 by 40 stays as it is.
        strip.resize(strip.sizeHint().expandedTo(QSize(286, 0)));
        save(strip, name);
    }
    ui::CameraLinkHealthMeter mini(ui::CameraLinkHealthMeter::Size::mini);
    // Index 1 is the reconnecting page, so reordering the pages above changes what this picture
    // shows.
    mini.setHealth(pages[1].first);
    save(mini, "link-health-mini-meter");
}

TEST_F(CameraGallery, CameraSettingsRegionWithoutACamera) {
    saveSettingsRegion(openWithSession(), CameraSettingsRegionLayout::horizontal,
                       "camera-settings-region-no-camera");
}

TEST_F(CameraGallery, CameraSettingsRegionUnlockedWithSavedSettings) {
    auto& model = openConnected();
    saveSettings(model);
    saveSettingsRegion(model, CameraSettingsRegionLayout::horizontal,
                       "camera-settings-region-unlocked");
}

TEST_F(CameraGallery, CameraSettingsRegionLocked) {
    auto& model = openConnected();
    saveSettings(model);
    model.cameraSettings().toggleCameraLock();
    settle();
    // Stops the test if the toggle did not take, so an unlocked region is not saved under the
    // locked name.
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet());
    saveSettingsRegion(model, CameraSettingsRegionLayout::horizontal,
                       "camera-settings-region-locked");
}

TEST_F(CameraGallery, TheFocusMarkStandsOutThreeToOneOnTheArmedLockClearStartAndFine) {
    auto& model = openConnected();
    saveSettings(model);
    model.cameraSettings().toggleCameraLock();
    settle();
    ASSERT_TRUE(model.lock().isLockEnabledForCurrentSet());
    // The banner is built here and not through saveSettingsRegion(), which destroys its region on
    // return. The Lock and CLEAR buttons must stay alive and shown until they are measured below.
    QWidget banner;
    banner.setAutoFillBackground(true);
    QPalette colours = banner.palette();
    colours.setColor(QPalette::Window, QColor(32, 32, 32));
    banner.setPalette(colours);
    auto* region = new ui::CameraSettingsRegionView(
        model, runLoop, CameraSettingsRegionLayout::horizontal, &banner);
    region->setFieldWidth(84);
    region->setGeometry(QRect(0, 0, 560, 66));
    banner.resize(560, 66);
    banner.show();
    settle();

    // On the popovers' grey, as the focus popover shows it.
    ui::FocusBracketPopoverContent focus(model, [] {});
    focus.setAutoFillBackground(true);
    QPalette grey = focus.palette();
    grey.setColor(QPalette::Window, QColor(44, 44, 46));
    focus.setPalette(grey);
    focus.show();
    settle();
    // Stays null when no visible button has this text, and the check in the loop below then fails
    // the test by name. Hidden buttons are passed over because their mark could not be pictured.
    QWidget* start = nullptr;
    for (auto* button : focus.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Start") && button->isVisible()) {
            start = button;
        }
    }
    struct Case {
        std::string name;
        QWidget* control;
    };
    const Case cases[] = {
        {"the armed Lock", banner.findChild<ui::CameraLockButton*>()},
        {"CLEAR", banner.findChild<QWidget*>(QStringLiteral("ClearSavedCameraSettingsButton"))},
        {"Start", start},
        {"Fine", focus.spacing()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // findChild() gives null when a control is absent, so this comes before the dereference.
        // It ends the whole test, and later cases are not measured.
        ASSERT_NE(c.control, nullptr);
        const auto measured = measureFocusMark(*c.control, c.name);
        // The ring must reach 3:1 on both sides, since it borders the surroundings with its outer
        // half and the control with its inner half.
        EXPECT_GE(measured.againstSurroundings, 3.0);
        EXPECT_GE(measured.againstControl, 3.0);
        // Pictures are written only when the folder is named in the environment. The control still
        // has the focus from the measurement, so its mark is in them. The file takes the last word
        // of the name: "the armed Lock" gives focus-mark-Lock.png, and "CLEAR", having no space,
        // is used whole because npos + 1 wraps to 0.
        if (const char* folder = std::getenv("LUMORA_GALLERY_DIR"); folder != nullptr) {
            c.control->window()->grab().save(
                QString::fromStdString(std::string(folder) + "/focus-mark-" +
                                       c.name.substr(c.name.rfind(' ') + 1) + ".png"));
        }
    }
}

// Measured from pixels: the pixels a control's mark changes are none of the pixels its window's
// texts ink, for every control the keys reach in the strip and in each of its popovers (the
// camera popover's rows carry a line of text right under their name).
TEST_F(CameraGallery, TheFocusMarkCrossesNoText) {
    const auto shell = openScenarioStrip(true);
    ASSERT_NE(shell, nullptr);
    std::vector<MarkedControl> controls = measureEveryMarkOverText(*shell, "strip");
    // Popovers are presented one at a time and closed again after measuring, so that each is
    // measured without another one open.
    for (auto* popover : shell->findChildren<ui::Popover*>()) {
        popover->setPresented(true);
        settle();
        if (!popover->isVisible()) {
            continue;  // one of a part of the strip that does not show
        }
        // A popover found below the shell has a parent widget, so this is not null. The parent's
        // name tells in a failure message which popover the control was in.
        const QWidget* anchor = popover->parentWidget();
        const QString opener =
            anchor->accessibleName().isEmpty() ? anchor->objectName() : anchor->accessibleName();
        const auto inside =
            measureEveryMarkOverText(*popover, "popover of " + opener.toStdString());
        controls.insert(controls.end(), inside.begin(), inside.end());
        popover->setPresented(false);
        settle();
    }
    int withText = 0;
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        // Guards the next check: a mark that never shows changes no pixels and would cross no text
        // either.
        EXPECT_GT(control.measured.markPixels, 0) << "no mark shows";
        EXPECT_EQ(control.measured.crossed, 0) << "the mark crosses text";
        // The comparison adds 1 or 0. The total is only printed and decides nothing.
        withText += control.measured.textPixels > 0;
    }
    std::printf("%zu controls measured, %d of them with text of their own\n", controls.size(),
                withText);
}

TEST_F(CameraGallery, CameraSettingsRegionInTheSidebar) {
    auto& model = openConnected();
    saveSettings(model);
    saveSettingsRegion(model, CameraSettingsRegionLayout::sideStrip,
                       "camera-settings-region-sidebar");
    // The second picture uses the same model, now locked, with a newly built region, as the first
    // one went with its banner.
    model.cameraSettings().toggleCameraLock();
    settle();
    saveSettingsRegion(model, CameraSettingsRegionLayout::sideStrip,
                       "camera-settings-region-sidebar-locked");
}

TEST_F(CameraGallery, CameraValuePicker) {
    auto& model = openConnected();
    saveSettings(model);
    ui::CameraSettingsRegionView region(model, runLoop, CameraSettingsRegionLayout::horizontal);
    region.setFieldWidth(84);
    region.resize(560, 66);
    region.show();
    // Cells count from 0, so this is the second one. Clicking it opens the popover that is saved,
    // and a change in the order of the cells would picture another field.
    auto& shutter = *region.cells()[1];
    shutter.click();
    settle();
    save(shutter.popover(), "camera-value-picker");
}

TEST_F(CameraGallery, CameraPresetMenuListAndEditor) {
    auto& model = openConnected();
    saveSettings(model);
    for (const char* name : {"Key light", "Window", "Tabletop macro"}) {
        ASSERT_TRUE(model.cameraPresets().saveCameraSettingsPreset(name, std::nullopt));
    }
    settle();
    ui::CameraSettingsPresetMenu menu(model, runLoop, true);
    menu.show();
    menu.togglePanel();
    settle();
    save(menu.popover(), "camera-preset-list");

    menu.openEditor(false);
    // The same name as a preset saved above, so that submitting asks for a duplicate and the
    // editor is pictured with its error.
    menu.editor().nameField().setText(QStringLiteral("Key light"));
    menu.submitEditor();
    settle();
    save(menu.popover(), "camera-preset-editor-create-error");

    menu.openEditor(true);
    // Ticks the second checkbox, which relies on the three presets saved above being listed in the
    // editor.
    menu.editor().checkboxes()[1]->setChecked(true);
    settle();
    save(menu.popover(), "camera-preset-editor-delete");
}

TEST_F(CameraGallery, CameraPresetListScrolling) {
    auto& model = openConnected();
    saveSettings(model);
    // Twelve presets, Look 1 to Look 12, against three in the test above, to make the list long
    // enough to scroll.
    for (int index = 1; index <= 12; ++index) {
        ASSERT_TRUE(model.cameraPresets().saveCameraSettingsPreset("Look " + std::to_string(index),
                                                                   std::nullopt));
    }
    settle();
    ui::CameraSettingsPresetMenu menu(model, runLoop, true);
    menu.show();
    menu.togglePanel();
    settle();
    save(menu.popover(), "camera-preset-list-scrolling");
}

// The upright sidebar: the camera settings region stands in its column, its cells as wide as
// the column.
TEST_F(CameraGallery, SidebarWithTheCameraSettingsRegion) {
    auto& model = openConnected();
    saveSettings(model);
    // The edge is set before the shell is built, so the shell comes up as a sidebar from the
    // start.
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    shell.resize(150, 1200);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
    settle();
    shell.overlay()->hide();
    // Takes the last region found in the shell; the layout check below confirms that it is the
    // column's one.
    auto* region = shell.findChildren<ui::CameraSettingsRegionView*>().back();
    ASSERT_EQ(region->layoutKind(), CameraSettingsRegionLayout::sideStrip);
    // The shell is 150 wide, so the cells leave 6 in all for the margins beside them.
    EXPECT_EQ(region->cells()[0]->width(), 144);
    save(shell, "sidebar-camera-settings");
}

// The strip of the screenshot scenario: its session open and its camera tethered.
TEST_F(CameraGallery, StripFromTheCamerasScenario) {
    const auto shell = openScenarioStrip();
    ASSERT_NE(shell, nullptr);
    save(*shell, "strip-cameras-scenario");
}

}  // namespace
}  // namespace lumora::testing

/*
 * Checks that a docked strip still fits when it is squeezed onto seven simulated screens of
 * different widths and pixel ratios. The fixture opens a workspace model, builds one shell on it
 * and then reuses that shell, moving it from screen to screen. A test usually picks a utility
 * panel through the settings, then passes a check to a helper that docks the strip, lets layouts
 * settle and runs the check. The checks compare widget rectangles in a shared coordinate system,
 * ask labels whether they are elided, and in one case look at rendered pixels. Measurements are
 * valid only after settling, since both the run loop and Qt's event queue may still hold layout
 * work.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "support/OffscreenScreens.h"
#include "ui/adjust/CaptureOneAdjustPanelView.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/camera/CameraActionButton.h"
#include "ui/camera/CameraLockButton.h"
#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/camera/FieldCell.h"
#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/scripter/ScripterPresetMenu.h"
#include "ui/scripter/ScripterSlotButton.h"
#include "ui/session/SessionRegionMetrics.h"
#include "ui/session/SessionRegionView.h"
#include "ui/session/SessionTotalSizeBadge.h"
#include "ui/shell/DockShellView.h"
#include "ui/utility/LightSettingsCompactCell.h"
#include "ui/utility/LightSettingsCompactGrid.h"
#include "ui/utility/LightSettingsPanelView.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The screens a studio's workstation meets: a small laptop screen, a full-HD one, and a 2560 x
// 1440 one drawn at scale 2 (1280 x 720 points on twice the pixels); then the laptops at the
// scales their desktops offer, in logical pixels: 1920 x 1080 at 150 % and 125 %, 1366 x 768 at
// 150 % and 1920 x 1080 at 200 %. Qt's offscreen platform reads them from a file named before the
// application starts, so this runs before main().
const bool offscreenScreensConfigured = configureOffscreenScreens("fit-screens", R"([
  {"name": "1366", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1920", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "2560 at scale 2", "x": 3286, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
  {"name": "1920 at 150 %", "x": 4566, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
  {"name": "1920 at 125 %", "x": 5846, "y": 0, "width": 1536, "height": 864, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.25},
  {"name": "1366 at 150 %", "x": 7382, "y": 0, "width": 910, "height": 512, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
  {"name": "1920 at 200 %", "x": 8292, "y": 0, "width": 960, "height": 540, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}])");

// Logical pixels, as the screen sizes are: the strip is 82 high on every screen, and only its
// width changes, from 910 to 1920.
constexpr int stripThickness = 82;

// The strip docked at the top of each screen, at the width the screen gives it: its panels keep
// their borders inside their regions and their texts readable.
class StripFitTest : public WorkspaceFixture {
protected:
    // A fatal assertion here ends the setup and gtest skips the test body, so no test measures a
    // strip on the wrong set of screens.
    void SetUp() override {
        ASSERT_TRUE(offscreenScreensConfigured);
        // The count matches the entries in the screen list above; adding or removing one there
        // means changing it here too.
        ASSERT_EQ(QGuiApplication::screens().size(), 7);
        for (const auto* screen : QGuiApplication::screens()) {
            // Each screen draws at the scale it was given.
            const QString name = screen->name();
            // The expected ratio is read from the end of the screen's name: "1366 at 150 %" gives
            // 1.5, while plain "1366" and "1920" match no ending and give 1. A screen added with
            // another ratio needs an ending recognised here.
            const double ratio =
                name.endsWith(QLatin1String("scale 2")) || name.endsWith(QLatin1String("200 %")) ? 2
                : name.endsWith(QLatin1String("150 %")) ? 1.5
                : name.endsWith(QLatin1String("125 %")) ? 1.25
                                                        : 1;
            ASSERT_EQ(screen->devicePixelRatio(), ratio) << name.toStdString();
        }
        model = &open();
        // The default scripts go into the store before the shell is built on the model, so the
        // shell starts from a filled store.
        model->scripter().store().installDefaultScripts();
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        // Qt holds back layout and resize work for hidden widgets, so the shell has to be shown
        // before its geometry means anything.
        shell->show();
    }

    // Places the strip in global coordinates, so the x offset decides which screen it lands on: x
    // 1366 puts it on the 1920 screen, 1920 wide and 82 high.
    void dockOn(const QScreen& screen) {
        const QRect area = screen.availableGeometry();
        shell->setGeometry(area.x(), area.y(), area.width(), stripThickness);
        settle();
    }

    // Selects the panel by changing the setting rather than by clicking; settling then gives the
    // view time to follow the model.
    void show(UtilityPanel panel) {
        model->settings().modifySettings(
            [panel](OrvoSettings& settings) { settings.selectedUtilityPanel = panel; });
        settle();
    }

    void settle() {
        // The run loop goes first: work it finishes can change widgets, and the Qt events this
        // posts are handled by the passes below.
        runLoop.runUntilIdle();
        // A row whose texts changed size lays out its parents on the next passes of the loop.
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
        }
    }

    // Each screen, with its name for the failure messages.
    template <typename Check>
    void onEachScreen(Check check) {
        // The shell stays on the last screen afterwards, so a panel chosen next is first laid out
        // there and then docked again from the first screen. A fatal assertion inside the check
        // leaves only that call, and the remaining screens are still tested.
        for (auto* screen : QGuiApplication::screens()) {
            SCOPED_TRACE(screen->name().toStdString());
            dockOn(*screen);
            check();
        }
    }

    ui::UtilityPanelRegionView& utility() const { return *shell->utilityRegion(); }

    // Gives the widget's rectangle in the utility region's coordinates, however deeply it is
    // nested. mapTo requires the widget to be a descendant of that region.
    QRect inUtility(const QWidget& widget) const {
        return {widget.mapTo(&utility(), QPoint(0, 0)), widget.size()};
    }

    // A label's text neither cut nor drawn in a band lower than its lines.
    static void expectWhole(const ui::FittedLabel& label, int lines, const std::string& name) {
        EXPECT_FALSE(label.isElided()) << name << " is cut at " << label.width() << " wide";
        const QFontMetricsF metrics(label.fittedFont());
        // Widget heights are whole numbers and font heights are not, hence the allowance of one.
        // Two lines of 10.5 need 21, so a label 20 high passes and one 19 high fails.
        EXPECT_GE(label.height(), lines * metrics.height() - 1)
            << name << " has " << label.height() << " for " << lines << " lines";
    }

    DockViewModel* model = nullptr;
    // Declared in the derived fixture, so the shell is destroyed before the members of
    // WorkspaceFixture.
    std::unique_ptr<ui::DockShellView> shell;
};

TEST_F(StripFitTest, EveryUtilityPanelKeepsItsBorderInsideTheRegion) {
    for (const auto panel : {UtilityPanel::captureMode, UtilityPanel::captureOneAdjust,
                             UtilityPanel::lightSettings, UtilityPanel::scripter}) {
        SCOPED_TRACE(std::string(toRawValue(panel)));
        show(panel);
        onEachScreen([&] {
            const QRect region = utility().rect();
            // The panel is asked for again on each screen instead of being kept across dockings.
            // Contains accepts a panel flush with the region's edge and rejects one that passes it
            // by a single pixel.
            const QRect shown = inUtility(*utility().panel());
            EXPECT_TRUE(region.contains(shown))
                << shown.y() << "+" << shown.height() << " in " << region.height();
        });
    }
}

TEST_F(StripFitTest, TheLightTablesRowsStayOnItsSurface) {
    // Three more groups fill a second row, the one nearest the bottom border and so the first to
    // be pushed off a low strip.
    model->lightTable().addLightGroup("D");
    model->lightTable().addLightGroup("E");
    model->lightTable().addLightGroup("F");
    show(UtilityPanel::lightSettings);
    onEachScreen([&] {
        auto* panel = qobject_cast<ui::LightSettingsPanelView*>(utility().panel());
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->grid()->rowCount(), 2);
        const QRect surface = inUtility(*panel);
        for (int column = 0; column < 3; ++column) {
            // Rows count from zero: row 1 is the second row, which holds D, E and F.
            const auto* cell = panel->grid()->cell(1, column);
            EXPECT_TRUE(surface.contains(inUtility(*cell)))
                << "the D, E, F row on the surface, above its bottom border";
            // Nine high on a strip drawn at full size, as much less as the strip is drawn smaller.
            EXPECT_GE(cell->height(), std::floor(9 * shell->stripGeometry().stripScale));
        }
    });
}

TEST_F(StripFitTest, AdjustLabelsShrinkBeforeTheyAreCut) {
    show(UtilityPanel::captureOneAdjust);
    onEachScreen([&] {
        auto* panel = qobject_cast<ui::CaptureOneAdjustPanelView*>(utility().panel());
        ASSERT_NE(panel, nullptr);
        // Each tool's label must fit on one line at whatever font size it has shrunk to.
        for (const auto tool : captureOneAdjustToolsInOrder()) {
            expectWhole(*panel->label(tool), 1, std::string(toRawValue(tool)));
        }
    });
}

TEST_F(StripFitTest, CaptureModeTitlesShowBothLines) {
    show(UtilityPanel::captureMode);
    onEachScreen([&] {
        auto* panel = qobject_cast<ui::CaptureModePanelView*>(utility().panel());
        ASSERT_NE(panel, nullptr);
        for (const auto mode : {CaptureMode::focusBracket, CaptureMode::exposureBracket}) {
            const std::string name(toRawValue(mode));
            auto& title = *panel->button(mode)->title();
            // This proves only that there is height for two lines; the rendering below proves that
            // both are drawn.
            expectWhole(title, 2, name);
            // Both lines drawn: ink above and below the middle of the title's two lines.
            const double ratio = title.devicePixelRatioF();
            // The image is sized in device pixels and then told its ratio, so the title paints in
            // logical coordinates and fills it. A title of 60 x 20 at ratio 1.5 becomes 90 x 30
            // pixels.
            QImage image(title.size() * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, so it is cleared first. Black has a grey value
            // of 0 and cannot count as ink.
            image.fill(Qt::black);
            title.render(&image);
            const int middle = image.height() / 2;
            const auto inkBetween = [&](int top, int bottom) {
                for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        // Ink means light pixels, so this relies on light text over a surface no
                        // brighter than 90; a light theme would need another test.
                        if (qGray(image.pixel(x, y)) > 90) {
                            return true;
                        }
                    }
                }
                return false;
            };
            // The rows around the middle are left out so that one line cannot count for both
            // halves. With 30 rows the middle is 15: the first band covers rows 0 to 13 and the
            // second 16 to 29.
            EXPECT_TRUE(inkBetween(0, middle - 1)) << name << ": the first line";
            EXPECT_TRUE(inkBetween(middle + 1, image.height())) << name << ": the second line";
        }
    });
}

TEST_F(StripFitTest, ScripterNamesStayReadable) {
    show(UtilityPanel::scripter);
    onEachScreen([&] {
        for (auto* button : utility().findChildren<ui::ScripterSlotButton*>()) {
            const auto& name = *button->nameLabel();
            const std::string text = name.text().toStdString();
            // A name can avoid being cut by shrinking too far, so the font size is checked as
            // well: 4 pixels at ratio 1.5 reach the 6 required, at ratio 1 they do not.
            // pixelSize() is -1 for a font sized in points, so the fitted font must be sized in
            // pixels.
            EXPECT_FALSE(name.isElided()) << text;
            // Drawn on at least six of the screen's pixels.
            EXPECT_GE(name.fittedFont().pixelSize() * name.devicePixelRatioF(), 6) << text;
            // geometry() is in the parent's coordinates, so this comparison holds for a label that
            // is a direct child of the button.
            EXPECT_TRUE(button->rect().contains(name.geometry())) << text;
        }
    });
}

TEST_F(StripFitTest, TheCameraSettingsKeepTheirBordersAndCaptionsInsideTheRegion) {
    auto* settings = shell->findChild<ui::CameraSettingsRegionView*>();
    ASSERT_NE(settings, nullptr);
    onEachScreen([&] {
        const QRect region = settings->rect();
        const auto inRegion = [&](const QWidget& widget) {
            return QRect(widget.mapTo(settings, QPoint(0, 0)), widget.size());
        };
        for (auto* cell : settings->cells()) {
            const std::string name = cell->accessibleName().toStdString();
            EXPECT_TRUE(region.contains(inRegion(*cell))) << name << " keeps its bottom border";
            // Both values are found by object name, so renaming one in the cell means renaming it
            // here.
            for (const char* line : {"FieldCellLiveValue", "FieldCellSavedValue"}) {
                const auto& label = *cell->findChild<ui::FittedLabel*>(line);
                EXPECT_TRUE(cell->rect().contains(label.geometry())) << name << " " << line;
                expectWhole(label, 1, name + " " + line);
            }
        }
        const ui::CameraCommandButton* buttons[] = {&settings->saveButton(),
                                                    &settings->lockButton()};
        for (const auto* button : buttons) {
            const std::string name = button->title().toStdString();
            const int glow = ui::DockButton::glowMargin;
            // The button's widget includes a margin for its glow, which may run past the region
            // while the surface may not. With a margin of 4, a widget reaching 3 below the region
            // still passes.
            const QRect surface = inRegion(*button).adjusted(glow, glow, -glow, -glow);
            EXPECT_TRUE(region.contains(surface)) << name << " keeps its bottom border";
            const auto& title = *button->findChild<ui::FittedLabel*>("CommandButtonTitle");
            EXPECT_TRUE(surface.contains(inRegion(title))) << name << "'s caption on its surface";
            expectWhole(title, 1, name);
        }
    });
}

TEST_F(StripFitTest, TheSessionSizeStaysWhole) {
    auto* session = shell->findChild<ui::SessionRegionView*>();
    ASSERT_NE(session, nullptr);
    onEachScreen([&] {
        const auto& badge = session->sizeBadge();
        const double s = shell->stripGeometry().stripScale;
        // The capsule's paddings, the drive symbol and its spacing, then the value at the least
        // it may shrink to: 0.62 of its 11-point font.
        QFont font = ui::scaledResponsiveFont(11, s, shell->stripGeometry().typographyScale);
        // The spacing adds to every character's advance, so it must be set before the value is
        // measured.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.35 * s);
        const double value = QFontMetricsF(font).horizontalAdvance(badge.value());
        // At scale 1 the fixed parts take 14 + 7.5 + 4 = 25.5. A value 50 wide at full size may
        // shrink to 31, so the badge needs 56.5 and passes from a width of 57.
        EXPECT_GE(badge.width(), (2 * 7 + 7.5 + 4) * s + 0.62 * value)
            << "room for " << badge.value().toStdString();
        EXPECT_TRUE(session->rect().contains(badge.geometry()));
    });
}

// Every label of the strip, in each utility panel and each session section, on each screen:
// whole, or in a short form chosen for it, and never drawn over another control of its row.
TEST_F(StripFitTest, EveryLabelReadsWholeOrInItsShortForm) {
    for (const auto panel : {UtilityPanel::captureMode, UtilityPanel::captureOneAdjust,
                             UtilityPanel::lightSettings, UtilityPanel::scripter}) {
        SCOPED_TRACE(std::string(toRawValue(panel)));
        show(panel);
        onEachScreen([&] {
            for (const auto* label : shell->findChildren<ui::FittedLabel*>()) {
                // Visibility is judged relative to the shell, which leaves out labels hidden
                // within it. Empty labels have nothing to cut.
                if (!label->isVisibleTo(shell.get()) || label->text().isEmpty()) {
                    continue;
                }
                const std::string name =
                    label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"";
                // The shown text is not compared with the full one, so a label in its short form
                // passes as long as it does not report itself elided.
                EXPECT_FALSE(label->isElided())
                    << name << " is cut at " << label->width() << " wide, showing \""
                    << label->shownText().toStdString() << "\"";
                // Only direct children of the same parent are compared, because their geometries
                // share one coordinate system.
                for (const auto* sibling :
                     label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Texts, icons and controls; a glow or a background lies under them.
                    const bool drawsContent = qobject_cast<const QLabel*>(sibling) != nullptr ||
                                              qobject_cast<const ui::FittedLabel*>(sibling) ||
                                              qobject_cast<const QAbstractButton*>(sibling);
                    if (sibling == label || !drawsContent || !sibling->isVisibleTo(shell.get())) {
                        continue;
                    }
                    // Neighbours may touch: a control 10 wide at x 0 does not intersect a label
                    // starting at x 10.
                    EXPECT_FALSE(sibling->geometry().intersects(label->geometry()))
                        << name << " under " << sibling->objectName().toStdString();
                }
            }
        });
    }
}

TEST_F(StripFitTest, TheSavePresetSheetOpensOnTheStripBesideItsMenu) {
    show(UtilityPanel::scripter);
    // The loop is written out here because the check needs the screen itself. A fatal assertion
    // therefore ends the whole test, not just one screen.
    for (auto* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        dockOn(*screen);
        auto* menu = shell->findChild<ui::ScripterPresetMenu*>();
        ASSERT_NE(menu, nullptr);
        menu->menuButton()->click();
        settle();
        // The click has to return with the sheet still open, so the sheet must not block in a
        // nested event loop.
        menu->saveRow()->click();
        settle();
        ASSERT_TRUE(menu->isShowingSavePreset());
        auto* sheet = menu->findChild<QDialog*>("ScripterSavePresetDialog");
        const QRect frame = sheet->frameGeometry();
        const QRect button(menu->menuButton()->mapToGlobal(QPoint(0, 0)),
                           menu->menuButton()->size());
        // QRect's bottom() is the last row inside the rectangle: a strip at y 0 and 82 high ends
        // at row 81, so the sheet starts at 82.
        EXPECT_EQ(frame.top(), shell->frameGeometry().bottom() + 1) << "against the strip";
        // Centres are rounded to whole pixels, so an odd and an even width can differ by one while
        // still being centred.
        EXPECT_LE(std::abs(frame.center().x() - button.center().x()), 1)
            << "centred on the menu button";
        EXPECT_TRUE(screen->availableGeometry().contains(frame));
        // Closes the sheet so that the next screen starts from the menu button again.
        sheet->reject();
        settle();
    }
}

}  // namespace
}  // namespace lumora::testing

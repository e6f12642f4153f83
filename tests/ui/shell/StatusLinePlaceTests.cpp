/*
 * Places the status line beside a dock strip on offscreen screens and checks that it covers
 * neither the strip nor an open popover, and that its text is drawn whole. The fixture opens a
 * workspace, waits out the launch and moves the strip to a screen edge. A test then writes a
 * failure through the view model, settles both event loops and compares rectangles in screen
 * coordinates. Settling has to come between a change and the reading of a geometry, since the
 * shell may answer the change with queued work.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <functional>
#include <string>
#include <vector>

#include "support/OffscreenScreens.h"
#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/Popover.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRegionView.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/StatusLineView.h"
#include "ui/side/FolderCompareSection.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The screens a studio's workstation meets: a laptop's, a full-HD one, a 2560 x 1440 one, and the
// same drawn at scale 2 (1280 x 720 points on twice the pixels).
const bool statusScreensConfigured = configureOffscreenScreens("status-screens", R"([
  {"name": "1366", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1920", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "2560", "x": 3286, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "2560 at scale 2", "x": 5846, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}])");

// The strip's short side, in the same units as the screens' geometry; its long side is the
// available width or height.
constexpr int stripThickness = 82;
// Ninety characters, as long as the longest refusals.
const std::string longFailure =
    "Could not apply the focus bracket. Check camera/lens focus setting and reduce shots a bit";

// Holds one shell on one model for a whole test; the tests move that shell from screen to screen
// instead of building a new one, so a message can still be showing when the strip moves.
class StatusLinePlaceTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        // The screens are set up while the program's globals are initialised. Without all four of
        // them the indexes used in the tests would be out of range, so the setup stops here.
        ASSERT_TRUE(statusScreensConfigured);
        ASSERT_EQ(QGuiApplication::screens().size(), 4);
        model = &open();
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        shell->show();
        // The launch has to end first, because its overlay keeps the status line from showing. If
        // it has not ended within 30 seconds of the run loop's time, the test fails here.
        ASSERT_TRUE(runLoop.advanceUntil(
            [&] { return !model->launch().state().isEstablishingAfterLaunch; }, 30));
        // Lets the launch's last text run out, so that a line seen later belongs to the test's own
        // message.
        runLoop.advance(ui::statusLineFailureLifetime);
    }

    // Changes the setting and the geometry together: the setting tells the shell which edge it is
    // on, and the geometry puts it there as the strip's window would lie.
    void dock(const QScreen& screen, DockEdge edge) {
        model->settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        const QRect area = screen.availableGeometry();
        switch (edge) {
            case DockEdge::top:
                shell->setGeometry(area.x(), area.y(), area.width(), stripThickness);
                break;
            case DockEdge::bottom:
                // QRect::bottom() is the last row inside the rectangle, hence the + 1. On the 768
                // high screen, with all of it available, this gives 767 + 1 - 82 = 686, and the
                // strip ends on the last row. The right edge is worked out the same way.
                shell->setGeometry(area.x(), area.bottom() + 1 - stripThickness, area.width(),
                                   stripThickness);
                break;
            case DockEdge::left:
                shell->setGeometry(area.x(), area.y(), stripThickness, area.height());
                break;
            case DockEdge::right:
                shell->setGeometry(area.right() + 1 - stripThickness, area.y(), stripThickness,
                                   area.height());
                break;
        }
        settle();
    }

    // The run loop goes first and Qt's queue second, so that Qt events posted by the run loop's
    // work are handled before a geometry is read.
    void settle() {
        runLoop.runUntilIdle();
        QApplication::processEvents();
    }

    ui::StatusLineView& line() { return *shell->statusLine(); }

    // Not owned here: it points to the model that open() returned by reference.
    DockViewModel* model = nullptr;
    std::unique_ptr<ui::DockShellView> shell;
};

// Goes through sixteen placements, four screens by four edges. The text is about ninety characters
// plus the edge's number, which makes it differ from the message before it.
TEST_F(StatusLinePlaceTest, ALongFailureReadsWholeAndCoversNoControlOnAnyScreenAtAnyEdge) {
    for (QScreen* screen : QGuiApplication::screens()) {
        for (const auto edge : {DockEdge::top, DockEdge::bottom, DockEdge::left, DockEdge::right}) {
            SCOPED_TRACE(screen->name().toStdString() + " edge " +
                         std::to_string(static_cast<int>(edge)));
            dock(*screen, edge);
            // Each time a new message, so the line is showing.
            model->captureModes().setCaptureModeMessage(
                longFailure + " " + std::to_string(static_cast<int>(edge)), true);
            settle();
            ASSERT_TRUE(line().isShowing());
            const QRect placed = line().geometry();
            EXPECT_TRUE(screen->geometry().contains(placed)) << "on the strip's screen";
            for (const QWidget* control : shell->findChildren<QWidget*>()) {
                // Plain containers span large areas and draw nothing of their own, so only buttons
                // and widgets with an accessible name count. Child windows are left out below,
                // because they are not part of the strip's surface.
                const bool drawsSomething = qobject_cast<const QAbstractButton*>(control) ||
                                            !control->accessibleName().isEmpty();
                if (control == &line() || !drawsSomething || !control->isVisible() ||
                    control->isWindow()) {
                    continue;
                }
                // A child's geometry is relative to its parent while the line's is in screen
                // coordinates, so the control is mapped before the two are compared.
                const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
                EXPECT_FALSE(onScreen.intersects(placed))
                    << control->objectName().toStdString() << " "
                    << control->accessibleName().toStdString();
            }
            EXPECT_FALSE(QRect(shell->mapToGlobal(QPoint(0, 0)), shell->size()).intersects(placed))
                << "beside the strip, not over it";
            const QStringList lines = line().shownLines();
            EXPECT_LE(lines.size(), 2) << "two lines hold it";
            // The lines are joined with nothing between them, so a break must keep its space at
            // the end of the upper line. A dropped character or an added ellipsis would make the
            // texts differ.
            EXPECT_EQ(lines.join(QString()), line().text()) << "whole, nothing cut";
            // The last line is left out, as it ends with the text and not at a break. A text on
            // one line is not checked here at all.
            for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
                EXPECT_TRUE(lines[index].endsWith(QLatin1Char(' ')))
                    << "broken between words: " << lines[index].toStdString();
            }
            EXPECT_GE(line().height(), lines.size() * QFontMetrics(line().font()).lineSpacing())
                << "every line drawn";
        }
    }
}

TEST_F(StatusLinePlaceTest, AtVisualScaleTwoTheLineStillLiesBesideTheStrip) {
    // The 2560 x 1440 screen at pixel ratio 1, so the doubling comes from the dock's own visual
    // scale and not from the screen.
    const QScreen& screen = *QGuiApplication::screens()[2];
    model->setDockVisualScale(2);
    const QRect area = screen.availableGeometry();
    // At scale 2 the strip is 2 * 82 = 164 thick; a line placed by the unscaled 82 would lie over
    // its lower half.
    shell->setGeometry(area.x(), area.y(), area.width(), 2 * stripThickness);
    settle();
    model->captureModes().setCaptureModeMessage(longFailure, true);
    settle();
    ASSERT_TRUE(line().isShowing());
    EXPECT_GE(line().geometry().top(), shell->geometry().bottom() + 1);
    EXPECT_TRUE(screen.geometry().contains(line().geometry()));
}

// A failure shown while a capture mode's popover or the compare report is open beside the strip,
// and the popover opened again while the failure shows: the line covers none of it, is not
// covered by it, and reads whole.
TEST_F(StatusLinePlaceTest, AFailureShownBesideAnOpenPopoverCoversNoneOfIt) {
    model->settings().modifySettings(
        [](OrvoSettings& settings) { settings.selectedUtilityPanel = UtilityPanel::captureMode; });
    settle();
    auto* modes = shell->findChild<ui::CaptureModePanelView*>();
    auto* session = shell->findChild<ui::SessionRegionView*>();
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(session, nullptr);
    // One popover to try: open() returns its window, which may be null until it has been opened,
    // and close() takes it away before the next round.
    struct Opened {
        std::string name;
        std::function<QWidget*()> open;
        std::function<void()> close;
    };
    // The inner lambdas copy what they use. They run after this one has returned, when a reference
    // to its parameter mode would no longer be valid.
    const auto modePopover = [&](std::string name, CaptureMode mode) {
        return Opened{std::move(name),
                      [=] {
                          modes->button(mode)->button()->click();
                          return static_cast<QWidget*>(modes->popover(mode));
                      },
                      [=] { modes->popover(mode)->hide(); }};
    };
    const std::vector<Opened> popovers = {
        modePopover("Focus Bracket", CaptureMode::focusBracket),
        modePopover("Exposure Bracket", CaptureMode::exposureBracket),
        {"Compare",
         [&] {
             // The compare section is chosen before its popover is opened, and the window is asked
             // for last, once the model has been told to open it.
             session->titleSelector().titleButton(MacSessionSection::compare).click();
             model->folders().setFolderComparePopoverOpen(true);
             return session->compareSection().presenter().popoverWindow();
         },
         [&] { model->folders().setFolderComparePopoverOpen(false); }},
    };
    // Numbers the failures, so that each one written is a new text.
    int message = 0;
    for (QScreen* screen : {QGuiApplication::screens()[0], QGuiApplication::screens()[1]}) {
        dock(*screen, DockEdge::top);
        for (const auto& popover : popovers) {
            // The first round opens the popover and then writes the failure. The second writes
            // nothing: the failure from the first is still showing, and opening the popover must
            // make the line give way.
            for (const bool reopened : {false, true}) {
                SCOPED_TRACE(screen->name().toStdString() + " " + popover.name +
                             (reopened ? ", opened while the line shows" : ""));
                QWidget* shown = popover.open();
                settle();
                ASSERT_NE(shown, nullptr);
                ASSERT_TRUE(shown->isVisible());
                if (!reopened) {
                    model->captureModes().setCaptureModeMessage(
                        longFailure + " " + std::to_string(++message), true);
                    settle();
                }
                // In the second round this also confirms that the failure outlived the closing and
                // reopening, without which the checks below would say nothing about that order.
                ASSERT_TRUE(line().isShowing());
                const QRect placed = line().geometry();
                // The frame is included, so the line may not lie over a popover's border either.
                EXPECT_FALSE(shown->frameGeometry().intersects(placed));
                EXPECT_FALSE(shell->geometry().intersects(placed)) << "beside the strip";
                EXPECT_TRUE(screen->geometry().contains(placed));
                const QStringList lines = line().shownLines();
                EXPECT_EQ(lines.join(QString()), line().text()) << "whole";
                EXPECT_GE(line().height(), lines.size() * QFontMetrics(line().font()).lineSpacing())
                    << "every line drawn";
                popover.close();
                settle();
            }
        }
    }
}

}  // namespace
}  // namespace lumora::testing

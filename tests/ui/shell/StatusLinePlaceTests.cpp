#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <string>

#include "support/OffscreenScreens.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/StatusLineView.h"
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

constexpr int stripThickness = 82;
// Ninety characters, as long as the longest refusals.
const std::string longFailure =
    "Could not apply the focus bracket. Check camera/lens focus setting and reduce shots a bit";

class StatusLinePlaceTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(statusScreensConfigured);
        ASSERT_EQ(QGuiApplication::screens().size(), 4);
        model = &open();
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        shell->show();
        ASSERT_TRUE(runLoop.advanceUntil(
            [&] { return !model->launch().state().isEstablishingAfterLaunch; }, 30));
        runLoop.advance(ui::statusLineFailureLifetime);
    }

    void dock(const QScreen& screen, DockEdge edge) {
        model->settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        const QRect area = screen.availableGeometry();
        switch (edge) {
            case DockEdge::top:
                shell->setGeometry(area.x(), area.y(), area.width(), stripThickness);
                break;
            case DockEdge::bottom:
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

    void settle() {
        runLoop.runUntilIdle();
        QApplication::processEvents();
    }

    ui::StatusLineView& line() { return *shell->statusLine(); }

    DockViewModel* model = nullptr;
    std::unique_ptr<ui::DockShellView> shell;
};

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
                const bool drawsSomething = qobject_cast<const QAbstractButton*>(control) ||
                                            !control->accessibleName().isEmpty();
                if (control == &line() || !drawsSomething || !control->isVisible() ||
                    control->isWindow()) {
                    continue;
                }
                const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
                EXPECT_FALSE(onScreen.intersects(placed))
                    << control->objectName().toStdString() << " "
                    << control->accessibleName().toStdString();
            }
            EXPECT_FALSE(QRect(shell->mapToGlobal(QPoint(0, 0)), shell->size()).intersects(placed))
                << "beside the strip, not over it";
            const QStringList lines = line().shownLines();
            EXPECT_LE(lines.size(), 2) << "two lines hold it";
            EXPECT_EQ(lines.join(QString()), line().text()) << "whole, nothing cut";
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
    const QScreen& screen = *QGuiApplication::screens()[2];
    model->setDockVisualScale(2);
    const QRect area = screen.availableGeometry();
    shell->setGeometry(area.x(), area.y(), area.width(), 2 * stripThickness);
    settle();
    model->captureModes().setCaptureModeMessage(longFailure, true);
    settle();
    ASSERT_TRUE(line().isShowing());
    EXPECT_GE(line().geometry().top(), shell->geometry().bottom() + 1);
    EXPECT_TRUE(screen.geometry().contains(line().geometry()));
}

}  // namespace
}  // namespace lumora::testing

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QScrollArea>

#include "ui/SystemColors.h"
#include "ui/kit/QtColors.h"
#include "ui/shell/CameraNoticeBanner.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/StatusLineView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Counts the times a widget is shown.
class ShowCounter final : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

class StatusLineViewTest : public WorkspaceFixture {
protected:
    // A strip (or sidebar) past its launch, its status line holding the launch's last text.
    ui::DockShellView& makeShell(int width, int height, DockEdge edge = DockEdge::top) {
        auto& model = open();
        model.settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
        shell->resize(width, height);
        shell->show();
        EXPECT_TRUE(runLoop.advanceUntil(
            [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
        runLoop.advance(ui::statusLineLifetime);
        return *shell;
    }

    ui::StatusLineView& line() { return *shell->statusLine(); }
    bool shown() { return line().isVisibleTo(shell.get()); }

    // Features that report on the status line: a confirmation and a refusal.
    void confirm() {
        shell->viewModel().preferences().setThemeColor(ThemeColor::blue);
        runLoop.runUntilIdle();
    }
    void refuse() {
        shell->viewModel().captureModes().cancelCaptureMode();
        runLoop.runUntilIdle();
    }
    // A text and whether it failed, as a capture mode reports it.
    void report(const std::string& text, bool failed = false) {
        shell->viewModel().captureModes().setCaptureModeMessage(text, failed);
        runLoop.runUntilIdle();
    }

    // Pixels of the line drawn in the failure's orange.
    int orangePixels() {
        const QImage picture = line().grab().toImage();
        const QColor orange = ui::toQColor(systemOrange);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                count += std::abs(pixel.red() - orange.red()) < 40 &&
                         std::abs(pixel.green() - orange.green()) < 40 && pixel.blue() < 80;
            }
        }
        return count;
    }

    std::unique_ptr<ui::DockShellView> shell;
};

TEST_F(StatusLineViewTest, ANewTextShowsAtTheStripsBottomForItsLifeOverTheRegions) {
    auto& view = makeShell(1920, 82);
    ASSERT_FALSE(shown()) << "the launch's last text has had its life";
    const QRect setRegion = view.region(0)->geometry();

    confirm();
    ASSERT_TRUE(shown());
    EXPECT_EQ(line().text(), QStringLiteral("Theme color: Blue"));
    EXPECT_EQ(line().tone(), ui::StatusLineTone::confirmation);
    EXPECT_TRUE(view.rect().contains(line().geometry())) << "inside the strip";
    EXPECT_EQ(line().geometry().bottom(), view.height() - 7);
    EXPECT_NEAR(line().geometry().center().x(), view.width() / 2, 1);
    EXPECT_TRUE(line().testAttribute(Qt::WA_TransparentForMouseEvents))
        << "a click goes through to the control beneath";
    EXPECT_EQ(view.region(0)->geometry(), setRegion) << "the regions stay where they are";

    runLoop.advance(ui::statusLineLifetime - 0.1);
    EXPECT_TRUE(shown());
    runLoop.advance(0.2);
    EXPECT_FALSE(shown()) << "gone after its life";
}

TEST_F(StatusLineViewTest, TheSameTextAgainNeitherFlashesNorRestartsItsLife) {
    makeShell(1920, 82);
    ShowCounter counter;
    line().installEventFilter(&counter);
    refuse();
    runLoop.advance(4);
    // The same text again, among other changes of the strip.
    shell->viewModel().setDockVisualScale(1);
    refuse();
    EXPECT_TRUE(shown());
    EXPECT_EQ(counter.shows, 1) << "shown once, not hidden and shown again";
    runLoop.advance(ui::statusLineLifetime - 4 + 0.1);
    EXPECT_FALSE(shown()) << "its life ran from the first time the text came";

    confirm();
    EXPECT_TRUE(shown()) << "a new text starts a new life";
    // A reader finds it as a status named by its text.
    auto* status = QAccessible::queryAccessibleInterface(&line());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Theme color: Blue"));
}

TEST_F(StatusLineViewTest, AFailureStandsOutFromAConfirmation) {
    makeShell(1920, 82);
    confirm();
    EXPECT_EQ(line().tone(), ui::StatusLineTone::confirmation);
    EXPECT_EQ(orangePixels(), 0);

    refuse();
    EXPECT_TRUE(shown());
    EXPECT_EQ(line().text(), QStringLiteral("No capture mode is running"));
    EXPECT_EQ(line().tone(), ui::StatusLineTone::failure);
    EXPECT_GT(orangePixels(), 40) << "a warning sign and an orange edge";
}

TEST_F(StatusLineViewTest, ACaptureModeSaysItselfWhetherItsMessageFailed) {
    makeShell(1920, 82);
    report("Lumora bracket: stopped", true);
    EXPECT_EQ(line().text(), QStringLiteral("Lumora bracket: stopped"));
    EXPECT_EQ(line().tone(), ui::StatusLineTone::failure);
}

TEST_F(StatusLineViewTest, TheSidebarShowsTheWholeTextWrappedAcrossItsColumn) {
    auto& view = makeShell(82, 1000, DockEdge::left);
    report("Lock warning: last shot ISO 200 vs target 100");
    ASSERT_TRUE(shown());
    EXPECT_TRUE(view.rect().contains(line().geometry()));
    EXPECT_EQ(line().width(), 82 - 8);
    EXPECT_GT(line().height(), 3 * QFontMetrics(line().font()).lineSpacing())
        << "wrapped over several lines";
}

TEST_F(StatusLineViewTest, TheLaunchOverlayAndTheCameraNoticeTakePrecedence) {
    auto& model = open();
    shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
    shell->resize(1920, 82);
    shell->show();
    ASSERT_TRUE(shell->isOverlayShown());
    refuse();
    EXPECT_TRUE(line().isLive());
    EXPECT_FALSE(shown()) << "under the launch overlay";
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
    confirm();
    EXPECT_TRUE(shown()) << "once the overlay is gone";

    // Recalling a Set that has no session to recall into leaves a camera notice.
    ASSERT_TRUE(model.lock().storeSavedPreset(
        CameraSettings{.iso = "200", .shutter = "1/125", .aperture = "5.6"},
        std::string(offlineCameraKey), model.sets().selectedSetSlot(), false));
    model.recall().requestSetRecall(model.sets().selectedSetSlot());
    runLoop.runUntilIdle();
    ASSERT_TRUE(shell->isNoticeShown());
    EXPECT_FALSE(shown()) << "the notice holds the bottom of the strip";
    shell->findChild<ui::CameraNoticeBanner*>()->dismissButton()->click();
    runLoop.runUntilIdle();
    EXPECT_TRUE(shown()) << "the notice's text is the status line's too, still in its life";
    runLoop.advance(ui::statusLineLifetime);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace lumora::testing

/*
 * Draws the docked shell as a horizontal strip or an upright sidebar, at several widths and with a
 * long failure message. A test opens a session and a model, builds a DockShellView on them, and in
 * most cases runs the loop until the launch sequence is over before saving. The status line can't
 * be caught by grabbing the shell, so a helper grabs both and composes them on a page of its own.
 */
#include <QBoxLayout>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>

#include "ui/gallery/ViewGallery.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/shell/StatusLineView.h"

namespace lumora::testing {
namespace {

using StripGallery = ViewGallery;

// Unlike the tests below, this one neither waits for the launch to end nor hides the overlay, so
// the picture shows the shell as it stands right after it is shown.
TEST_F(StripGallery, StripWithASession) {
    openSession("Morning Shoot");
    auto& viewModel = open();
    ui::DockShellView shell(viewModel, runLoop, notifications, [] {});
    shell.resize(1460, 82);
    shell.show();
    save(shell, "strip");
}

// The strip at the logical widths of the laptops' scaled desktops: 1920 at 150 % and 125 %,
// 1366 at 150 %, 1920 at 200 %.
TEST_F(StripGallery, StripOnTheLaptopsScaledScreens) {
    openSession("Morning Shoot");
    auto& viewModel = open();
    ui::DockShellView shell(viewModel, runLoop, notifications, [] {});
    shell.resize(1280, 82);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !viewModel.launch().state().isEstablishingAfterLaunch; }, 30));
    // Past its fade, which runs on the real clock.
    shell.overlay()->hide();
    // The widths are screen width divided by scale: 1920 / 1.5 = 1280, 1920 / 1.25 = 1536, 1366 /
    // 1.5 = 910.67 cut to 910, and 1920 / 2 = 960. One shell is resized through all of them, both
    // up and down.
    for (const int width : {1280, 1536, 910, 960}) {
        shell.resize(width, 82);
        save(shell, "strip-" + std::to_string(width));
    }
}

// The strip, or the sidebar, with the status line beside it as the screen shows them: the line is
// a window of its own, so the page lays the two pictures side by side.
void saveWithStatusLine(ui::DockShellView& shell, bool upright, const std::string& name,
                        const std::function<void(QWidget&, const std::string&)>& save) {
    shell.viewModel().captureModes().setCaptureModeMessage(
        "Could not apply the focus bracket. Check camera/lens focus setting and reduce shots a bit",
        true);
    // Lets Qt handle the events that the message caused before either widget is grabbed.
    QApplication::processEvents();
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: #2b2b2e;"));
    // The casts are needed because the two layout pointer types have no common type for the
    // conditional operator. The page owns the layout and both labels.
    QBoxLayout* layout = upright ? static_cast<QBoxLayout*>(new QHBoxLayout(&page))
                                 : static_cast<QBoxLayout*>(new QVBoxLayout(&page));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* strip = new QLabel(&page);
    strip->setPixmap(shell.grab());
    auto* line = new QLabel(&page);
    line->setPixmap(shell.statusLine()->grab());
    layout->addWidget(strip, 0, Qt::AlignTop | Qt::AlignHCenter);
    // The conditional binds weaker than |, so the sidebar's line gets AlignBottom alone and the
    // strip's line gets AlignHCenter together with AlignTop.
    layout->addWidget(line, 0, upright ? Qt::AlignBottom : Qt::AlignHCenter | Qt::AlignTop);
    // The page is a window, and save fails a window smaller than its size hint, so it is fitted to
    // the two pictures first.
    page.adjustSize();
    page.show();
    save(page, name);
}

TEST_F(StripGallery, StripWithALongFailureOnTheStatusLine) {
    openSession("Morning Shoot");
    auto& viewModel = open();
    ui::DockShellView shell(viewModel, runLoop, notifications, [] {});
    shell.resize(1460, 82);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !viewModel.launch().state().isEstablishingAfterLaunch; }, 30));
    // The gallery's save is a protected member that a free function can't call, so the test hands
    // it over in a lambda.
    saveWithStatusLine(shell, false, "strip-status-line-failure",
                       [this](QWidget& page, const std::string& name) { save(page, name); });
    EXPECT_TRUE(shell.statusLine()->isShowing());
}

TEST_F(StripGallery, SidebarWithALongFailureOnTheStatusLine) {
    openSession("Morning Shoot");
    auto& viewModel = open();
    // The edge is set before the shell is built, so the shell starts upright and the tall size
    // below suits it.
    viewModel.settings().modifySettings(
        [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
    ui::DockShellView shell(viewModel, runLoop, notifications, [] {});
    shell.resize(82, 900);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !viewModel.launch().state().isEstablishingAfterLaunch; }, 30));
    saveWithStatusLine(shell, true, "sidebar-status-line-failure",
                       [this](QWidget& page, const std::string& name) { save(page, name); });
    EXPECT_TRUE(shell.statusLine()->isShowing());
}

}  // namespace
}  // namespace lumora::testing

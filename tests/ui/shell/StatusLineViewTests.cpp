/*
 * Follows messages from the features that write them to the status line's text, tone, lifetime and
 * accessible notifications. StatusLineViewTest drives a whole shell through its view model, while
 * HeldStatusLineTest feeds a lone line by hand to control each write's standing and count. Time
 * moves only when a test advances the run loop, so lifetimes are probed just before and just after
 * their end. Two event filters record what cannot be read afterwards: how often a widget was
 * shown, and what state the strip was in when a notification came or went.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/qt/QtText.h"
#include "ui/SystemColors.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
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
    // The comparison adds 1 for a show event and 0 for others. Returning false lets the event go
    // on to the widget, which would otherwise not be handled as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

// What a reader is told of the notifications: each one's coming and going (a reader speaks it
// on one of them), with whether the strip showed then and the control with the window's focus.
class SpokenNotices final : public QObject {
public:
    // A record of one moment. The strip and the focus are copied here as they were at the event,
    // because both may have changed by the time a test looks.
    struct Notice {
        QString text;
        // True when the notification was shown, false when it was hidden.
        bool comes = false;
        bool stripShown = false;
        QString focus;
        // Stays false when the window has no focus widget, and also when that widget lies in a
        // layout not shown.
        bool focusShown = false;
    };

    // Installed on the application, so it sees the events of notifications created later too. The
    // strip is held by reference and must outlive this object.
    explicit SpokenNotices(QWidget& strip) : strip_(strip) {
        QApplication::instance()->installEventFilter(this);
    }

    // Gives copies in order of arrival, so a notification that came and went once yields its show
    // first and its hide second.
    std::vector<Notice> saying(const QString& text) const {
        std::vector<Notice> found;
        std::ranges::copy_if(notices_, std::back_inserter(found),
                             [&](const Notice& notice) { return notice.text == text; });
        return found;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Asked for no other widget: an interface asked for early is kept with the role it had.
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || widget == nullptr) {
            return false;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face != nullptr && face->role() == QAccessible::Notification) {
            // The window's own focus widget is asked for, not the application's, as a window
            // remembers it even while it is not the active one.
            QWidget* focused = strip_.window()->focusWidget();
            QAccessibleInterface* focus =
                focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
            notices_.push_back({face->text(QAccessible::Name), event->type() == QEvent::Show,
                                strip_.isVisible(),
                                focus != nullptr ? focus->text(QAccessible::Name) : QString(),
                                focused != nullptr && focused->isVisible()});
        }
        return false;
    }

private:
    QWidget& strip_;
    std::vector<Notice> notices_;
};

class StatusLineViewTest : public WorkspaceFixture {
protected:
    // A strip (or sidebar) past its launch, its status line holding the launch's last text.
    ui::DockShellView& makeShell(int width, int height, QWidget* window = nullptr) {
        // With a window given, the shell is that window's child and becomes visible only once the
        // window is shown too.
        auto& model = open();
        shell = std::make_unique<ui::DockShellView>(
            model, runLoop, notifications, [] {}, 82, window);
        shell->resize(width, height);
        shell->show();
        if (window != nullptr) {
            window->show();
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has a reference to return.
        EXPECT_TRUE(runLoop.advanceUntil(
            [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
        // Uses up the life of the launch's last text, so that a test starts with nothing showing.
        runLoop.advance(ui::statusLineFailureLifetime);
        return *shell;
    }

    ui::StatusLineView& line() { return *shell->statusLine(); }
    bool shown() { return line().isShowing(); }

    // Features that report on the status line: a confirmation and a refusal.
    void confirm() {
        // Setting the theme color makes the shell say "Theme color: Blue", an ordinary
        // confirmation.
        shell->viewModel().preferences().setThemeColor(ThemeColor::blue);
        runLoop.runUntilIdle();
    }
    void refuse() {
        // No capture mode has been started, so cancelling one is refused with "No capture mode is
        // running", which has the failure tone.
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
        // grab() renders the widget itself, so other windows on the screen do not disturb the
        // count.
        const QImage picture = line().grab().toImage();
        const QColor orange = ui::toQColor(systemOrange);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Red and green may be off by up to 39 and blue must stay under 80, which lets in
                // slightly blended pixels but not white text or a neutral background.
                count += std::abs(pixel.red() - orange.red()) < 40 &&
                         std::abs(pixel.green() - orange.green()) < 40 && pixel.blue() < 80;
            }
        }
        return count;
    }

    // Declared before shell so that it is destroyed after it. The other way round, the host would
    // delete the shell as its child and the unique_ptr would delete it again.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ui::DockShellView> shell;
};

TEST_F(StatusLineViewTest, AMessageShowsBesideTheStripForItsLifeAndTakesNoClick) {
    auto& view = makeShell(1920, 82);
    ASSERT_FALSE(shown()) << "the launch's last text has had its life";

    confirm();
    ASSERT_TRUE(shown());
    EXPECT_EQ(line().text(), QStringLiteral("Theme color: Blue"));
    EXPECT_EQ(line().tone(), ui::StatusLineTone::confirmation);
    const QRect strip(view.mapToGlobal(QPoint(0, 0)), view.size());
    EXPECT_GT(line().geometry().top(), strip.bottom()) << "just below the strip, over none of it";
    EXPECT_TRUE(view.screen()->geometry().contains(line().geometry())) << "on the strip's screen";
    // The attribute lets clicks through within Qt, and the two window flags ask the same of the
    // window system and keep the keyboard focus where it is.
    EXPECT_TRUE(line().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(line().windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(line().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // Probes 0.1 seconds before the end of the life and then, 0.2 later, 0.1 seconds after it.
    runLoop.advance(ui::statusLineLifetime - 0.1);
    EXPECT_TRUE(shown());
    runLoop.advance(0.2);
    EXPECT_FALSE(shown()) << "gone after its life";
}

TEST_F(StatusLineViewTest, AFailureStandsOutAndStaysLonger) {
    makeShell(1920, 82);
    confirm();
    // The count for a confirmation is zero, so orange found after the refusal comes from the
    // failure's own drawing.
    EXPECT_EQ(orangePixels(), 0);

    refuse();
    EXPECT_EQ(line().text(), QStringLiteral("No capture mode is running"));
    EXPECT_EQ(line().tone(), ui::StatusLineTone::failure);
    EXPECT_GT(orangePixels(), 40) << "a warning sign and an orange edge";
    runLoop.advance(ui::statusLineFailureLifetime - 0.1);
    EXPECT_TRUE(shown());
    runLoop.advance(0.2);
    EXPECT_FALSE(shown());

    // This wording does not have to sound like a failure: the flag passed with it settles the
    // tone.
    report("Lumora bracket: stopped", true);
    EXPECT_EQ(line().tone(), ui::StatusLineTone::failure) << "a capture mode says so itself";
}

TEST_F(StatusLineViewTest, TheNextActionsMessageReplacesARefusalAtOnce) {
    makeShell(1920, 82);
    refuse();
    runLoop.advance(1);
    confirm();
    EXPECT_EQ(line().text(), QStringLiteral("Theme color: Blue"));
    EXPECT_TRUE(shown());
    // The refusal came a second earlier. The confirmation must last its own full life from now,
    // not what was left of the refusal's.
    runLoop.advance(ui::statusLineLifetime - 0.1);
    EXPECT_TRUE(shown()) << "its own life, from its own arrival";
}

TEST_F(StatusLineViewTest, TheSameWriteSeenAgainNeitherFlashesNorRestartsItsLife) {
    makeShell(1920, 82);
    ShowCounter counter;
    // Installed once the launch's text has gone, so the launch's showings are not counted.
    line().installEventFilter(&counter);
    refuse();
    runLoop.advance(4);
    // The same text again, among other changes of the strip.
    shell->viewModel().setDockVisualScale(1);
    refuse();
    EXPECT_TRUE(shown());
    EXPECT_EQ(counter.shows, 1) << "shown once, not hidden and shown again";
    // Together with the 4 seconds above this reaches 0.1 past the life of the first write. Had the
    // second one restarted it, almost 4 seconds would remain and the line would still show.
    runLoop.advance(ui::statusLineFailureLifetime - 4 + 0.1);
    EXPECT_FALSE(shown()) << "its life ran from the first time the text came";

    confirm();
    EXPECT_TRUE(shown()) << "a new text starts a new life";
}

// A line on its own, fed as the view model feeds it: each write a new count.
class HeldStatusLineTest : public WorkspaceFixture {
protected:
    // Builds the line without a shell or launch, so nothing but the test writes to it.
    HeldStatusLineTest() : line(runLoop, strip) {
        strip.resize(1920, 82);
        strip.show();
        // A strip just shown lets a reader take in its controls before a message is spoken.
        runLoop.advance(2);
    }

    // The count goes up even when the text is the same, which is how the line can tell a new
    // action from the same write seen again.
    void write(const char* text, ui::StatusLineStanding standing,
               ui::StatusLineTone tone = ui::StatusLineTone::confirmation) {
        line.take(QString::fromUtf8(text), tone, standing, ++serial);
    }
    // The live read's ten reads a second for `seconds`; the view model writes a reading only
    // when it differs from the text before it.
    void poll(const char* reading, double seconds) {
        // Ten sums of 0.1 stay just under 1, so a poll of 1 second takes eleven steps, or 1.1
        // seconds. The tests' margins of 0.2 and more allow for such an extra step.
        for (double elapsed = 0; elapsed < seconds; elapsed += 0.1) {
            if (lastWritten != reading) {
                write(reading, ui::StatusLineStanding::reading);
                lastWritten = reading;
            }
            runLoop.advance(0.1);
        }
    }
    // The text is remembered as the last one written, so the next poll sees its reading as
    // different and writes it once more.
    void act(const char* text, ui::StatusLineTone tone = ui::StatusLineTone::confirmation) {
        write(text, ui::StatusLineStanding::outcome, tone);
        lastWritten = text;
    }
    // Reads the lasting status element, which a reader can visit at any time, not the notification
    // that is spoken when a message comes.
    QString readerHears() {
        return QAccessible::queryAccessibleInterface(line.accessibleStatus())
            ->text(QAccessible::Name);
    }

    // Declared before line, which is constructed with it, and so also destroyed after it.
    QWidget strip;
    ui::StatusLineView line;
    std::uint64_t serial = 0;
    // Stands in for the view model's current text, whoever wrote it: a reading, a note or an
    // outcome.
    std::string lastWritten;
};

TEST_F(HeldStatusLineTest, TheLiveReadsReadingsNeverPushAMessageOffTheLine) {
    constexpr auto onBase = "Live read complete - all on base";
    poll(onBase, 1);
    EXPECT_EQ(line.text(), QString::fromUtf8(onBase)) << "nothing else showing: the reading shows";
    // Empties the line, so that the outcome below arrives with nothing showing.
    runLoop.advance(ui::statusLineLifetime);

    act("Lock armed from current camera settings");
    // The first step writes the reading, as it differs from the outcome, and the line turns it
    // down. The later steps write nothing, since the reading is now the last text written.
    poll(onBase, ui::statusLineLifetime - 0.2);
    EXPECT_TRUE(line.isShowing());
    EXPECT_EQ(line.text(), QStringLiteral("Lock armed from current camera settings"));
    // Polling reaches about 0.2 seconds past the outcome's life, with no new write to bring the
    // reading back.
    poll(onBase, 0.4);
    EXPECT_FALSE(line.isShowing()) << "the same reading does not come back after the message";

    act("Lock warning: last shot ISO 400 vs target 100", ui::StatusLineTone::failure);
    // The Lock's correction is said after the warning, which stays, and the reads go on.
    write("Lock correction sent - verifying", ui::StatusLineStanding::note);
    lastWritten = "Lock correction sent - verifying";
    poll(onBase, ui::statusLineFailureLifetime - 0.2);
    EXPECT_EQ(line.text(), QStringLiteral("Lock warning: last shot ISO 400 vs target 100. Lock "
                                          "correction sent - verifying"));
    EXPECT_TRUE(line.isShowing());
    const QString warning = line.text();
    // The reading was turned down by the line but still reaches the status element, after the
    // outcome and the note joined to it.
    EXPECT_EQ(readerHears(), warning + ". " + onBase) << "the warning, then the reading";

    runLoop.advance(0.5);
    EXPECT_FALSE(line.isShowing());
    EXPECT_EQ(readerHears(), warning + ". " + onBase) << "kept after the line went";
    // A different text, so poll writes it, and with no outcome showing the line takes it. The
    // status element swaps the old reading for it and keeps the warning.
    poll("Mismatch detected", 0.5);
    EXPECT_EQ(line.text(), QStringLiteral("Mismatch detected")) << "a new reading on an empty line";
    EXPECT_TRUE(line.isShowing());
    EXPECT_EQ(readerHears(), warning + ". Mismatch detected") << "until a newer outcome";
    // The outcome replaces the warning together with its note, but the reading stays. As the text
    // already ends in a full stop, only a space is put between the two.
    act("Lock disarmed.");
    EXPECT_EQ(readerHears(), QStringLiteral("Lock disarmed. Mismatch detected"));
}

TEST_F(HeldStatusLineTest, ALockCorrectionWhileACapturesVerdictShowsIsSaidWithIt) {
    constexpr auto onBase = "Live read complete - all on base";
    constexpr auto verdict = "Lock verified on last capture";
    constexpr auto correction = "Lock correction sent - verifying";
    const QString both = QStringLiteral(
        "Lock verified on last capture. Lock correction sent - "
        "verifying");
    poll(onBase, 1);
    // A drift at any time after the verdict, within its life.
    for (const double drift : {0.2, 2.0, ui::statusLineLifetime - 0.5}) {
        SCOPED_TRACE(drift);
        // Clears what the pass before left on the line, so the verdict starts afresh.
        runLoop.advance(ui::statusLineFailureLifetime);
        act(verdict);
        poll(onBase, drift);
        write(correction, ui::StatusLineStanding::note);
        lastWritten = correction;
        EXPECT_EQ(line.text(), both) << "both are read on the line";
        EXPECT_EQ(line.accessibleAnnouncement()->accessibleName(), QString::fromUtf8(correction))
            << "a reader is told of the correction, not the verdict again";
        EXPECT_EQ(readerHears(), both + ". " + onBase);
        // With a drift of 2 seconds this ends about 1.7 seconds past the verdict's own life. The
        // line can show then only because the note gave it a new one.
        poll(onBase, ui::statusLineLifetime - 0.3);
        EXPECT_TRUE(line.isShowing()) << "the correction is given its own time on the line";
        EXPECT_EQ(line.text(), both);
        // Corrected again before it went: said once more after the verdict, not after itself.
        poll("Mismatch detected", 0.1);
        write(correction, ui::StatusLineStanding::note);
        lastWritten = correction;
        // The note takes the place of the earlier one: the text is still verdict and correction,
        // without the correction twice.
        EXPECT_EQ(line.text(), both);
    }
    // A newer outcome takes the line whole.
    act("Lock disarmed.");
    EXPECT_EQ(line.text(), QStringLiteral("Lock disarmed."));
}

// Tells the two accessible elements apart: notifications speak outcomes as they come, and the
// status element stays in the tree to be read at will.
TEST_F(HeldStatusLineTest, AReaderHearsEachMessageOnceAndFindsTheLineAtAnyTime) {
    auto* announced = QAccessible::queryAccessibleInterface(line.accessibleAnnouncement());
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->role(), QAccessible::Notification);
    auto* status = QAccessible::queryAccessibleInterface(line.accessibleStatus());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_TRUE(line.accessibleStatus()->isVisible()) << "in the tree while nothing shows";

    // Each spoken message is shown by a notification of its own that keeps its text: a reader
    // reads the name when it gets round to the event, after a newer message may have come.
    const auto announce = [&](const char* text) {
        QWidget* before = line.accessibleAnnouncement();
        // Before the first spoken message the notification has no name and may be used for it.
        // After that a new message needs a widget of its own, or it would overwrite a text not yet
        // spoken.
        const bool unused = before->accessibleName().isEmpty();
        act(text);
        QWidget* now = line.accessibleAnnouncement();
        EXPECT_TRUE(now->isVisible()) << text;
        EXPECT_EQ(now->accessibleName(), QString::fromUtf8(text));
        return now != before || unused;
    };

    poll("Live read complete - all on base", 0.5);
    EXPECT_TRUE(line.accessibleAnnouncement()->accessibleName().isEmpty())
        << "a reading is not spoken unasked";
    EXPECT_EQ(readerHears(), QStringLiteral("Live read complete - all on base"));

    EXPECT_TRUE(announce("Sending ISO 200 to camera..."));
    // A QPointer turns null when its widget is deleted, so the checks below can ask whether the
    // old notification still exists without touching freed memory.
    QPointer<QWidget> sending = line.accessibleAnnouncement();
    EXPECT_TRUE(announce("Saved live settings to SET 1"));
    ASSERT_FALSE(sending.isNull()) << "left for a reader still to speak it";
    EXPECT_EQ(sending->accessibleName(), QStringLiteral("Sending ISO 200 to camera..."))
        << "an earlier message is not spoken as the newer one";
    // The older notification is hidden but keeps its name, so two of them exist here and only the
    // newer one shows.
    EXPECT_FALSE(sending->isVisible());
    QWidget* saved = line.accessibleAnnouncement();
    EXPECT_NE(saved, sending.data());
    EXPECT_EQ(saved->accessibleName(), QStringLiteral("Saved live settings to SET 1"));
    const QString heard =
        QStringLiteral("Saved live settings to SET 1. Live read complete - all on base");
    EXPECT_EQ(readerHears(), heard);
    poll("Live read complete - all on base", 1);
    EXPECT_EQ(line.accessibleAnnouncement(), saved) << "a reading speaks nothing";

    // The text is equal but the count is new, so it is a second message and must be spoken again.
    EXPECT_TRUE(announce("Saved live settings to SET 1")) << "the same text from a new action";
    runLoop.advance(ui::statusLineLifetime);
    EXPECT_FALSE(line.accessibleAnnouncement()->isVisible());
    EXPECT_EQ(readerHears(), heard) << "the last outcome, then the reading, once it went";

    // No time passes between these writes, so the old notifications have to be dropped by the
    // arrival of newer ones and not by a timer.
    for (int index = 0; index < 20; ++index) {
        act(("Saved live settings to SET " + std::to_string(index)).c_str());
    }
    EXPECT_TRUE(sending.isNull()) << "old messages do not pile up";
}

TEST_F(StatusLineViewTest, AMessageThatCameUnderTheLaunchOverlayShowsWholeOnceItLeaves) {
    auto& model = open();
    shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
    shell->resize(1920, 82);
    shell->show();
    ASSERT_TRUE(shell->isOverlayShown());
    refuse();
    // Live means that the message is held and still has its life ahead, although the overlay keeps
    // it from showing.
    EXPECT_TRUE(line().isLive());
    EXPECT_FALSE(shown()) << "under the launch overlay";
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
    // The launch writes to the line too, and its last text may have replaced the refusal by now.
    // The checks apply only while the refusal is still the text held.
    if (line().text() == QStringLiteral("No capture mode is running")) {
        EXPECT_TRUE(shown()) << "once the overlay is gone";
        // Counted from the end of the launch and not from the refusal's arrival. Half a second is
        // left for the time between the overlay's going and this line.
        runLoop.advance(ui::statusLineFailureLifetime - 0.5);
        EXPECT_TRUE(shown()) << "for its whole life from then";
    }
}

TEST_F(StatusLineViewTest, TheCameraNoticeTakesPrecedence) {
    auto& model = open();
    shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
    shell->resize(1920, 82);
    shell->show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
    // Recalling a Set that has no session to recall into leaves a camera notice.
    ASSERT_TRUE(model.lock().storeSavedPreset(
        CameraSettings{.iso = "200", .shutter = "1/125", .aperture = "5.6"},
        std::string(offlineCameraKey), model.sets().selectedSetSlot(), false));
    model.recall().requestSetRecall(model.sets().selectedSetSlot());
    runLoop.runUntilIdle();
    ASSERT_TRUE(shell->isNoticeShown());
    // The shell shows one of the two at a time, so the same text does not appear twice.
    EXPECT_FALSE(shown()) << "the notice says it";
    shell->findChild<ui::CameraNoticeBanner*>()->dismissButton()->click();
    runLoop.runUntilIdle();
    // Dismissing the notice needs no new write: the message was live behind it, and comes into
    // view with what is left of its life.
    EXPECT_TRUE(shown()) << "the notice's text is the status line's too, still in its life";
    runLoop.advance(ui::statusLineFailureLifetime);
    EXPECT_FALSE(shown());
}

TEST_F(StatusLineViewTest, AnEdgeChangeIsSpokenOnceTheNewLayoutShowsWithTheFocusInIt) {
    // In a window of its own, as the strip's window holds it.
    host = std::make_unique<QWidget>();
    host->resize(1920, 82);
    auto& view = makeShell(1920, 82, host.get());
    host->activateWindow();
    // The control is found by its accessible name among those that Tab can reach, so the test does
    // not depend on how the layout is built.
    const auto stops = ui::inReadingOrder(view, ui::takesTabFocus);
    const auto aperture = std::ranges::find_if(stops, [](QWidget* stop) {
        return QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name) ==
               QStringLiteral("Aperture");
    });
    ASSERT_NE(aperture, stops.end());
    (*aperture)->setFocus(Qt::TabFocusReason);
    // Starts listening after the launch, so only what the edge changes cause is recorded.
    SpokenNotices reader(view);
    DockEdge docked = DockEdge::top;
    // From the top, the first and third moves turn the strip and the second and fourth do not.
    // Each edge comes once, so its text cannot be mixed up with an earlier pass.
    for (const DockEdge edge : {DockEdge::right, DockEdge::left, DockEdge::bottom, DockEdge::top}) {
        SCOPED_TRACE(toRawValue(edge));
        view.viewModel().preferences().setDockEdge(edge);
        // Between left and right, or top and bottom, the strip keeps its shape and its layout, and
        // is not hidden.
        if (isVertical(edge) != isVertical(docked)) {
            // As the window's controller turns the strip: hidden while the window takes the
            // other shape and the views switch layouts.
            view.hide();
            view.resize(isVertical(edge) ? QSize(82, 1080) : QSize(1920, 82));
            runLoop.advance(0.16);
            view.show();
        }
        // Long enough for the notification both to come and to go, since both events are expected
        // below.
        runLoop.advance(2);
        docked = edge;
        const auto spoken =
            reader.saying(QStringLiteral("Dock position: ") + qt(std::string(menuTitle(edge))));
        // One show and one hide. A notification raised in the old layout and again in the new one
        // would give four.
        ASSERT_EQ(spoken.size(), 2u) << "said once, whether the layout switched or not";
        EXPECT_TRUE(spoken[0].comes);
        EXPECT_FALSE(spoken[1].comes);
        // The state is checked at the going too, because a reader may speak the text at either
        // event.
        for (const auto& told : spoken) {
            EXPECT_TRUE(told.stripShown) << "a notification gone unseen is heard by none";
            EXPECT_EQ(told.focus, QStringLiteral("Aperture"));
            EXPECT_TRUE(told.focusShown) << "after the focus is back in the layout shown";
        }
    }
}

}  // namespace
}  // namespace lumora::testing

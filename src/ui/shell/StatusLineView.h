#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/SettingsEnumerations.h"
#include "platform/RunLoop.h"
#include "ui/shell/StatusLineStanding.h"
#include "ui/shell/StatusLineTone.h"

class QTextLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// The strip's status line: the last message a feature reported, in the camera notice's look, in
// a band of its own just outside the strip on the screen's side (below a strip on the top edge,
// beside the sidebar), so it covers none of the strip's controls, and clear of the popovers and
// panels open beside the strip, narrower or further along where they are. A message shows whole,
// over as many lines as it needs, for statusLineLifetime seconds from the moment it is first drawn;
// the camera's routine readings never push a message off it (StatusLineStanding). A failure
// carries a warning sign and an orange edge. It takes no click and no focus. The launch overlay
// and the camera notice take precedence: while one of them shows, the line waits.
//
// A reader finds the line in the strip as a status bar at any time, named by the message showing
// or else the last reading, and hears each message other than a reading once, when it appears,
// as a notification.
class StatusLineView final : public QWidget {
    Q_OBJECT

public:
    // `strip` is the strip's view, which holds what a reader finds.
    StatusLineView(platform::RunLoop& runLoop, QWidget& strip);
    ~StatusLineView() override;

    // Takes the view model's status text with the kind its writer gives it, and lays the line
    // out beside the strip docked at `edge`.
    void follow(const DockViewModel& viewModel, bool heldBack, DockEdge edge);

    // A message (a text and its write count): a count already taken changes nothing, so the
    // line neither flashes nor lasts longer for the same write seen again.
    void take(const QString& text, StatusLineTone tone, StatusLineStanding standing,
              std::uint64_t serial);
    void setHeldBack(bool heldBack);
    void place(DockEdge edge);
    // The strip switches between its horizontal and upright layouts: a message waits to be
    // spoken until the new layout is in place (a strip hidden meanwhile, until it shows again).
    void waitForLayout();

    QString text() const { return text_; }
    StatusLineTone tone() const { return tone_; }
    // The message is within its life (drawn unless held back).
    bool isLive() const { return live_; }
    // The line is drawn now.
    bool isShowing() const { return isVisible(); }
    // The text as the line draws it, line by line.
    QStringList shownLines() const;
    // What a reader finds and hears.
    QWidget* accessibleStatus() const { return status_; }
    QWidget* accessibleAnnouncement() const { return announcement_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateVisibility();
    // Where the application's other shown windows lie: popovers, panels, the other strip.
    std::vector<QRect> openWindows() const;
    void endLife();
    // Has a reader speak `text` as a notification of its own, now, or once the strip shows and
    // has settled.
    void speak(const QString& text);
    // The text on the line is new: its life and its reading start again.
    void restartLife();
    void hideAnnouncement();
    void stripHidden();
    void stripShown();
    void updateAccessibleStatus();
    void layOut(QTextLayout& layout, int width) const;
    // The text's height laid out `width` wide.
    int textHeight(int width) const;
    int naturalTextWidth() const;
    int iconRoom() const;
    QRect textArea() const;

    platform::RunLoop& runLoop_;
    QWidget& strip_;
    platform::TimerHandle lifeTimer_;
    platform::TimerHandle announcementTimer_;
    platform::TimerHandle settleTimer_;
    // Sees the strip hide and show again.
    QPointer<QObject> stripWatch_;
    QWidget* status_;
    // The last spoken message's; a newer one takes its place, the old left to a reader.
    QPointer<QWidget> announcement_;
    // The newest message that came while the strip was hidden or settling, still to be spoken.
    QString waitingAnnouncement_;
    QString text_;
    // What a reader is told of the text when it comes: all of it, or a note joined to it.
    QString spoken_;
    StatusLineTone tone_ = StatusLineTone::confirmation;
    StatusLineStanding standing_ = StatusLineStanding::outcome;
    std::optional<std::uint64_t> serial_;
    // The last reading the line showed, and the last one written, which a reader hears when
    // asked while no message shows.
    QString lastShownReading_;
    QString lastReading_;
    // The last outcome the line took, which a note joins; and that outcome with the note that
    // joined it, which a reader's status keeps until a newer one.
    QString lastOutcome_;
    QString lastEvent_;
    bool live_ = false;
    bool lifeStarted_ = false;
    bool heldBack_ = false;
    DockEdge edge_ = DockEdge::top;
    int maximumWidth_ = 640;
    // What the last placement was worked out for: the strip's view refreshes on every live
    // read, and laying the text out again when none of it changed is wasted work.
    struct Placement {
        QString text;
        StatusLineTone tone;
        DockEdge edge;
        QRect strip;
        QRect screen;
        std::vector<QRect> openWindows;
        bool operator==(const Placement&) const = default;
    };
    std::optional<Placement> placedFor_;
    bool placeQueued_ = false;
};

}  // namespace lumora::ui

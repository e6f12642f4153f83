#pragma once

#include <QString>
#include <QWidget>

#include "platform/RunLoop.h"
#include "ui/shell/StatusLineTone.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// The strip's status line: the last text a feature reported, at the bottom centre of the strip
// or the sidebar in the camera notice's look, for statusLineLifetime seconds from the moment the
// text arrives. A failure carries a warning sign and an orange edge. It lets clicks through to
// the controls beneath it. The launch overlay and the camera notice take precedence: while one
// of them shows, the line stays hidden and its life runs on. A reader finds it as a status named
// by its text and hears it once per new text.
class StatusLineView final : public QWidget {
    Q_OBJECT

public:
    explicit StatusLineView(platform::RunLoop& runLoop, QWidget* parent = nullptr);
    ~StatusLineView() override;

    // Takes the view model's status text, with the tone its writer gives it or its wording
    // tells, and lays the line out at the bottom of `area`: one line of at most 520 points in
    // the strip, up to twelve lines over the sidebar's width when `upright`.
    void follow(const DockViewModel& viewModel, bool heldBack, const QRect& area, bool upright);

    // A text other than the last one taken starts a new life; the same text again (as the
    // camera polls write it) changes nothing, so the line neither flashes nor lasts longer.
    void take(const QString& text, StatusLineTone tone);
    void setHeldBack(bool heldBack);
    void place(const QRect& area, bool upright);

    QString text() const { return text_; }
    StatusLineTone tone() const { return tone_; }
    // The text is within its life (shown unless held back).
    bool isLive() const { return live_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateVisibility();
    // The height of the text laid out `width` wide, at most one line in the strip.
    int textHeight(int width) const;
    int iconRoom() const;
    QRect textArea() const;

    platform::RunLoop& runLoop_;
    platform::TimerHandle lifeTimer_;
    QString text_;
    StatusLineTone tone_ = StatusLineTone::confirmation;
    bool taken_ = false;
    bool live_ = false;
    bool heldBack_ = false;
    bool upright_ = false;
    int maximumWidth_ = 520;
};

}  // namespace lumora::ui

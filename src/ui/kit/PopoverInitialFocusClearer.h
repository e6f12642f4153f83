#pragma once

#include <QWidget>

namespace lumora::platform {
class RunLoop;
}

namespace lumora::ui {

// A 1 x 1 view placed behind a popover's content so that no text field starts in editing mode:
// when the popover first shows, the keyboard focus goes to the popover's first control that is
// not a text field (to the clearer itself when there is none), at once and again 0.04 s and
// 0.12 s later (the window may hand the focus to its first field in between). It acts once in
// its life; each try does nothing if the view or its window has gone.
class PopoverInitialFocusClearer final : public QWidget {
    Q_OBJECT

public:
    explicit PopoverInitialFocusClearer(platform::RunLoop& runLoop, QWidget* parent = nullptr);

    bool didClearInitialFocus() const { return didClearInitialFocus_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::RunLoop& runLoop_;
    bool didClearInitialFocus_ = false;
};

}  // namespace lumora::ui

#pragma once

#include <QWidget>
#include <functional>

#include "model/SettingsEnumerations.h"
#include "ui/kit/OnScreenRefresh.h"

class QAbstractButton;
class QLabel;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// The frame of a capture mode's popover: an optional back button, the mode's title and close,
// the message line (the live status while this mode runs, else the last capture-mode message,
// red when that failed), and the mode's content. The strip's mode panel opens it without a back
// action; the sidebar passes one.
class CaptureModeDetailPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 392;

    CaptureModeDetailPopover(DockViewModel& viewModel, CaptureMode mode, std::function<void()> back,
                             std::function<void()> close, QWidget* parent = nullptr);
    ~CaptureModeDetailPopover() override;

    CaptureMode mode() const { return mode_; }
    // None without a back action.
    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* closeButton() const { return close_; }
    QLabel* messageLine() const { return message_; }
    bool showsFailure() const { return showsFailure_; }
    // The mode's content: an ExposureBracketPopoverContent, FocusBracketPopoverContent or
    // PlateProtocolPopoverContent.
    QWidget* content() const { return content_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    DockViewModel& viewModel_;
    CaptureMode mode_;
    QAbstractButton* back_ = nullptr;
    QAbstractButton* close_;
    QLabel* message_;
    QWidget* content_;
    bool showsFailure_ = false;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui

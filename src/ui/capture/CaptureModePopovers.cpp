/*
 * Creates a mode's detail popover on demand and places the open one again when its size hint
 * changes.
 */
#include "ui/capture/CaptureModePopovers.h"

#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {

void CaptureModePopovers::add(DockViewModel& viewModel, CaptureMode mode, Popover* popover,
                              std::function<void()> close) {
    choice_.add(mode, popover, [this, &viewModel, mode, close = std::move(close)]() -> QWidget* {
        // The empty function is the back action, so this detail has no back button.
        auto* content = new CaptureModeDetailPopover(viewModel, mode, {}, close);
        contentSize_ = content->sizeHint();
        return content;
    });
}

CaptureModeDetailPopover* CaptureModePopovers::content(CaptureMode mode) const {
    return choice_.content<CaptureModeDetailPopover>(mode);
}

void CaptureModePopovers::refitOpen() {
    if (const auto open = chosen()) {
        if (auto* shown = content(*open); shown != nullptr && shown->sizeHint() != contentSize_) {
            // Stored before refitting, so a later refresh with the same hint moves nothing.
            contentSize_ = shown->sizeHint();
            popover(*open)->refit();
        }
    }
}

}  // namespace lumora::ui

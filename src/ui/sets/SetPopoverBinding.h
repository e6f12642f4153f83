#pragma once

#include <functional>

class QAbstractButton;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

// How the strip's and the sidebar's Set regions drive their two popovers.
namespace lumora::ui {

class Popover;

// Shows the Set popover with fresh content, its session chooser collapsed, or hides it; `close`
// is the content's way to ask its opener to close it.
void presentSetPopover(Popover& popover, DockViewModel& viewModel, platform::RunLoop& runLoop,
                       bool shown, std::function<void()> close);

// The notes popover of a notes button: one content that follows the selected Set, the button
// toggling the view model's flag that every region shares, and a close from outside writing the
// flag back. The region presents the popover from the flag on each change.
void bindSetNotesPopover(Popover& popover, QAbstractButton& button, DockViewModel& viewModel);

}  // namespace lumora::ui

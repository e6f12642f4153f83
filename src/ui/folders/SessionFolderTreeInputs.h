#pragma once

#include <functional>

#include "ui/folders/FolderTreePopover.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// What the Capture or Output folder-tree popover of a session region shows and does: the
// session's tree and chosen folder, the capture's selects total, and picking, resetting,
// showing in Capture One or revealing a folder. `picked` runs after a folder was chosen (the
// region closes the popover there).
FolderTreePopover::Inputs sessionFolderTreeInputs(DockViewModel& viewModel, bool capture,
                                                  std::function<void()> picked);

}  // namespace lumora::ui

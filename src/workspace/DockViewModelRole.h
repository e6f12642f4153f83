#pragma once

namespace lumora {

// The strip a view model belongs to: the primary strip works in workspace 1, the second strip
// of Vura Zezarud in workspace 2.
enum class DockViewModelRole { primary, secondaryWindow };

// The workspace a role works in: 1 or 2.
int workspaceNumber(DockViewModelRole role);

}  // namespace lumora

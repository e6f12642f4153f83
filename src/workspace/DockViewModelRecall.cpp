#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

void DockViewModel::requestSetRecall(int slot) {
    pendingSetRecallSlot_ = slot;
    publish(&DockViewModelState::setRecallWarning, std::optional<std::string>{});
}

}  // namespace lumora

#include "app/ApplicationHost.h"

#include "platform/Log.h"

namespace lumora {

void UnavailablePanels::showAboutPanel() {
    log::line("Lumora: the About panel is not part of this build");
}

}  // namespace lumora

/*
 * Stands in for the preferences, support mail and bug report panels: each request only writes a
 * log line and opens nothing.
 */
#include "app/ApplicationHost.h"

#include "platform/Log.h"

namespace lumora {

void UnavailablePanels::showPreferences(DockViewModel*) {
    log::line("Lumora: the preferences window is not part of this build");
}

void UnavailablePanels::contactSupport() {
    log::line("Lumora: support mail is not part of this build");
}

void UnavailablePanels::reportBug() {
    log::line("Lumora: the bug report is not part of this build");
}

}  // namespace lumora

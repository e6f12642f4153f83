/*
 * Rereads the saved preset, light table and Capture One adjustments after a Set change; a recall
 * copies its values from the first and last.
 */
#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

void DockViewModel::reloadSelectedSetStores() {
    lock_.refreshSavedPreset();
    lightTable_.reloadLightSettingsTable();
    adjust_.reloadCaptureOneAdjustState();
}

}  // namespace lumora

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
    publish(&DockViewModelState::captureOneAdjustState,
            storage_.loadCaptureOneAdjustState(sets_.selectedSetSlot()));
}

void DockViewModel::syncSessionFolderSummary() {
    const auto session = sessions_.currentSessionDescriptor();
    std::optional<std::string> path;
    if (session && session->documentFolderPath) {
        path = standardizedPath(*session->documentFolderPath);
    }
    if (path != folderCompareDefaultRootPath_) {
        folderCompareDefaultRootPath_ = path;
        publish(&DockViewModelState::compareCaptureRootPath, path);
        ++folderCompareSyncRevision_;
    }

    auto summary = SessionFolderSummary::empty();
    if (session) {
        const auto& current = state_.sessionSummary;
        if (current.sessionName == session->sessionName &&
            current.capturePath == session->capturePath &&
            current.selectsPath == session->selectsPath &&
            current.outputPath == session->outputPath) {
            return;
        }
        summary.sessionName = session->sessionName;
        summary.capturePath = session->capturePath;
        summary.selectsPath = session->selectsPath;
        summary.outputPath = session->outputPath;
    } else {
        summary.sessionName = "Select Session";
    }
    publish(&DockViewModelState::sessionSummary, summary);
}

}  // namespace lumora

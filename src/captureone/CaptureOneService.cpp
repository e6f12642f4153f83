/*
 * Builds the parts of the Capture One bridge and wires them together. One BridgeContext is shared
 * by all of them by reference, and parts that need others get references to those already built.
 * The order of the statements therefore matters: moving a part above one it uses would dereference
 * an empty pointer, which the compiler does not report. The service owns everything, so no
 * reference handed out may outlive it.
 */
#include "captureone/CaptureOneService.h"

#include "captureone/accessibility/CaptureOneMenus.h"
#include "captureone/adjust/CaptureOneExportRecipes.h"
#include "captureone/adjust/CaptureOneGuides.h"
#include "captureone/adjust/CaptureOneOverlay.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "captureone/camera/CaptureOneCameraPanel.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneAlbums.h"
#include "captureone/capture/CaptureOneCaptures.h"
#include "captureone/capture/CaptureOneFocus.h"
#include "captureone/documents/CaptureDoneHook.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "captureone/export/CaptureOneExport.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"

namespace lumora {

CaptureOneService::CaptureOneService(CaptureOneServiceContext context) {
    // Both are taken out before the context is moved away below; afterwards its members can no
    // longer be relied on.
    AutomationPermission& permission = context.automationPermission;
    auto sqliteToolPath = context.sqliteToolPath;
    context_ = std::make_unique<BridgeContext>(std::move(context));
    BridgeContext& bridge = *context_;
    // The hook comes before the automation, which takes a reference to it.
    captureDoneHook_ = std::make_unique<CaptureDoneHook>(bridge);
    automation_ = std::make_unique<CaptureOneAutomation>(bridge, permission, *captureDoneHook_);
    documents_ = std::make_unique<CaptureOneDocuments>(bridge);
    sessions_ = std::make_unique<CaptureOneSessions>(bridge, std::move(sqliteToolPath));
    fastDocuments_ = std::make_unique<CaptureOneFastDocuments>(bridge);
    // Built early because styles, guides, overlay and export recipes all use the menus.
    menus_ = std::make_unique<CaptureOneMenus>(bridge);
    cameras_ = std::make_unique<CaptureOneCameras>(bridge, *automation_, *fastDocuments_);
    cameraPanel_ = std::make_unique<CaptureOneCameraPanel>(bridge);
    cameraAttributes_ = std::make_unique<CaptureOneCameraAttributes>(bridge, *cameras_);
    // Reads draw on five other parts, so the panel and the attributes must exist by now. Naming
    // the fields keeps the references from being mixed up.
    cameraReads_ = std::make_unique<CaptureOneCameraReads>(
        bridge, CaptureOneCameraReads::Parts{.automation = *automation_,
                                             .fastDocuments = *fastDocuments_,
                                             .cameras = *cameras_,
                                             .attributes = *cameraAttributes_,
                                             .panel = *cameraPanel_});
    // Writes also take the reads, so they come after them.
    cameraWrites_ = std::make_unique<CaptureOneCameraWrites>(
        bridge, CaptureOneCameraWrites::Parts{.automation = *automation_,
                                              .fastDocuments = *fastDocuments_,
                                              .cameras = *cameras_,
                                              .reads = *cameraReads_});
    captures_ = std::make_unique<CaptureOneCaptures>(bridge, *cameras_);
    focus_ = std::make_unique<CaptureOneFocus>(bridge, *cameras_);
    albums_ = std::make_unique<CaptureOneAlbums>(bridge, *automation_);
    styles_ = std::make_unique<CaptureOneStyles>(bridge, *automation_, *menus_);
    guides_ = std::make_unique<CaptureOneGuides>(bridge, *cameras_, *menus_);
    overlay_ = std::make_unique<CaptureOneOverlay>(bridge, *cameras_, *menus_);
    exportRecipes_ = std::make_unique<CaptureOneExportRecipes>(bridge, *automation_, *menus_);
    managedExport_ = std::make_unique<CaptureOneExport>(bridge, *automation_);
}

// Defined here, where the part types are complete; the header only declares them, and unique_ptr
// needs the full type to delete. Members go in reverse order of declaration, so each part is
// destroyed before the parts it refers to.
CaptureOneService::~CaptureOneService() = default;

}  // namespace lumora

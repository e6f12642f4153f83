#pragma once

#include <memory>

#include "captureone/runner/CaptureOneServiceContext.h"

namespace lumora {

class BridgeContext;
class CaptureDoneHook;
class CaptureOneAlbums;
class CaptureOneAutomation;
class CaptureOneCameraAttributes;
class CaptureOneCameraPanel;
class CaptureOneCameraReads;
class CaptureOneCameraWrites;
class CaptureOneCameras;
class CaptureOneCaptures;
class CaptureOneDocuments;
class CaptureOneExport;
class CaptureOneExportRecipes;
class CaptureOneFastDocuments;
class CaptureOneFocus;
class CaptureOneGuides;
class CaptureOneMenus;
class CaptureOneOverlay;
class CaptureOneSessions;
class CaptureOneStyles;

// The bridge to Capture One. Each strip's window controller owns one for the life of its
// window. It keeps the parts together, one per concern, over one shared context; a caller
// includes this header and the header of the part it uses. Every operation that runs a script
// blocks its calling thread, so callers run them from background work, never on the main
// thread.
class CaptureOneService final {
public:
    // Starts no work, runs no script and asks for nothing.
    explicit CaptureOneService(CaptureOneServiceContext context);
    ~CaptureOneService();
    CaptureOneService(const CaptureOneService&) = delete;
    CaptureOneService& operator=(const CaptureOneService&) = delete;

    // The script runner, the platform and the lookup of the running Capture One.
    BridgeContext& context() { return *context_; }
    CaptureOneAutomation& automation() { return *automation_; }
    CaptureDoneHook& captureDoneHook() { return *captureDoneHook_; }

    CaptureOneDocuments& documents() { return *documents_; }
    CaptureOneSessions& sessions() { return *sessions_; }
    CaptureOneFastDocuments& fastDocuments() { return *fastDocuments_; }

    CaptureOneCameras& cameras() { return *cameras_; }
    CaptureOneCameraReads& cameraReads() { return *cameraReads_; }
    CaptureOneCameraWrites& cameraWrites() { return *cameraWrites_; }
    CaptureOneCameraAttributes& cameraAttributes() { return *cameraAttributes_; }
    CaptureOneCameraPanel& cameraPanel() { return *cameraPanel_; }

    CaptureOneCaptures& captures() { return *captures_; }
    CaptureOneFocus& focus() { return *focus_; }
    CaptureOneAlbums& albums() { return *albums_; }

    CaptureOneStyles& styles() { return *styles_; }
    CaptureOneGuides& guides() { return *guides_; }
    CaptureOneOverlay& overlay() { return *overlay_; }
    CaptureOneExportRecipes& exportRecipes() { return *exportRecipes_; }
    CaptureOneExport& managedExport() { return *managedExport_; }

    CaptureOneMenus& menus() { return *menus_; }

private:
    // In construction order: a part is built after the parts it uses.
    std::unique_ptr<BridgeContext> context_;
    std::unique_ptr<CaptureDoneHook> captureDoneHook_;
    std::unique_ptr<CaptureOneAutomation> automation_;
    std::unique_ptr<CaptureOneDocuments> documents_;
    std::unique_ptr<CaptureOneSessions> sessions_;
    std::unique_ptr<CaptureOneFastDocuments> fastDocuments_;
    std::unique_ptr<CaptureOneMenus> menus_;
    std::unique_ptr<CaptureOneCameras> cameras_;
    std::unique_ptr<CaptureOneCameraPanel> cameraPanel_;
    std::unique_ptr<CaptureOneCameraAttributes> cameraAttributes_;
    std::unique_ptr<CaptureOneCameraReads> cameraReads_;
    std::unique_ptr<CaptureOneCameraWrites> cameraWrites_;
    std::unique_ptr<CaptureOneCaptures> captures_;
    std::unique_ptr<CaptureOneFocus> focus_;
    std::unique_ptr<CaptureOneAlbums> albums_;
    std::unique_ptr<CaptureOneStyles> styles_;
    std::unique_ptr<CaptureOneGuides> guides_;
    std::unique_ptr<CaptureOneOverlay> overlay_;
    std::unique_ptr<CaptureOneExportRecipes> exportRecipes_;
    std::unique_ptr<CaptureOneExport> managedExport_;
};

}  // namespace lumora

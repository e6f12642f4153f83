#pragma once

#include <optional>
#include <string>
#include <vector>

#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "model/CaptureOneAlbumDescriptor.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;

// The documents' albums and smart albums and their images.
class CaptureOneAlbums final {
public:
    CaptureOneAlbums(BridgeContext& context, CaptureOneAutomation& automation)
        : context_(context), automation_(automation) {}

    // Every album and smart album of the document, or of every open document; empty when
    // nothing could be read. Fails only when Capture One is not running.
    CaptureOneExpected<std::vector<CaptureOneAlbumDescriptor>> albumDescriptors(
        const std::optional<std::string>& documentID) const;
    AlbumImagesResult albumImages(const CaptureOneAlbumDescriptor& album);

private:
    BridgeContext& context_;
    CaptureOneAutomation& automation_;
};

}  // namespace lumora

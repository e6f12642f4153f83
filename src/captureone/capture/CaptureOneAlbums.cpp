#include "captureone/capture/CaptureOneAlbums.h"

#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double albumDescriptorsTimeout = 8;

}  // namespace

CaptureOneExpected<std::vector<CaptureOneAlbumDescriptor>> CaptureOneAlbums::albumDescriptors(
    const std::optional<std::string>& documentID) const {
    using Albums = CaptureOneExpected<std::vector<CaptureOneAlbumDescriptor>>;
    return context_.runWithCaptureOne(
        Albums(std::unexpected(
            CaptureOneServiceError::captureOneUnavailable("Capture One is not running"))),
        [&](std::string_view bundleIdentifier) {
            return scripts::albumDescriptorsScript(bundleIdentifier, documentID);
        },
        albumDescriptorsTimeout,
        [](const std::optional<std::string>& reply) -> Albums {
            std::vector<CaptureOneAlbumDescriptor> albums;
            const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
            if (trimmed.empty()) {
                return albums;
            }
            for (const auto& row : detail::splitAtSeparator(trimmed, scripts::replies::albumRow)) {
                if (auto album = parseAlbumRow(row)) {
                    albums.push_back(std::move(*album));
                }
            }
            return albums;
        });
}

AlbumImagesResult CaptureOneAlbums::albumImages(const CaptureOneAlbumDescriptor& album) {
    auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return {{}, "Capture One is not running"};
    }
    automation_.ensureAutomationAccess(*bundleIdentifier, true);
    auto reply = context_.runAppleScript(scripts::albumImagesScript(*bundleIdentifier, album),
                                         albumImagesTimeout(album.variantCount));
    return albumImagesFromReply(reply);
}

}  // namespace lumora

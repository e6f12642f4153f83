/*
 * Asks the running Capture One for its albums and for the images of one album, each through a
 * script with a time limit. A missing bundle identifier ends both calls early, as an error in one
 * and as a message in the other. Album rows are split and parsed here, while the image reply is
 * handed whole to albumImagesFromReply.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double albumDescriptorsTimeout = 8;

}  // namespace

CaptureOneService::Expected<std::vector<CaptureOneAlbumDescriptor>>
CaptureOneService::albumDescriptors(const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(ServiceError::captureOneUnavailable("Capture One is not running"));
    }
    auto reply = runAppleScript(scripts::albumDescriptorsScript(*bundleIdentifier, documentID),
                                albumDescriptorsTimeout);
    std::vector<CaptureOneAlbumDescriptor> albums;
    // A missing reply is read as empty text and yields an empty list.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return albums;
    }
    for (const auto& row : detail::splitAtSeparator(trimmed, scripts::replies::albumRow)) {
        // A row that parseAlbumRow gives nothing for is skipped and the rest are kept.
        if (auto album = parseAlbumRow(row)) {
            albums.push_back(std::move(*album));
        }
    }
    return albums;
}

AlbumImagesResult CaptureOneService::albumImages(const CaptureOneAlbumDescriptor& album) {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return {{}, "Capture One is not running"};
    }
    ensureAutomationAccess(*bundleIdentifier, true);
    // The time limit is worked out from the album's variant count.
    auto reply = runAppleScript(scripts::albumImagesScript(*bundleIdentifier, album),
                                albumImagesTimeout(album.variantCount));
    return albumImagesFromReply(reply);
}

}  // namespace lumora

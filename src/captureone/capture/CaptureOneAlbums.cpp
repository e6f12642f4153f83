/*
 * Runs the album scripts by handing the context a script builder, a time-out, a reader for the
 * reply and the value to use when Capture One is not running. The reply readers are the parsers
 * that belong to the scripts.
 */
#include "captureone/capture/CaptureOneAlbums.h"

#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

// In seconds, and fixed because the counts that albumImagesTimeout works from arrive only with
// this query's reply.
constexpr double albumDescriptorsTimeout = 8;

}  // namespace

CaptureOneExpected<std::vector<CaptureOneAlbumDescriptor>> CaptureOneAlbums::albumDescriptors(
    const std::optional<std::string>& documentID) const {
    using Albums = CaptureOneExpected<std::vector<CaptureOneAlbumDescriptor>>;
    return context_.runWithCaptureOne(
        Albums(std::unexpected(CaptureOneServiceError::captureOneNotRunning())),
        [&](std::string_view bundleIdentifier) {
            return scripts::albumDescriptorsScript(bundleIdentifier, documentID);
        },
        albumDescriptorsTimeout,
        [](const std::optional<std::string>& reply) -> Albums {
            std::vector<CaptureOneAlbumDescriptor> albums;
            const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
            // No reply and a blank reply both give an empty list, not an error, so a caller cannot
            // tell them from a document without albums.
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

// The time-out uses the count stored in the descriptor, which is not asked for again here.
AlbumImagesResult CaptureOneAlbums::albumImages(const CaptureOneAlbumDescriptor& album) {
    return context_.runWithCaptureOne(
        AlbumImagesResult{{}, std::string(captureOneNotRunningMessage)},
        automation_.accessBeforeScript(),
        [&](std::string_view bundleIdentifier) {
            return scripts::albumImagesScript(bundleIdentifier, album);
        },
        albumImagesTimeout(album.variantCount), albumImagesFromReply);
}

}  // namespace lumora

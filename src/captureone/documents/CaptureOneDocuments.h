#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "captureone/documents/CaptureOneDocumentFolders.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/Script.h"

namespace lumora {

class BridgeContext;

// Capture One's documents: the current one, its folders, activation, showing a path.
class CaptureOneDocuments final {
public:
    explicit CaptureOneDocuments(BridgeContext& context) : context_(context) {}

    std::optional<std::string> currentDocumentName() const;
    // The current document's folders without an identifier.
    CaptureOneExpected<CaptureOneDocumentFolders> documentFolders(
        const std::optional<std::string>& documentID) const;
    // True when the document is Capture One's current document afterwards.
    bool activateDocument(std::string_view documentID) const;
    // None on success, else the message to show.
    std::optional<std::string> showFolderInCaptureOne(std::string_view folderPath) const;
    std::optional<std::string> showFileInCaptureOne(std::string_view filePath) const;

private:
    // Runs a show script for the path; none on success, else the message to show.
    std::optional<std::string> showInCaptureOne(
        Script (*makeScript)(std::string_view path, std::string_view bundleIdentifier),
        std::string_view path, double timeout, std::string_view couldNotShow) const;

    BridgeContext& context_;
};

}  // namespace lumora

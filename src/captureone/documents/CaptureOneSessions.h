#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/SelectFilter.h"

namespace lumora {

class BridgeContext;

// Capture One's open sessions, and the session catalogue read without Capture One.
class CaptureOneSessions final {
public:
    CaptureOneSessions(BridgeContext& context, std::filesystem::path sqliteToolPath);

    // Capture One's open session documents in its order (catalogs are left out).
    CaptureOneExpected<std::vector<CaptureOneSessionDescriptor>> openSessionDocuments() const;
    // The lighter listing for the periodic identity check; empty when Capture One is not
    // running.
    CaptureOneExpected<std::vector<std::string>> openSessionKeys() const;
    // Reads a session's catalogue file without Capture One.
    const SessionCatalogue& sessionCatalogue() const { return sessionCatalogue_; }
    // The selectable images of the session that match the filter, from its catalogue (sorted),
    // else from a walk of the current document's variants in Capture One; fails only when the
    // walk is needed and Capture One is not running.
    CaptureOneExpected<std::vector<std::string>> imagePathsMatchingSelectFilter(
        std::string_view capturePath, const std::optional<std::string>& documentFolderPath,
        const SelectFilter& filter) const;

private:
    BridgeContext& context_;
    SessionCatalogue sessionCatalogue_;
};

}  // namespace lumora

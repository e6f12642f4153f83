#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperClientDevice.h"
#include "mobile/wire/OrvoHelperCommand.h"
#include "mobile/wire/OrvoHelperReferenceLibraryState.h"
#include "mobile/wire/OrvoHelperSnapshot.h"
#include "mobile/wire/WireError.h"
#include "model/Date.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// One request of a mobile app. Only requestID and command are required; which other fields a
// command reads is the dispatch's business.
struct OrvoHelperRequest {
    // Kept by a resend of the same request.
    Uuid requestID;
    // The app's clock when it made the request.
    std::optional<Date> issuedAt;
    OrvoHelperCommand command{};
    std::optional<OrvoHelperSnapshot> snapshot;
    // "iso", "shutter", "aperture" or "lens".
    std::optional<std::string> cameraField;
    std::optional<std::string> cameraValue;
    std::optional<std::string> cameraIdentifier;
    std::optional<bool> cameraLockEnabled;
    std::optional<std::string> sessionIdentifier;
    std::optional<std::int64_t> setSlot;
    // Without it every command is refused.
    std::optional<OrvoHelperClientDevice> clientDevice;
    std::optional<bool> includeMediaAssets;
    std::optional<std::string> compareCaptureRootPath;
    std::optional<std::string> compareOutputRootPath;
    std::optional<std::string> resourcePath;
    std::optional<std::string> profileName;
    std::optional<bool> replaceExistingProfile;
    // "single" or "multi".
    std::optional<std::string> profileWorkflowMode;
    std::optional<std::int64_t> scripterSlotID;
    std::optional<Uuid> referenceID;
    std::optional<OrvoHelperReferenceLibraryState> knownReferenceLibrary;
    std::optional<bool> refreshSessionChoices;
    std::optional<std::string> cameraPresetAction;
    std::optional<std::string> cameraPresetName;
    std::optional<std::vector<Uuid>> cameraPresetIDs;
    std::optional<std::string> adjustmentAction;
    // A CaptureOneAdjustTool raw value; another text counts as no tool.
    std::optional<std::string> adjustmentTool;
    std::optional<std::string> adjustmentName;
    std::optional<Uuid> adjustmentPresetID;

    bool operator==(const OrvoHelperRequest&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperRequest>) {
    using Request = OrvoHelperRequest;
    return std::tuple{
        requiredField("requestID", &Request::requestID),
        field("issuedAt", &Request::issuedAt),
        requiredField("command", &Request::command),
        field("snapshot", &Request::snapshot),
        field("cameraField", &Request::cameraField),
        field("cameraValue", &Request::cameraValue),
        field("cameraIdentifier", &Request::cameraIdentifier),
        field("cameraLockEnabled", &Request::cameraLockEnabled),
        field("sessionIdentifier", &Request::sessionIdentifier),
        field("setSlot", &Request::setSlot),
        field("clientDevice", &Request::clientDevice),
        field("includeMediaAssets", &Request::includeMediaAssets),
        field("compareCaptureRootPath", &Request::compareCaptureRootPath),
        field("compareOutputRootPath", &Request::compareOutputRootPath),
        field("resourcePath", &Request::resourcePath),
        field("profileName", &Request::profileName),
        field("replaceExistingProfile", &Request::replaceExistingProfile),
        field("profileWorkflowMode", &Request::profileWorkflowMode),
        field("scripterSlotID", &Request::scripterSlotID),
        field("referenceID", &Request::referenceID),
        field("knownReferenceLibrary", &Request::knownReferenceLibrary),
        field("refreshSessionChoices", &Request::refreshSessionChoices),
        field("cameraPresetAction", &Request::cameraPresetAction),
        field("cameraPresetName", &Request::cameraPresetName),
        field("cameraPresetIDs", &Request::cameraPresetIDs),
        field("adjustmentAction", &Request::adjustmentAction),
        field("adjustmentTool", &Request::adjustmentTool),
        field("adjustmentName", &Request::adjustmentName),
        field("adjustmentPresetID", &Request::adjustmentPresetID),
    };
}

// One message, without the line feed that ends it on a connection: decoded strictly (any
// missing required key or ill-typed value fails the whole request, and so does a device ID
// holding a control character), encoded compactly.
std::expected<OrvoHelperRequest, WireError> decodeHelperRequest(std::string_view message);
std::expected<std::string, WireError> encodeHelperRequest(const OrvoHelperRequest& request);

// Whether the request carries `issuedAt` and it lies at most `seconds` from now either way. Any
// two dates are compared without overflow, however far apart.
bool isIssuedWithin(const OrvoHelperRequest& request, Date now, double seconds);

}  // namespace lumora

#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperCameraState.h"
#include "mobile/wire/OrvoHelperFolderCompareState.h"
#include "mobile/wire/OrvoHelperSnapshot.h"
#include "mobile/wire/WireError.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// The computer's answer to one request.
struct OrvoHelperResponse {
    // The request's, or a new one when the request could not be decoded.
    Uuid requestID;
    bool success = false;
    // One line for the user: the result or the reason of a refusal.
    std::string message;
    std::optional<OrvoHelperSnapshot> snapshot;
    std::optional<OrvoHelperCameraState> cameraState;
    std::optional<std::vector<std::string>> savedProfileNames;
    std::optional<std::string> profileWorkflowMode;
    std::optional<bool> profileNeedsReplacementConfirmation;
    std::optional<OrvoHelperFolderCompareState> folderCompareState;

    bool operator==(const OrvoHelperResponse&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperResponse>) {
    using Response = OrvoHelperResponse;
    return std::tuple{
        requiredField("requestID", &Response::requestID),
        requiredField("success", &Response::success),
        requiredField("message", &Response::message),
        field("snapshot", &Response::snapshot),
        field("cameraState", &Response::cameraState),
        field("savedProfileNames", &Response::savedProfileNames),
        field("profileWorkflowMode", &Response::profileWorkflowMode),
        field("profileNeedsReplacementConfirmation",
              &Response::profileNeedsReplacementConfirmation),
        field("folderCompareState", &Response::folderCompareState),
    };
}

// One message, without the line feed that ends it on a connection: decoded strictly (any
// missing required key or ill-typed value fails the whole response), encoded compactly.
std::expected<OrvoHelperResponse, WireError> decodeHelperResponse(std::string_view message);
std::expected<std::string, WireError> encodeHelperResponse(const OrvoHelperResponse& response);

}  // namespace lumora

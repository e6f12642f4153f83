#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperFolderCompareReport.h"
#include "mobile/wire/OrvoHelperFolderNode.h"
#include "model/StoredFields.h"

namespace lumora {

// The folder compare and folder access as one device sees them. The default value is the empty
// state every state starts from.
struct OrvoHelperFolderCompareState {
    std::optional<std::string> captureRootPath;
    std::optional<std::string> outputRootPath;
    std::vector<OrvoHelperFolderNode> availableNodes;
    std::vector<OrvoHelperFolderNode> captureNodes;
    std::vector<OrvoHelperFolderNode> outputNodes;
    std::optional<OrvoHelperFolderCompareReport> report;
    bool isComparing = false;
    std::optional<std::string> defaultCaptureRootPath;
    // "required", "pending", "approved" or "unavailable".
    std::optional<std::string> folderAccessStatus;
    std::optional<std::string> folderAccessMessage;
    // A UUID text, renewed whenever the compare selection is reset.
    std::optional<std::string> selectionResetID;

    bool operator==(const OrvoHelperFolderCompareState&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderCompareState>) {
    using State = OrvoHelperFolderCompareState;
    return std::tuple{
        field("captureRootPath", &State::captureRootPath),
        field("outputRootPath", &State::outputRootPath),
        requiredField("availableNodes", &State::availableNodes),
        requiredField("captureNodes", &State::captureNodes),
        requiredField("outputNodes", &State::outputNodes),
        field("report", &State::report),
        requiredField("isComparing", &State::isComparing),
        field("defaultCaptureRootPath", &State::defaultCaptureRootPath),
        field("folderAccessStatus", &State::folderAccessStatus),
        field("folderAccessMessage", &State::folderAccessMessage),
        field("selectionResetID", &State::selectionResetID),
    };
}

}  // namespace lumora

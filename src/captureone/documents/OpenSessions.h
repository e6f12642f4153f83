#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/CaptureOneServiceError.h"
#include "model/CaptureOneSessionDescriptor.h"

// The replies of the open-session listings, read into session records.

namespace lumora {

// One row of the open-session documents reply: id, name, folder, captures, selects and output
// separated by the field marker (fields beyond the sixth ignored); none with fewer than six.
// The id falls back to the folder and then to the name; a blank name reads "Untitled Session".
std::optional<CaptureOneSessionDescriptor> openSessionDescriptor(std::string_view row);

// The whole documents reply: none, or blank, is a failure; the no-documents reply is an empty
// list; rows with fewer than six fields are dropped.
std::expected<std::vector<CaptureOneSessionDescriptor>, CaptureOneServiceError>
parseOpenSessionDocuments(const std::optional<std::string>& reply);

// The keys reply: trimmed keys in order, blank ones dropped.
std::expected<std::vector<std::string>, CaptureOneServiceError> parseOpenSessionKeys(
    const std::optional<std::string>& reply);

}  // namespace lumora

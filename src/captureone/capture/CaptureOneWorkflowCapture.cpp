/*
 * Turns the capture scripts' text replies into capture records and works out a record's path after
 * a rename. Each reader splits its reply at the field separator and refuses a wrong number of
 * fields, so a partial reply never becomes a record. The naming state read first can serve as the
 * baseline that a later path-and-counter reply is completed from.
 */
#include "captureone/capture/CaptureOneWorkflowCapture.h"

#include <filesystem>
#include <vector>

#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view fieldSeparator = "\x1e";

}  // namespace

std::optional<CaptureOneWorkflowCapture> CaptureOneWorkflowCapture::applyingRename(
    const std::optional<std::string>& newName, bool renamed) const {
    if (!renamed) {
        return std::nullopt;
    }
    if (!newName) {
        return *this;
    }
    // Appended as text: a new name is one component, never a path that replaces the folder.
    const std::filesystem::path oldPath(path);
    // For "/s/Capture/a_001.iiq" and the new name "b.2" this builds "/s/Capture/" + "b.2" +
    // ".iiq"; the dot in the new name is kept, as the old extension is appended and replaces
    // nothing.
    std::string newPath = oldPath.parent_path().string();
    // The parent of a file in the root is already "/", and a bare file name has no parent; neither
    // may gain a slash.
    if (!newPath.empty() && !newPath.ends_with('/')) {
        newPath += '/';
    }
    newPath += *newName;
    newPath += oldPath.extension().string();
    CaptureOneWorkflowCapture renamedCapture = *this;
    renamedCapture.path = std::move(newPath);
    return renamedCapture;
}

std::optional<CaptureOneWorkflowCapture> captureNamingStateFromReply(std::string_view reply) {
    const auto fields = detail::splitAtSeparator(detail::trimmedLineBreaks(reply), fieldSeparator);
    // An empty path is accepted here, unlike in the two readers below, because the naming state
    // can be read before a first capture.
    if (fields.size() != 4) {
        return std::nullopt;
    }
    return CaptureOneWorkflowCapture{
        .path = fields[0],
        .imageID = {},
        .namingFormat = fields[1],
        .counterValue = std::nullopt,
        .counterIncrement = detail::strictDecimalInteger(fields[3]).value_or(1),
        .captureName = fields[2],
    };
}

std::optional<CaptureOneWorkflowCapture> lastCaptureWithCounterFromReply(
    std::string_view reply, const CaptureOneWorkflowCapture& baseline) {
    const auto fields = detail::splitAtSeparator(detail::trimmedLineBreaks(reply), fieldSeparator);
    if (fields.size() != 2 || fields[0].empty()) {
        return std::nullopt;
    }
    // An unreadable counter leaves counterValue empty but keeps the record, since the new path
    // alone is still of use.
    return CaptureOneWorkflowCapture{
        .path = fields[0],
        .imageID = {},
        .namingFormat = baseline.namingFormat,
        .counterValue = detail::strictDecimalInteger(fields[1]),
        .counterIncrement = baseline.counterIncrement,
        .captureName = baseline.captureName,
    };
}

std::optional<CaptureOneWorkflowCapture> lastCaptureDetailsFromReply(std::string_view reply) {
    const auto fields = detail::splitAtSeparator(text::trimmedWhiteSpace(reply), fieldSeparator);
    if (fields.size() != 6 || fields[0].empty()) {
        return std::nullopt;
    }
    return CaptureOneWorkflowCapture{
        .path = fields[0],
        .imageID = fields[1],
        .namingFormat = fields[2],
        .counterValue = detail::strictDecimalInteger(fields[3]),
        .counterIncrement = detail::strictDecimalInteger(fields[4]).value_or(1),
        .captureName = fields[5],
    };
}

}  // namespace lumora

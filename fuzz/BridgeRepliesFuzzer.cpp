// The bridge's reply parsers on arbitrary replies: reply fields, camera replies and the open
// sessions' rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/adjust/GuideScripts.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/documents/OpenSessions.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "captureone/runner/detail/ReplyLines.h"
#include "captureone/runner/detail/ScriptReplyFields.h"

// The return values are dropped, so an input fails only when a parser crashes, lets an exception
// out or trips a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    using namespace lumora;
    // The line parsers get each line separately, whatever the other lines hold, so one malformed
    // line does not keep the rest from being tried.
    for (const auto& line : detail::replyLines(reply)) {
        detail::strictDecimalInteger(line);
        detail::splitAtSeparator(line, "||");
        CameraSettingsReplies::isISO100Reading(line);
    }
    detail::nonBlankReplyLines(reply);
    detail::trimmedLineBreaks(reply);
    const auto parts = detail::nonEmptyTrimmedParts(reply, "||");
    // Index 3 is past the end whenever the reply splits into fewer than four parts, which tries
    // the out-of-range case as well.
    detail::partOrEmpty(parts, 3);
    detail::documentReplyText(reply);
    if (auto camera = detail::activeCameraReply(reply)) {
        camera->settingsReply();
        camera->cameraKey();
    }
    CameraSettingsReplies::parseCameraSettingsReply(reply);
    CameraSettingsReplies::parseCameraSettingsAndLensReply(reply);
    CameraSettingsReplies::parseCameraAttributeReply(reply);
    parseGuideSettingsReply(reply);
    // Halving gives two unrelated texts from one input: 7 bytes become 3 and 4. Both are views
    // into reply, which outlives the call.
    const auto half = reply.size() / 2;
    CameraSettingsReplies::mergedISOReading(std::string_view(reply).substr(0, half),
                                            std::string_view(reply).substr(half));
    parseOpenSessionDocuments(reply);
    parseOpenSessionKeys(reply);
    return 0;
}

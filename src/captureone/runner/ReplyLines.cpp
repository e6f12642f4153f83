/*
 * Cuts a script's reply into lines, with CR, LF and CRLF each counting as one break; the non-blank
 * variant trims those lines and drops the ones left empty.
 */
#include "captureone/runner/detail/ReplyLines.h"

#include "text/Text.h"

namespace lumora::detail {

std::vector<std::string> replyLines(std::string_view reply) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t index = 0; index < reply.size(); ++index) {
        const char character = reply[index];
        if (character != '\r' && character != '\n') {
            current += character;
            continue;
        }
        lines.push_back(std::move(current));
        current.clear();
        // Skipping the LF of a pair keeps "a\r\nb" at two lines, not three.
        if (character == '\r' && index + 1 < reply.size() && reply[index + 1] == '\n') {
            ++index;
        }
    }
    // Runs after a final break too: "a\n" gives "a" and "", and an empty reply one empty line.
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> nonBlankReplyLines(std::string_view reply) {
    std::vector<std::string> lines;
    for (const auto& line : replyLines(reply)) {
        if (std::string trimmed = text::trimmedWhiteSpace(line); !trimmed.empty()) {
            lines.push_back(std::move(trimmed));
        }
    }
    return lines;
}

}  // namespace lumora::detail

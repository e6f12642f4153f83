/*
 * Checks in one pass, without parsing, that brackets outside quoted text nest no deeper than a
 * limit; whether they match or the JSON is valid is not checked.
 */
#include "platform/JsonNesting.h"

namespace lumora::platform {

bool jsonNestsWithin(std::string_view bytes, std::size_t limit) {
    std::size_t depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char character : bytes) {
        if (inText) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // text.
            if (escaped) {
                escaped = false;
            } else if (character == '\\') {
                escaped = true;
            } else if (character == '"') {
                inText = false;
            }
            continue;
        }
        switch (character) {
            case '"':
                inText = true;
                break;
            case '[':
            case '{':
                // With a limit of 2, "[[]]" passes and "[[[" fails at its third bracket.
                if (++depth > limit) {
                    return false;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket at depth 0 must not wrap the unsigned count.
                depth -= depth > 0 ? 1 : 0;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace lumora::platform

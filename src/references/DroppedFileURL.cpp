/*
 * Reads a drop in two steps: droppedItemURL turns the delivered item into URL text, and
 * droppedFileURL turns URL text into a local path or refuses it. The first step is lenient, since
 * web links and data without a scheme can pass it, so its result names no file until the second
 * step has accepted it. droppedFolderPath adds a check on disk that the path is an existing
 * folder. No state is kept between calls.
 */
#include "references/DroppedFileURL.h"

#include <string>

#include "model/CaptureOneSessionDescriptor.h"
#include "platform/PercentEncoding.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// One malformed escape fails the whole text instead of being copied through. "%41" gives 4 * 16 +
// 1 = 65, the letter "A".
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            decoded += text[index];
            continue;
        }
        // Both digits must lie inside the text: in "a%4" the "%" is at 1, and 1 + 2 reaches the
        // size 3, so there is no result.
        if (index + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[index + 1]);
        const int low = hexValue(text[index + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        decoded += static_cast<char>(high * 16 + low);
        // Steps past both digits, so a decoded "%" is not read again: "%2541" gives "%41", not
        // "A".
        index += 2;
    }
    return decoded;
}

// A URL scheme as URLs spell it: a letter, then letters, digits, "+", "-" or ".", then ":".
bool droppedFileURLHasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(text.front())) {
        return false;
    }
    // Text before the colon that holds a "/" is no scheme, so "a/b:c" is not taken for a URL.
    for (const char c : text.substr(0, colon)) {
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool droppedFileURLLooksLikeURL(std::string_view text) {
    if (text.empty() || !text::isValidUtf8(text)) {
        return false;
    }
    // Read as unsigned, because bytes of multi-byte characters could be negative as plain char and
    // would then count as control characters.
    for (const unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> droppedFileURLTextURL(const std::string& text, DroppedTextRule rule) {
    switch (rule) {
        case DroppedTextRule::absolutePath:
            if (droppedFileURLLooksLikeURL(text) && droppedFileURLHasScheme(text)) {
                return text;
            }
            if (!text.empty() && text.front() == '/' && text::isValidUtf8(text)) {
                return "file://" + platform::percentEncoded(text, "/");
            }
            return std::nullopt;
        case DroppedTextRule::trimmedPath: {
            const auto trimmed = text::trimmedWhiteSpace(text);
            if (droppedFileURLHasScheme(trimmed)) {
                return trimmed;
            }
            if (trimmed.empty()) {
                return std::nullopt;
            }
            return "file://" + platform::percentEncoded(trimmed, "/");
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> droppedItemURL(const std::optional<DroppedItem>& item,
                                          DroppedTextRule textRule) {
    if (!item) {
        return std::nullopt;
    }
    switch (item->kind) {
        case DroppedItem::Kind::url:
            return item->value;
        case DroppedItem::Kind::data:
            if (droppedFileURLLooksLikeURL(item->value)) {
                return item->value;
            }
            return std::nullopt;
        case DroppedItem::Kind::text:
            return droppedFileURLTextURL(item->value, textRule);
        case DroppedItem::Kind::other:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> droppedFileURL(std::string_view text) {
    constexpr std::string_view scheme = "file://";
    if (text.size() < scheme.size() || text::lowercased(text.substr(0, scheme.size())) != scheme) {
        return std::nullopt;
    }
    const auto rest = text.substr(scheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto host = rest.substr(0, slash);
    if (!host.empty() && text::lowercased(host) != "localhost") {
        return std::nullopt;
    }
    auto path = rest.substr(slash);
    // A query or fragment is no part of a file's path.
    path = path.substr(0, path.find_first_of("?#"));
    // Decoded only after the query is cut off, so an escaped "%3F" stays in the file name as "?".
    auto decoded = percentDecoded(path);
    // A decoded zero byte would end the path early wherever it is passed on as a C string.
    if (!decoded || decoded->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

std::optional<std::string> droppedFolderPath(std::string_view url) {
    const auto path = droppedFileURL(url);
    if (!path) {
        return std::nullopt;
    }
    auto standardized = standardizedPath(path->string());
    std::error_code error;
    // With the error code, a path that is missing or cannot be read gives false instead of
    // throwing.
    if (!std::filesystem::is_directory(standardized, error)) {
        return std::nullopt;
    }
    return standardized;
}

}  // namespace lumora

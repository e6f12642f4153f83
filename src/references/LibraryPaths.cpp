#include "references/LibraryPaths.h"

#include <algorithm>

#include "references/detail/LibraryFiles.h"

namespace lumora {

namespace {

bool isKeptCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '.' || character == '_' ||
           character == ' ' || character == '-';
}

// Only kept characters are left after the runs are replaced, so space is the one white space
// character that can remain at either end.
bool isTrimmedCharacter(char character) {
    return character == '.' || character == '_' || character == ' ';
}

// Multi-byte characters are outside the kept set byte for byte, so a run of them is a run of
// bytes and becomes one "_", as it would code point by code point.
std::string cleanedName(std::string_view name) {
    std::string cleaned;
    bool inRun = false;
    for (const char character : name) {
        if (isKeptCharacter(character)) {
            cleaned += character;
            inRun = false;
        } else if (!inRun) {
            cleaned += '_';
            inRun = true;
        }
    }
    const auto first = std::ranges::find_if_not(cleaned, isTrimmedCharacter);
    const auto last = std::find_if_not(cleaned.rbegin(), cleaned.rend(), isTrimmedCharacter);
    if (first == cleaned.end()) {
        return {};
    }
    return std::string(first, last.base());
}

std::string withoutExtension(const std::string& name) {
    return std::filesystem::path(name).stem().string();
}

}  // namespace

std::string libraryScopeKey(ReferenceFileScope scope, int setSlot) {
    if (scope == ReferenceFileScope::general) {
        return "general";
    }
    return "slot" + std::to_string(std::max(setSlot, 1));
}

std::string sanitizedFileName(std::string_view name, std::optional<std::string_view> extension,
                              std::string_view fallback) {
    const auto source = extension ? withoutExtension(detail::lastPathComponent(name)) + "." +
                                        std::string(*extension)
                                  : std::string(name);
    auto cleaned = cleanedName(source);
    return cleaned.empty() ? std::string(fallback) : cleaned;
}

std::string sessionFolderName(std::string_view sessionName) {
    auto cleaned = cleanedName(withoutExtension(detail::lastPathComponent(sessionName)));
    return cleaned.empty() ? "Unassigned Session" : cleaned;
}

std::string relativeStoragePath(const std::filesystem::path& root,
                                const std::filesystem::path& file) {
    if (detail::liesInside(root, file)) {
        auto prefix = detail::resolvedPathText(root);
        return detail::resolvedPathText(file).substr(prefix == "/" ? 1 : prefix.size() + 1);
    }
    return detail::lastPathComponent(detail::resolvedPathText(file));
}

}  // namespace lumora

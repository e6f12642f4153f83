/*
 * Works on paths and names, mostly as plain text; only resolvedPath asks the file system, to
 * follow links. The splitting and joining helpers fit together so that it can climb a path and
 * rebuild it. The name helpers cut extensions and produce case-mapped or folded keys, with plain
 * arithmetic for ASCII and the text library for the rest.
 */
#include "folders/FolderPaths.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora::folders {

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> realPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free.
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

}  // namespace

std::string standardized(std::string_view path) {
    return standardizedPath(path);
}

std::string resolvedPath(std::string_view path) {
    auto existing = standardized(path);
    std::string tail;
    // Walk up until a folder exists, then resolve that part and put the missing tail back.
    while (true) {
        if (auto resolved = realPath(existing)) {
            return tail.empty() ? *resolved : joinedPath(*resolved, tail);
        }
        // Ends the climb: parentPath gives "/" for "/" again, which would loop forever, and an
        // empty text once no slash is left.
        if (existing == "/" || existing.empty()) {
            return standardized(path);
        }
        const auto name = lastPathComponent(existing);
        // The climb goes from right to left, so each name goes in front. If /a/link leads to /b
        // and x is missing, /a/link/x/y collects "y", then "x/y", and returns /b/x/y.
        tail = tail.empty() ? name : name + "/" + tail;
        existing = parentPath(existing);
    }
}

// Compares text only, so both sides should be standardized, and resolved where links matter,
// beforehand.
bool isWithinFolder(std::string_view path, std::string_view folder) {
    // Without this, an empty folder would contain every absolute path, since the last test would
    // find the leading "/" at index 0.
    if (folder.empty()) {
        return false;
    }
    if (path == folder) {
        return true;
    }
    if (folder.back() == '/') {
        return path.starts_with(folder);
    }
    // The size test keeps the index in range. For "/S/Capture" and the folder "/S/Cap", index 6
    // holds "t" rather than "/", so the path is outside.
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::optional<std::string> acceptedFolderPath(std::string_view path) {
    const auto trimmed = trimmedNonEmpty(path);
    if (!trimmed || !trimmed->starts_with('/')) {
        return std::nullopt;
    }
    auto accepted = standardized(*trimmed);
    // Tested after standardizing, so that "/a/..", which comes down to "/", is refused too.
    if (accepted == "/") {
        return std::nullopt;
    }
    return accepted;
}

std::string joinedPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder);
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

std::string lastPathComponent(std::string_view path) {
    // Stopping at one character keeps "/" from being emptied; "/a/b//" gives "b" and "/" gives
    // itself.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1) {
        return std::string(path);
    }
    return std::string(path.substr(slash + 1));
}

std::string parentPath(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // The slash is the root itself here, so cutting before it would leave an empty text for "/a".
    if (slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

// The result is a view into the given name and is valid only as long as that text; nameStem shares
// this.
std::string_view nameExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return {};
    }
    return name.substr(dot + 1);
}

std::string_view nameStem(std::string_view name) {
    const auto extension = nameExtension(name);
    if (extension.empty()) {
        return name;
    }
    // The extra 1 is the dot: "IMG.jpg" keeps 7 - 3 - 1 = 3 characters. "name." has no extension
    // and so keeps its dot.
    return name.substr(0, name.size() - extension.size() - 1);
}

std::string lowercasedName(std::string_view name) {
    if (!isAscii(name)) {
        return text::mappingValidRuns(name, text::lowercased);
    }
    std::string lower(name);
    // Plain arithmetic keeps the result independent of the process locale.
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

std::string uppercasedName(std::string_view name) {
    if (!isAscii(name)) {
        return text::mappingValidRuns(name, text::uppercased);
    }
    std::string upper(name);
    std::ranges::transform(upper, upper.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return upper;
}

std::string foldedName(std::string_view name) {
    // ASCII has no marks to strip and folds to its lower case.
    return isAscii(name) ? lowercasedName(name) : text::mappingValidRuns(name, text::folded);
}

void sortByFinderOrder(std::vector<std::string>& names) {
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        // Equal names must compare as false, as the sort requires a strict order; they then keep
        // their incoming order.
        return text::compareLocalizedStandard(a, b) < 0;
    });
}

}  // namespace lumora::folders

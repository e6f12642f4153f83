/*
 * Finds style files on disk and works out the names and the identifier by which a saved style can
 * be recognized. Folder listing, the extension test and the recursive walk build on each other,
 * and file system errors shorten a listing instead of being reported. The name functions compare
 * without regard to case, and styleUUID reads the identifier from the file's own text.
 */
#include "captureone/adjust/StyleFiles.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "captureone/runner/detail/CameraReplyText.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "platform/AtomicFile.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// Walks depth first, so a subfolder's files appear at the place its name has among its siblings. A
// folder whose name ends in ".costyle" is entered, not listed as a file.
void collectStyleFiles(const fs::path& folder, std::vector<fs::path>& files) {
    for (const auto& entry : visibleFolderEntries(folder)) {
        std::error_code error;
        if (entry.is_directory(error)) {
            collectStyleFiles(entry.path(), files);
        } else if (isStyleFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
}

}  // namespace

// A missing or unreadable folder gives an empty list, and an error midway ends the loop with the
// entries read so far. Sorting is needed because directory iteration has no defined order.
std::vector<fs::directory_entry> visibleFolderEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with('.')) {
            entries.push_back(*it);
        }
    }
    std::ranges::sort(entries, {}, [](const auto& entry) { return entry.path().filename(); });
    return entries;
}

// "Warm.COSTYLE" counts too, but a file named just ".costyle" does not, as its path has no
// extension.
bool isStyleFile(const fs::path& file) {
    return text::lowercased(file.extension().string()) == ".costyle";
}

std::vector<fs::path> styleFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    collectStyleFiles(folder, files);
    return files;
}

std::vector<std::string> styleNameCandidates(const SavedStyleReference& style) {
    std::vector<std::string> candidates;
    // Skips blanks and names that fold to one already present, so the first spelling wins and the
    // order of the calls below is the order of the candidates.
    const auto add = [&](std::string_view candidate) {
        std::string trimmed = text::trimmedWhiteSpace(candidate);
        if (trimmed.empty()) {
            return;
        }
        const std::string folded = text::folded(trimmed);
        if (std::ranges::none_of(candidates, [&](const std::string& existing) {
                return text::folded(existing) == folded;
            })) {
            candidates.push_back(std::move(trimmed));
        }
    };
    add(style.styleName);
    if (!style.styleFilePath.empty()) {
        const fs::path file = fs::path(standardizedPath(style.styleFilePath));
        add(file.stem().string());
        std::vector<std::string> components;
        fs::path withoutExtension = file;
        withoutExtension.replace_extension();
        for (const auto& component : withoutExtension) {
            components.push_back(component.string());
        }
        const std::string folder = text::folded("Lumora");
        // Searches from the end, so the innermost "Lumora" folder counts. For
        // "/Styles/Lumora/Looks/Warm.costyle" this adds "Lumora/Looks/Warm", "Lumora:Looks:Warm"
        // and "Lumora > Looks > Warm".
        for (auto component = components.rbegin(); component != components.rend(); ++component) {
            if (text::folded(*component) != folder) {
                continue;
            }
            // The base of a reverse iterator lies one past its element, so one is subtracted to
            // include the "Lumora" component itself.
            const std::vector<std::string> below(component.base() - 1, components.end());
            for (const std::string_view separator : {"/", ":", " > "}) {
                add(detail::joinedReply(below, separator));
            }
            break;
        }
    }
    add(style.displayName());
    return candidates;
}

// True for "Looks > Warm" and "warm", but not for "Lukewarm", since a separator must come directly
// before the candidate. Equal names without a separator give false as well, so equality has to be
// tested separately. Without the check for blanks, an empty candidate would match any name ending
// in a separator.
bool styleNameHasSuffixComponent(std::string_view listedName, std::string_view candidate) {
    const std::string listed = text::lowercased(text::trimmedWhiteSpace(listedName));
    const std::string wanted = text::lowercased(text::trimmedWhiteSpace(candidate));
    if (listed.empty() || wanted.empty()) {
        return false;
    }
    // The single right-pointing angle quotation mark, alone and with a blank.
    static constexpr std::string_view separators[] = {"/",  ":",      ": ",      ">",
                                                      "> ", "\u203A", "\u203A ", "\\"};
    for (const std::string_view separator : separators) {
        if (listed.ends_with(std::string(separator) + wanted)) {
            return true;
        }
    }
    return false;
}

// Gives none when the file cannot be read, is not valid UTF-8 or has no such element. The first
// match counts, and upper case lets identifiers written in either case compare equal. The pattern
// is compiled once and reused.
std::optional<std::string> styleUUID(const fs::path& file) {
    const auto bytes = platform::readWholeFile(file);
    const auto fileText = bytes ? detail::strictUtf8(*bytes) : std::nullopt;
    if (!fileText) {
        return std::nullopt;
    }
    static const auto pattern =
        text::Regex::compile("<E\\s+K=\"UUID\"\\s+V=\"([^\"]+)\"\\s*/>").value();
    const auto match = pattern.firstMatch(*fileText);
    if (!match) {
        return std::nullopt;
    }
    return text::uppercased(text::trimmedWhiteSpace(match->group(1)));
}

}  // namespace lumora

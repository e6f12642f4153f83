/*
 * Turns session and Set state into the short strings the region shows, through free functions that
 * keep nothing between calls but one compiled pattern. Titles are built grapheme by grapheme, so a
 * combined character is not split, and paths are cut to their last component.
 */
#include "ui/sets/SetRegionTexts.h"

#include <algorithm>
#include <filesystem>

#include "text/Graphemes.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view noBreakSpace = "\u00a0";
constexpr std::string_view softHyphen = "\u00ad";

// Matches in either case and only at the end: "Shoot.COSESSIONDB" gives "Shoot". The pattern is
// compiled on the first call and then reused; if it could not be compiled, names pass through
// unchanged.
std::string withoutCatalogueSuffix(const std::string& name) {
    static const auto suffix =
        text::Regex::compile("\\.cosessiondb$", text::RegexOptions{.caseInsensitive = true});
    return suffix ? suffix->replacingFirst(name, "") : name;
}

// As a file path: a trailing "/" does not hide the folder's name.
std::string lastPathComponent(std::string path) {
    // "a/b//" shrinks to "a/b" and yields "b". The size check keeps a lone "/", which has no file
    // name and is therefore returned as it is.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const auto name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

}  // namespace

std::string sessionButtonTitle(const std::optional<CaptureOneSessionAssignment>& assignment,
                               const std::optional<CaptureOneSessionDescriptor>& descriptor) {
    if (!assignment) {
        return "SELECT\nSESSION";
    }
    // The display name has dropped one suffix already; a name that carried it twice loses both.
    const std::string name = withoutCatalogueSuffix(
        descriptor ? sessionDisplayName(descriptor->sessionName) : "SELECT SESSION");
    const auto characters = text::graphemes(name);
    std::string title;
    // "AB C" becomes A, soft hyphen, B, soft hyphen, no-break space, C: the last character gets no
    // hyphen after it.
    for (std::size_t index = 0; index < characters.size(); ++index) {
        if (text::startsWithWhiteSpace(characters[index])) {
            title += noBreakSpace;
            continue;
        }
        title += characters[index];
        if (index + 1 < characters.size()) {
            title += softHyphen;
        }
    }
    return title;
}

bool setHasNotes(const SlotMap<std::string>& setNotes, int setSlot) {
    const auto notes = setNotes.find(setSlot);
    return notes != setNotes.end() && !text::trimmedWhiteSpace(notes->second).empty();
}

std::string setCountTitle(int setCount) {
    // 0 reads "1 set" and 12 reads "10 sets". The plural looks at the unclamped count, which
    // agrees with the clamped one at both ends.
    const int shown = std::clamp(setCount, 1, 10);
    return std::to_string(shown) + " set" + (setCount >= 2 ? "s" : "");
}

std::string sessionAssignmentNote(const CaptureOneSessionDescriptor& session,
                                  std::optional<int> assignedWorkspace,
                                  std::optional<int> ownAssignmentSlot) {
    if (!assignedWorkspace) {
        if (session.documentFolderPath) {
            return lastPathComponent(*session.documentFolderPath);
        }
        if (session.capturePath) {
            return lastPathComponent(*session.capturePath);
        }
        return "Open Capture One session";
    }
    // The assigned workspace is known to be present here, so an empty own slot compares unequal
    // and falls through to the reassign text.
    if (assignedWorkspace == ownAssignmentSlot) {
        return "Assigned to this slot";
    }
    return "Assigned to Slot " + std::to_string(*assignedWorkspace) + " - selecting will reassign";
}

}  // namespace lumora

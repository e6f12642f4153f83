#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What a drop hands over and the local file or folder it names. Every drop target (the
// reference libraries, the Scripter's slots, the compare folder targets) reads it here, so
// none of them reaches the disk for anything but a local file URL.
namespace lumora {

// What a drop delivered for one item, by the type it was loaded as: a URL, the bytes of one,
// a text, or something else.
struct DroppedItem {
    enum class Kind { url, data, text, other };

    Kind kind = Kind::other;
    // The URL text, the data's bytes or the text.
    std::string value;
};

// How a dropped text that is not a URL names a file.
enum class DroppedTextRule {
    // The text as it stands: a URL that has a scheme and no blank, else an absolute path. (A
    // relative path would be read against whatever folder the process is in.)
    absolutePath,
    // The text trimmed of white space: a URL when it has a scheme, else any path, taken as a
    // file URL's path (a relative one names no local file later).
    trimmedPath,
};

// The item as URL text: a URL unchanged; data holding URL text (valid UTF-8 without blanks or
// control characters) as it is; a text by `textRule`. None for anything else.
std::optional<std::string> droppedItemURL(const std::optional<DroppedItem>& item,
                                          DroppedTextRule textRule);

// The local file a dropped item names: only a "file:" URL with no host (or "localhost") and an
// absolute, percent-decoded path. Anything else, a web link whose path happens to name a local
// file included, names none.
std::optional<std::filesystem::path> droppedFileURL(std::string_view text);

// The standardized path of an existing local folder named by a local file URL; none for a
// file, a missing path or a URL of any other kind. Reads the disk: off the main thread where
// the drop must not wait.
std::optional<std::string> droppedFolderPath(std::string_view url);

}  // namespace lumora

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// What an open panel asks the user for: one folder, or one file of the given types.
struct FileChooserRequest {
    enum class Kind { folder, file };

    Kind kind = Kind::folder;
    std::string title;
    // The line that tells the user what the choice is for.
    std::string message;
    // The text of the button that confirms the choice ("Use Folder"); empty: the panel's own.
    std::string prompt;
    // Where the panel opens; empty or missing: the panel's own choice.
    std::filesystem::path startFolder;
    // Files only: the extensions that can be chosen, without the dot; empty: any file.
    std::vector<std::string> allowedExtensions;
    // Files only: folders with these extensions count as one file (a script bundle). A panel
    // that cannot pick a folder as a file leaves them to a drop.
    std::vector<std::string> packageExtensions;
    bool canCreateFolders = false;

    bool operator==(const FileChooserRequest&) const = default;
};

// Closes a shown panel without an answer; its callback is then never called. Calling it after
// the panel was answered changes nothing.
using DismissChooser = std::function<void()>;

// Open-file and choose-folder panels; main thread only. A panel is not modal: the strip keeps
// working while it is up, and the answer comes later on the main thread.
class FileChooser {
public:
    using Chosen = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~FileChooser() = default;
    // Shows the panel, raised above the strip, and returns at once. `chosen` gets the picked
    // path, or nothing when the user cancelled.
    virtual DismissChooser choose(const FileChooserRequest& request, Chosen chosen) = 0;
};

}  // namespace lumora::platform

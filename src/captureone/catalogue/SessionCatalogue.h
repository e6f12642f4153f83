#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/documents/CaptureOneDocumentFolders.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/SelectFilter.h"
#include "model/SelectFilterInventory.h"

namespace lumora {

// Rating and colour tag of the files of one stem, for the folder compare report.
struct CompareFileMetadata {
    // Star rating 0 to 5.
    int rating = 0;
    // Capture One's colour-tag index 0 to 7, 0 for none.
    int colorTag = 0;

    bool operator==(const CompareFileMetadata&) const = default;
};

// A session's folders and images with ratings and colour tags, read from its catalogue alone.
struct LocalSessionFolderSnapshot {
    CaptureOneDocumentFolders folders;
    SelectFilterInventory inventory;

    // Per lower-cased file stem, the highest rating and (independently) the highest colour tag
    // among the inventory's images of that stem.
    std::map<std::string, CompareFileMetadata> compareMetadataByStem() const;

    bool operator==(const LocalSessionFolderSnapshot&) const = default;
};

// The catalogue file of a session folder: the one named after the folder, else the first
// non-hidden entry with the extension "cosessiondb" in any letter case; none when there is none
// or the folder cannot be listed.
std::optional<std::string> sessionDatabasePath(std::string_view sessionFolderPath);

// The session folder of a query: the document folder when it is not blank, else the parent of
// the capture folder when that is not blank; standardized.
std::optional<std::string> sessionFolderPath(const std::optional<std::string>& documentFolderPath,
                                             std::string_view capturePath);

// One line of the inventory query ("<path as hexadecimal digits>|rating|tag") as an image:
// kept only when it lies inside the session folder, outside its trash, has a selectable
// extension and exists. Existence is asked once per path and remembered in `existsCache`.
std::optional<SelectFilterImage> catalogueImageRow(std::string_view line,
                                                   std::string_view sessionFolderPath,
                                                   std::string_view trashPath,
                                                   std::map<std::string, bool>& existsCache);

// One line of the select-filter walk script's reply: the standardized path when it lies inside
// the session folder (when one is known), outside its Trash, and has a selectable extension.
// The file's existence is not checked.
std::optional<std::string> scriptedSelectFilterPath(
    std::string_view line, const std::optional<std::string>& sessionFolder);
// Every line of the walk script's reply through scriptedSelectFilterPath, blank lines dropped,
// in reply order.
std::vector<std::string> scriptedSelectFilterPaths(std::string_view reply,
                                                   const std::optional<std::string>& sessionFolder);

// Reads a session's catalogue with the sqlite3 tool, read-only, without Capture One. Every read
// is one child process with a short time-out; every failure reads as none (the tool runner logs
// it), so callers fall back to other sources.
class SessionCatalogue {
public:
    // Runs a command-line tool without input: its standard output as UTF-8 text, or none.
    using ToolRunner = std::function<std::optional<std::string>(
        const std::filesystem::path& executable, const std::vector<std::string>& arguments,
        double timeout)>;

    static constexpr std::string_view defaultToolPath = "/usr/bin/sqlite3";
    static constexpr double queryTimeout = 1.5;

    // Lower-case image extensions whose catalogue paths count as selectable images.
    static const std::set<std::string>& selectableTaggedImageExtensions();

    explicit SessionCatalogue(ToolRunner runTool, std::filesystem::path toolPath =
                                                      std::filesystem::path(defaultToolPath));

    const std::filesystem::path& toolPath() const { return toolPath_; }

    // The tool's output for the SQL on the catalogue file, or none on any failure.
    std::optional<std::string> runSessionDatabaseQuery(const std::string& databasePath,
                                                       const std::string& sql,
                                                       double timeout) const;

    // Per lower-cased file stem, the highest rating and colour tag of its variants outside the
    // trash; empty when the catalogue cannot be read.
    std::map<std::string, CompareFileMetadata> imageMetadataByFilename(
        const std::optional<std::string>& sessionFolderPath) const;

    // All or nothing: the three folders must read as existing absolute folders and every image
    // must have an absolute path, else none.
    std::optional<LocalSessionFolderSnapshot> localSessionFolderSnapshot(
        const CaptureOneSessionDescriptor& descriptor) const;

    std::optional<SelectFilterInventory> sessionSelectInventory(
        const std::optional<std::string>& sessionFolderPath,
        const std::optional<std::string>& capturePath) const;

    // The existing selectable images of the session that match the chosen ratings and colour
    // tags, each once, in no particular order; none when the catalogue cannot be read.
    std::optional<std::vector<std::string>> catalogueSelectFilterPaths(
        SelectFilterMode mode, const std::set<int>& ratings, const std::set<int>& colorTags,
        const std::map<int, RatingFilterComparison>& ratingComparisons,
        const std::string& sessionFolderPath) const;

private:
    ToolRunner runTool_;
    std::filesystem::path toolPath_;
};

}  // namespace lumora

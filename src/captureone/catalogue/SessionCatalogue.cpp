/*
 * Reads a session's catalogue through a command-line SQLite tool and turns the output into
 * ratings, image inventories and folder snapshots. A query method finds the database file, has
 * CatalogueQuery build the SQL, runs it through runSessionDatabaseQuery and decodes hexadecimal
 * names or paths from rows or from one JSON object. Methods that return image paths then
 * standardise them and check the session folder, the extension and the file's presence on disk.
 * The metadata lookup works on file names alone, and the scripted readers take plain paths from a
 * reply without touching the disk or the catalogue.
 */
#include "captureone/catalogue/SessionCatalogue.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "captureone/catalogue/CatalogueQuery.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/StoredJson.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

// Written in lower case and without the dot, the form that lowercasedExtension returns.
constexpr std::string_view catalogueExtension = "cosessiondb";

// A decimal integer with an optional leading sign and nothing else.
std::optional<int> decimalInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // std::from_chars accepts a leading minus but not a plus, so only the plus is dropped. "+5"
    // gives 5, a lone sign was refused above, and a number too large for int gives none below.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Lines split at every line-end character, Unicode's included, as the tool's output may carry
// any of them.
std::vector<std::string_view> lines(std::string_view text) {
    // These breaks are two or three bytes long in UTF-8, so they are matched as sequences rather
    // than as single characters.
    static constexpr std::string_view unicodeBreaks[] = {"\u0085", "\u2028", "\u2029"};
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const char c = text[index];
        std::size_t breakLength = 0;
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            breakLength = 1;
        } else {
            for (const auto unicodeBreak : unicodeBreaks) {
                if (text.substr(index).starts_with(unicodeBreak)) {
                    breakLength = unicodeBreak.size();
                    break;
                }
            }
        }
        if (breakLength == 0) {
            ++index;
            continue;
        }
        // A "\r\n" counts as two breaks and leaves an empty line between them, which the callers
        // drop. The pieces are views into the given text, which must outlive them.
        result.push_back(text.substr(start, index - start));
        index += breakLength;
        start = index;
    }
    // The rest is added even when empty, so an empty text gives one empty line rather than none.
    result.push_back(text.substr(start));
    return result;
}

// The bytes that the digits of SQLite's HEX() stand for; none for anything else.
std::optional<std::string> bytesFromHex(std::string_view digits) {
    // HEX() writes upper-case digits, so lower-case ones are refused. "4A" becomes 4 * 16 + 10 =
    // 74, the letter J.
    const auto value = [](char digit) -> int {
        if (digit >= '0' && digit <= '9') {
            return digit - '0';
        }
        if (digit >= 'A' && digit <= 'F') {
            return digit - 'A' + 10;
        }
        return -1;
    };
    // Empty input passes and gives empty bytes, not none; that is how a NULL column arrives, so
    // callers test for emptiness themselves.
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t index = 0; index < digits.size(); index += 2) {
        const int high = value(digits[index]);
        const int low = value(digits[index + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

bool isBlank(std::string_view text) {
    return text::trimmedWhiteSpace(text).empty();
}

std::string lowercasedExtension(std::string_view path) {
    // "/s/A.IIQ" gives "iiq"; a name without an extension gives the empty text, which is not in
    // the selectable set.
    auto extension = std::filesystem::path(std::string(path)).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    return text::lowercased(extension);
}

bool hasSelectableExtension(std::string_view path) {
    const auto& extensions = SessionCatalogue::selectableTaggedImageExtensions();
    return extensions.contains(lowercasedExtension(path));
}

// The lower-cased last path component without its extension.
std::string lowercasedStem(std::string_view path) {
    std::string_view name = path;
    // Trailing slashes go first so that the last component is not empty, while a lone "/" is kept.
    // "/s/Capture/IMG_01.IIQ" ends up as "img_01"; only the last extension is removed, so
    // "a.b.iiq" gives "a.b".
    while (name.size() > 1 && name.ends_with('/')) {
        name.remove_suffix(1);
    }
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos && name.size() > 1) {
        name.remove_prefix(slash + 1);
    }
    // Keyed as the folder walks key the files on disk, raw bytes kept.
    return text::mappingValidRuns(std::filesystem::path(std::string(name)).stem().string(),
                                  text::lowercased);
}

// Joins as text, so a component that begins with "/" cannot replace the folder as it would with
// std::filesystem's own operator.
std::string appendingComponent(std::string_view folder, std::string_view component) {
    std::string path(folder);
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += component;
    return path;
}

// The cache lives for one query call, so several variants of a file cost one disk check and all
// get the same answer. A path that cannot be examined counts as missing.
bool fileExists(const std::string& path, std::map<std::string, bool>& existsCache) {
    if (const auto known = existsCache.find(path); known != existsCache.end()) {
        return known->second;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    existsCache.emplace(path, exists);
    return exists;
}

// Being a folder is not enough: access() also asks whether this process may read it.
bool isReadableFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error) && ::access(path.c_str(), R_OK) == 0;
}

// Rating and colour tag are raised independently, so (3, 1) and (2, 4) under one key give (3, 4),
// a pair that neither variant had.
void mergeHigher(std::map<std::string, CompareFileMetadata>& metadata, std::string key, int rating,
                 int colorTag) {
    auto& entry = metadata[std::move(key)];
    entry.rating = std::max(entry.rating, rating);
    entry.colorTag = std::max(entry.colorTag, colorTag);
}

// The snapshot reply, decoded by its exact keys: the three folders and each image's path may
// be text, null or absent; "images", and each image's rating and colour tag, are required.
struct SnapshotRecord {
    struct Image {
        std::optional<std::string> path;
        int rating = 0;
        int colorTag = 0;
    };
    // None stands for a null or absent folder; localSessionFolderSnapshot refuses such a record
    // later.
    std::optional<std::string> capture;
    std::optional<std::string> selects;
    std::optional<std::string> output;
    std::vector<Image> images;
};

// A path given as the hexadecimal digits of its bytes (HEX() of a NULL is the empty text).
std::optional<std::optional<std::string>> optionalPath(const nlohmann::json& object,
                                                       const std::string& key) {
    // The two optional layers differ: an empty outer one means a wrong type or bad digits and
    // fails the whole decoding, while an empty inner one means the key is null or absent.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::optional<std::string>();
    }
    if (!found->is_string()) {
        return std::nullopt;
    }
    auto bytes = bytesFromHex(found->get<std::string>());
    if (!bytes) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::move(*bytes));
}

std::optional<int> requiredInteger(const nlohmann::json& object, const std::string& key) {
    const auto found = object.find(key);
    // An absent number is an error here and is not read as 0, since the query fills in 0 itself.
    if (found == object.end()) {
        return std::nullopt;
    }
    return integerValue<int>(*found);
}

std::optional<SnapshotRecord> decodeSnapshotRecord(std::string_view output) {
    // With exceptions turned off, broken JSON comes back as a discarded value instead of throwing.
    const auto json = nlohmann::json::parse(output, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    SnapshotRecord record;
    const auto capture = optionalPath(json, "capture");
    const auto selects = optionalPath(json, "selects");
    const auto outputFolder = optionalPath(json, "output");
    if (!capture || !selects || !outputFolder) {
        return std::nullopt;
    }
    record.capture = *capture;
    record.selects = *selects;
    record.output = *outputFolder;
    const auto images = json.find("images");
    if (images == json.end() || !images->is_array()) {
        return std::nullopt;
    }
    // One malformed image refuses the entire record, so a snapshot is never built from part of a
    // reply.
    for (const auto& image : *images) {
        if (!image.is_object()) {
            return std::nullopt;
        }
        const auto path = optionalPath(image, "path");
        const auto rating = requiredInteger(image, "rating");
        const auto colorTag = requiredInteger(image, "colorTag");
        if (!path || !rating || !colorTag) {
            return std::nullopt;
        }
        record.images.push_back({*path, *rating, *colorTag});
    }
    return record;
}

bool isAbsolute(const std::optional<std::string>& path) {
    return path && path->starts_with('/');
}

}  // namespace

std::map<std::string, CompareFileMetadata> LocalSessionFolderSnapshot::compareMetadataByStem()
    const {
    std::map<std::string, CompareFileMetadata> metadata;
    // Files that differ only in extension or case share a key: "A.iiq" and "a.jpg" both count
    // under "a" and get the higher values of the two. The keys match those of
    // imageMetadataByFilename.
    for (const auto& image : inventory.images) {
        mergeHigher(metadata, lowercasedStem(image.path), image.rating, image.colorTag);
    }
    return metadata;
}

// A catalogue named after the folder wins, such as "/s/Job/Job.cosessiondb" for "/s/Job".
// Otherwise the first visible entry with the extension is taken, whatever its case; directory
// iteration has no fixed order, so with several candidates the choice is not predictable.
std::optional<std::string> sessionDatabasePath(std::string_view sessionFolderPath) {
    const auto folder = standardizedPath(sessionFolderPath);
    const auto folderName = std::filesystem::path(folder).filename().string();
    const auto namedAfterFolder =
        appendingComponent(folder, folderName + "." + std::string(catalogueExtension));
    std::error_code error;
    if (std::filesystem::exists(namedAfterFolder, error)) {
        return namedAfterFolder;
    }
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return std::nullopt;
    }
    for (const auto& entry : entries) {
        const auto name = entry.path().filename().string();
        // Names that begin with a dot are passed over even if they carry the catalogue extension.
        if (name.starts_with('.')) {
            continue;
        }
        if (lowercasedExtension(name) == catalogueExtension) {
            return appendingComponent(folder, name);
        }
    }
    return std::nullopt;
}

// The document's folder takes precedence. Without it the session is assumed to be the parent of
// the capture folder, so "/s/Job/Capture" gives "/s/Job", and an empty parent becomes "/".
std::optional<std::string> sessionFolderPath(const std::optional<std::string>& documentFolderPath,
                                             std::string_view capturePath) {
    if (documentFolderPath && !isBlank(*documentFolderPath)) {
        return standardizedPath(*documentFolderPath);
    }
    if (!isBlank(capturePath)) {
        const auto capture = standardizedPath(capturePath);
        const auto parent = std::filesystem::path(capture).parent_path().string();
        return parent.empty() ? std::string("/") : parent;
    }
    return std::nullopt;
}

// The row "2F612E696971|3|1" reads as "/a.iiq" with rating 3 and tag 1. Any other number of
// columns, bad digits or an unreadable number drops the row rather than being taken as 0.
std::optional<SelectFilterImage> catalogueImageRow(std::string_view line,
                                                   std::string_view sessionFolderPath,
                                                   std::string_view trashPath,
                                                   std::map<std::string, bool>& existsCache) {
    const auto parts = detail::splitAtSeparator(line, "|");
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto path = bytesFromHex(parts[0]);
    const auto rating = decimalInteger(parts[1]);
    const auto colorTag = decimalInteger(parts[2]);
    if (!path || path->empty() || !rating || !colorTag) {
        return std::nullopt;
    }
    auto standardized = standardizedPath(*path);
    // The disk is asked last, so only rows that pass the cheaper checks cost a file lookup.
    if (!isPathInside(standardized, std::string(sessionFolderPath)) ||
        isPathInside(standardized, std::string(trashPath)) ||
        !hasSelectableExtension(standardized) || !fileExists(standardized, existsCache)) {
        return std::nullopt;
    }
    return SelectFilterImage{std::move(standardized), *rating, *colorTag};
}

std::optional<std::string> scriptedSelectFilterPath(
    std::string_view line, const std::optional<std::string>& sessionFolder) {
    auto standardized = standardizedPath(line);
    // Without a session folder no location can be ruled out, so only the extension decides.
    if (sessionFolder) {
        if (!isPathInside(standardized, sessionFolder) ||
            isPathInside(standardized, appendingComponent(*sessionFolder, "Trash"))) {
            return std::nullopt;
        }
    }
    if (!hasSelectableExtension(standardized)) {
        return std::nullopt;
    }
    return standardized;
}

std::vector<std::string> scriptedSelectFilterPaths(
    std::string_view reply, const std::optional<std::string>& sessionFolder) {
    std::vector<std::string> paths;
    // The reply's order and any repeated paths are kept; rejected lines simply drop out.
    for (const auto line : lines(reply)) {
        const auto trimmed = text::trimmedWhiteSpace(line);
        if (trimmed.empty()) {
            continue;
        }
        if (auto path = scriptedSelectFilterPath(trimmed, sessionFolder)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

SessionCatalogue::SessionCatalogue(ToolRunner runTool, std::filesystem::path toolPath)
    : runTool_(std::move(runTool)), toolPath_(std::move(toolPath)) {}

// With -noheader the output holds rows only, and the tool's default list mode puts "|" between
// columns, which is what the row readers split at. Every query of this class passes through here.
std::optional<std::string> SessionCatalogue::runSessionDatabaseQuery(
    const std::string& databasePath, const std::string& sql, double timeout) const {
    // The path and the SQL are separate arguments of the tool, never a shell line, and the
    // catalogue is opened read-only: the outside application's file is never written.
    return runTool_(toolPath_, {"-readonly", "-noheader", "-batch", databasePath, sql}, timeout);
}

// An empty map stands for a missing folder, a missing catalogue and a failed query as well as for
// no images, so a caller cannot tell these apart.
std::map<std::string, CompareFileMetadata> SessionCatalogue::imageMetadataByFilename(
    const std::optional<std::string>& sessionFolderPath) const {
    std::map<std::string, CompareFileMetadata> metadata;
    if (!sessionFolderPath) {
        return metadata;
    }
    const auto folder = text::trimmedWhiteSpace(*sessionFolderPath);
    if (folder.empty()) {
        return metadata;
    }
    const auto database = sessionDatabasePath(folder);
    if (!database) {
        return metadata;
    }
    const auto output =
        runSessionDatabaseQuery(*database, catalogue::imageMetadataQuery(), queryTimeout);
    if (!output) {
        return metadata;
    }
    const auto trimmed = text::trimmedWhiteSpace(*output);
    if (trimmed.empty()) {
        return metadata;
    }
    for (const auto line : lines(trimmed)) {
        const auto fields = detail::splitAtSeparator(line, "|");
        // Bad digits become an empty name, and the row is skipped below.
        const auto fileName =
            text::trimmedWhiteSpace(bytesFromHex(text::trimmedWhiteSpace(fields[0])).value_or(""));
        if (fileName.empty()) {
            continue;
        }
        // A missing or unreadable number counts as 0 here and the row is kept, whereas
        // catalogueImageRow drops such a row.
        const auto numberAt = [&fields](std::size_t index) {
            return index < fields.size()
                       ? decimalInteger(text::trimmedWhiteSpace(fields[index])).value_or(0)
                       : 0;
        };
        mergeHigher(metadata, lowercasedStem(fileName), numberAt(1), numberAt(2));
    }
    return metadata;
}

// Either a complete snapshot or none: a missing catalogue, an unusable folder or an image without
// an absolute path ends the call. Images that are merely unsuitable are left out one by one
// further down.
std::optional<LocalSessionFolderSnapshot> SessionCatalogue::localSessionFolderSnapshot(
    const CaptureOneSessionDescriptor& descriptor) const {
    if (!isAbsolute(descriptor.documentFolderPath)) {
        return std::nullopt;
    }
    const auto sessionFolder = standardizedPath(*descriptor.documentFolderPath);
    const auto& name = descriptor.sessionName;
    // The name becomes one component of the database path, so a slash in it would lead to another
    // folder.
    if (name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    // "Job" becomes "Job.cosessiondb", while a name that already has the extension is used as
    // given. Unlike sessionDatabasePath, this does not search the folder for another catalogue.
    const bool namedAsCatalogue = text::lowercased(name).ends_with(".cosessiondb");
    const auto database =
        appendingComponent(sessionFolder, namedAsCatalogue ? name : name + ".cosessiondb");
    std::error_code error;
    if (!std::filesystem::exists(database, error)) {
        return std::nullopt;
    }
    const auto output = runSessionDatabaseQuery(
        database, catalogue::sessionSnapshotQuery(sessionFolder), queryTimeout);
    if (!output) {
        return std::nullopt;
    }
    const auto record = decodeSnapshotRecord(*output);
    if (!record || !isAbsolute(record->capture) || !isAbsolute(record->selects) ||
        !isAbsolute(record->output)) {
        return std::nullopt;
    }
    // This must hold before the loop below, which dereferences each image's path without testing
    // it.
    if (!std::ranges::all_of(record->images,
                             [](const auto& image) { return isAbsolute(image.path); })) {
        return std::nullopt;
    }
    const auto capture = standardizedPath(*record->capture);
    const auto selects = standardizedPath(*record->selects);
    const auto outputFolder = standardizedPath(*record->output);
    // The session folder is checked along with the three destinations, as any of them may have
    // been moved or unmounted since the catalogue recorded it.
    for (const auto& folder : {sessionFolder, capture, selects, outputFolder}) {
        if (!isReadableFolder(folder)) {
            return std::nullopt;
        }
    }
    const auto trash = appendingComponent(sessionFolder, "Trash");
    std::map<std::string, bool> existsCache;
    std::vector<SelectFilterImage> images;
    for (const auto& image : record->images) {
        auto path = standardizedPath(*image.path);
        // Order matters for cost: the file lookup comes last, and the path is moved from only
        // after all checks have used it.
        if (isPathInside(path, sessionFolder) && !isPathInside(path, trash) &&
            hasSelectableExtension(path) && fileExists(path, existsCache)) {
            images.push_back({std::move(path), image.rating, image.colorTag});
        }
    }
    LocalSessionFolderSnapshot snapshot;
    snapshot.folders = {descriptor.sessionName, sessionFolder, capture, selects, outputFolder};
    snapshot.inventory = SelectFilterInventory(std::move(images), capture);
    return snapshot;
}

// None means that the catalogue could not be found or queried; a query without usable rows gives
// an inventory built from no images.
std::optional<SelectFilterInventory> SessionCatalogue::sessionSelectInventory(
    const std::optional<std::string>& sessionFolderPath,
    const std::optional<std::string>& capturePath) const {
    if (!sessionFolderPath) {
        return std::nullopt;
    }
    const auto folder = text::trimmedWhiteSpace(*sessionFolderPath);
    if (folder.empty()) {
        return std::nullopt;
    }
    const auto database = sessionDatabasePath(folder);
    if (!database) {
        return std::nullopt;
    }
    const auto output =
        runSessionDatabaseQuery(*database, catalogue::sessionInventoryQuery(folder), queryTimeout);
    if (!output) {
        return std::nullopt;
    }
    // Being inside the session folder does not exclude the trash, which is a subfolder of it, so
    // it is passed to the row check separately.
    const auto trash = appendingComponent(folder, "Trash");
    std::map<std::string, bool> existsCache;
    std::vector<SelectFilterImage> images;
    for (const auto line : lines(*output)) {
        if (auto image = catalogueImageRow(line, folder, trash, existsCache)) {
            images.push_back(std::move(*image));
        }
    }
    return SelectFilterInventory(std::move(images), capturePath);
}

// None means that the catalogue could not be found or queried, while an empty list means that
// nothing was chosen or nothing matched. The catalogue is looked up first, so a missing one gives
// none even when nothing is chosen.
std::optional<std::vector<std::string>> SessionCatalogue::catalogueSelectFilterPaths(
    SelectFilterMode mode, const std::set<int>& ratings, const std::set<int>& colorTags,
    const std::map<int, RatingFilterComparison>& ratingComparisons,
    const std::string& sessionFolderPath) const {
    const auto database = sessionDatabasePath(sessionFolderPath);
    if (!database) {
        return std::nullopt;
    }
    const auto sql = catalogue::selectFilterQuery(mode, ratings, colorTags, ratingComparisons,
                                                  sessionFolderPath);
    // Empty SQL means no rating or tag was chosen, and the tool is not started.
    if (sql.empty()) {
        return std::vector<std::string>();
    }
    const auto output = runSessionDatabaseQuery(*database, sql, queryTimeout);
    if (!output) {
        return std::nullopt;
    }
    const auto folder = standardizedPath(sessionFolderPath);
    std::map<std::string, bool> existsCache;
    std::set<std::string> seen;
    std::vector<std::string> paths;
    for (const auto line : lines(*output)) {
        const auto bytes = bytesFromHex(text::trimmedWhiteSpace(line));
        if (!bytes || bytes->empty()) {
            continue;
        }
        auto path = standardizedPath(*bytes);
        // DISTINCT in the query compares the raw paths, so two spellings of one path can still
        // meet after standardising; the set drops the second. The insertion comes last so that
        // only accepted paths are recorded. The trash is not tested here, as the query's own
        // conditions deal with it.
        if (isPathInside(path, folder) && fileExists(path, existsCache) &&
            hasSelectableExtension(path) && seen.insert(path).second) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

// The set is built once and shared by reference. Entries must be lower case and without a dot, or
// hasSelectableExtension will not find them.
const std::set<std::string>& SessionCatalogue::selectableTaggedImageExtensions() {
    static const std::set<std::string> extensions = {
        "3fr", "arq", "arw",  "cap", "craw", "cr2",  "cr3", "crw", "dcr", "dcs", "dng",
        "drf", "eip", "erf",  "fff", "gpr",  "iiq",  "k25", "kdc", "mdc", "mef", "mos",
        "mrw", "nef", "nrw",  "orf", "pef",  "psd",  "raf", "raw", "rw2", "rwl", "sr2",
        "srf", "tif", "tiff", "x3f", "jpg",  "jpeg", "png", "psb"};
    return extensions;
}

}  // namespace lumora

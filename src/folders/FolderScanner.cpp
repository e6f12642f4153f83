/*
 * Counts, lists and compares the files below folders, for a folder tree, a two-sided folder
 * comparison and a session's total size. Directory listings come through walker_, whose callbacks
 * add to counts or result lists held by the calling method. scanFolderTree works depth first and
 * builds a parent's totals from its finished children. compareFolders maps both roots by relative
 * path, reads each folder pair, lets compareFiles pair the files and collects one row per relative
 * path. The optional allowedComparisonRoots_ limits the comparison and all-files methods, and
 * metadata is looked up by lower-cased filename stem throughout.
 */
#include "folders/FolderScanner.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "folders/ApprovedRoots.h"
#include "folders/FolderPaths.h"
#include "model/FileKinds.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

using folders::DirectoryEntry;
using folders::EntryKind;
using folders::WalkOptions;

namespace {

using NameSet = std::set<std::string, std::less<>>;

// Adds one image to a count: its rating and colour tag by lower-cased stem, 0 without.
void tallyImage(FolderCount& count, std::string_view filename, const MetadataByStem& metadata) {
    // The image is counted once in each of the three tallies, so the values in ratingCounts and in
    // colorTagCounts each add up to imageCount. An image without metadata lands under key 0, the
    // same key as one whose metadata holds a 0.
    ++count.imageCount;
    int rating = 0;
    int colorTag = 0;
    // With no metadata at all, the stem is not extracted or lower-cased, which saves that work for
    // each image in a large folder.
    if (!metadata.empty()) {
        if (auto found = metadata.find(folders::lowercasedName(folders::nameStem(filename)));
            found != metadata.end()) {
            rating = found->second.rating;
            colorTag = found->second.colorTag;
        }
    }
    ++count.ratingCounts[rating];
    ++count.colorTagCounts[colorTag];
}

// Expects an extension that is already lower-cased, because both sets hold lower-case names. The
// raw set is consulted in either mode, and "tif", "tiff" and "psd" are in both sets, so these
// three still count when rawOnly is true, while "jpg" and "png" do not.
bool isImageExtension(std::string_view lowerExtension, bool rawOnly) {
    return FolderScanner::rawExtensions().contains(lowerExtension) ||
           (!rawOnly && FolderScanner::renderedImageExtensions().contains(lowerExtension));
}

// Counts one file of an image count when its extension is in the chosen set.
void countImageFile(FolderCount& count, const DirectoryEntry& entry, bool rawOnly,
                    const MetadataByStem& metadata) {
    const auto extension = folders::lowercasedName(folders::nameExtension(entry.name));
    if (!isImageExtension(extension, rawOnly)) {
        return;
    }
    // Bytes are added after the extension test, so the byte total covers the counted images and
    // not other files in the folder.
    count.byteCount += entry.size;
    ++count.extensionCounts[folders::uppercasedName(extension)];
    tallyImage(count, entry.name, metadata);
}

// Tells whether a character is certain to need no trimming. The cast matters where char is signed:
// a byte such as 0xC2 would otherwise be negative and pass the "< 0x80" test, though it may begin
// a multi-byte white-space character.
bool isPlainAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\t' && c != '\n' &&
           c != '\r' && c != '\v' && c != '\f';
}

// The all-files count's key: the extension trimmed and upper-cased, "FILE" without one.
std::string allFilesKey(std::string_view name) {
    const auto extension = folders::nameExtension(name);
    if (extension.empty()) {
        return "FILE";
    }
    // Trimming can only change the ends, so when both end bytes are plain ASCII the trim is
    // skipped. An extension such as "jpg " ends in a space and takes the slower path below, which
    // yields "JPG".
    if (isPlainAscii(extension.front()) && isPlainAscii(extension.back())) {
        return folders::uppercasedName(extension);
    }
    const auto trimmed = text::trimmedWhiteSpace(extension);
    // An extension made up of white space alone trims to nothing and shares the "FILE" key with
    // names that have no extension.
    return trimmed.empty() ? "FILE" : folders::uppercasedName(trimmed);
}

// Looks the extension up in upper case, unlike isImageExtension, which works on lower-case sets.
// The comparison code uses this test, so its idea of an image follows imageFileExtensions() and
// not the rawOnly choice.
bool isImageFilename(std::string_view name) {
    return imageFileExtensions().contains(folders::uppercasedName(folders::nameExtension(name)));
}

// Merges key by key: operator[] starts a missing key at 0, so {JPG: 2} plus {JPG: 1, CR3: 4} gives
// {JPG: 3, CR3: 4}. The parts must cover separate files, since nothing here detects overlap.
void addCounts(FolderCount& total, const FolderCount& part) {
    total.fileCount += part.fileCount;
    total.imageCount += part.imageCount;
    total.byteCount += part.byteCount;
    total.folderCount += part.folderCount;
    for (const auto& [key, value] : part.extensionCounts) {
        total.extensionCounts[key] += value;
    }
    for (const auto& [key, value] : part.ratingCounts) {
        total.ratingCounts[key] += value;
    }
    for (const auto& [key, value] : part.colorTagCounts) {
        total.colorTagCounts[key] += value;
    }
    // The first label that is not empty stays, so a total that already has one is not relabelled
    // by its parts.
    if (total.formatLabel.empty()) {
        total.formatLabel = part.formatLabel;
    }
}

// Uses the error_code overload, so a missing path or a denied lookup gives false and no exception.
bool isFolderOnDisk(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool existsOnDisk(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

FolderScanner::FolderScanner(std::optional<std::vector<std::string>> allowedComparisonRoots)
    : allowedComparisonRoots_(std::move(allowedComparisonRoots)) {}

// Keeps a listing memo shared by the walks of this scanner. The memo is passed on to walker_, and
// compareFolders later asks walker_ whether listings are shared.
FolderScanner::FolderScanner(std::optional<std::vector<std::string>> roots,
                             std::shared_ptr<folders::ListingMemo> memo)
    : allowedComparisonRoots_(std::move(roots)), walker_(std::move(memo)) {}

// Makes a scanner with the same root limits and a fresh memo, so listings remembered for one scan
// are not carried over into the next scan made this way.
FolderScanner FolderScanner::forOneScan() const {
    return FolderScanner(allowedComparisonRoots_, std::make_shared<folders::ListingMemo>());
}

// The set is built on first use and lives until the program ends, so returning a reference is
// fine. Entries must be lower-case, since callers lower-case what they look up, and std::less<>
// lets them search with a string_view without building a string.
const NameSet& FolderScanner::rawExtensions() {
    static const NameSet extensions{"3fr", "arq", "arw", "cap", "c-raw", "craw", "cr2", "cr3",
                                    "crw", "dcr", "dcs", "dng", "drf",   "eip",  "erf", "fff",
                                    "gpr", "iiq", "k25", "kdc", "mdc",   "mef",  "mos", "mrw",
                                    "nef", "nrw", "orf", "pef", "psd",   "raf",  "raw", "rw2",
                                    "rwl", "sr2", "srf", "tif", "tiff",  "x3f"};
    return extensions;
}

const NameSet& FolderScanner::renderedImageExtensions() {
    static const NameSet extensions{"jpg", "jpeg", "png", "tif", "tiff", "psd", "psb"};
    return extensions;
}

// Names are lower-case because scanFolderTree lower-cases a folder's name before the lookup. A
// match must be the whole name: "cache" is skipped, "cache2" is not.
const NameSet& FolderScanner::ignoredSessionFolderNames() {
    static const NameSet names{"caches",    "cache",    "proxies",    "proxy",      "thumbnails",
                               "thumbnail", "settings", "captureone", "capture one"};
    return names;
}

// An absent list lifts the limit altogether. A list that is present but empty is something else
// and still goes to the roots test.
bool FolderScanner::passesRoots(std::string_view path) const {
    return !allowedComparisonRoots_ || pathIsWithinApprovedRoots(path, *allowedComparisonRoots_);
}

// Without a list of roots this returns true and does not look at the disk, so a caller that needs
// the folder to exist must check that itself, as folderMap does.
bool FolderScanner::isReadableUnderRoots(const std::string& path) const {
    if (!allowedComparisonRoots_) {
        return true;
    }
    // The roots test comes first, so entryAt is not called for a path outside the roots.
    return passesRoots(path) && folders::entryAt(path).kind != EntryKind::other;
}

// ---- Counting

FolderCount FolderScanner::folderCount(std::string_view folderPath, bool rawOnly, bool recursive,
                                       const MetadataByStem& metadataByStem) const {
    if (folderPath.empty()) {
        return FolderCount::empty();
    }
    FolderCount count;
    // Subfolders raise folderCount while files go through the extension filter; entries of other
    // kinds are left out of both.
    const bool listed =
        walker_.walk(std::string(folderPath), WalkOptions{.recursive = recursive},
                     [&](const std::string&, const std::string&, const DirectoryEntry& entry, int) {
                         if (entry.kind == EntryKind::folder) {
                             ++count.folderCount;
                         } else if (entry.kind == EntryKind::file) {
                             countImageFile(count, entry, rawOnly, metadataByStem);
                         }
                         return true;
                     });
    // A recursive walk that could not be listed throws away whatever was gathered, so a partial
    // tree is not shown as a full count. A direct count goes on instead and returns its tallies,
    // labelled as usual.
    if (!listed && recursive) {
        return FolderCount::empty();
    }
    // Here fileCount means images that passed the filter. A folder with 3 accepted images and 2
    // text files reports fileCount 3, whereas allFilesCount would report 5.
    count.fileCount = count.imageCount;
    count.formatLabel = rawOnly ? "" : "images";
    return count;
}

FolderCount FolderScanner::fileListCount(const std::vector<std::string>& filePaths, bool rawOnly,
                                         const MetadataByStem& metadataByStem) const {
    FolderCount count;
    // The set drops repeated paths so that a file listed twice is counted once. Paths are compared
    // as plain text, so two spellings of the same file remain two entries.
    const std::set<std::string> distinct(filePaths.begin(), filePaths.end());
    for (const auto& path : distinct) {
        if (path.empty()) {
            continue;
        }
        // Each path is looked up on disk now, so entries that are no longer files, or are folders,
        // add nothing to the count.
        const auto entry = folders::entryAt(path);
        if (entry.kind == EntryKind::file) {
            countImageFile(count, entry, rawOnly, metadataByStem);
        }
    }
    count.fileCount = count.imageCount;
    count.formatLabel = rawOnly ? "" : "images";
    return count;
}

FolderCount FolderScanner::allFilesCount(const std::string& folderPath, bool recursive,
                                         const MetadataByStem& metadataByStem) const {
    if (!isReadableUnderRoots(folderPath)) {
        return FolderCount::empty();
    }
    // Entries need no roots test of their own: the walk starts inside the roots and never
    // follows a link, so everything it meets lies inside them too.
    FolderCount count;
    const bool listed =
        walker_.walk(folderPath, WalkOptions{.recursive = recursive},
                     [&](const std::string&, const std::string&, const DirectoryEntry& entry, int) {
                         if (entry.kind != EntryKind::file) {
                             return true;
                         }
                         // Every file counts here, whatever its extension, and folderCount is left
                         // untouched. Only the rating and colour tallies are limited to images.
                         ++count.fileCount;
                         count.byteCount += entry.size;
                         auto key = allFilesKey(entry.name);
                         // The lookup must come before the key is moved into extensionCounts
                         // below, since the moved-from string can no longer be relied on.
                         if (imageFileExtensions().contains(key)) {
                             tallyImage(count, entry.name, metadataByStem);
                         }
                         ++count.extensionCounts[std::move(key)];
                         return true;
                     });
    // As in folderCount, a failed recursive walk yields the empty count, while a direct one keeps
    // its label and whatever it tallied.
    if (!listed && recursive) {
        return FolderCount::empty();
    }
    count.formatLabel = "files";
    return count;
}

// ---- Trees and select counts

FolderNode FolderScanner::scanFolderTree(const std::string& folderPath, int depth,
                                         const FolderTreeRequest& request) const {
    // The standardized path doubles as the node's id and is the base for the child paths, so the
    // same folder gets the same id however the caller spelled it.
    FolderNode node;
    node.path = folders::standardized(folderPath);
    node.id = node.path;
    node.name = folders::lastPathComponent(node.path);

    // With maxDepth 2 and a start at depth 0, nodes at depths 0 and 1 list their subfolders, and
    // nodes at depth 2 stay without children and count their whole subtree further down.
    if (depth < request.maxDepth) {
        std::vector<std::string> subfolders;
        const auto listing = walker_.list(node.path);
        // A folder that could not be listed is treated as having no subfolders, so the node is
        // still returned.
        for (const auto& entry : listing->value_or(folders::DirectoryListing{})) {
            if (entry.isHidden() || entry.kind != EntryKind::folder) {
                continue;
            }
            // The ignored names are left out only when images are counted; a tree that counts all
            // files shows these folders too.
            if (!request.countsAllFiles &&
                ignoredSessionFolderNames().contains(folders::lowercasedName(entry.name))) {
                continue;
            }
            subfolders.push_back(entry.name);
        }
        // Sorting comes before the recursion, so the children are stored in display order and need
        // no later sort.
        folders::sortByFinderOrder(subfolders);
        for (const auto& name : subfolders) {
            node.children.push_back(
                scanFolderTree(folders::joinedPath(node.path, name), depth + 1, request));
        }
    }

    // The direct count covers this folder's own files. In all-files mode the metadata passed is
    // empty, so the images are tallied under rating 0 and colour tag 0.
    node.directCount = request.countsAllFiles
                           ? allFilesCount(node.path, false, {})
                           : folderCount(node.path, request.rawOnly, false, request.metadataByStem);
    // True for a node that stopped because of maxDepth. A folder above the limit that merely has
    // no subfolders is not at the limit, and its direct count is already complete.
    const bool atDepthLimit = node.children.empty() && depth >= request.maxDepth;
    if (!atDepthLimit) {
        // Each child's count already covers that child's subtree, so own files plus children gives
        // the total without walking the tree again. With 4 own images and children holding 3 and
        // 5, the count is 12. Folders skipped above add nothing.
        node.count = node.directCount;
        for (const auto& child : node.children) {
            addCounts(node.count, child.count);
        }
    } else {
        // The children of this node are not built, so one recursive walk supplies what lies below
        // it.
        node.count = request.countsAllFiles
                         ? allFilesCount(node.path, true, {})
                         : folderCount(node.path, request.rawOnly, true, request.metadataByStem);
    }

    // Two ways to count selects: from known file paths, where one subtree query answers without
    // touching the disk, or by matching filename stems on disk, which follows the same split as
    // the counts above to avoid counting a file twice.
    if (request.selectCountsFromPaths) {
        node.matchedSelectCount =
            selectPathCount(node.path, request.selectPathCounts, request.rawOnly, true);
    } else if (atDepthLimit) {
        node.matchedSelectCount =
            stemMatchCount(node.path, request.selectStems, request.rawOnly, true);
    } else {
        node.matchedSelectCount =
            stemMatchCount(node.path, request.selectStems, request.rawOnly, false);
        for (const auto& child : node.children) {
            node.matchedSelectCount += child.matchedSelectCount;
        }
    }
    // Unlike matchedSelectCount, this one covers selects lying directly in the folder and comes
    // from the path counts in both modes.
    node.selectCount = selectPathCount(node.path, request.selectPathCounts, request.rawOnly, false);
    return node;
}

// Works on path text alone. Given "/s/a/1.cr3" with 2 entries and "/s/a/b/2.cr3" with 1, the
// folder "/s/a" yields 2 for its direct files and 3 for the subtree.
int FolderScanner::selectPathCount(std::string_view folderPath,
                                   const SelectPathCounts& selectPathCounts, bool rawOnly,
                                   bool subtree) const {
    if (selectPathCounts.empty()) {
        return 0;
    }
    const auto folder = folders::standardized(folderPath);
    int total = 0;
    for (const auto& [path, entries] : selectPathCounts) {
        const auto selectPath = folders::standardized(path);
        const bool matches = subtree ? folders::isWithinFolder(selectPath, folder)
                                     : folders::parentPath(selectPath) == folder;
        // The extension filter matches the one used for image counts, so a select hidden by
        // rawOnly is not counted either.
        if (matches && isImageExtension(folders::lowercasedName(folders::nameExtension(selectPath)),
                                        rawOnly)) {
            total += entries;
        }
    }
    return total;
}

// Counts files, not distinct stems: "a.cr3" and "a.jpg" both match the stem "a" and give 2 when
// rawOnly is false. The stems must be lower-case, since file stems are lower-cased before the
// lookup.
int FolderScanner::stemMatchCount(const std::string& folderPath,
                                  const std::set<std::string>& selectStems, bool rawOnly,
                                  bool recursive) const {
    if (selectStems.empty()) {
        return 0;
    }
    const auto files =
        recursive ? imageFilePaths(folderPath, rawOnly) : directImageFilePaths(folderPath, rawOnly);
    return static_cast<int>(std::ranges::count_if(files, [&](const std::string& path) {
        return selectStems.contains(
            folders::lowercasedName(folders::nameStem(folders::lastPathComponent(path))));
    }));
}

std::vector<std::string> FolderScanner::imageFilePaths(const std::string& folderPath,
                                                       bool rawOnly) const {
    std::vector<std::string> paths;
    if (folderPath.empty()) {
        return paths;
    }
    // The result of the walk is not used, so a folder that cannot be read gives an empty list,
    // just as one without images does.
    walker_.walk(
        folders::standardized(folderPath), WalkOptions{.recursive = true},
        [&](const std::string&, const std::string& entryPath, const DirectoryEntry& entry, int) {
            if (entry.kind == EntryKind::file &&
                isImageExtension(folders::lowercasedName(folders::nameExtension(entry.name)),
                                 rawOnly)) {
                paths.push_back(entryPath);
            }
            return true;
        });
    return paths;
}

std::vector<std::string> FolderScanner::directImageFilePaths(const std::string& folderPath,
                                                             bool rawOnly) const {
    std::vector<std::string> paths;
    if (folderPath.empty()) {
        return paths;
    }
    walker_.walk(
        folders::standardized(folderPath), WalkOptions{.recursive = false},
        [&](const std::string&, const std::string& entryPath, const DirectoryEntry& entry, int) {
            if (entry.kind == EntryKind::file &&
                isImageExtension(folders::lowercasedName(folders::nameExtension(entry.name)),
                                 rawOnly)) {
                paths.push_back(entryPath);
            }
            return false;
        });
    return paths;
}

// ---- Path helpers

std::optional<std::string> FolderScanner::standardizedDocumentFolderPath(
    const std::optional<CaptureOneSessionDescriptor>& session) {
    // Both the session and its document folder are optional; either one missing gives no path.
    if (!session || !session->documentFolderPath) {
        return std::nullopt;
    }
    return folders::acceptedFolderPath(*session->documentFolderPath);
}

std::vector<std::string> FolderScanner::sessionFolderRootPaths(
    const std::vector<CaptureOneSessionDescriptor>& sessions,
    const std::optional<std::string>& extraPath) {
    std::vector<std::string> accepted;
    // Collects accepted paths in the order met and drops repeats. The comparison uses the path
    // returned by acceptedFolderPath, so two spellings that it turns into the same path count
    // once.
    auto consider = [&](const std::optional<std::string>& candidate) {
        if (!candidate) {
            return;
        }
        auto path = folders::acceptedFolderPath(*candidate);
        if (path && std::ranges::find(accepted, *path) == accepted.end()) {
            accepted.push_back(std::move(*path));
        }
    };
    for (const auto& session : sessions) {
        consider(session.documentFolderPath);
        consider(session.capturePath);
        consider(session.selectsPath);
        consider(session.outputPath);
    }
    consider(extraPath);
    std::vector<std::string> roots;
    // This needs a second pass over the full list, because a parent may be met after its child.
    // With "/s/Capture" first and "/s" later, only "/s" remains. The surviving roots keep the
    // order in which they were collected.
    for (const auto& path : accepted) {
        const bool nested = std::ranges::any_of(accepted, [&](const std::string& other) {
            // The inequality keeps a path from being judged as nested in itself, which would
            // remove it.
            return other != path && folders::isWithinFolder(path, other);
        });
        if (!nested) {
            roots.push_back(path);
        }
    }
    return roots;
}

// Counts runs of characters between slashes, so leading, trailing and doubled slashes add nothing:
// "/a//b/" gives 2 and an empty path gives 0.
int FolderScanner::pathComponentCount(std::string_view path) {
    int count = 0;
    bool inComponent = false;
    for (const char c : path) {
        if (c == '/') {
            inComponent = false;
        } else if (!inComponent) {
            inComponent = true;
            ++count;
        }
    }
    return count;
}

// Shallower paths come first, so a parent stands before its descendants, and paths of equal depth
// follow the localized order. For example "b", "a/x", "" becomes "", "b", "a/x".
void FolderScanner::sortByDepthOrder(std::vector<std::string>& paths) {
    std::ranges::stable_sort(paths, [](const std::string& a, const std::string& b) {
        const int depthA = pathComponentCount(a);
        const int depthB = pathComponentCount(b);
        if (depthA != depthB) {
            return depthA < depthB;
        }
        return text::compareLocalizedStandard(a, b) < 0;
    });
}

// ---- Comparison walks

bool FolderScanner::isComparableRoot(const std::string& folderPath) const {
    return isReadableUnderRoots(folderPath);
}

FolderMap FolderScanner::folderMap(const std::string& rootPath) const {
    FolderMap map;
    // The second test is needed because the roots check passes any path when no roots are set. A
    // failure sets scanHadErrors, so the caller can tell an unreadable root from an empty one.
    if (!isReadableUnderRoots(rootPath) || !isFolderOnDisk(rootPath)) {
        map.scanHadErrors = true;
        return map;
    }
    const auto root = folders::standardized(rootPath);
    // The prefix ends in exactly one added slash at most: root "/x" gives "/x/", so "/x/a/b" is
    // stored as "a/b", while root "/" stays as it is and "/a" is stored as "a".
    const auto prefix = root.ends_with('/') ? root : root + "/";
    // The root itself is stored under the empty key, so two maps have that key in common and the
    // roots are compared as a pair like any other folders.
    map.foldersByRelativePath.emplace("", root);
    walker_.walk(
        root, WalkOptions{.recursive = true},
        [&](const std::string&, const std::string& entryPath, const DirectoryEntry& entry, int) {
            if (entry.kind == EntryKind::unreadable) {
                map.scanHadErrors = true;
                return false;
            }
            if (entry.kind != EntryKind::folder) {
                return false;
            }
            // The cut is made by length alone, so the walk must start at the same standardized
            // root from which the prefix was built.
            map.foldersByRelativePath.insert_or_assign(entryPath.substr(prefix.size()), entryPath);
            // Only folders return true; files and unreadable entries return false and are not
            // recorded as folders.
            return true;
        },
        [&](const std::string&) { map.scanHadErrors = true; });
    return map;
}

// Gathers each file with its size and lower-cased stem, leaving pairing to compareFiles. A trouble
// spot sets scanHadErrors but does not discard the files found, so callers should read the list
// together with that flag.
ComparableFiles FolderScanner::comparableFiles(const std::string& folderPath, bool recursive,
                                               const MetadataByStem& metadataByStem) const {
    ComparableFiles result;
    if (!isReadableUnderRoots(folderPath)) {
        result.scanHadErrors = true;
        return result;
    }
    walker_.walk(
        folderPath, WalkOptions{.recursive = recursive},
        [&](const std::string&, const std::string&, const DirectoryEntry& entry, int) {
            if (entry.kind == EntryKind::unreadable) {
                result.scanHadErrors = true;
                return false;
            }
            if (entry.kind != EntryKind::file) {
                return true;
            }
            ComparableFile file{
                .filename = entry.name,
                .normalizedStem = folders::lowercasedName(folders::nameStem(entry.name)),
                .byteCount = entry.size,
            };
            // Rating and colour tag are filled in for images only, so a text file that shares its
            // stem with a rated image does not take on that rating.
            if (!metadataByStem.empty() && isImageFilename(entry.name)) {
                if (auto found = metadataByStem.find(file.normalizedStem);
                    found != metadataByStem.end()) {
                    file.rating = found->second.rating;
                    file.colorTag = found->second.colorTag;
                }
            }
            result.files.push_back(std::move(file));
            return true;
        },
        [&](const std::string&) { result.scanHadErrors = true; });
    return result;
}

bool FolderScanner::hasSubfolders(const std::string& folderPath) const {
    if (!isReadableUnderRoots(folderPath)) {
        return false;
    }
    const auto listing = walker_.list(folderPath);
    // A listing that failed is reported as having no subfolders, so the caller cannot tell the two
    // cases apart.
    if (!*listing) {
        return false;
    }
    return std::ranges::any_of(**listing, [](const DirectoryEntry& entry) {
        return !entry.isHidden() && entry.kind == EntryKind::folder;
    });
}

int FolderScanner::comparableStemMatchCount(const std::string& folderPath,
                                            const std::set<std::string>& stems) const {
    if (stems.empty()) {
        return 0;
    }
    // Walks the whole subtree and counts matching image files, so the same stem in two folders
    // counts twice. Metadata is left out because the count needs names alone.
    const auto files = comparableFiles(folderPath, true, {}).files;
    return static_cast<int>(std::ranges::count_if(files, [&](const ComparableFile& file) {
        return isImageFilename(file.filename) && stems.contains(file.normalizedStem);
    }));
}

std::string FolderScanner::relativePath(std::string_view folderPath, std::string_view rootPath) {
    const auto folder = folders::standardized(folderPath);
    auto root = folders::standardized(rootPath);
    if (folder == root) {
        return {};
    }
    // The closing slash makes the prefix end at a folder boundary. Without it "/a/bc" would seem
    // to lie under "/a/b" and give "c"; with it, the test fails and the last component "bc" is
    // returned.
    if (!root.ends_with('/')) {
        root.push_back('/');
    }
    if (folder.starts_with(root)) {
        return folder.substr(root.size());
    }
    return folders::lastPathComponent(folder);
}

// A stable sort, so files whose names compare equal keep the order they came in. compareFiles
// relies on this order when it pairs files by index.
void FolderScanner::sortByFilename(std::vector<ComparableFile>& files) {
    std::ranges::stable_sort(files, [](const ComparableFile& a, const ComparableFile& b) {
        return text::compareLocalizedStandard(a.filename, b.filename) < 0;
    });
}

// ---- Compare engine

FolderCompareReport blankFolderCompareReport(const std::string& sessionName,
                                             std::optional<std::string> captureRoot,
                                             std::optional<std::string> outputRoot) {
    // Serves as the result when no comparison takes place; the caller decides whether the root
    // paths are shown or left empty.
    return FolderCompareReport{
        .sessionName = sessionName,
        .captureRootPath = std::move(captureRoot),
        .outputRootPath = std::move(outputRoot),
        .captureRootCount = FolderCount::empty(),
        .outputRootCount = FolderCount::empty(),
        .selectFilterDescription = "No filter",
    };
}

namespace {

// Two files can be paired only when their keys are equal. The prefix keeps an image and a file of
// another kind apart, and lower-casing after the folding makes the match ignore case.
std::string matchKey(const ComparableFile& file) {
    return (isImageFilename(file.filename) ? "image:" : "file:") +
           folders::lowercasedName(folders::foldedName(file.filename));
}

std::vector<FolderCompareFileItem> fileItems(const std::vector<ComparableFile>& files) {
    std::vector<FolderCompareFileItem> items;
    items.reserve(files.size());
    for (const auto& file : files) {
        items.push_back({.filename = file.filename,
                         .normalizedStem = file.normalizedStem,
                         .byteCount = file.byteCount,
                         .rating = file.rating,
                         .colorTag = file.colorTag});
    }
    return items;
}

}  // namespace

FolderCompareReport FolderScanner::compareFolders(const std::string& sessionName,
                                                  const std::optional<std::string>& captureRoot,
                                                  const std::optional<std::string>& outputRoot,
                                                  const std::set<std::string>& selectStems,
                                                  const std::string& selectFilterDescription,
                                                  const MetadataByStem& metadataByStem) const {
    // Every row lists its folders again; one scan reads each folder from disk once.
    if (!walker_.sharesListings()) {
        return forOneScan().compareFolders(sessionName, captureRoot, outputRoot, selectStems,
                                           selectFilterDescription, metadataByStem);
    }
    const auto trimmedCapture = captureRoot ? trimmedNonEmpty(*captureRoot) : std::nullopt;
    const auto trimmedOutput = outputRoot ? trimmedNonEmpty(*outputRoot) : std::nullopt;
    if (!trimmedCapture || !trimmedOutput) {
        // A missing or blank root is a normal state, so the report hands back the paths as given.
        // When a root fails the check further down, both paths are left out.
        return blankFolderCompareReport(sessionName, captureRoot, outputRoot);
    }
    const auto captureRootPath = folders::standardized(*trimmedCapture);
    const auto outputRootPath = folders::standardized(*trimmedOutput);
    if (!isComparableRoot(captureRootPath) || !isComparableRoot(outputRootPath)) {
        return blankFolderCompareReport(sessionName, std::nullopt, std::nullopt);
    }

    const auto captureMap = folderMap(captureRootPath);
    const auto outputMap = folderMap(outputRootPath);
    bool scanHadErrors = captureMap.scanHadErrors || outputMap.scanHadErrors;

    std::vector<std::string> relativePaths;
    for (const auto* map : {&captureMap, &outputMap}) {
        for (const auto& [relative, folder] : map->foldersByRelativePath) {
            relativePaths.push_back(relative);
        }
    }
    // unique removes only neighbouring repeats, so the list is sorted first. The depth sort then
    // sets the row order: capture folders "", "a", "a/b" and output folders "", "c" give rows "",
    // "a", "c", "a/b".
    std::ranges::sort(relativePaths);
    relativePaths.erase(std::ranges::unique(relativePaths).begin(), relativePaths.end());
    sortByDepthOrder(relativePaths);

    auto walked = [](const FolderMap& map,
                     const std::string& relative) -> std::optional<std::string> {
        if (auto found = map.foldersByRelativePath.find(relative);
            found != map.foldersByRelativePath.end()) {
            return found->second;
        }
        return std::nullopt;
    };
    // A folder absent on one side gives the empty count and no files, so all files of the other
    // side end up as missing or output-only. The lambda also updates scanHadErrors by reference,
    // which is why the report takes that flag after the loop.
    auto readSide = [&](const std::optional<std::string>& folder) {
        std::pair<FolderCount, ComparableFiles> side{FolderCount::empty(), {}};
        if (folder) {
            side.first = allFilesCount(*folder, false, metadataByStem);
            side.second = comparableFiles(*folder, false, metadataByStem);
            scanHadErrors = scanHadErrors || side.second.scanHadErrors;
        }
        return side;
    };

    FolderCompareReport report;
    for (const auto& relative : relativePaths) {
        const auto captureFolder = walked(captureMap, relative);
        const auto outputFolder = walked(outputMap, relative);
        const auto captureExpected =
            relative.empty() ? captureRootPath : folders::joinedPath(captureRootPath, relative);
        const auto outputExpected =
            relative.empty() ? outputRootPath : folders::joinedPath(outputRootPath, relative);
        const auto [captureCount, captureFiles] = readSide(captureFolder);
        const auto [outputCount, outputFiles] = readSide(outputFolder);

        // Files are paired within one relative folder. A file that sits in "a" on one side and in
        // "b" on the other is missing in one row and output-only in another.
        auto comparison = compareFiles(captureFiles.files, outputFiles.files);
        report.overview.captureCleanMatchFiles += comparison.cleanMatchedCount;
        report.overview.captureMultiMatchFiles += comparison.multiMatchedCount;

        FolderCompareRow row;
        row.folderName = folders::lastPathComponent(
            captureFolder ? *captureFolder : outputFolder.value_or(captureExpected));
        row.relativePath = relative;
        // When the folder was not found, the row holds the path where it would be, and
        // captureFolderExists or outputFolderExists below tells the two cases apart.
        row.captureFolderPath = captureFolder.value_or(captureExpected);
        row.outputFolderPath = outputFolder.value_or(outputExpected);
        row.depth = pathComponentCount(relative);
        row.captureFileCount = captureCount.fileCount;
        row.outputFileCount = outputCount.fileCount;
        row.matchedFileCount = comparison.matchedCount;
        row.captureFolderSize = captureCount.byteCount;
        row.outputFolderSize = outputCount.byteCount;
        row.captureExtensionCounts = captureCount.extensionCounts;
        row.outputExtensionCounts = outputCount.extensionCounts;
        row.captureRatingCounts = captureCount.ratingCounts;
        row.outputRatingCounts = outputCount.ratingCounts;
        row.captureColorTagCounts = captureCount.colorTagCounts;
        row.outputColorTagCounts = outputCount.colorTagCounts;
        row.captureFiles = fileItems(captureFiles.files);
        row.outputFiles = fileItems(outputFiles.files);
        row.missingFilenames = std::move(comparison.missingFilenames);
        row.outputOnlyFilenames = std::move(comparison.outputOnlyFilenames);
        row.sizeMismatchedFilenames = std::move(comparison.sizeMismatchedFilenames);
        row.outputSizeMismatchedFilenames = std::move(comparison.outputSizeMismatchedFilenames);
        row.captureDuplicateFilenames = duplicateFilenames(captureFiles.files);
        row.outputDuplicateFilenames = duplicateFilenames(outputFiles.files);
        // The combined list joins both sides without removing repeats, so a name duplicated on
        // both sides appears for each of them. It is sorted again because two sorted lists placed
        // end to end are not sorted.
        row.duplicateFilenames = row.captureDuplicateFilenames;
        row.duplicateFilenames.insert(row.duplicateFilenames.end(),
                                      row.outputDuplicateFilenames.begin(),
                                      row.outputDuplicateFilenames.end());
        folders::sortByFinderOrder(row.duplicateFilenames);
        row.captureFolderExists = captureFolder.has_value();
        row.outputFolderExists = outputFolder.has_value();
        row.hasChildFolders =
            hasSubfolders(row.captureFolderPath) || hasSubfolders(*row.outputFolderPath);
        report.rows.push_back(std::move(row));
    }

    report.sessionName = sessionName;
    report.captureRootPath = captureRootPath;
    report.outputRootPath = outputRootPath;
    // The root counts are taken by separate recursive walks and are not summed from the rows.
    report.captureRootCount = allFilesCount(captureRootPath, true, metadataByStem);
    report.outputRootCount = allFilesCount(outputRootPath, true, metadataByStem);
    report.captureFolderCount = static_cast<int>(captureMap.foldersByRelativePath.size());
    report.outputFolderCount = static_cast<int>(outputMap.foldersByRelativePath.size());
    report.captureSelectCount = comparableStemMatchCount(captureRootPath, selectStems);
    report.outputSelectCount = comparableStemMatchCount(outputRootPath, selectStems);
    report.selectFilterDescription = selectFilterDescription;
    // A pair takes one file from each side, so the matched totals are the same for both sides and
    // can be copied.
    report.overview.outputCleanMatchFiles = report.overview.captureCleanMatchFiles;
    report.overview.outputMultiMatchFiles = report.overview.captureMultiMatchFiles;
    report.scanHadErrors = scanHadErrors;
    return report;
}

// Groups the files of both sides by matchKey, then pairs them by position within each group. With
// 3 capture and 2 output files under one key, 2 pairs are made, both count as multi-matched, and
// the third capture file is missing. One file on each side is a clean match.
ComparableFilesComparison FolderScanner::compareFiles(
    const std::vector<ComparableFile>& captureFiles,
    const std::vector<ComparableFile>& outputFiles) {
    struct Group {
        std::vector<ComparableFile> capture;
        std::vector<ComparableFile> output;
    };
    std::unordered_map<std::string, Group> groups;
    for (const auto& file : captureFiles) {
        groups[matchKey(file)].capture.push_back(file);
    }
    for (const auto& file : outputFiles) {
        groups[matchKey(file)].output.push_back(file);
    }
    ComparableFilesComparison comparison;
    for (auto& [key, group] : groups) {
        // Both sides are sorted the same way before pairing, so that index 0 meets index 0
        // regardless of the order in which the folders were listed.
        sortByFilename(group.capture);
        sortByFilename(group.output);
        const auto paired = std::min(group.capture.size(), group.output.size());
        comparison.matchedCount += static_cast<int>(paired);
        if (paired >= 1) {
            if (group.capture.size() == 1 && group.output.size() == 1) {
                ++comparison.cleanMatchedCount;
            } else {
                comparison.multiMatchedCount += static_cast<int>(paired);
            }
        }
        for (std::size_t index = 0; index < paired; ++index) {
            // A size difference does not undo a match: the pair stays in matchedCount and is also
            // listed here, with the name from each side.
            if (group.capture[index].byteCount != group.output[index].byteCount) {
                comparison.sizeMismatchedFilenames.push_back(group.capture[index].filename);
                comparison.outputSizeMismatchedFilenames.push_back(group.output[index].filename);
            }
        }
        for (std::size_t index = paired; index < group.capture.size(); ++index) {
            comparison.missingFilenames.push_back(group.capture[index].filename);
        }
        for (std::size_t index = paired; index < group.output.size(); ++index) {
            comparison.outputOnlyFilenames.push_back(group.output[index].filename);
        }
    }
    // The groups come out of an unordered map in no set order, so sorting gives the lists a steady
    // one. The two mismatch lists are equally long but sorted separately, so equal positions need
    // not belong to the same pair.
    folders::sortByFinderOrder(comparison.missingFilenames);
    folders::sortByFinderOrder(comparison.outputOnlyFilenames);
    folders::sortByFinderOrder(comparison.sizeMismatchedFilenames);
    folders::sortByFinderOrder(comparison.outputSizeMismatchedFilenames);
    return comparison;
}

// Returns every name of a group that has more than one member, the first included, so three files
// with the same folded name give three entries.
std::vector<std::string> FolderScanner::duplicateFilenames(
    const std::vector<ComparableFile>& files) {
    std::unordered_map<std::string, std::vector<std::string>> groups;
    for (const auto& file : files) {
        groups[folders::foldedName(file.filename)].push_back(file.filename);
    }
    std::vector<std::string> duplicates;
    for (auto& [key, names] : groups) {
        if (names.size() > 1) {
            duplicates.insert(duplicates.end(), names.begin(), names.end());
        }
    }
    folders::sortByFinderOrder(duplicates);
    return duplicates;
}

// ---- Session byte size

std::optional<std::int64_t> FolderScanner::sessionByteSize(
    const std::optional<std::string>& sessionFolderPath,
    const std::vector<std::optional<std::string>>& folderPaths) const {
    // An existing session folder decides the result, even when its size cannot be read; the other
    // folders are used only if the session folder is missing, blank or not on disk.
    if (sessionFolderPath) {
        if (const auto folder = trimmedNonEmpty(*sessionFolderPath);
            folder && existsOnDisk(*folder)) {
            return folderByteSize(*folder);
        }
    }
    const auto paths = topLevelFolderPaths(folderPaths);
    if (paths.empty()) {
        return std::nullopt;
    }
    std::int64_t total = 0;
    for (const auto& path : paths) {
        const auto size = folderByteSize(path);
        // One unreadable folder makes the whole size unknown, since a partial sum would look like
        // a real total.
        if (!size) {
            return std::nullopt;
        }
        total += *size;
    }
    return total;
}

// Hidden entries are included and no file type is filtered out, so this total can exceed the byte
// counts of the counting methods.
std::optional<std::int64_t> FolderScanner::folderByteSize(const std::string& folderPath) const {
    std::int64_t total = 0;
    const bool listed =
        walker_.walk(folderPath, WalkOptions{.recursive = true, .includeHidden = true},
                     [&](const std::string&, const std::string&, const DirectoryEntry& entry, int) {
                         total += entry.size;
                         return true;
                     });
    if (!listed) {
        return std::nullopt;
    }
    return total;
}

std::vector<std::string> FolderScanner::topLevelFolderPaths(
    const std::vector<std::optional<std::string>>& paths) {
    std::vector<std::string> candidates;
    for (const auto& path : paths) {
        if (!path) {
            continue;
        }
        if (const auto trimmed = trimmedNonEmpty(*path)) {
            candidates.push_back(folders::standardized(*trimmed));
        }
    }
    // A containing folder has a shorter path than what lies inside it, so sorting by length puts
    // it first and one pass is enough. From "/s/Output" and "/s", the latter is kept first and
    // then covers the former, so its bytes are not added twice.
    std::ranges::stable_sort(candidates, {}, &std::string::size);
    std::vector<std::string> kept;
    for (auto& candidate : candidates) {
        const bool covered = std::ranges::any_of(kept, [&](const std::string& folder) {
            return folders::isWithinFolder(candidate, folder);
        });
        if (!covered) {
            kept.push_back(std::move(candidate));
        }
    }
    return kept;
}

}  // namespace lumora

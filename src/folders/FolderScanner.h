#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/catalogue/SessionCatalogue.h"
#include "folders/ComparableFile.h"
#include "folders/DirectoryWalker.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FolderCompareReport.h"
#include "model/FolderCount.h"
#include "model/FolderNode.h"

namespace lumora {

// Rating and colour tag per lower-cased file stem, as the session catalogue gives them.
using MetadataByStem = std::map<std::string, CompareFileMetadata>;
// Select entries per absolute image path.
using SelectPathCounts = std::map<std::string, int>;

// What a folder tree counts and how deep it goes.
struct FolderTreeRequest {
    int maxDepth = 3;
    bool rawOnly = false;
    SelectPathCounts selectPathCounts;
    std::set<std::string> selectStems;
    // Subtree select counts from the paths above; else by matching stems.
    bool selectCountsFromPaths = false;
    MetadataByStem metadataByStem;
    // Every visible file counts, and folders with ignored names are listed too.
    bool countsAllFiles = false;
};

// Every folder of a compared tree by its path relative to the root ("" for the root).
struct FolderMap {
    std::map<std::string, std::string> foldersByRelativePath;
    bool scanHadErrors = false;
};

// The report of a compare that did not run: no rows, empty counts, "No filter".
FolderCompareReport blankFolderCompareReport(const std::string& sessionName,
                                             std::optional<std::string> captureRoot,
                                             std::optional<std::string> outputRoot);

// Reads session folders from disk: counts, trees, the comparison walks and the compare engine,
// and the session's byte size. It holds nothing that changes: one scanner serves several
// threads at once. Nothing is reported as an error: unreadable folders give smaller results
// (the comparison walks also raise a flag). Symbolic links are never followed or counted.
class FolderScanner {
public:
    // With approved roots (a paired device's folder grant) the all-files count and every
    // comparison walk read nothing outside them.
    explicit FolderScanner(std::optional<std::vector<std::string>> allowedComparisonRoots = {});

    // This scanner for one scan: a folder that several of its counts and trees read is read
    // from disk once. It does not see changes made after it read a folder, so it lives no
    // longer than that scan.
    FolderScanner forOneScan() const;

    const std::optional<std::vector<std::string>>& allowedComparisonRoots() const {
        return allowedComparisonRoots_;
    }
    // Lower-case extensions and folder names.
    static const std::set<std::string, std::less<>>& rawExtensions();
    static const std::set<std::string, std::less<>>& renderedImageExtensions();
    static const std::set<std::string, std::less<>>& ignoredSessionFolderNames();

    // ---- Counting
    // Images (raw, or raw and rendered) of a folder's own entries or whole subtree.
    FolderCount folderCount(std::string_view folderPath, bool rawOnly, bool recursive,
                            const MetadataByStem& metadataByStem) const;
    // Images among the listed files, each distinct path once.
    FolderCount fileListCount(const std::vector<std::string>& filePaths, bool rawOnly,
                              const MetadataByStem& metadataByStem) const;
    // Every visible regular file ("FILE" for those without extension), images tallied.
    FolderCount allFilesCount(const std::string& folderPath, bool recursive,
                              const MetadataByStem& metadataByStem) const;

    // ---- Trees and select counts
    FolderNode scanFolderTree(const std::string& folderPath, int depth,
                              const FolderTreeRequest& request) const;
    int selectPathCount(std::string_view folderPath, const SelectPathCounts& selectPathCounts,
                        bool rawOnly, bool subtree) const;
    int stemMatchCount(const std::string& folderPath, const std::set<std::string>& selectStems,
                       bool rawOnly, bool recursive) const;
    std::vector<std::string> imageFilePaths(const std::string& folderPath, bool rawOnly) const;
    std::vector<std::string> directImageFilePaths(const std::string& folderPath,
                                                  bool rawOnly) const;

    // ---- Path helpers
    static std::optional<std::string> standardizedDocumentFolderPath(
        const std::optional<CaptureOneSessionDescriptor>& session);
    // The top-most distinct folders of the sessions (and the extra path), in candidate order.
    static std::vector<std::string> sessionFolderRootPaths(
        const std::vector<CaptureOneSessionDescriptor>& sessions,
        const std::optional<std::string>& extraPath = {});
    static int pathComponentCount(std::string_view path);
    // Fewer components first, then the file manager's order; stable.
    static void sortByDepthOrder(std::vector<std::string>& paths);

    // ---- Comparison walks
    bool isComparableRoot(const std::string& folderPath) const;
    FolderMap folderMap(const std::string& rootPath) const;
    ComparableFiles comparableFiles(const std::string& folderPath, bool recursive,
                                    const MetadataByStem& metadataByStem) const;
    bool hasSubfolders(const std::string& folderPath) const;
    int comparableStemMatchCount(const std::string& folderPath,
                                 const std::set<std::string>& stems) const;
    static std::string relativePath(std::string_view folderPath, std::string_view rootPath);
    // The file manager's order of file names; stable.
    static void sortByFilename(std::vector<ComparableFile>& files);

    // ---- Compare engine
    FolderCompareReport compareFolders(const std::string& sessionName,
                                       const std::optional<std::string>& captureRoot,
                                       const std::optional<std::string>& outputRoot,
                                       const std::set<std::string>& selectStems,
                                       const std::string& selectFilterDescription,
                                       const MetadataByStem& metadataByStem) const;
    static ComparableFilesComparison compareFiles(const std::vector<ComparableFile>& captureFiles,
                                                  const std::vector<ComparableFile>& outputFiles);
    static std::vector<std::string> duplicateFilenames(const std::vector<ComparableFile>& files);

    // ---- Session byte size: every regular file, hidden ones included.
    std::optional<std::int64_t> sessionByteSize(
        const std::optional<std::string>& sessionFolderPath,
        const std::vector<std::optional<std::string>>& folderPaths) const;
    std::optional<std::int64_t> folderByteSize(const std::string& folderPath) const;
    static std::vector<std::string> topLevelFolderPaths(
        const std::vector<std::optional<std::string>>& paths);

private:
    FolderScanner(std::optional<std::vector<std::string>> roots,
                  std::shared_ptr<folders::ListingMemo> memo);

    bool passesRoots(std::string_view path) const;
    // With roots: inside them and not itself a link.
    bool isReadableUnderRoots(const std::string& path) const;

    std::optional<std::vector<std::string>> allowedComparisonRoots_;
    folders::DirectoryWalker walker_;
};

}  // namespace lumora

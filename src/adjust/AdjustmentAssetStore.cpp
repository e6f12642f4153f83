/*
 * Keeps overlay images and guide presets in one asset tree under the storage root, with a folder
 * for each kind of tool. New overlays are copied in under a given folder and file name, while
 * paths into older asset folders are mapped to the same place in the tree and their files copied
 * on first use. Existing files are not overwritten: storing fails on a taken name, and relocating
 * reuses an identical copy or takes a numbered name. Paths are standardized before they are
 * compared, since the comparisons work on the text of the path and not on the file behind it. The
 * name helpers at the end turn free text into single folder or file names.
 */
#include "adjust/AdjustmentAssetStore.h"

#include <fstream>
#include <system_error>

#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// "." and ".." resolved, relative paths taken from the working folder, no trailing separator.
fs::path standardized(const std::string& path) {
    std::error_code error;
    auto absolute = fs::absolute(fs::path(path), error);
    if (error) {
        absolute = fs::path(path);
    }
    auto normal = absolute.lexically_normal();
    // A trailing separator leaves an empty file name, so "/a/b/" becomes "/a/b". The root has no
    // file name either and is kept as it is.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// The root counts as a component of its own: "/a/b" gives "/", "a" and "b".
std::vector<std::string> componentsOf(const fs::path& path) {
    std::vector<std::string> components;
    for (const auto& component : path) {
        if (!component.empty()) {
            components.push_back(component.string());
        }
    }
    return components;
}

// These names serve both the store's own tree and the legacy folders, so changing one would also
// stop old paths of that kind from being recognised.
const char* kindFolderName(CaptureOneAdjustTool kind) {
    switch (kind) {
        case CaptureOneAdjustTool::styles:
            return "Styles";
        case CaptureOneAdjustTool::guides:
            return "Guides";
        default:
            return "Overlays";
    }
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Sizes are compared first, which settles most differences without reading. A file that cannot be
// sized, opened or read to its end counts as different, so the caller does not reuse it.
bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code error;
    const auto sizeA = fs::file_size(a, error);
    if (error) {
        return false;
    }
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB) {
        return false;
    }
    std::ifstream streamA(a, std::ios::binary);
    std::ifstream streamB(b, std::ios::binary);
    if (!streamA || !streamB) {
        return false;
    }
    constexpr std::size_t chunk = 64 * 1024;
    std::string bufferA(chunk, '\0');
    std::string bufferB(chunk, '\0');
    // A file of 100,000 bytes is compared as 65,536 and then 34,464. One that is an exact multiple
    // of the chunk needs a further read of 0 bytes before the end is noticed.
    while (streamA && streamB) {
        streamA.read(bufferA.data(), chunk);
        streamB.read(bufferB.data(), chunk);
        if (streamA.gcount() != streamB.gcount() ||
            bufferA.compare(0, std::size_t(streamA.gcount()), bufferB, 0,
                            std::size_t(streamB.gcount())) != 0) {
            return false;
        }
    }
    // A read error also ends the loop but does not set eof, so it gives false.
    return streamA.eof() && streamB.eof();
}

// The legacy folders of all kinds map onto one tree, so a destination may already hold a
// different file copied from another legacy folder: reuse a copy only when it holds the same
// bytes, else take the first free name "<stem> 2<ext>", "<stem> 3<ext>", ... beside it.
std::optional<fs::path> copiedOrReused(const fs::path& source, const fs::path& destination) {
    const auto stem = destination.stem().string();
    const auto extension = destination.extension().string();
    for (int counter = 1;; ++counter) {
        const auto candidate =
            counter == 1
                ? destination
                : destination.parent_path() / (stem + " " + std::to_string(counter) + extension);
        std::error_code error;
        // The error is checked too, because exists also returns false when the path could not be
        // examined, and that must not pass for a free name.
        if (!fs::exists(candidate, error) && !error) {
            if (!isRegularFile(source)) {
                return std::nullopt;
            }
            fs::copy_file(source, candidate, error);
            return error ? std::nullopt : std::optional(candidate);
        }
        if (error) {
            return std::nullopt;
        }
        // If "A.png" holds other bytes and "A 2.png" the same ones, the second is returned, so
        // repeated calls do not pile up copies. Anything that is not a regular file, such as a
        // folder, is passed over.
        if (isRegularFile(candidate) && (!isRegularFile(source) || sameBytes(source, candidate))) {
            // A missing legacy file keeps an earlier copy, as before.
            return candidate;
        }
    }
}

}  // namespace

// Nothing is created on disk here; folders are made when a file is first copied.
AdjustmentAssetStore::AdjustmentAssetStore(const fs::path& storageRoot,
                                           platform::CaptureOnePaths captureOnePaths)
    : assetsRoot_(storageRoot / "Capture One Assets"),
      captureOnePaths_(std::move(captureOnePaths)) {}

fs::path AdjustmentAssetStore::kindFolder(CaptureOneAdjustTool kind) const {
    return assetsRoot_ / kindFolderName(kind);
}

fs::path AdjustmentAssetStore::guidePresetURL(std::string_view folderName,
                                              std::string_view fileName) const {
    // The extension is appended as text because replacing it would cut a dotted name: "v1.2" must
    // give "v1.2.xml", not "v1.xml".
    return kindFolder(CaptureOneAdjustTool::guides) / fs::path(folderName) /
           (std::string(fileName) + ".xml");
}

fs::path AdjustmentAssetStore::overlayImageURL(std::string_view folderName,
                                               std::string_view fileName,
                                               std::string_view extension) const {
    return kindFolder(CaptureOneAdjustTool::overlays) / fs::path(folderName) /
           (std::string(fileName) + "." + std::string(extension));
}

// Returns a copy of the reference that points at the stored file, or a message for the user. The
// reference passed in is left unchanged, so after a failure the caller still has the old path.
std::expected<SavedOverlayReference, std::string> AdjustmentAssetStore::storeOverlayImage(
    const SavedOverlayReference& overlay, std::string_view folderName,
    std::string_view fileName) const {
    const auto imagePath = text::trimmedWhiteSpace(overlay.imagePath);
    if (imagePath.empty()) {
        return std::unexpected("Load an overlay image in Capture One before saving.");
    }
    const auto source = standardized(imagePath);
    auto extension = source.extension().string();
    // The leading dot is dropped because overlayImageURL adds its own: ".JPG" gives "JPG". A file
    // without an extension is stored as png.
    extension = extension.empty() ? "png" : extension.substr(1);
    const auto destination =
        standardized(overlayImageURL(folderName, fileName, extension).string());
    // This fails when another file already holds the destination name, but succeeds when the
    // overlay already is the stored file.
    if (!copyIntoAssetFolder(source, destination)) {
        return std::unexpected("Lumora couldn't store the overlay in Lumora/" +
                               std::string(folderName));
    }
    auto stored = overlay;
    stored.imagePath = text::trimmedWhiteSpace(destination.string());
    stored.filePath = stored.imagePath;
    stored.name = text::trimmedWhiteSpace(fileName);
    return stored;
}

std::vector<fs::path> AdjustmentAssetStore::legacyAssetFolders(CaptureOneAdjustTool kind) const {
    const auto kindFolderInCaptureOne =
        captureOnePaths_.applicationSupportFolder() / kindFolderName(kind);
    return {kindFolderInCaptureOne / "Lumora", kindFolderInCaptureOne / "Velmar Studio",
            kindFolderInCaptureOne / "Velmar"};
}

// A blank path gives an empty string. A path outside the legacy folders comes back standardized,
// as does one whose copy failed, so the caller keeps a reference to the original file.
std::string AdjustmentAssetStore::relocatedAssetPath(const std::string& path,
                                                     CaptureOneAdjustTool kind) const {
    const auto trimmed = text::trimmedWhiteSpace(path);
    if (trimmed.empty()) {
        return {};
    }
    const auto source = standardized(trimmed);
    const auto sourceComponents = componentsOf(source);
    for (const auto& folder : legacyAssetFolders(kind)) {
        const auto folderComponents = componentsOf(standardized(folder.string()));
        // The path must lie below the folder, so the folder itself does not match.
        if (folderComponents.size() >= sourceComponents.size()) {
            continue;
        }
        bool inside = true;
        for (std::size_t i = 0; i < folderComponents.size() && inside; ++i) {
            // Whole components are compared, so a folder whose name merely begins like a legacy
            // folder's is not taken for it.
            inside = text::folded(folderComponents[i]) == text::folded(sourceComponents[i]);
        }
        if (!inside) {
            continue;
        }
        auto destination = kindFolder(kind);
        // The rest of the path is carried over with its own spelling: with 5 folder components and
        // 7 in the source, components 5 and 6 are appended to the kind's folder.
        for (auto i = folderComponents.size(); i < sourceComponents.size(); ++i) {
            destination /= sourceComponents[i];
        }
        destination = standardized(destination.string());
        std::error_code error;
        fs::create_directories(destination.parent_path(), error);
        if (error) {
            return source.string();
        }
        const auto kept = copiedOrReused(source, destination);
        return kept ? kept->string() : source.string();
    }
    return source.string();
}

// Identical paths count as success without copying. They are compared as text, so both should be
// standardized beforehand.
bool copyIntoAssetFolder(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    if (!error && source != destination) {
        // copy_file's default refuses an existing destination, which is what keeps a stored
        // copy from being replaced.
        fs::copy_file(source, destination, error);
    }
    return !error;
}

std::string sanitizedFileName(std::string_view name) {
    // The ten unsafe characters, every line break, and what the Unicode data counts as illegal
    // in a name (non-characters and unassigned code points, both of category Cn).
    static const auto unsafe =
        *text::Regex::compile(R"([/:\\?%*|"<>\n\x{0B}\f\r\x{85}\x{2028}\x{2029}\p{Cn}])");
    static const auto whiteSpaceRun = *text::Regex::compile(R"(\s+)");
    static const auto dottedEnds = *text::Regex::compile(R"(^[.\s]+|[.\s]+$)");

    std::string joined;
    std::size_t start = 0;
    // Each unsafe character splits the name, and the pieces that are not blank are joined with " -
    // ": "A/B: C" gives "A - B - C", and "A//B" gives "A - B".
    const auto addPiece = [&](std::string_view piece) {
        auto trimmed = text::trimmedWhiteSpace(piece);
        if (trimmed.empty()) {
            return;
        }
        joined += joined.empty() ? trimmed : " - " + trimmed;
    };
    for (const auto& match : unsafe.allMatches(name)) {
        addPiece(name.substr(start, match.range().location - start));
        start = match.range().end();
    }
    // The text after the last match is still to be added; without a match this is the whole name.
    addPiece(name.substr(start));
    // White space is collapsed first, then dots and spaces are cut from both ends, so "..a  b."
    // gives "a b". A name with nothing left becomes "Untitled".
    auto result = dottedEnds.replacingAll(whiteSpaceRun.replacingAll(joined, " "), "");
    return result.empty() ? "Untitled" : result;
}

// Accepts a plain name or a path and uses the last component without its extension:
// "/x/Shoot.cosessiondb" and "/x/Shoot/" both give "Shoot". No name and a blank one are treated
// alike.
std::string sessionFolderName(const std::optional<std::string>& sessionName) {
    const auto trimmed = text::trimmedWhiteSpace(sessionName.value_or(""));
    if (trimmed.empty()) {
        return sanitizedFileName("Untitled Session");
    }
    auto path = fs::path(trimmed);
    // Trailing separators are stepped over, as the stem would otherwise be empty. The root check
    // ends the loop, because the root's parent is the root itself.
    while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return sanitizedFileName(path.stem().string());
}

}  // namespace lumora

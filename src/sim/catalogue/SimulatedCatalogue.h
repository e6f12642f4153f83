#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lumora::sim {

// A real session catalogue (".cosessiondb") with the tables and columns the bridge reads,
// written through SQLite so that the sqlite3 tool reads it exactly as it would read the outside
// application's file. The simulator's session documents and the bridge's tests build their
// catalogues with it. Every optional column left empty is stored as NULL, because the bridge
// must cope with NULLs the real catalogue holds.
class SimulatedCatalogue {
public:
    // A ZPATHLOCATION row: a folder relative to the session folder, or an absolute one.
    struct Location {
        std::optional<int> isRelative = 1;
        std::optional<std::string> relativePath{};
        std::optional<std::string> macRoot{};

        static Location relative(std::string relativePath);
        static Location absolute(std::optional<std::string> macRoot,
                                 std::optional<std::string> relativePath = std::nullopt);
    };

    // A ZCOLLECTION row. On the session's root collection the three child collections and the
    // three fallback destinations name the capture, selects and output folders.
    struct Collection {
        std::optional<std::int64_t> folderLocation{};
        std::optional<std::int64_t> captureCollection{};
        std::optional<std::int64_t> moveToCollection{};
        std::optional<std::int64_t> processCollection{};
        std::optional<std::int64_t> captureDestinationLocation{};
        std::optional<std::int64_t> selectsDestinationLocation{};
        std::optional<std::int64_t> processDestinationLocation{};
    };

    // One variant of an image. Without a layer, or a layer without metadata, the catalogue has
    // no rating or colour tag for it at all.
    struct Variant {
        std::optional<int> rating{};
        std::optional<int> colorTag{};
        bool hasLayer = true;
        bool hasMetadata = true;

        static Variant rated(std::optional<int> rating, std::optional<int> colorTag);
        static Variant withoutLayer();
    };

    // The rows of a session laid out the usual way: relative folders Capture, Selects, Output
    // and Trash, a collection for each of the first three and the root that names them.
    struct SessionLayout {
        std::int64_t captureLocation = 0;
        std::int64_t selectsLocation = 0;
        std::int64_t outputLocation = 0;
        std::int64_t trashLocation = 0;
        std::int64_t captureCollection = 0;
        std::int64_t selectsCollection = 0;
        std::int64_t outputCollection = 0;
        std::int64_t rootCollection = 0;
    };

    // Creates the file with empty tables; an existing file is replaced.
    static std::expected<SimulatedCatalogue, std::string> create(const std::filesystem::path& file);
    static std::expected<SimulatedCatalogue, std::string> open(const std::filesystem::path& file);

    // A session folder with its Capture, Selects, Output and Trash folders and a fresh catalogue
    // holding the standard layout, named after the document (by default the folder's name).
    static std::expected<SimulatedCatalogue, std::string> createSession(
        const std::filesystem::path& sessionFolder, SessionLayout* layout = nullptr,
        std::string_view documentName = {});
    // The same for a simulated document, keeping a catalogue that is there already (a test may
    // have filled it). Returns the catalogue file.
    static std::expected<std::filesystem::path, std::string> prepareSession(
        const std::filesystem::path& sessionFolder, std::string_view documentName);
    // A session's catalogue is named after the document: "Shoot" and "Shoot.cosessiondb" both
    // give "Shoot.cosessiondb".
    static std::filesystem::path catalogueFile(const std::filesystem::path& sessionFolder,
                                               std::string_view documentName);

    SimulatedCatalogue(SimulatedCatalogue&&) noexcept;
    SimulatedCatalogue& operator=(SimulatedCatalogue&&) noexcept;
    ~SimulatedCatalogue();

    const std::filesystem::path& file() const { return file_; }

    // Each add returns the new row's Z_PK, or 0 after a failure (see firstError).
    std::int64_t addLocation(const Location& location);
    std::int64_t addCollection(const Collection& collection);
    std::int64_t addDocumentContent(std::optional<std::int64_t> rootCollection,
                                    std::optional<int> documentType = 0);
    std::int64_t addImage(std::string_view fileName, std::optional<std::int64_t> location,
                          std::optional<int> trashed = 0);
    std::int64_t addVariant(std::int64_t image, const Variant& variant);
    std::int64_t addVariant(std::int64_t image);
    SessionLayout addStandardSession();

    // An image with one variant in one go; returns the variant's Z_PK.
    std::int64_t addImageWithVariant(std::string_view fileName, std::int64_t location,
                                     std::optional<int> rating, std::optional<int> colorTag);

    // The location row of a folder, added when the catalogue has none yet: relative to the
    // session folder when it lies inside it, else absolute.
    std::int64_t folderLocation(const std::filesystem::path& sessionFolder,
                                const std::filesystem::path& folder);
    // Drops every image with its variants, layers and metadata; locations and collections stay.
    void removeAllImages();
    // The same for one image, or for its variants alone.
    void removeImage(std::int64_t image);
    void removeVariants(std::int64_t image);
    // The image's file name and folder after a rename or a move.
    void moveImage(std::int64_t image, std::string_view fileName,
                   std::optional<std::int64_t> location);

    // Every change until the commit is one write of the file, as the outside application
    // writes a capture's rows at once; a session of thousands of images is written as fast.
    void beginChanges();
    // Keeps the changes when every one of them (and everything since the file was opened) went
    // through, else takes them all back; true when kept.
    bool commitChanges();

    void setVariantRating(std::int64_t variant, std::optional<int> rating);
    void setVariantColorTag(std::int64_t variant, std::optional<int> colorTag);
    void setImageTrashed(std::int64_t image, bool trashed);

    // The first SQLite failure since the file was opened; fixtures check it once at the end.
    const std::optional<std::string>& firstError() const { return firstError_; }

    // Holds an exclusive lock on the file while it lives, as the outside application does
    // while it writes, so that readers see the database as locked.
    class ExclusiveLock {
    public:
        ExclusiveLock(ExclusiveLock&&) noexcept;
        ExclusiveLock& operator=(ExclusiveLock&&) = delete;
        ~ExclusiveLock();

    private:
        friend class SimulatedCatalogue;
        explicit ExclusiveLock(sqlite3* connection) : connection_(connection) {}
        sqlite3* connection_ = nullptr;
    };
    static std::expected<ExclusiveLock, std::string> holdExclusiveLock(
        const std::filesystem::path& file);

private:
    SimulatedCatalogue(std::filesystem::path file, sqlite3* connection);

    struct Binding;
    std::int64_t run(std::string_view sql, const std::vector<Binding>& bindings);
    void execute(std::string_view sql);
    std::optional<std::int64_t> selectInteger(std::string_view sql, std::string_view text);
    void recordError(std::string_view what);

    std::filesystem::path file_;
    sqlite3* connection_ = nullptr;
    std::optional<std::string> firstError_{};
};

}  // namespace lumora::sim

/*
 * Writes session catalogues as SQLite files and edits their rows. The static functions create or
 * open a file, and the resulting object owns the connection until it is destroyed or moved from.
 * The add, move, set and remove methods go through run or execute, which do not throw on an SQL
 * failure but keep the first error in firstError_. Callers can therefore make many changes between
 * beginChanges and commitChanges and learn the outcome once, from the commit. ExclusiveLock uses a
 * connection of its own to keep other users off the file.
 */
#include "sim/catalogue/SimulatedCatalogue.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <system_error>
#include <utility>
#include <variant>

namespace lumora::sim {

namespace {

// Each Z_PK is an INTEGER PRIMARY KEY and thus SQLite's rowid, which is why run can return
// sqlite3_last_insert_rowid as the key. The tables declare no foreign keys, so nothing cascades:
// an image is reached from ZVARIANT, which points to a layer, which points to its metadata, and
// the remove methods must follow that chain themselves.
constexpr std::string_view schema = R"sql(
CREATE TABLE ZPATHLOCATION (Z_PK INTEGER PRIMARY KEY, ZISRELATIVE INTEGER,
    ZRELATIVEPATH VARCHAR, ZMACROOT VARCHAR);
CREATE TABLE ZCOLLECTION (Z_PK INTEGER PRIMARY KEY, ZCAPTURECOLLECTION INTEGER,
    ZMOVETOCOLLECTION INTEGER, ZPROCESSCOLLECTION INTEGER, ZFOLDERLOCATION INTEGER,
    ZCAPTUREDESTINATIONLOCATION INTEGER, ZSELECTSDESTINATIONLOCATION INTEGER,
    ZPROCESSDESTINATIONLOCATION INTEGER);
CREATE TABLE ZDOCUMENTCONTENT (Z_PK INTEGER PRIMARY KEY, ZROOTCOLLECTION INTEGER,
    ZDOCUMENTTYPE INTEGER);
CREATE TABLE ZIMAGE (Z_PK INTEGER PRIMARY KEY, ZIMAGEFILENAME VARCHAR, ZIMAGELOCATION INTEGER,
    ZISTRASHED INTEGER);
CREATE TABLE ZVARIANT (Z_PK INTEGER PRIMARY KEY, ZIMAGE INTEGER, ZADJUSTMENTLAYER INTEGER);
CREATE TABLE ZVARIANTLAYER (Z_PK INTEGER PRIMARY KEY, ZMETADATA INTEGER);
CREATE TABLE ZVARIANTMETADATA (Z_PK INTEGER PRIMARY KEY, ZBASIC_RATING INTEGER,
    ZCOLOR_TAG_INDEX INTEGER);
)sql";

std::expected<sqlite3*, std::string> openConnection(const std::filesystem::path& file, int flags) {
    sqlite3* connection = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
    if (status != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails. Its message has to be copied
        // before the connection is closed, and closing a null one does nothing.
        std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(status);
        sqlite3_close_v2(connection);
        return std::unexpected(fmt::format("{}: {}", file.string(), message));
    }
    // A simulated catalogue is rebuilt rather than recovered, so every row need not wait for
    // the disk; readers still see each committed row.
    sqlite3_exec(connection, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    return connection;
}

// Also creates the session folder itself if needed. Folders that exist are no error; at the first
// failure it stops and leaves those already made.
std::expected<void, std::string> createSessionFolders(const std::filesystem::path& folder) {
    std::error_code error;
    for (const char* child : {"Capture", "Selects", "Output", "Trash"}) {
        std::filesystem::create_directories(folder / child, error);
        if (error) {
            return std::unexpected(
                fmt::format("{}: {}", (folder / child).string(), error.message()));
        }
    }
    return {};
}

// Brings smaller integers to the type Binding takes while keeping an empty value empty, so it is
// stored as NULL and not as 0.
template <typename T>
std::optional<std::int64_t> widened(std::optional<T> value) {
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

}  // namespace

SimulatedCatalogue::Location SimulatedCatalogue::Location::relative(std::string relativePath) {
    Location location;
    location.relativePath = std::move(relativePath);
    return location;
}

// Either part may be empty and is then stored as NULL. folderLocation puts the whole path in
// macRoot and leaves the relative part out.
SimulatedCatalogue::Location SimulatedCatalogue::Location::absolute(
    std::optional<std::string> macRoot, std::optional<std::string> relativePath) {
    Location location;
    location.isRelative = 0;
    location.macRoot = std::move(macRoot);
    location.relativePath = std::move(relativePath);
    return location;
}

SimulatedCatalogue::Variant SimulatedCatalogue::Variant::rated(std::optional<int> rating,
                                                               std::optional<int> colorTag) {
    Variant variant;
    variant.rating = rating;
    variant.colorTag = colorTag;
    return variant;
}

// For such a variant addVariant writes neither a layer nor a metadata row, so later rating and
// colour tag updates find nothing to change.
SimulatedCatalogue::Variant SimulatedCatalogue::Variant::withoutLayer() {
    Variant variant;
    variant.hasLayer = false;
    return variant;
}

// One parameter of a statement, with monostate meaning NULL. Text is held as a view, so the string
// behind it must live until run returns; arguments written in the call itself do.
struct SimulatedCatalogue::Binding {
    std::variant<std::monostate, std::int64_t, std::string_view> value;

    Binding(std::optional<std::int64_t> number) {
        if (number) {
            value = *number;
        }
    }
    Binding(std::optional<std::string_view> text) {
        if (text) {
            value = *text;
        }
    }
    Binding(const std::optional<std::string>& text) {
        if (text) {
            value = std::string_view(*text);
        }
    }
};

SimulatedCatalogue::SimulatedCatalogue(std::filesystem::path file, sqlite3* connection)
    : file_(std::move(file)), connection_(connection) {}

// The source is left with a null connection, so only one object closes it. Running a statement on
// the emptied object records "the catalogue is closed".
SimulatedCatalogue::SimulatedCatalogue(SimulatedCatalogue&& other) noexcept
    : file_(std::move(other.file_)),
      connection_(std::exchange(other.connection_, nullptr)),
      firstError_(std::move(other.firstError_)) {}

SimulatedCatalogue& SimulatedCatalogue::operator=(SimulatedCatalogue&& other) noexcept {
    // Without this check a self-move would close the very connection the object is to keep.
    if (this != &other) {
        sqlite3_close_v2(connection_);
        file_ = std::move(other.file_);
        connection_ = std::exchange(other.connection_, nullptr);
        firstError_ = std::move(other.firstError_);
    }
    return *this;
}

SimulatedCatalogue::~SimulatedCatalogue() {
    sqlite3_close_v2(connection_);
}

std::expected<SimulatedCatalogue, std::string> SimulatedCatalogue::create(
    const std::filesystem::path& file) {
    std::error_code ignored;
    // An old file has to go first, because the schema's CREATE TABLE statements fail where the
    // tables already exist. Any content is lost; open keeps it.
    std::filesystem::remove(file, ignored);
    auto connection = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    SimulatedCatalogue catalogue(file, *connection);
    catalogue.execute(schema);
    // execute returns nothing, so firstError_ is the only sign that the schema failed.
    if (catalogue.firstError_) {
        return std::unexpected(*catalogue.firstError_);
    }
    return catalogue;
}

std::expected<SimulatedCatalogue, std::string> SimulatedCatalogue::open(
    const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    auto connection = openConnection(file, SQLITE_OPEN_READWRITE);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    return SimulatedCatalogue(file, *connection);
}

// Adds the extension unless the name has it in any letter case: "Shoot" becomes
// "Shoot.cosessiondb", while "Shoot.COSESSIONDB" stays as written.
std::filesystem::path SimulatedCatalogue::catalogueFile(const std::filesystem::path& sessionFolder,
                                                        std::string_view documentName) {
    std::string name(documentName);
    std::string lowered = name;
    for (char& c : lowered) {
        // tolower is undefined for negative values, which bytes above 127 can be as plain char,
        // hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!lowered.ends_with(".cosessiondb")) {
        name += ".cosessiondb";
    }
    return sessionFolder / name;
}

std::expected<SimulatedCatalogue, std::string> SimulatedCatalogue::createSession(
    const std::filesystem::path& sessionFolder, SessionLayout* layout,
    std::string_view documentName) {
    auto folder = sessionFolder.lexically_normal();
    // A trailing slash leaves the filename empty. "/work/shoot/" becomes "/work/shoot", so that
    // "shoot" can name the catalogue below.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (auto created = createSessionFolders(folder); !created) {
        return std::unexpected(created.error());
    }
    // The folder name is a temporary string seen through a view; it lives to the end of this
    // statement, and catalogueFile copies it.
    auto catalogue = create(
        catalogueFile(folder, documentName.empty() ? folder.filename().string() : documentName));
    if (!catalogue) {
        return catalogue;
    }
    const auto standard = catalogue->addStandardSession();
    // One check covers every insert of addStandardSession, since the first failure stays recorded.
    if (catalogue->firstError_) {
        return std::unexpected(*catalogue->firstError_);
    }
    // Filled on success only; callers that do not need the row keys pass null.
    if (layout) {
        *layout = standard;
    }
    return catalogue;
}

std::expected<std::filesystem::path, std::string> SimulatedCatalogue::prepareSession(
    const std::filesystem::path& sessionFolder, std::string_view documentName) {
    const auto file = catalogueFile(sessionFolder, documentName);
    std::error_code error;
    // An existing catalogue keeps its rows, and only missing folders are added. createSession
    // would replace the file.
    if (std::filesystem::exists(file, error)) {
        if (auto created = createSessionFolders(sessionFolder); !created) {
            return std::unexpected(created.error());
        }
        return file;
    }
    auto created = createSession(sessionFolder, nullptr, documentName);
    if (!created) {
        return std::unexpected(created.error());
    }
    // Only the path leaves this function; the new catalogue's connection closes as it returns.
    return created->file();
}

std::int64_t SimulatedCatalogue::addLocation(const Location& location) {
    return run("INSERT INTO ZPATHLOCATION (ZISRELATIVE, ZRELATIVEPATH, ZMACROOT) VALUES (?, ?, ?)",
               {widened(location.isRelative), location.relativePath, location.macRoot});
}

std::int64_t SimulatedCatalogue::addCollection(const Collection& collection) {
    // The values follow the order of the column list, so a change to one needs the same change in
    // the other.
    return run(
        "INSERT INTO ZCOLLECTION (ZFOLDERLOCATION, ZCAPTURECOLLECTION, ZMOVETOCOLLECTION, "
        "ZPROCESSCOLLECTION, ZCAPTUREDESTINATIONLOCATION, ZSELECTSDESTINATIONLOCATION, "
        "ZPROCESSDESTINATIONLOCATION) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {collection.folderLocation, collection.captureCollection, collection.moveToCollection,
         collection.processCollection, collection.captureDestinationLocation,
         collection.selectsDestinationLocation, collection.processDestinationLocation});
}

std::int64_t SimulatedCatalogue::addDocumentContent(std::optional<std::int64_t> rootCollection,
                                                    std::optional<int> documentType) {
    return run("INSERT INTO ZDOCUMENTCONTENT (ZROOTCOLLECTION, ZDOCUMENTTYPE) VALUES (?, ?)",
               {rootCollection, widened(documentType)});
}

std::int64_t SimulatedCatalogue::addImage(std::string_view fileName,
                                          std::optional<std::int64_t> location,
                                          std::optional<int> trashed) {
    return run("INSERT INTO ZIMAGE (ZIMAGEFILENAME, ZIMAGELOCATION, ZISTRASHED) VALUES (?, ?, ?)",
               {std::optional<std::string_view>(fileName), location, widened(trashed)});
}

// Rows are written from the inside out, metadata, layer, variant, because each stores the key of
// the one before. Without metadata the layer's ZMETADATA is NULL; without a layer ZADJUSTMENTLAYER
// is NULL and no metadata is written.
std::int64_t SimulatedCatalogue::addVariant(std::int64_t image, const Variant& variant) {
    std::optional<std::int64_t> layer;
    if (variant.hasLayer) {
        std::optional<std::int64_t> metadata;
        if (variant.hasMetadata) {
            metadata =
                run("INSERT INTO ZVARIANTMETADATA (ZBASIC_RATING, ZCOLOR_TAG_INDEX) VALUES (?, ?)",
                    {widened(variant.rating), widened(variant.colorTag)});
        }
        layer = run("INSERT INTO ZVARIANTLAYER (ZMETADATA) VALUES (?)", {metadata});
    }
    return run("INSERT INTO ZVARIANT (ZIMAGE, ZADJUSTMENTLAYER) VALUES (?, ?)",
               {std::optional<std::int64_t>(image), layer});
}

std::int64_t SimulatedCatalogue::addVariant(std::int64_t image) {
    return addVariant(image, Variant{});
}

std::int64_t SimulatedCatalogue::addImageWithVariant(std::string_view fileName,
                                                     std::int64_t location,
                                                     std::optional<int> rating,
                                                     std::optional<int> colorTag) {
    return addVariant(addImage(fileName, location), Variant::rated(rating, colorTag));
}

// Locations come first, then the collections that refer to them, then the root that refers to
// both, and last the document content that names the root. Each step needs keys from the earlier
// ones.
SimulatedCatalogue::SessionLayout SimulatedCatalogue::addStandardSession() {
    const auto relativeFolder = [this](std::string name) {
        return addLocation(Location::relative(std::move(name)));
    };
    const auto folderCollection = [this](std::int64_t location) {
        Collection collection;
        collection.folderLocation = location;
        return addCollection(collection);
    };
    SessionLayout layout;
    layout.captureLocation = relativeFolder("Capture");
    layout.selectsLocation = relativeFolder("Selects");
    layout.outputLocation = relativeFolder("Output");
    // Trash gets a location but no collection, and the root does not refer to it.
    layout.trashLocation = relativeFolder("Trash");
    layout.captureCollection = folderCollection(layout.captureLocation);
    layout.selectsCollection = folderCollection(layout.selectsLocation);
    layout.outputCollection = folderCollection(layout.outputLocation);
    Collection root;
    root.captureCollection = layout.captureCollection;
    root.moveToCollection = layout.selectsCollection;
    root.processCollection = layout.outputCollection;
    root.captureDestinationLocation = layout.captureLocation;
    root.selectsDestinationLocation = layout.selectsLocation;
    root.processDestinationLocation = layout.outputLocation;
    layout.rootCollection = addCollection(root);
    addDocumentContent(layout.rootCollection, 0);
    return layout;
}

// Finds the row for a folder or adds one, so repeated calls give the same key. Paths are compared
// as text only: the disk is not consulted and symbolic links are not resolved.
std::int64_t SimulatedCatalogue::folderLocation(const std::filesystem::path& sessionFolder,
                                                const std::filesystem::path& folder) {
    const auto session = sessionFolder.lexically_normal();
    const auto relative = folder.lexically_normal().lexically_relative(session);
    // For session "/s", folder "/s/Capture" gives "Capture" and is inside; "/other" gives
    // "../other" and is stored as an absolute path.
    const bool inside = !relative.empty() && *relative.begin() != "..";
    std::string text = inside ? relative.string() : folder.lexically_normal().string();
    // The session folder itself comes out as "." and is stored as an empty relative path.
    if (text == ".") {
        text.clear();
    }
    // Trailing slashes would make a second row for the same folder. The size check keeps the root
    // "/" from becoming empty.
    while (text.size() > 1 && text.ends_with('/')) {
        text.pop_back();
    }
    // IFNULL makes rows with a NULL path and rows with an empty one count as the same folder.
    const auto sql = inside ? std::string_view(
                                  "SELECT Z_PK FROM ZPATHLOCATION WHERE ZISRELATIVE = 1 "
                                  "AND IFNULL(ZRELATIVEPATH, '') = ?")
                            : std::string_view(
                                  "SELECT Z_PK FROM ZPATHLOCATION WHERE ZISRELATIVE = 0 "
                                  "AND ZMACROOT = ? AND IFNULL(ZRELATIVEPATH, '') = ''");
    if (const auto existing = selectInteger(sql, text)) {
        return *existing;
    }
    return addLocation(inside ? Location::relative(text) : Location::absolute(text));
}

// Locations, collections and the document content stay, so the session can take new images
// straight away.
void SimulatedCatalogue::removeAllImages() {
    execute(
        "DELETE FROM ZVARIANTMETADATA; DELETE FROM ZVARIANTLAYER; DELETE FROM ZVARIANT; "
        "DELETE FROM ZIMAGE;");
}

// Metadata and layers are found through the ZVARIANT rows, so those must be deleted last;
// otherwise the inner rows would be left behind with nothing pointing to them.
void SimulatedCatalogue::removeVariants(std::int64_t image) {
    const std::optional<std::int64_t> row = image;
    run("DELETE FROM ZVARIANTMETADATA WHERE Z_PK IN (SELECT vl.ZMETADATA FROM ZVARIANT v JOIN "
        "ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK WHERE v.ZIMAGE = ?)",
        {row});
    run("DELETE FROM ZVARIANTLAYER WHERE Z_PK IN (SELECT ZADJUSTMENTLAYER FROM ZVARIANT WHERE "
        "ZIMAGE = ?)",
        {row});
    run("DELETE FROM ZVARIANT WHERE ZIMAGE = ?", {row});
}

// Takes four statements. Outside beginChanges and commitChanges each one commits by itself, and
// another connection can see the steps in between.
void SimulatedCatalogue::removeImage(std::int64_t image) {
    removeVariants(image);
    run("DELETE FROM ZIMAGE WHERE Z_PK = ?", {std::optional<std::int64_t>(image)});
}

// Both columns are always written: an empty location sets ZIMAGELOCATION to NULL and does not keep
// the old one.
void SimulatedCatalogue::moveImage(std::int64_t image, std::string_view fileName,
                                   std::optional<std::int64_t> location) {
    run("UPDATE ZIMAGE SET ZIMAGEFILENAME = ?, ZIMAGELOCATION = ? WHERE Z_PK = ?",
        {std::optional<std::string_view>(fileName), location, std::optional<std::int64_t>(image)});
}

// IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not at the
// first change. The failure is recorded and makes commitChanges return false.
void SimulatedCatalogue::beginChanges() {
    execute("BEGIN IMMEDIATE");
}

bool SimulatedCatalogue::commitChanges() {
    // Any error recorded on this object counts, even one from before beginChanges, since
    // committing does not clear firstError_.
    if (firstError_) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    execute("COMMIT");
    // A failed COMMIT can leave the transaction open, so it is rolled back to free the lock.
    if (firstError_) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Expects a statement with one text parameter and returns the first column of its first row. No
// row gives nullopt.
std::optional<std::int64_t> SimulatedCatalogue::selectInteger(std::string_view sql,
                                                              std::string_view text) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        recordError(sqlite3_errmsg(connection_));
        return std::nullopt;
    }
    sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    std::optional<std::int64_t> value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

// Follows variant, layer and metadata to the row that holds the rating. If the variant has no
// metadata, no row changes and no error is recorded. An empty rating is written as NULL.
void SimulatedCatalogue::setVariantRating(std::int64_t variant, std::optional<int> rating) {
    run("UPDATE ZVARIANTMETADATA SET ZBASIC_RATING = ? WHERE Z_PK = (SELECT vl.ZMETADATA FROM "
        "ZVARIANT v JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK WHERE v.Z_PK = ?)",
        {widened(rating), std::optional<std::int64_t>(variant)});
}

void SimulatedCatalogue::setVariantColorTag(std::int64_t variant, std::optional<int> colorTag) {
    run("UPDATE ZVARIANTMETADATA SET ZCOLOR_TAG_INDEX = ? WHERE Z_PK = (SELECT vl.ZMETADATA FROM "
        "ZVARIANT v JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK WHERE v.Z_PK = ?)",
        {widened(colorTag), std::optional<std::int64_t>(variant)});
}

// Writes 1 or 0, whereas addImage can leave the column NULL.
void SimulatedCatalogue::setImageTrashed(std::int64_t image, bool trashed) {
    run("UPDATE ZIMAGE SET ZISTRASHED = ? WHERE Z_PK = ?",
        {std::optional<std::int64_t>(trashed ? 1 : 0), std::optional<std::int64_t>(image)});
}

SimulatedCatalogue::ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

// Nothing was written through this connection, so the rollback serves only to release the lock. A
// moved-from lock has no connection and does nothing.
SimulatedCatalogue::ExclusiveLock::~ExclusiveLock() {
    if (connection_) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(connection_);
    }
}

std::expected<SimulatedCatalogue::ExclusiveLock, std::string> SimulatedCatalogue::holdExclusiveLock(
    const std::filesystem::path& file) {
    auto connection = openConnection(file, SQLITE_OPEN_READWRITE);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    // Wrapped before BEGIN runs, so the connection is closed on the failure path as well. The
    // rollback then finds no transaction, and its result is ignored.
    ExclusiveLock lock(*connection);
    char* message = nullptr;
    if (sqlite3_exec(*connection, "BEGIN EXCLUSIVE", nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's own memory: it is copied first and then released with
        // sqlite3_free, which accepts null.
        std::string error = message ? message : "BEGIN EXCLUSIVE failed";
        sqlite3_free(message);
        return std::unexpected(error);
    }
    return lock;
}

// Runs one statement that returns no rows. The result is 0 on failure and otherwise the key of the
// connection's last insert, so it means something only after an INSERT; the update and delete
// methods ignore it.
std::int64_t SimulatedCatalogue::run(std::string_view sql, const std::vector<Binding>& bindings) {
    if (!connection_) {
        recordError("the catalogue is closed");
        return 0;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        recordError(sqlite3_errmsg(connection_));
        return 0;
    }
    // SQLite numbers parameters from 1, so the first binding fills the first question mark.
    int index = 1;
    for (const auto& binding : bindings) {
        if (const auto* number = std::get_if<std::int64_t>(&binding.value)) {
            sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string_view>(&binding.value)) {
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
        ++index;
    }
    const int status = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // A single step completes an INSERT, UPDATE or DELETE with SQLITE_DONE. Anything else, a
    // returned row included, counts as a failure.
    if (status != SQLITE_DONE) {
        recordError(sqlite3_errmsg(connection_));
        return 0;
    }
    return sqlite3_last_insert_rowid(connection_);
}

// Takes several statements at once, which run does not, and stops at the first that fails. Earlier
// ones keep their effect unless a transaction surrounds them.
void SimulatedCatalogue::execute(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs text ending in a null character, which a string_view does not promise.
    const std::string statements(sql);
    if (sqlite3_exec(connection_, statements.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        recordError(message ? message : "statement failed");
        sqlite3_free(message);
    }
}

void SimulatedCatalogue::recordError(std::string_view what) {
    // Later errors are dropped, so the message that reaches the caller is the one from where
    // things first went wrong.
    if (!firstError_) {
        firstError_ = fmt::format("{}: {}", file_.string(), what);
    }
}

}  // namespace lumora::sim

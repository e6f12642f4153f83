/*
 * Answers the scripts that list open sessions and the one that stores a capture done script, and
 * mirrors each session's images into its catalogue. The three handlers share one signature, work
 * on the same SimulatedCaptureOneState, and answer with text or a raised error. Both listings walk
 * the documents in order and pass over kinds other than "session". The catalogue sync runs apart
 * from the handlers and compares images with those last written, so an unchanged session is not
 * rewritten.
 */
#include "sim/SimulatedSessions.h"

#include <filesystem>

#include "captureone/CaptureDoneScripts.h"
#include "captureone/OpenSessionsScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/SimulatedCatalogue.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;

// `POSIX path of (... as alias)`: a folder reads with a trailing "/", and only when it exists
// (the alias cannot be made otherwise, and the script's `try` leaves the text empty).
std::string posixFolderPath(const std::filesystem::path& folder) {
    // With an error_code, is_directory answers false on a failed lookup instead of throwing, so an
    // unreadable folder reads as empty.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return {};
    }
    auto path = folder.string();
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path;
}

// The separator goes before every part but the first, and empty parts keep theirs: {"a", "", "c"}
// with "|" gives "a||c". Field positions in a row rely on this.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            text += separator;
        }
        text += parts[index];
    }
    return text;
}

SimulatedReply openSessionDocuments(SimulatedCaptureOneState& state, const platform::Script&) {
    std::vector<std::string> rows;
    for (const auto& document : state.documents) {
        if (document.kind != "session") {
            continue;
        }
        rows.push_back(joined({document.identifier, document.name, posixFolderPath(document.folder),
                               posixFolderPath(document.captures),
                               posixFolderPath(document.selects), posixFolderPath(document.output)},
                              scripts::fieldMarker));
    }
    // This reply also covers open documents of which none is a session.
    return SimulatedReply::returning(rows.empty() ? std::string(scripts::noDocumentsReply)
                                                  : joined(rows, scripts::rowMarker));
}

// The folder path stands in for a missing identifier. A session with neither is left out, so there
// can be fewer keys here than rows in openSessionDocuments.
SimulatedReply openSessionKeys(SimulatedCaptureOneState& state, const platform::Script&) {
    std::vector<std::string> keys;
    for (const auto& document : state.documents) {
        if (document.kind != "session") {
            continue;
        }
        auto key =
            document.identifier.empty() ? posixFolderPath(document.folder) : document.identifier;
        if (!key.empty()) {
            keys.push_back(std::move(key));
        }
    }
    return SimulatedReply::returning(keys.empty() ? std::string(scripts::noDocumentsReply)
                                                  : joined(keys, scripts::rowMarker));
}

void syncSessionCatalogue(SimulatedDocument& document) {
    if (document.kind != "session" || document.catalogue.empty() ||
        document.catalogueImages == document.captureState.images) {
        return;
    }
    // A catalogue that does not open leaves catalogueImages as it was, so the next sync still sees
    // a difference and tries again.
    auto catalogue = SimulatedCatalogue::open(document.catalogue);
    if (!catalogue) {
        return;
    }
    // The catalogue is refilled from scratch. Without clearing it first, images kept since the
    // last sync would be added a second time.
    catalogue->removeAllImages();
    for (const auto& image : document.captureState.images) {
        const auto location = catalogue->folderLocation(document.folder, image.file.parent_path());
        const auto row = catalogue->addImage(image.file.filename().string(), location);
        for (const auto& variant : image.variants) {
            catalogue->addVariant(
                row, SimulatedCatalogue::Variant::rated(variant.rating, variant.colorTag));
        }
    }
    // Recorded only after the refill, as the state that the next call compares against.
    document.catalogueImages = document.captureState.images;
}

SimulatedReply registerCaptureDoneScript(SimulatedCaptureOneState& state,
                                         const platform::Script& script) {
    const auto path = script.textArgument("scriptPath").value_or("");
    std::error_code error;
    // A missing argument, a folder and a path that does not exist all end here, and the script
    // registered earlier stays in place.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return SimulatedReply::raising("File " + path + " wasn't found.", -43);
    }
    state.captureDoneScript = std::filesystem::path(path);
    return SimulatedReply::returning(path);
}

}  // namespace

void syncSessionCatalogues(SimulatedCaptureOneState& state) {
    for (auto& document : state.documents) {
        syncSessionCatalogue(document);
    }
}

void registerSessionHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::openSessionDocuments), openSessionDocuments);
    registry.add(std::string(names::openSessionKeys), openSessionKeys);
    registry.add(std::string(names::registerCaptureDoneScript), registerCaptureDoneScript);
}

}  // namespace lumora::sim

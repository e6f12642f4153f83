/*
 * Answers the scripts that list the open sessions and set the capture done script, and brings the
 * session catalogues up to date. Both listings walk the documents in their stored order, pass over
 * those whose kind is not "session", clean the markers out of the text and join the rows into one
 * reply. The handlers become reachable once registerSessionHandlers has put them under their
 * template names; syncSessionCatalogues is called directly instead.
 */
#include "sim/documents/SimulatedSessions.h"

#include <filesystem>

#include "captureone/documents/CaptureDoneScripts.h"
#include "captureone/documents/OpenSessionsScripts.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/documents/detail/PosixFolderPath.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;

SimulatedReply openSessionDocuments(SimulatedCaptureOneState& state, const platform::Script&) {
    std::vector<std::string> rows;
    for (const auto& document : state.documents) {
        if (document.kind != "session") {
            continue;
        }
        // Both markers are handed over for cleaning because a document name that contained one
        // would shift the columns or split the row for whoever parses the reply.
        rows.push_back(lumora::detail::joinedCleanedReplyFields(
            {document.identifier, document.name, detail::posixFolderPath(document.folder),
             detail::posixFolderPath(document.captures), detail::posixFolderPath(document.selects),
             detail::posixFolderPath(document.output)},
            scripts::fieldMarker, {scripts::fieldMarker, scripts::rowMarker}));
    }
    // Open documents that are not sessions leave the rows empty too, so they get the same reply as
    // no document at all.
    return SimulatedReply::returning(rows.empty()
                                         ? std::string(scripts::noDocumentsReply)
                                         : lumora::detail::joinedReply(rows, scripts::rowMarker));
}

SimulatedReply openSessionKeys(SimulatedCaptureOneState& state, const platform::Script&) {
    std::vector<std::string> keys;
    for (const auto& document : state.documents) {
        if (document.kind != "session") {
            continue;
        }
        // The folder path stands in for a missing identifier. It is itself empty when the folder
        // does not exist, and such a session is left out, so this listing can be shorter than the
        // one above.
        auto key = document.identifier.empty() ? detail::posixFolderPath(document.folder)
                                               : document.identifier;
        if (!key.empty()) {
            keys.push_back(
                lumora::detail::cleanedReplyField(key, {scripts::fieldMarker, scripts::rowMarker}));
        }
    }
    return SimulatedReply::returning(keys.empty()
                                         ? std::string(scripts::noDocumentsReply)
                                         : lumora::detail::joinedReply(keys, scripts::rowMarker));
}

SimulatedReply registerCaptureDoneScript(SimulatedCaptureOneState& state,
                                         const platform::Script& script) {
    const auto path = script.textArgument("scriptPath").value_or("");
    std::error_code error;
    // With an error code the check answers false instead of throwing, and a folder is refused like
    // a missing file. The setting keeps its earlier value in that case.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return SimulatedReply::raising("File " + path + " wasn't found.", -43);
    }
    state.captureDoneScript = std::filesystem::path(path);
    return SimulatedReply::returning(path);
}

}  // namespace

void syncSessionCatalogues(SimulatedCaptureOneState& state) {
    for (auto& document : state.documents) {
        if (document.kind == "session") {
            syncSessionCatalogue(document.catalogue, document.folder, document.captureState.images,
                                 document.catalogueRows);
        }
    }
}

void registerSessionHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::openSessionDocuments), openSessionDocuments);
    registry.add(std::string(names::openSessionKeys), openSessionKeys);
    registry.add(std::string(names::registerCaptureDoneScript), registerCaptureDoneScript);
}

}  // namespace lumora::sim

/*
 * Answers the document scripts from the simulator's state instead of a running Capture One. Each
 * handler receives the state and the script, finds its document and returns the text the script
 * would print, or raises an error. Folder and activation requests may name a document, while the
 * show requests work on the current one. Showing a file first browses to its folder as showing a
 * folder does, then selects the file among the images found there.
 */
#include "sim/documents/SimulatedDocumentHandlers.h"

#include <filesystem>

#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "sim/documents/detail/PosixFolderPath.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;
namespace names = scripts::templates;

// The images Capture One lists after browsing to a folder: its image files.
std::vector<fs::path> imagesInFolder(const fs::path& folder) {
    // Lists the folder itself without its subfolders, in whatever order the file system gives. A
    // folder that cannot be read gives an empty list.
    std::vector<fs::path> images;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // The extension is looked up in lower case without its dot, so "A.JPG" is looked up as
        // "jpg"; the size check leaves out names with no extension or a bare dot.
        const std::string extension = text::lowercased(entry->path().extension().string());
        if (entry->is_regular_file(error) && extension.size() > 1 &&
            SessionCatalogue::selectableTaggedImageExtensions().contains(extension.substr(1))) {
            images.push_back(entry->path());
        }
    }
    return images;
}

// `browse docRef to path`: fails for a folder that is not there.
bool browse(SimulatedDocument& document, const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    // Set only after the check, so a failed browse leaves the former folder in place.
    document.browsedFolder = folder;
    return true;
}

// Without a current document the reply is an empty name, not an error.
SimulatedReply currentDocumentName(SimulatedCaptureOneState& state, const platform::Script&) {
    SimulatedDocument* document = state.currentDocument();
    return SimulatedReply::returning(document ? document->name : "");
}

// Raises a different error for no open document at all than for a named one that is not open. The
// reply is a single line whose five fields are told apart by tabs and by their order alone.
SimulatedReply documentFolders(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::raising("No Capture One document is open");
    }
    SimulatedDocument* document = detail::boundDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::raising("Capture One document is not open");
    }
    return SimulatedReply::returning(document->name + "\t" +
                                     detail::posixFolderPath(document->folder) + "\t" +
                                     detail::posixFolderPath(document->captures) + "\t" +
                                     detail::posixFolderPath(document->selects) + "\t" +
                                     detail::posixFolderPath(document->output));
}

// Failure is the text "false" here, never a raised error.
SimulatedReply activateDocument(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("false");
    }
    SimulatedDocument* document = detail::boundDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("false");
    }
    // A document that is current already is answered before either identifier is written.
    if (SimulatedDocument* current = state.currentDocument();
        current && current->identifier == document->identifier) {
        return SimulatedReply::returning("true");
    }
    state.currentDocumentID = document->identifier;
    state.frontWindowDocumentID = document->identifier;
    return SimulatedReply::returning("true");
}

// The show scripts bring Capture One to the front and browse its current document to the
// folder; none when that worked, else the script's reply.
std::optional<SimulatedReply> browseCurrentDocument(SimulatedCaptureOneState& state,
                                                    const platform::Script& script) {
    // Set before anything can fail, so a show that ends in an error still brings the application
    // to the front.
    state.frontmost = true;
    SimulatedDocument* document = state.currentDocument();
    if (document == nullptr) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    // A missing argument becomes an empty path, which is no directory and so ends in the same
    // error reply.
    if (!browse(*document, script.textArgument("folderPath").value_or(""))) {
        return SimulatedReply::returning("ERROR:The folder could not be found.");
    }
    return std::nullopt;
}

SimulatedReply showFolder(SimulatedCaptureOneState& state, const platform::Script& script) {
    return browseCurrentDocument(state, script).value_or(SimulatedReply::returning("OK"));
}

SimulatedReply showFile(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (auto failed = browseCurrentDocument(state, script)) {
        return *failed;
    }
    // The script's wait between browsing and selecting passes on the state's clock; without a
    // clock there is no wait.
    if (state.clock != nullptr) {
        state.clock->sleepFor(0.25);
    }
    // Both dereferences rely on browseCurrentDocument having returned none: it does so only after
    // finding a current document and setting its folder.
    SimulatedDocument& document = *state.currentDocument();
    const fs::path file = script.textArgument("filePath").value_or("");
    for (const auto& image : imagesInFolder(*document.browsedFolder)) {
        // Paths are compared as written, not resolved: after browsing to "/s/Capture",
        // "/s/Capture/a.jpg" can match but "/s/./Capture/a.jpg" cannot.
        if (image == file) {
            document.selectedImage = image;
            return SimulatedReply::returning("OK");
        }
    }
    return SimulatedReply::returning(
        "ERROR:File was not found in the current Capture One collection");
}

}  // namespace

// The named handlers are local to this file, so other code reaches them only through the registry.
void registerDocumentHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::applicationName),
                 [](SimulatedCaptureOneState& state, const platform::Script&) {
                     return SimulatedReply::returning(state.applicationName);
                 });
    registry.add(std::string(names::currentDocumentName), currentDocumentName);
    registry.add(std::string(names::documentFolders), documentFolders);
    registry.add(std::string(names::activateDocument), activateDocument);
    registry.add(std::string(names::showFolder), showFolder);
    registry.add(std::string(names::showFile), showFile);
}

}  // namespace lumora::sim

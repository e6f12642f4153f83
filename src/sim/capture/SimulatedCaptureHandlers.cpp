/*
 * Answers the capture scripts from simulated state and takes simulated shots that write real
 * files. A handler first gets its document through scriptDocument, which also registers captures
 * that have come due. Shots from the capture script, captureOnCamera and pressShutter all go
 * through shotImage, which writes the file and advances the counter. Those to be listed then pass
 * through listShot, which queues them until the latency is over. Later queries read
 * lastCapturedFile, which is set when a queued shot is registered, not when it is taken.
 */
#include "sim/capture/SimulatedCaptureHandlers.h"

#include <algorithm>

#include "captureone/capture/CaptureOneCaptureScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;
namespace names = scripts::templates;
using detail::boundDocument;

// The ASCII record separator stands between the values of a reply, since paths, formats and names
// may contain spaces and printable punctuation themselves.
const std::string field = "\x1e";

std::string counterText(std::int64_t value) {
    return std::to_string(value);
}

// `POSIX path of ((last captured file of docRef) as alias)`: fails when nothing was captured
// or the file is gone.
std::optional<std::string> lastCapturedAlias(SimulatedDocument& document) {
    const auto& file = document.captureState.lastCapturedFile;
    if (!file || !detail::fileExists(*file)) {
        return std::nullopt;
    }
    return file->string();
}

// The document `docRef` is bound to once the script's guard passed, with the captures that
// came in meanwhile registered; none when no document is open, or the named one is not.
SimulatedDocument* scriptDocument(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = state.documents.empty() ? nullptr : boundDocument(state, script);
    if (document != nullptr) {
        detail::registerDueCaptures(state, *document);
    }
    return document;
}

SimulatedImage* primaryVariantImage(SimulatedDocument& document) {
    auto& captures = document.captureState;
    if (!captures.primaryVariantID) {
        return nullptr;
    }
    return captures.variant(*captures.primaryVariantID).first;
}

// Looks in the application's current document, which need not be the one the script is bound to.
// Of several selected variants, the first in image order counts.
SimulatedImage* firstSelectedImage(SimulatedCaptureOneState& state) {
    SimulatedDocument* current = state.currentDocument();
    if (current == nullptr) {
        return nullptr;
    }
    auto selected = current->captureState.selectedVariants();
    return selected.empty() ? nullptr : selected.front().first;
}

// Sends the last capture's path, the format, the name and the increment, in that order. Without a
// usable capture the path is empty but its separator stays, so the other values keep their
// positions.
SimulatedReply captureNamingState(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    const auto& naming = document->captureState.naming;
    return SimulatedReply::returning(lastCapturedAlias(*document).value_or("") + field +
                                     naming.format + field + naming.name + field +
                                     counterText(naming.increment));
}

SimulatedReply captureNameFormat(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    return SimulatedReply::returning(document ? document->captureState.naming.format : "");
}

// The shot's image with its file written into the document's capture folder, not listed in the
// document yet; the capture counter moves on.
SimulatedImage shotImage(SimulatedCaptureOneState& state, SimulatedDocument& document) {
    auto& captures = document.captureState;
    // This may move the counter past names already taken, so it has to run before the increment
    // below. With counter 3, increment 1 and files 0003 and 0004 present, the shot becomes 0005
    // and the counter ends at 6.
    const std::string fileName = captures.freeCaptureFileName(document.captures);
    SimulatedImage image = addSimulatedImage(captures, document.identifier, document.captures,
                                             fileName, captures.captureFileBytes);
    // `image` is a copy of the entry addSimulatedImage appended. Removing the original keeps the
    // shot out of lookups until it is registered, and keeps it from being listed twice then.
    captures.images.pop_back();
    image.refusesRename = captures.newCapturesRefuseRename;
    for (auto& variant : image.variants) {
        variant.refusesColorTag = captures.newCapturesRefuseColorTag;
    }
    // The shot carries the body's exposure in its EXIF data.
    if (const SimulatedCamera* body = detail::activeCamera(state, document)) {
        document.imageExposures.push_back({.path = image.file.string(),
                                           .iso = body->iso,
                                           .shutter = body->shutter,
                                           .aperture = body->aperture});
    }
    captures.naming.counter += captures.naming.increment;
    ++state.capturesTaken;
    return image;
}

// The document lists the shot once the capture latency has passed.
void listShot(SimulatedCaptureOneState& state, SimulatedDocument& document, SimulatedImage image) {
    auto& captures = document.captureState;
    // At uptime 12 with a latency of 1.5 the shot is due at 13.5. The queue entry holds only the
    // identifier and the image waits in unregisteredImages, so registration needs both.
    const double readyAt = detail::workflowUptime(state) + captures.captureLatency;
    captures.pendingCaptures.push_back({image.identifier, readyAt});
    captures.unregisteredImages.push_back(std::move(image));
    detail::registerDueCaptures(state, document);
}

// Replies "true" for a shot whose file never arrives or is never listed, and "false" when no
// document is open, the camera refuses or the document has no capture folder.
SimulatedReply capture(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("false");
    }
    state.currentDocumentID = document->identifier;
    auto& captures = document->captureState;
    if (captures.refusesCapture || document->captures.empty()) {
        return SimulatedReply::returning("false");
    }
    std::optional<SimulatedCaptureFault> fault;
    // A fault leaves the queue only after the refusal checks, so a refused capture keeps it for
    // the next shot. With an empty queue `fault` has no value and matches none of the comparisons
    // below.
    if (!captures.captureFaults.empty()) {
        fault = captures.captureFaults.front();
        captures.captureFaults.erase(captures.captureFaults.begin());
    }
    SimulatedImage image = shotImage(state, *document);
    if (fault == SimulatedCaptureFault::fileNeverArrives) {
        // shotImage has already written the file and used up a counter value; only the file is
        // taken back.
        std::error_code ignored;
        fs::remove(image.file, ignored);
        return SimulatedReply::returning("true");
    }
    if (fault == SimulatedCaptureFault::staysBaseline) {
        // The file is on disk, but the document never lists it as its last capture.
        return SimulatedReply::returning("true");
    }
    listShot(state, *document, std::move(image));
    // The shot is queued before the answer is dropped, so a later query can still find it.
    if (fault == SimulatedCaptureFault::unanswered) {
        return SimulatedReply::lost();
    }
    return SimulatedReply::returning("true");
}

// Replies with nothing while the last capture is still `knownPath`, so a caller can ask again
// until a new file shows up. The counter sent has already moved on: after a capture numbered 7
// with increment 1 it is 8.
SimulatedReply lastCaptureWithCounter(SimulatedCaptureOneState& state,
                                      const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    auto path = lastCapturedAlias(*document);
    if (!path || *path == script.textArgument("knownPath").value_or("")) {
        return SimulatedReply::returning("");
    }
    return SimulatedReply::returning(*path + field +
                                     counterText(document->captureState.naming.counter));
}

// The identifier is left empty when no listed image has the path; the remaining values are still
// sent in their places.
SimulatedReply lastCaptureDetails(SimulatedCaptureOneState& state, const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    auto path = lastCapturedAlias(*document);
    if (!path) {
        return SimulatedReply::returning("");
    }
    auto& captures = document->captureState;
    SimulatedImage* image = captures.imageAtPath(*path);
    if (image == nullptr) {
        SimulatedImage* primary = primaryVariantImage(*document);
        image = primary != nullptr && primary->file == *path ? primary : nullptr;
    }
    const auto& naming = captures.naming;
    return SimulatedReply::returning(*path + field + (image ? image->identifier : "") + field +
                                     naming.format + field + counterText(naming.counter) + field +
                                     counterText(naming.increment) + field + naming.name);
}

// `set name of image`: the file is renamed on disk; a name given without the file's extension
// keeps it.
bool renameImage(SimulatedDocument& document, SimulatedImage& image, const std::string& newName) {
    if (image.refusesRename || newName.empty()) {
        return false;
    }
    std::string fileName = newName;
    const std::string extension = image.file.extension().string();
    // The comparison respects case. For a ".CR3" file "Look_0001" becomes "Look_0001.CR3", and
    // "Look 1.2" becomes "Look 1.2.CR3", because its own extension reads as ".2".
    if (!extension.empty() && !fs::path(fileName).extension().string().ends_with(extension)) {
        fileName += extension;
    }
    const fs::path renamed = image.file.parent_path() / fileName;
    std::error_code error;
    // The error_code form reports failure without throwing, and the image and lastCapturedFile
    // change only after success, so a failed rename leaves them as they were.
    fs::rename(image.file, renamed, error);
    if (error) {
        return false;
    }
    // Compared while image.file still holds the old path. Without this update lastCapturedAlias
    // would find the old file gone and report no capture.
    if (document.captureState.lastCapturedFile == image.file) {
        document.captureState.lastCapturedFile = renamed;
    }
    image.file = renamed;
    image.name = fileName;
    return true;
}

// Finds the image by path, renames it, then sets its colour tag. The tag is tried even after a
// failed rename, so a "false" reply can still leave one of the two applied.
SimulatedReply renameAndTagCapture(SimulatedCaptureOneState& state,
                                   const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("false");
    }
    const fs::path target = script.textArgument("targetPath").value_or("");
    SimulatedImage* image = nullptr;
    // A shot waiting out its latency is not among the images yet, so each round registers due
    // captures before looking. Twenty misses pause for 20 × 0.08 = 1.6 in all.
    for (int attempt = 0; attempt < 20 && image == nullptr; ++attempt) {
        detail::registerDueCaptures(state, *document);
        image = document->captureState.imageAtPath(target);
        if (image == nullptr) {
            detail::pause(state, 0.08);
        }
    }
    if (image == nullptr) {
        SimulatedImage* primary = primaryVariantImage(*document);
        image = primary != nullptr && primary->file == target ? primary : nullptr;
    }
    if (image == nullptr) {
        SimulatedImage* selected = firstSelectedImage(state);
        image = selected != nullptr && selected->file == target ? selected : nullptr;
    }
    if (image == nullptr) {
        return SimulatedReply::returning("false");
    }

    // Both start true so that a step the script did not ask for cannot turn the reply to "false".
    bool renameOK = true;
    bool tagOK = true;
    const std::string directName = script.textArgument("directName").value_or("");
    const std::string suffix = script.textArgument("renameSuffix").value_or("");
    if (!directName.empty() || !suffix.empty()) {
        // Worked out once before the retries, so repeated attempts do not add the suffix again.
        // For "Capture_0001.CR3" the suffix "A" gives "Capture_0001_A.CR3", or
        // "Capture_A_0001.CR3" with insertBeforeCounter.
        const std::string newName =
            !directName.empty()
                ? directName
                : simulatedNameWithSuffix(
                      image->name, suffix,
                      script.booleanArgument("insertBeforeCounter").value_or(false));
        renameOK = false;
        for (int attempt = 0; attempt < 5 && !renameOK; ++attempt) {
            renameOK = renameImage(*document, *image, newName);
            if (!renameOK) {
                detail::pause(state, 0.05);
            }
        }
    }
    const std::int64_t tag = script.integerArgument("colorTag").value_or(0);
    if (tag > 0) {
        if (image->variants.empty()) {
            detail::pause(state, 0.05 * 10);
            tagOK = false;
        } else {
            SimulatedVariant& variant = image->variants.front();
            tagOK = !variant.refusesColorTag;
            if (tagOK) {
                variant.colorTag = static_cast<int>(tag);
            } else {
                detail::pause(state, 0.05 * 5);
            }
        }
    }
    return SimulatedReply::returning(renameOK && tagOK ? "true" : "false");
}

// Unlike lastCapturedAlias, this does not check that the file still exists. The fallback applies
// only while no last capture is recorded, and prefers the viewer's image to the first selected
// one.
SimulatedReply lastCapturedFilePath(SimulatedCaptureOneState& state,
                                    const platform::Script& script) {
    SimulatedDocument* document = scriptDocument(state, script);
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    if (const auto& file = document->captureState.lastCapturedFile) {
        return SimulatedReply::returning(file->string());
    }
    if (script.booleanArgument("fallbackToSelection").value_or(false)) {
        if (SimulatedImage* primary = primaryVariantImage(*document)) {
            return SimulatedReply::returning(primary->file.string());
        }
        if (SimulatedImage* selected = firstSelectedImage(state)) {
            return SimulatedReply::returning(selected->file.string());
        }
    }
    return SimulatedReply::returning("");
}

}  // namespace

namespace {

// Takes a shot without a script; queued captureFaults stay for the capture script.
std::optional<fs::path> takeShot(SimulatedCaptureOneState& state, SimulatedDocument* document) {
    if (document == nullptr || document->captures.empty()) {
        return std::nullopt;
    }
    SimulatedImage image = shotImage(state, *document);
    // Copied before the image is moved into the queue, since a moved-from path has unspecified
    // content.
    fs::path file = image.file;
    listShot(state, *document, std::move(image));
    return file;
}

}  // namespace

std::optional<std::filesystem::path> SimulatedCaptureOne::captureOnCamera(
    std::string_view documentID) {
    return withState([&](SimulatedCaptureOneState& state) {
        return takeShot(state, state.document(documentID));
    });
}

std::optional<std::filesystem::path> SimulatedCaptureOne::pressShutter(
    std::string_view cameraIdentifier) {
    return withState([&](SimulatedCaptureOneState& state) {
        const auto shootsWithIt = [&](const SimulatedDocument& document) {
            return document.camera && document.camera->identifier == cameraIdentifier;
        };
        // Several open documents can be set to the same camera: the current one goes first, then
        // the first match in document order. Without a match takeShot gets a null document and
        // returns no path.
        SimulatedDocument* current = state.currentDocument();
        if (current != nullptr && shootsWithIt(*current)) {
            return takeShot(state, current);
        }
        const auto found = std::ranges::find_if(state.documents, shootsWithIt);
        return takeShot(state, found != state.documents.end() ? &*found : nullptr);
    });
}

void registerCaptureHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::captureNamingState), captureNamingState);
    registry.add(std::string(names::captureNameFormat), captureNameFormat);
    registry.add(std::string(names::capture), capture);
    registry.add(std::string(names::lastCaptureWithCounter), lastCaptureWithCounter);
    registry.add(std::string(names::lastCaptureDetails), lastCaptureDetails);
    registry.add(std::string(names::renameAndTagCapture), renameAndTagCapture);
    registry.add(std::string(names::lastCapturedFilePath), lastCapturedFilePath);
}

}  // namespace lumora::sim

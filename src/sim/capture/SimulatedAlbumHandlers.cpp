/*
 * Answers two album scripts from the simulated documents, in the delimited text form the real
 * scripts reply with. One handler lists the albums of one or all open documents by walking their
 * collection trees; the other gives the images and variant ratings of a single album. Both look up
 * the album's variant identifiers in the document's capture state, so identifiers that no longer
 * resolve drop out of counts and rows. The handlers change nothing in the state and report
 * failures as "ERROR:" texts or an empty reply.
 */
#include "sim/capture/SimulatedAlbumHandlers.h"

#include <algorithm>

#include "camera/values/detail/ValueText.h"
#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;
// Copies of the `scripts::replies` constants as `std::string`, so that rows can be put together
// with `+`.
const std::string fieldDelimiter(scripts::replies::albumField);
const std::string rowDelimiter(scripts::replies::albumRow);
const std::string sectionDelimiter(scripts::replies::albumSection);

// Names and paths may hold any text, so they pass through here before being joined; a delimiter
// left inside one would shift the fields after it.
std::string cleanField(std::string_view text) {
    return lumora::detail::cleanedReplyField(text,
                                             {std::begin(scripts::replies::albumFieldUnwanted),
                                              std::end(scripts::replies::albumFieldUnwanted)});
}

// Puts the delimiter between rows and none at either end: "a" and then "b" give "a", the
// delimiter, "b". `albumDescriptors` also joins the finished listings of whole documents with it.
void appendRow(std::string& rows, const std::string& row) {
    rows += (rows.empty() ? "" : rowDelimiter) + row;
}

// An album keeps identifiers, not variants, so some may name a variant that is gone: three
// identifiers with one unresolved count as 2.
std::size_t existingVariantCount(SimulatedCaptureState& captures,
                                 const SimulatedCollection& collection) {
    return std::count_if(collection.variantIDs.begin(), collection.variantIDs.end(),
                         [&](const std::string& identifier) {
                             return captures.variant(identifier).first != nullptr;
                         });
}

// Collects the rows of one document while `list` calls itself down the tree. `captures` is
// borrowed from the document and must be set before `list` runs; the two "current" identifiers are
// those of the current document, which may be another than the one listed.
struct AlbumListing {
    std::string documentID;
    std::string documentName;
    std::string currentDocumentID;
    std::string currentCollectionID;
    SimulatedCaptureState* captures = nullptr;
    std::string rows;

    // Goes depth first, with a collection's row before those of its children. Other kinds give no
    // row but still add to the path: a group "Trips" holding the album "Rome" yields one row, with
    // the path "Trips/Rome".
    void list(const std::vector<SimulatedCollection>& collections, const std::string& parentPath) {
        for (const auto& collection : collections) {
            const std::string name = collection.name.empty() ? "Untitled Album" : collection.name;
            const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            if (collection.kind == "album" || collection.kind == "smart album") {
                // Nine fields in a fixed order: identifier, name, path, document identifier,
                // document name, variant count, whether the document is current, whether the
                // collection is current, and kind.
                appendRow(rows,
                          cleanField(collection.identifier) + fieldDelimiter + cleanField(name) +
                              fieldDelimiter + cleanField(path) + fieldDelimiter +
                              cleanField(documentID) + fieldDelimiter + cleanField(documentName) +
                              fieldDelimiter +
                              std::to_string(existingVariantCount(*captures, collection)) +
                              fieldDelimiter +
                              (documentID == currentDocumentID ? "true" : "false") +
                              fieldDelimiter +
                              (collection.identifier == currentCollectionID ? "true" : "false") +
                              fieldDelimiter + cleanField(collection.kind));
            }
            list(collection.children, path);
        }
    }
};

// A named document that is not open leaves `targets` empty, so the reply is empty just as when no
// document is open. Without the argument all documents are listed, in the order the state holds
// them.
SimulatedReply albumDescriptors(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("");
    }
    SimulatedDocument* current = state.currentDocument();
    std::vector<SimulatedDocument*> targets;
    if (auto identifier = script.textArgument("documentID")) {
        if (SimulatedDocument* document = state.document(*identifier)) {
            targets.push_back(document);
        }
    } else {
        for (auto& document : state.documents) {
            targets.push_back(&document);
        }
    }
    std::string response;
    for (SimulatedDocument* document : targets) {
        AlbumListing listing{
            .documentID = document->identifier.empty() ? document->name : document->identifier,
            .documentName = document->name.empty() ? "Capture One Session" : document->name,
            .currentDocumentID = current ? current->identifier : "",
            .currentCollectionID =
                current ? current->albums.currentCollectionID.value_or("") : std::string(),
            .captures = &document->captureState,
            .rows = {},
        };
        listing.list(document->albums.collections, "");
        // A document without albums is passed over, so it leaves no empty row in the reply.
        if (!listing.rows.empty()) {
            appendRow(response, listing.rows);
        }
    }
    return SimulatedReply::returning(response);
}

// The guards run from the outside in, and the first that fails decides the reply: no document, no
// album, no variant that resolves, no file on disk.
SimulatedReply albumImages(SimulatedCaptureOneState& state, const platform::Script& script) {
    if (state.documents.empty()) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    SimulatedDocument* document = state.document(script.textArgument("documentID").value_or(""));
    if (document == nullptr) {
        return SimulatedReply::returning("ERROR:NO_DOCUMENT");
    }
    const SimulatedCollection* album =
        document->albums.collection(script.textArgument("albumID").value_or(""));
    if (album == nullptr) {
        return SimulatedReply::returning("ERROR:NO_ALBUM");
    }
    auto& captures = document->captureState;
    std::vector<std::pair<SimulatedImage*, SimulatedVariant*>> variants;
    std::vector<SimulatedImage*> images;
    // `variants` keeps an entry for each identifier that resolves, while `images` takes an image
    // once, at its first appearance. An image with two variants in the album thus gives two
    // entries in the first and one in the second.
    for (const auto& identifier : album->variantIDs) {
        auto found = captures.variant(identifier);
        if (found.first == nullptr) {
            continue;
        }
        variants.push_back(found);
        if (std::find(images.begin(), images.end(), found.first) == images.end()) {
            images.push_back(found.first);
        }
    }
    // Reached as well when the album lists identifiers but none of them resolves.
    if (variants.empty()) {
        return SimulatedReply::returning("ERROR:EMPTY_ALBUM");
    }
    std::vector<std::string> imageRows;
    for (SimulatedImage* image : images) {
        // `POSIX path of (file as alias)` fails for a file that is gone.
        if (!detail::fileExists(image->file)) {
            continue;
        }
        imageRows.push_back(image->identifier + fieldDelimiter + cleanField(image->file.string()) +
                            fieldDelimiter + cleanField(image->name) + fieldDelimiter +
                            std::to_string(image->pixelWidth) + fieldDelimiter +
                            std::to_string(image->pixelHeight));
    }
    // Differs from the empty album above: variants were found, but none of their images has its
    // file any more.
    if (imageRows.empty()) {
        return SimulatedReply::returning("ERROR:NO_FILES");
    }
    std::string imageSection;
    for (const auto& row : imageRows) {
        appendRow(imageSection, row);
    }
    std::string metadataSection;
    // Built from all the variants found, including those of images left out above for a missing
    // file. With two variants of A and one of B, whose file is gone, there is one image row and
    // three rows here; the leading image identifier ties the sections together, not the position.
    for (const auto& [image, variant] : variants) {
        appendRow(metadataSection, image->identifier + fieldDelimiter +
                                       std::to_string(variant->rating) + fieldDelimiter +
                                       std::to_string(variant->colorTag));
    }
    // The reply has three parts: "OK", the image rows and the metadata rows. Neither section can
    // be empty, as the guards above have returned by then.
    return SimulatedReply::returning("OK" + sectionDelimiter + imageSection + sectionDelimiter +
                                     metadataSection);
}

}  // namespace

// Each handler is stored under its script template's name, so a script made from that template
// finds it.
void registerAlbumHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::albumDescriptors), albumDescriptors);
    registry.add(std::string(names::albumImages), albumImages);
}

}  // namespace lumora::sim

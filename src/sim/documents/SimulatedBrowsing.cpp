/*
 * Changes or reads which document is in front and where its browser stands, each inside a single
 * withState call, so that the document is looked up and used on the same state.
 */
#include "sim/documents/SimulatedBrowsing.h"

#include <string>

#include "sim/SimulatedCaptureOne.h"

namespace lumora::sim {

void bringDocumentToFront(SimulatedCaptureOne& captureOne, std::string_view documentID) {
    captureOne.withState([&](SimulatedCaptureOneState& state) {
        // An identifier that is not open changes nothing; otherwise both fields move together.
        if (state.document(documentID)) {
            state.currentDocumentID = std::string(documentID);
            state.frontWindowDocumentID = std::string(documentID);
        }
    });
}

std::optional<SimulatedBrowseLocation> browseLocation(SimulatedCaptureOne& captureOne,
                                                      std::string_view documentID) {
    return captureOne.withState(
        [&](SimulatedCaptureOneState& state) -> std::optional<SimulatedBrowseLocation> {
            const auto* document = state.document(documentID);
            if (!document) {
                return std::nullopt;
            }
            return SimulatedBrowseLocation{document->browsedFolder, document->selectedImage};
        });
}

}  // namespace lumora::sim

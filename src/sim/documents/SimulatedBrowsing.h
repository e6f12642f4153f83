#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumora::sim {

class SimulatedCaptureOne;

// Where a document's browser stands after a show: its folder and the selected image.
struct SimulatedBrowseLocation {
    std::optional<std::filesystem::path> folder;
    std::optional<std::filesystem::path> selectedImage;

    bool operator==(const SimulatedBrowseLocation&) const = default;
};

// Makes the document Capture One's current one with its window in front, as a click on
// another session's window does.
void bringDocumentToFront(SimulatedCaptureOne& captureOne, std::string_view documentID);
// None for a document that is not open.
std::optional<SimulatedBrowseLocation> browseLocation(SimulatedCaptureOne& captureOne,
                                                      std::string_view documentID);

}  // namespace lumora::sim

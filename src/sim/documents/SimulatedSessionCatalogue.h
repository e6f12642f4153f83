#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/capture/SimulatedCaptureState.h"

namespace lumora::sim {

// What a session's catalogue holds of the simulator's images, as the simulator last wrote
// them: each image's rows in the images' order, and the location row of each folder.
struct SimulatedSessionCatalogueRows {
    struct Variant {
        std::int64_t row = 0;
        int rating = 0;
        int colorTag = 0;
    };
    struct Image {
        std::string identifier;
        std::int64_t row = 0;
        std::string file;
        std::vector<Variant> variants;
    };

    // False until the simulator first wrote the session's images: a catalogue a test filled
    // stays as it is until the session has images of its own.
    bool written = false;
    std::vector<Image> images;
    std::unordered_map<std::string, std::int64_t> locations;
};

// Writes what changed in the images since the catalogue was last written, in one write of the
// file: a capture adds its own rows, whatever the session holds. A write the file refuses (held
// locked by another program) leaves the rows as they were, to be written by the next call.
void syncSessionCatalogue(const std::filesystem::path& catalogue,
                          const std::filesystem::path& sessionFolder,
                          const std::vector<SimulatedImage>& images,
                          SimulatedSessionCatalogueRows& rows);

}  // namespace lumora::sim

// The sqlite3 tool's output as the catalogue reader parses it: the reader's tool runner answers
// every query with the fuzzed bytes, over a small session folder made once on disk, so that the
// snapshot, inventory, metadata and select-filter reads all reach their parsers.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "captureone/catalogue/SessionCatalogue.h"

namespace {

struct SessionFolder {
    std::string path;

    SessionFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-fuzz-XXXXXX").string();
        path = std::string(mkdtemp(pattern.data())) + "/Shoot";
        for (const char* folder : {"Capture", "Selects", "Output", "Trash"}) {
            std::filesystem::create_directories(path + "/" + folder);
        }
        std::ofstream(path + "/Shoot.cosessiondb") << "catalogue";
        std::ofstream(path + "/Capture/A.CR3") << "raw";
    }
    ~SessionFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SessionFolder session;
    const std::string output(reinterpret_cast<const char*>(data), size);
    using namespace lumora;
    const SessionCatalogue catalogue(
        [&output](const auto&, const auto&, double) -> std::optional<std::string> {
            return output;
        });
    CaptureOneSessionDescriptor descriptor;
    descriptor.sessionID = "1";
    descriptor.sessionName = "Shoot.cosessiondb";
    descriptor.documentFolderPath = session.path;
    if (const auto snapshot = catalogue.localSessionFolderSnapshot(descriptor)) {
        snapshot->compareMetadataByStem();
    }
    catalogue.imageMetadataByFilename(session.path);
    catalogue.sessionSelectInventory(session.path, session.path + "/Capture");
    catalogue.catalogueSelectFilterPaths(SelectFilterMode::any, {1, 5}, {2},
                                         {{3, RatingFilterComparison::atLeast}}, session.path);
    scriptedSelectFilterPaths(output, session.path);
    return 0;
}

#pragma once

#include <optional>
#include <string>

namespace lumora {

// The folders of one Capture One document, as its script or its session catalogue gives them.
struct CaptureOneDocumentFolders {
    std::string sessionName;
    // POSIX paths; none when the document does not have (or Capture One cannot read) the folder.
    std::optional<std::string> documentFolderPath;
    std::optional<std::string> capturePath;
    std::optional<std::string> selectsPath;
    std::optional<std::string> outputPath;

    bool operator==(const CaptureOneDocumentFolders&) const = default;
};

}  // namespace lumora

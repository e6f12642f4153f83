#include "references/ReferenceFileOpening.h"

#include <set>
#include <string>

#include "text/Text.h"

namespace lumora {

ReferenceFileOpening referenceFileOpening(const std::filesystem::path& file) {
    // Office documents and tables open in the application the desktop chooses for them.
    static const std::set<std::string> documents = {"pdf",  "doc",  "docx", "docm", "dot",  "dotx",
                                                    "dotm", "xls",  "xlsx", "xlsm", "xlsb", "xlt",
                                                    "xltx", "xltm", "csv",  "tsv"};
    // What a viewer shows: images and plain text.
    static const std::set<std::string> viewable = {"jpg", "jpeg", "png",  "gif",  "tif", "tiff",
                                                   "bmp", "webp", "heic", "heif", "txt", "text"};
    auto extension = file.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    extension = text::lowercased(extension);
    if (documents.contains(extension) || viewable.contains(extension)) {
        return ReferenceFileOpening::defaultApplication;
    }
    return ReferenceFileOpening::revealInFileManager;
}

}  // namespace lumora

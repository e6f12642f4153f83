/*
 * Builds the list of files that belong to the feature stores, each with its name under the storage
 * root, a phrase for what it holds and the owning store's check of its content. A file missing
 * from this list gets no such check through it.
 */
#include "workspace/StoredFeatureFiles.h"

#include "capture/ModePresetStore.h"
#include "mobile/grants/HelperFolderAccessStore.h"
#include "references/MoodboardLibraryStore.h"
#include "references/ReferenceFileLibraryStore.h"

namespace lumora {

std::vector<StoredFileCheck> storedFeatureFiles() {
    // The three reference libraries share one index check and differ in filename and phrase. The
    // phrase is lower case with its article, to stand inside a sentence.
    const auto library = [](const ReferenceFileLibraryNames& names, std::string data) {
        return StoredFileCheck{.relativePath = names.indexFilename,
                               .data = std::move(data),
                               .isReadable = ReferenceFileLibraryStore::isReadableIndex};
    };
    return {
        {.relativePath = std::string(ModePresetStore::filename),
         .data = "the capture mode presets",
         .isReadable = ModePresetStore::isReadableFile},
        library(ReferenceFileLibraryNames::referenceFiles(), "the reference files"),
        library(ReferenceFileLibraryNames::shotLists(), "the shot lists"),
        library(ReferenceFileLibraryNames::callSheets(), "the call sheets"),
        {.relativePath = std::string(MoodboardLibraryStore::boardFilename),
         .data = "the contact sheet",
         .isReadable = MoodboardLibraryStore::isReadableBoard},
        {.relativePath = std::string(mobile::HelperFolderAccessStore::filename),
         .data = "the devices' folder access",
         .isReadable = mobile::HelperFolderAccessStore::isReadableFile},
    };
}

}  // namespace lumora

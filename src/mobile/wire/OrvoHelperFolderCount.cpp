/*
 * Copies a folder's counts into their wire form, all but the folder count.
 */
#include "mobile/wire/OrvoHelperFolderCount.h"

namespace lumora {

OrvoHelperFolderCount OrvoHelperFolderCount::from(const FolderCount& count) {
    OrvoHelperFolderCount wire;
    wire.fileCount = count.fileCount;
    wire.imageCount = count.imageCount;
    wire.byteCount = count.byteCount;
    // insert never overwrites a key, but the target map starts empty, so every source entry
    // arrives.
    wire.extensionCounts.insert(count.extensionCounts.begin(), count.extensionCounts.end());
    wire.formatLabel = count.formatLabel;
    wire.ratingCounts.insert(count.ratingCounts.begin(), count.ratingCounts.end());
    wire.colorTagCounts.insert(count.colorTagCounts.begin(), count.colorTagCounts.end());
    return wire;
}

}  // namespace lumora

/*
 * Checks how file extensions are sorted into images, catalogue files and other files, and how byte
 * counts are turned into text. The two extension checks are not opposites: a catalogue extension
 * is refused by both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/FileKinds.h"

namespace lumora {
namespace {

TEST(FileKinds, ImageExtensionsIgnoreLetterCase) {
    // Guards the size of the list, so adding or dropping an extension must be matched here.
    EXPECT_EQ(imageFileExtensions().size(), 42u);
    for (const char* extension : {"jpg", "Jpg", "JPG", "iiq", "c-raw", "3fr", "tiff", "psb"}) {
        EXPECT_TRUE(isImageFileExtension(extension)) << extension;
        EXPECT_FALSE(isOtherFileExtension(extension)) << extension;
    }
    for (const char* extension : {"jpe", "", "xmp", "mov"}) {
        EXPECT_FALSE(isImageFileExtension(extension)) << extension;
    }
}

TEST(FileKinds, CatalogueFilesAreNeitherImagesNorOtherFiles) {
    for (const char* extension : {"cosessiondb", "CosessionDB", "backup", "BACKUP"}) {
        EXPECT_FALSE(isImageFileExtension(extension)) << extension;
        EXPECT_FALSE(isOtherFileExtension(extension)) << extension;
    }
    // An empty extension counts as another file, so files without one are not lost between the
    // groups.
    for (const char* extension : {"xmp", "mov", "pdf", ""}) {
        EXPECT_TRUE(isOtherFileExtension(extension)) << extension;
    }
}

TEST(FileKinds, ByteCountsUseDecimalUnitsChosenBeforeRounding) {
    struct Case {
        std::int64_t bytes;
        const char* expected;
    };
    // The unit is picked from the exact count before rounding: 999,999 is below a million, so it
    // stays in KB and rounds to "1000.0 KB". GB has two decimals and is the largest unit here,
    // hence "1234.57 GB". Negative counts show as zero.
    for (const auto& c : std::vector<Case>{{-5, "0 B"},
                                           {0, "0 B"},
                                           {512, "512 B"},
                                           {999, "999 B"},
                                           {1'000, "1.0 KB"},
                                           {1'500, "1.5 KB"},
                                           {999'999, "1000.0 KB"},
                                           {1'049'999, "1.0 MB"},
                                           {12'345'678, "12.3 MB"},
                                           {999'999'999, "1000.0 MB"},
                                           {1'000'000'000, "1.00 GB"},
                                           {1'250'000'000, "1.25 GB"},
                                           {1'234'567'890'123, "1234.57 GB"}}) {
        EXPECT_EQ(formattedByteCount(c.bytes), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace lumora

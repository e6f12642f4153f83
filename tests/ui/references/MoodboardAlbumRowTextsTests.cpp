/*
 * These tests check the texts of an album row (title, detail and count) and the line that names
 * the current session, as plain values without any widget.
 */
#include <gtest/gtest.h>

#include "ui/references/MoodboardAlbumRowTexts.h"

namespace lumora {
namespace {

// Only the name, path and count vary between cases, and the other fields stay fixed.
CaptureOneAlbumDescriptor album(std::string name, std::string path, int count) {
    CaptureOneAlbumDescriptor descriptor;
    descriptor.albumID = "7";
    descriptor.albumName = std::move(name);
    descriptor.albumPath = std::move(path);
    descriptor.documentID = "doc";
    descriptor.documentName = "Beauty.cosessiondb";
    descriptor.variantCount = count;
    return descriptor;
}

TEST(MoodboardAlbumRowTextsTest, TitleDetailAndCount) {
    const std::string subtitle12 = album("x", "", 12).subtitle();
    // Names and paths are trimmed first. A path that is blank or equals the trimmed name is left
    // out of the detail, so " Selects " adds nothing to "Selects". A blank name becomes "Untitled
    // Album" and keeps its path.
    const struct {
        CaptureOneAlbumDescriptor album;
        MoodboardAlbumRowTexts texts;
    } cases[] = {
        {album("  Selects ", "Shoot/Selects", 12),
         {"Selects", "Shoot/Selects \u00B7 " + subtitle12, "12"}},
        {album("Selects", " Selects ", 12), {"Selects", subtitle12, "12"}},
        {album("Selects", "  ", 12), {"Selects", subtitle12, "12"}},
        {album(" \n", "Shoot/Picks", 12),
         {"Untitled Album", "Shoot/Picks \u00B7 " + subtitle12, "12"}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(moodboardAlbumRowTexts(item.album), item.texts) << item.album.albumName;
    }
    const auto one = moodboardAlbumRowTexts(album("Hero", "", 1));
    // A count of one takes the singular.
    EXPECT_TRUE(one.detail.ends_with("1 image")) << one.detail;
    EXPECT_EQ(one.count, "1");
}

TEST(MoodboardAlbumRowTextsTest, CurrentSessionLine) {
    // Without a session there is no name to show, so a fixed line stands in.
    EXPECT_EQ(moodboardCurrentSessionLine(std::nullopt), "Current Capture One session");
    CaptureOneSessionDescriptor session;
    session.sessionName = "Beauty.cosessiondb";
    EXPECT_EQ(moodboardCurrentSessionLine(session), sessionDisplayName("Beauty.cosessiondb"));
}

}  // namespace
}  // namespace lumora

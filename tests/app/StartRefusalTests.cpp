#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/StartRefusal.h"

namespace lumora {
namespace {

// A data folder that cannot be made or locked: the text names the folder and the disk's trouble,
// not the lock.
TEST(StartRefusalTest, NamesTheDataFolderAndWhatStandsInTheWay) {
    const std::filesystem::path folder = "/media/card/Lumora";
    const auto failure = [&](int error) {
        return "\"" + folder.string() + "\": " + std::strerror(error);
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {failure(ENOSPC),
         "Lumora can't start: the disk holding its data folder /media/card/Lumora "
         "is full. Free some space on it and start Lumora again."},
        {failure(EROFS),
         "Lumora can't start: the disk holding its data folder /media/card/Lumora is read-only."},
        {failure(EACCES),
         "Lumora can't start: its data folder /media/card/Lumora can't be written."},
        {failure(EIO), "Lumora can't start: its data folder /media/card/Lumora can't be used (" +
                           failure(EIO) + ")."},
    };
    for (const auto& [description, text] : cases) {
        EXPECT_EQ(startRefusalText(folder, description), text) << description;
    }
}

// The data of an earlier release the disk refused to take: the text says nothing of it was copied
// and what to do.
TEST(StartRefusalTest, SaysTheEarlierDataWasNotBroughtOverAndWhy) {
    const std::filesystem::path folder = "/media/card/Lumora";
    const auto failure = [&](int error) {
        return "\"" + (folder / "setNames.json").string() + "\": " + std::strerror(error);
    };
    const std::string lead =
        "Lumora can't start: it couldn't bring the data of its earlier release into "
        "/media/card/Lumora, and nothing of it was copied. ";
    EXPECT_EQ(legacyDataRefusalText(folder, failure(ENOSPC)),
              lead + "The disk is full. Free some space on it and start Lumora again.");
    EXPECT_EQ(legacyDataRefusalText(folder, failure(EROFS)), lead + "The disk is read-only.");
}

}  // namespace
}  // namespace lumora

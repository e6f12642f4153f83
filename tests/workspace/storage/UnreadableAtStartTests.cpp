#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/BadStoredFiles.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class UnreadableAtStartTest : public WorkspaceFixture {
protected:
    // A start on the root as it stands, until its launch is done; the status lines it showed.
    std::vector<std::string> start() {
        windows.clear();
        store.reset();
        auto& model = open();
        StatusHistory statuses(model);
        model.launch().startLaunchEstablishment();
        runLoop.advanceUntil([&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10,
                             0.01);
        EXPECT_FALSE(model.launch().state().isEstablishingAfterLaunch);
        return statuses.lines;
    }
};

// Each store's file holding each kind of thing its reader cannot take (nothing readable at all,
// or JSON that does not decode): the start sets it aside under its ".unreadable" name before any
// store reads it, says once which data it could not read and where it is kept, and gets ready.
TEST_F(UnreadableAtStartTest, EveryStoresUnreadableFileIsKeptAsideAndSaidOnce) {
    const std::vector<std::pair<std::string, std::string>> stores{
        {"settings.json", "the settings"},
        {"folderConfig.json", "the folder choices"},
        {"setNames.json", "the Set names"},
        {"setNotes.json", "the Set notes"},
        {"setNotesMeasurements.json", "the Set measurements"},
        {"cameraAssignments.json", "the camera assignments"},
        {"sessionAssignments.json", "the session assignments"},
        {"presets/sessionPresetSlotsByCamera.json", "the saved camera settings"},
        {"presets/namedCameraSettings.json", "the named camera presets"},
        {"lightSettingsTable.json", "the light table"},
        {"lightSettingsTables/set-1.json", "a Set's light table"},
        {"captureOneAdjust.json", "the adjustments"},
        {"captureOneAdjust/set-1.json", "a Set's adjustments"},
        {"helperDeviceAuthorizations.json", "the paired devices"},
        {"helperFolderAccess.json", "the devices' folder access"},
        {"modePresets.json", "the capture mode presets"},
        {"referenceFileLibrary.json", "the reference files"},
        {"shotListLibrary.json", "the shot lists"},
        {"callSheetLibrary.json", "the call sheets"},
        {"moodboardLibrary.json", "the contact sheet"},
    };
    for (const auto& [name, data] : stores) {
        for (const auto& kind : badStoredFiles()) {
            const auto context = name + " holding " + kind.name;
            windows.clear();
            store.reset();
            fs::remove_all(root());
            const auto file = root() / name;
            fs::create_directories(file.parent_path());
            kind.place(file);

            const auto lines = start();

            const fs::path kept = file.string() + ".unreadable";
            std::error_code error;
            EXPECT_TRUE(fs::exists(fs::symlink_status(kept, error))) << context;
            const auto said = "Couldn't read " + data + "; defaults are shown in their place, " +
                              "and the file is kept in " + root().string() + " as " + name +
                              ".unreadable";
            EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << context;
            // Whatever the start wrote at the name since holds what the store can read.
            if (fs::exists(fs::symlink_status(file, error))) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file, error))) << context;
            }
        }
    }

    // A start on what that left says nothing more.
    const auto again = start();
    EXPECT_EQ(
        std::count_if(again.begin(), again.end(),
                      [](const std::string& line) { return line.starts_with("Couldn't read"); }),
        0);
}

// The value the strip shows in place of a file it could not read is the default, not a part of
// what the file held: bytes that are no text, and JSON whose names are not texts.
TEST_F(UnreadableAtStartTest, TheSetNamesOfAnUnreadableFileShowAsTheDefault) {
    for (const std::string held : {"{\"1\": \"Alpha\xff\"}", "{\"1\": [\"Alpha\"]}"}) {
        SCOPED_TRACE(held);
        windows.clear();
        store.reset();
        fs::remove_all(root());
        fs::create_directories(root());
        writeBytes(root() / "setNames.json", held);
        start();
        EXPECT_TRUE(windows.back()->viewModel->setTexts().state().setNames.empty());
        EXPECT_EQ(platform::readWholeFile(root() / "setNames.json.unreadable"), held);
    }
}

// A file kept outside the root (the configuration's defaults, beside themselves) is named with
// its own folder, after the root's.
TEST(UnreadableStoredFilesText, NamesEachFolderTheFilesAreKeptIn) {
    const fs::path root = "/data/Lumora";
    EXPECT_EQ(couldNotReadStoredFilesText(
                  {{.data = "the Set names", .keptAs = root / "setNames.json.unreadable"},
                   {.data = "the preferences", .keptAs = "/config/Lumora/defaults.json.unreadable"},
                   {.data = "a Set's light table",
                    .keptAs = root / "lightSettingsTables/set-2.json.unreadable"}},
                  root),
              "Couldn't read the Set names, the preferences and a Set's light table; defaults "
              "are shown in their place, and the files are kept in /data/Lumora as "
              "setNames.json.unreadable and lightSettingsTables/set-2.json.unreadable and in "
              "/config/Lumora as defaults.json.unreadable");
}

}  // namespace
}  // namespace lumora::testing

#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/capture/MoodboardLiveImageImport.h"
#include "model/MoodboardAsset.h"
#include "model/MoodboardSettings.h"
#include "model/SettingsEnumerations.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ImageProbe.h"
#include "references/LibraryPaths.h"
#include "storage/StoredFileWrite.h"

namespace lumora {

// The contact-sheet boards under a root: "moodboardLibrary.json" holds, per scope key, the
// board's images and layout settings; "MoodboardLibrary/<scope key>/" holds the copies a
// preset restore makes. Nothing is cached: every operation reads the file afresh and writes it
// whole. Main thread only.
//
// A board file that exists but does not decode reads as empty and is kept aside before it is
// written over. A failed write is returned as the operation's error; copies the operation made
// are deleted again, and library copies it would delete are kept. Each change is one write of
// the board file: copies are made before it and deleted only after it, so a crash leaves the
// board as it was or as the change made it. The copies a change makes or deletes are first
// recorded in a journal, so that those no board lists after a crash go at the next start.
class MoodboardLibraryStore {
public:
    template <typename T>
    using Result = std::expected<T, std::string>;

    // The observer is told each step of a write and each library copy made or deleted (tests
    // end the process there).
    MoodboardLibraryStore(std::filesystem::path root, platform::Clock& clock, UuidSource newUuid,
                          platform::ImageProbe& imageProbe, StoredFileWriting writing = {});

    const std::filesystem::path& rootURL() const { return root_; }
    static constexpr std::string_view boardFilename = "moodboardLibrary.json";
    std::filesystem::path boardURL() const { return root_ / boardFilename; }
    std::filesystem::path libraryFolderURL() const { return root_ / "MoodboardLibrary"; }

    // The board's entries and settings as stored; a missing board has none and the defaults.
    std::vector<MoodboardAsset> assets(ReferenceFileScope scope, int setSlot) const;
    MoodboardSettings settings(ReferenceFileScope scope, int setSlot) const;

    // Makes the board list exactly the existing files of the imports, in their order. An
    // image whose file stem the board already listed keeps that entry's identity, date,
    // colours, frame and stacking order. No imports: nothing is written.
    Result<std::vector<MoodboardAsset>> replaceWithLiveImages(
        const std::vector<MoodboardLiveImageImport>& imports, ReferenceFileScope scope,
        int setSlot);
    // Empties the board, keeping its settings, then deletes its library copies.
    Result<std::vector<MoodboardAsset>> removeAll(ReferenceFileScope scope, int setSlot);
    // Replaces the target board by ".jpg"-named copies of the source board's images that
    // still exist, and the source board's settings, then deletes the former board's copies.
    Result<std::vector<MoodboardAsset>> restoreFromPreset(ReferenceFileScope scope,
                                                          int targetSetSlot,
                                                          const MoodboardLibraryStore& source,
                                                          int sourceSetSlot);

    // Where the entry's image is read from: its external file when it has one.
    std::filesystem::path imageURL(const MoodboardAsset& asset) const;
    // Deletes the entry's copy inside the library folder, if it has one.
    void removeStoredImage(const MoodboardAsset& asset) const;

    // Run at start, before any operation on the boards under the root: removes the copies in
    // the library folder that a restore, a sync or an emptying cut short left, as their
    // journals name them and no board lists them. Nothing else is touched, and a journal or a
    // board file (or a file library's index) that cannot be read whole removes nothing.
    void removeInterruptedCopies() const;

    // Whether the bytes decode as the board file.
    static bool isReadableBoard(std::string_view bytes);

    // The lower-cased, trimmed last path component without its extension
    // ("/Shoot/Capture/IMG_0042.CR3" gives "img_0042").
    static std::string fileStemKey(const std::string& path);
    static std::map<std::string, std::vector<MoodboardAsset>> assetsByFileStem(
        const std::vector<MoodboardAsset>& assets);

private:
    struct Collection {
        std::vector<MoodboardAsset> assets;
        MoodboardSettings settings;
    };
    using Board = std::map<std::string, Collection>;

    Board readBoard() const;
    Collection collection(ReferenceFileScope scope, int setSlot) const;
    std::expected<void, std::string> saveLibrary(const Board& board) const;
    // The entry's copy inside the library folder, if it has one.
    std::optional<std::filesystem::path> storedCopyURL(const MoodboardAsset& asset) const;
    // The copies of the entries, for the journal of an operation that deletes them.
    std::vector<std::filesystem::path> storedCopyURLs(
        const std::vector<MoodboardAsset>& assets) const;

    std::filesystem::path root_;
    platform::Clock& clock_;
    UuidSource newUuid_;
    platform::ImageProbe& imageProbe_;
    platform::WriteStepObserver writeStepObserver_;
    StoredFileWriting writing_;
};

}  // namespace lumora

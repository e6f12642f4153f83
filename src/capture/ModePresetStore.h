#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ModePresets.h"
#include "platform/AtomicFile.h"
#include "storage/StoredFileWrite.h"

namespace lumora {

// The mode presets of all three capture modes in one file, "modePresets.json" in the storage
// root: compact JSON, keys in field order, written atomically. Nothing is kept in memory; every
// operation reads the file afresh, so two strips sharing the file each work on it as it is.
// A file that does not decode reads as empty; before it is first written over, its bytes are
// kept beside it, so a save never wipes presets that could not be read. Main thread only.
class ModePresetStore final {
public:
    // Written with the file store's observer and fault (tests end the process or fill the disk
    // there).
    explicit ModePresetStore(std::filesystem::path rootURL, StoredFileWriting writing = {})
        : rootURL_(std::move(rootURL)), writing_(std::move(writing)) {}

    std::filesystem::path fileURL() const;
    static constexpr std::string_view filename = "modePresets.json";
    // Whether bytes are a file this store reads its presets from.
    static bool isReadableFile(std::string_view bytes);

    // Sorted by name for the user's locale, ignoring letter case.
    std::vector<ExposureBracketPreset> loadExposurePresets() const;
    std::vector<FocusBracketPreset> loadFocusPresets() const;
    std::vector<PlateProtocolPreset> loadPlatePresets() const;

    // Replaces the preset of the same name (keeping its id and place) or appends a new one. The
    // error describes a write that failed; the file then holds what it held before.
    std::expected<ExposureBracketPreset, std::string> saveExposurePreset(
        std::string_view name, const ExposureBracketOptions& options) const;
    std::expected<FocusBracketPreset, std::string> saveFocusPreset(
        std::string_view name, const FocusBracketOptions& options) const;
    std::expected<PlateProtocolPreset, std::string> savePlatePreset(
        std::string_view name, const PlateCaptureOptions& options) const;

    // Removes every preset with exactly that id; the file is written even when none had it.
    std::expected<void, std::string> deleteExposurePreset(std::string_view id) const;
    std::expected<void, std::string> deleteFocusPreset(std::string_view id) const;
    std::expected<void, std::string> deletePlatePreset(std::string_view id) const;

    // Two names are the same name once trimmed, composed and compared without letter case.
    static bool isSameName(std::string_view a, std::string_view b);

    struct Bundle {
        std::vector<ExposureBracketPreset> exposure;
        std::vector<FocusBracketPreset> focus;
        std::vector<PlateProtocolPreset> plates;
    };

private:
    Bundle readBundle() const;
    std::expected<void, std::string> writeBundle(const Bundle& bundle) const;
    template <typename Preset, typename Options>
    std::expected<Preset, std::string> save(std::vector<Preset> Bundle::*list,
                                            std::string_view name, const Options& options) const;
    template <typename Preset>
    std::expected<void, std::string> remove(std::vector<Preset> Bundle::*list,
                                            std::string_view id) const;

    std::filesystem::path rootURL_;
    StoredFileWriting writing_;
};

}  // namespace lumora

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/FolderCount.h"
#include "model/SelectFilterInventory.h"

namespace lumora {

// The counts of one session's capture, selects and output folders.
struct SessionFolderSummary {
    std::string sessionName;
    // The folders that were counted.
    std::optional<std::string> capturePath;
    std::optional<std::string> selectsPath;
    std::optional<std::string> outputPath;
    FolderCount capture;
    FolderCount selects;
    FolderCount output;
    // The whole session's size, when it was measured.
    std::optional<std::int64_t> sessionByteCount;
    // The session's images with ratings and colour tags, when they were read.
    std::optional<SelectFilterInventory> selectInventory;
    std::optional<std::string> documentFolderPath;
    // The capture folder as Capture One reports it for the session.
    std::optional<std::string> captureOneCapturePath;

    // Shown while no session is assigned: "No Session" and empty counts.
    static const SessionFolderSummary& empty();

    // "<images> img", a line feed, "<size> GB": images of all three folders with the locale's
    // grouping; the session's size, else the capture and output bytes.
    std::string compactTotalsText() const;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const SessionFolderSummary& other) const;
};

}  // namespace lumora

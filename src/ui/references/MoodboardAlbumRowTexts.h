#pragma once

#include <optional>
#include <string>

#include "model/CaptureOneAlbumDescriptor.h"
#include "model/CaptureOneSessionDescriptor.h"

// What a row of the contact sheet's album chooser shows, computed without a display.
namespace lumora {

struct MoodboardAlbumRowTexts {
    // The trimmed name; "Untitled Album" when blank.
    std::string title;
    // The trimmed path, " · " and the album's subtitle when the path is neither blank nor the
    // title; else the subtitle alone.
    std::string detail;
    std::string count;

    bool operator==(const MoodboardAlbumRowTexts&) const = default;
};

MoodboardAlbumRowTexts moodboardAlbumRowTexts(const CaptureOneAlbumDescriptor& album);

// The current-session row's second line: the session's display name, or "Current Capture One
// session" when the workspace has none.
std::string moodboardCurrentSessionLine(const std::optional<CaptureOneSessionDescriptor>& session);

}  // namespace lumora

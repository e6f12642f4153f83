/*
 * Turns album and session descriptors into the strings a chooser row paints, with a fixed fallback
 * for a blank album name or an absent session.
 */
#include "ui/references/MoodboardAlbumRowTexts.h"

#include "text/Text.h"

namespace lumora {

MoodboardAlbumRowTexts moodboardAlbumRowTexts(const CaptureOneAlbumDescriptor& album) {
    MoodboardAlbumRowTexts texts;
    texts.title = text::trimmedWhiteSpace(album.albumName);
    if (texts.title.empty()) {
        texts.title = "Untitled Album";
    }
    const std::string path = text::trimmedWhiteSpace(album.albumPath);
    // With the title "Selects", a path of "Selects" adds nothing and is dropped, while "Day
    // 1/Selects" goes in front of the subtitle.
    texts.detail = !path.empty() && path != texts.title ? path + " \u00B7 " + album.subtitle()
                                                        : album.subtitle();
    texts.count = std::to_string(album.variantCount);
    return texts;
}

std::string moodboardCurrentSessionLine(const std::optional<CaptureOneSessionDescriptor>& session) {
    if (!session) {
        return "Current Capture One session";
    }
    return sessionDisplayName(session->sessionName);
}

}  // namespace lumora

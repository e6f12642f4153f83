#pragma once

#include <optional>
#include <string>

#include "model/JsonFwd.h"

namespace lumora {

// One album or smart album of an open Capture One document.
struct CaptureOneAlbumDescriptor {
    // Capture One's id of the collection.
    std::string albumID;
    std::string albumName;
    // The collection names from the document's top level down to it, joined by "/".
    std::string albumPath;
    std::string documentID;
    std::string documentName;
    int variantCount = 0;
    bool isCurrentDocument = false;
    bool isCurrentCollection = false;
    // "album" or "smart album".
    std::optional<std::string> albumKind;

    // "<document>::<album>": the identity in lists and the text the settings keep for a
    // watched album, so its form must never change.
    std::string id() const;
    // "Shoot • 12 images".
    std::string subtitle() const;

    bool operator==(const CaptureOneAlbumDescriptor&) const = default;
};

void to_json(Json& json, const CaptureOneAlbumDescriptor& album);
// Every key but "albumKind" is required.
void from_json(const Json& json, CaptureOneAlbumDescriptor& album);

}  // namespace lumora

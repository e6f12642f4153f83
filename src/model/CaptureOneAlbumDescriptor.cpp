#include "model/CaptureOneAlbumDescriptor.h"

#include "model/CaptureOneSessionDescriptor.h"
#include "model/TrimmedText.h"

namespace lumora {

std::string CaptureOneAlbumDescriptor::id() const {
    const auto document = trimmedNonEmpty(documentID).value_or(documentName);
    const auto album =
        trimmedNonEmpty(albumID).value_or(trimmedNonEmpty(albumPath).value_or(albumName));
    return document + "::" + album;
}

std::string CaptureOneAlbumDescriptor::subtitle() const {
    return sessionDisplayName(documentName) + " \u2022 " + std::to_string(variantCount) +
           (variantCount == 1 ? " image" : " images");
}

void to_json(Json& json, const CaptureOneAlbumDescriptor& album) {
    json = Json::object();
    writeField(json, "albumID", album.albumID);
    writeField(json, "albumName", album.albumName);
    writeField(json, "albumPath", album.albumPath);
    writeField(json, "documentID", album.documentID);
    writeField(json, "documentName", album.documentName);
    writeField(json, "variantCount", album.variantCount);
    writeField(json, "isCurrentDocument", album.isCurrentDocument);
    writeField(json, "isCurrentCollection", album.isCurrentCollection);
    writeField(json, "albumKind", album.albumKind);
}

void from_json(const Json& json, CaptureOneAlbumDescriptor& album) {
    CaptureOneAlbumDescriptor decoded;
    requireField(json, "albumID", decoded.albumID);
    requireField(json, "albumName", decoded.albumName);
    requireField(json, "albumPath", decoded.albumPath);
    requireField(json, "documentID", decoded.documentID);
    requireField(json, "documentName", decoded.documentName);
    requireField(json, "variantCount", decoded.variantCount);
    requireField(json, "isCurrentDocument", decoded.isCurrentDocument);
    requireField(json, "isCurrentCollection", decoded.isCurrentCollection);
    readField(json, "albumKind", decoded.albumKind);
    album = std::move(decoded);
}

}  // namespace lumora

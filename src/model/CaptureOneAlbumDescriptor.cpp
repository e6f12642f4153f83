#include "model/CaptureOneAlbumDescriptor.h"

#include "model/CaptureOneSessionDescriptor.h"
#include "model/StoredJson.h"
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

const auto captureOneAlbumDescriptorFields = std::tuple{
    requiredField("albumID", &CaptureOneAlbumDescriptor::albumID),
    requiredField("albumName", &CaptureOneAlbumDescriptor::albumName),
    requiredField("albumPath", &CaptureOneAlbumDescriptor::albumPath),
    requiredField("documentID", &CaptureOneAlbumDescriptor::documentID),
    requiredField("documentName", &CaptureOneAlbumDescriptor::documentName),
    requiredField("variantCount", &CaptureOneAlbumDescriptor::variantCount),
    requiredField("isCurrentDocument", &CaptureOneAlbumDescriptor::isCurrentDocument),
    requiredField("isCurrentCollection", &CaptureOneAlbumDescriptor::isCurrentCollection),
    field("albumKind", &CaptureOneAlbumDescriptor::albumKind),
};

void to_json(Json& json, const CaptureOneAlbumDescriptor& album) {
    writeFields(json, album, captureOneAlbumDescriptorFields);
}

void from_json(const Json& json, CaptureOneAlbumDescriptor& album) {
    album = decodedFields(json, captureOneAlbumDescriptorFields);
}

}  // namespace lumora

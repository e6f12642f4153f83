#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/Date.h"

namespace lumora {

// The last capture, as the capture-done hook writes it into the storage root after each shot:
// {"rawFilePath": "/Shoot/Capture/A_0001.CR3", "finishedAt": 1765000000.25}. Other keys are
// ignored.
struct CaptureDonePayload {
    // Trimmed; never empty.
    std::string rawFilePath;
    // Unix time; none when the hook did not know it.
    std::optional<double> finishedAt;

    // The date finishedAt stands for.
    std::optional<Date> finishedDate() const;

    bool operator==(const CaptureDonePayload&) const = default;
};

// "captureDonePayload.json" in the storage root.
std::filesystem::path captureDonePayloadURL(const std::filesystem::path& storageRoot);

// None when the text is not a JSON object with a string "rawFilePath" that is not blank, or
// when "finishedAt" is present, not null and not a number: the hook may be half-way through a
// write, and nothing of such a file is taken.
std::optional<CaptureDonePayload> decodeCaptureDonePayload(std::string_view bytes);
// None as well when the file is missing or cannot be read.
std::optional<CaptureDonePayload> readCaptureDonePayload(const std::filesystem::path& file);

}  // namespace lumora

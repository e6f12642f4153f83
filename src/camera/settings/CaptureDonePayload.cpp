/*
 * Turns the text of the last-capture file into a payload, or into nothing when a part it needs
 * does not fit. Reading hands the whole file to the decoder, which checks each value's type before
 * taking it. The finish time stays a plain number until finishedDate is asked, so a time out of
 * range does not cost the caller the path.
 */
#include "camera/settings/CaptureDonePayload.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "text/Text.h"

namespace lumora {

std::optional<Date> CaptureDonePayload::finishedDate() const {
    if (!finishedAt) {
        return std::nullopt;
    }
    // Both range tests below are negated so that NaN, which fails every comparison, is refused
    // too. They must come before the cast, which is undefined for a value the tick count cannot
    // hold.
    const std::chrono::duration<double> sinceEpoch(*finishedAt);
    // A time no date can hold is as unknown as a missing one.
    if (!(sinceEpoch < std::chrono::duration<double>(Date::duration::max())) ||
        !(sinceEpoch > std::chrono::duration<double>(Date::duration::min()))) {
        return std::nullopt;
    }
    return Date(std::chrono::duration_cast<Date::duration>(sinceEpoch));
}

std::filesystem::path captureDonePayloadURL(const std::filesystem::path& storageRoot) {
    return storageRoot / "captureDonePayload.json";
}

std::optional<CaptureDonePayload> decodeCaptureDonePayload(std::string_view bytes) {
    const auto parsed = parseJson(bytes);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const auto& json = *parsed;
    const auto path = json.find("rawFilePath");
    if (path == json.end() || !path->is_string()) {
        return std::nullopt;
    }
    // Trimmed before the test for empty, so a path of blanks only is refused as well.
    CaptureDonePayload payload{.rawFilePath = text::trimmedWhiteSpace(path->get<std::string>())};
    if (payload.rawFilePath.empty()) {
        return std::nullopt;
    }
    if (const auto finished = json.find("finishedAt");
        finished != json.end() && !finished->is_null()) {
        if (!finished->is_number()) {
            return std::nullopt;
        }
        payload.finishedAt = finished->get<double>();
    }
    return payload;
}

std::optional<CaptureDonePayload> readCaptureDonePayload(const std::filesystem::path& file) {
    const auto bytes = platform::readWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeCaptureDonePayload(*bytes);
}

}  // namespace lumora

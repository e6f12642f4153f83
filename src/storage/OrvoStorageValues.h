/*
 * Moves typed values to and from a stored file: reading decodes the file's bytes as T, and writing
 * hands the encoded value to writeEncoded with a check that decodes as the same T.
 */
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "storage/OrvoStorage.h"

// The bodies of OrvoStorage's typed reads and writes; include this where they are called.

namespace lumora {

// Missing, unreadable and undecodable files all give nullopt; a caller that must tell them apart
// has to read the bytes itself.
template <typename T>
std::optional<T> OrvoStorage::readStoredValue(const std::filesystem::path& source) const {
    requireMainThread();
    auto bytes = platform::readWholeFile(source);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeStored<T>(*bytes);
}

template <typename T>
std::expected<std::string, std::string> OrvoStorage::encode(const T& value) {
    try {
        return encodeStoredValue(value);
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

template <typename T>
std::expected<void, std::string> OrvoStorage::writeStoredValue(
    const T& value, const std::filesystem::path& target) {
    return writeEncoded(encode(value), target,
                        [](std::string_view bytes) { return decodeStored<T>(bytes).has_value(); });
}

}  // namespace lumora

#include "storage/StoredFileWrite.h"

#include <cstring>

#include "storage/UnreadableFile.h"

namespace lumora {

namespace {

std::expected<void, std::string> writeByTheRule(const StoredFileWrite& write) {
    if (write.admit) {
        if (auto admitted = write.admit(); !admitted) {
            return admitted;
        }
    }
    if (write.fault) {
        if (auto error = write.fault(write.target)) {
            return std::unexpected("\"" + write.target.string() + "\": " + std::strerror(*error));
        }
    }
    if (!write.existing) {
        if (auto setAside = setAsideWhatCouldNotBeRead(write.target); !setAside) {
            return setAside;
        }
    }
    // The reader showed its default in place of an undecodable file; writing over it would lose
    // whatever the user had in it for good.
    if (write.existing && *write.existing != write.bytes && write.isReadable &&
        !write.isReadable(*write.existing)) {
        const auto keptBytes =
            write.keptForm ? write.keptForm(*write.existing) : std::string(*write.existing);
        if (auto kept = keepUnreadableCopy(write.target, keptBytes, write.observer); !kept) {
            return std::unexpected(kept.error());
        }
    }
    return platform::writeFileAtomically(write.target, write.bytes, write.observer);
}

}  // namespace

std::expected<void, std::string> writeStoredFile(const StoredFileWrite& write) {
    auto outcome = writeByTheRule(write);
    if (write.told) {
        write.told(write.target, outcome);
    }
    return outcome;
}

}  // namespace lumora

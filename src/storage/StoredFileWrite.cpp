/*
 * Carries out stored-file writes in one order: admission and fault, keeping what stands at the
 * target, the atomic replacement, then the listener. Both writeStoredFile forms end in
 * writeByTheRule, while putStoredFile shares only the admission and the outcome report.
 */
#include "storage/StoredFileWrite.h"

#include <cstring>

#include "storage/UnreadableFile.h"

namespace lumora {

namespace {

// An empty function counts as consent. The fault's text ends with the system's wording, so
// storageWriteProblem can read it back: ENOSPC comes out as diskFull.
std::expected<void, std::string> admitted(const std::filesystem::path& target,
                                          const StoredFileWriteAdmission& admit,
                                          const StoredFileWriteFault& fault) {
    if (admit) {
        if (auto admission = admit(); !admission) {
            return admission;
        }
    }
    if (fault) {
        if (auto error = fault(target)) {
            return std::unexpected("\"" + target.string() + "\": " + std::strerror(*error));
        }
    }
    return {};
}

std::expected<void, std::string> writeByTheRule(const StoredFileWrite& write) {
    if (auto admission = admitted(write.target, write.admit, write.fault); !admission) {
        return admission;
    }
    // No bytes means either nothing there or something unreadable; setAsideWhatCouldNotBeRead
    // looks at the disk to tell which.
    if (!write.existing) {
        if (auto setAside = setAsideWhatCouldNotBeRead(write.target); !setAside) {
            return setAside;
        }
    }
    // The reader showed its default in place of an undecodable file; writing over it would lose
    // whatever the user had in it for good.
    if (write.existing && *write.existing != write.bytes && write.isReadable &&
        !write.isReadable(*write.existing)) {
        // Without a keptForm the copy is byte for byte. Former bytes equal to the new ones are not
        // copied, as rewriting them loses nothing.
        const auto keptBytes =
            write.keptForm ? write.keptForm(*write.existing) : std::string(*write.existing);
        if (auto kept = keepUnreadableCopy(write.target, keptBytes, write.observer); !kept) {
            return std::unexpected(kept.error());
        }
    }
    return write.ownerOnly
               ? platform::writeOwnerOnlyFileAtomically(write.target, write.bytes, write.observer)
               : platform::writeFileAtomically(write.target, write.bytes, write.observer);
}

}  // namespace

// The listener hears refusals and failures as well as successes, since writeByTheRule returns here
// in each case.
std::expected<void, std::string> writeStoredFile(const StoredFileWrite& write) {
    auto outcome = writeByTheRule(write);
    if (write.told) {
        write.told(write.target, outcome);
    }
    return outcome;
}

std::expected<void, std::string> writeStoredFile(
    const StoredFileWriting& writing, const std::filesystem::path& target, std::string_view bytes,
    const std::optional<std::string>& existing,
    const std::function<bool(std::string_view bytes)>& isReadable, bool ownerOnly) {
    // keptForm stays unset, so an undecodable former file is kept as it is. `existing` is held by
    // reference, which is valid because the whole write runs inside this call.
    return writeStoredFile(StoredFileWrite{.target = target,
                                           .bytes = bytes,
                                           .existing = existing,
                                           .isReadable = isReadable,
                                           .observer = writing.observer,
                                           .fault = writing.fault,
                                           .told = writing.told,
                                           .admit = writing.admit,
                                           .ownerOnly = ownerOnly});
}

std::expected<void, std::string> putStoredFile(
    const std::filesystem::path& target, const StoredFileWriting& writing,
    const std::function<std::expected<void, std::string>()>& put) {
    auto outcome = admitted(target, writing.admit, writing.fault);
    // `put` runs only once admitted; otherwise the refusal is what gets told and returned.
    if (outcome) {
        outcome = put();
    }
    if (writing.told) {
        writing.told(target, outcome);
    }
    return outcome;
}

}  // namespace lumora

#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"

namespace lumora {

// Asked before a stored file is written: an errno value fails the write as the disk would. Tests
// fill the disk with it; none in the app.
using StoredFileWriteFault = std::function<std::optional<int>(const std::filesystem::path& target)>;

// Asked before each write whether this run may change the data folder at all (it still holds
// the folder at the root's path); a refusal fails the write with its description.
using StoredFileWriteAdmission = std::function<std::expected<void, std::string>()>;

// Told of each write's outcome: the file store counts the feature stores' writes with its own.
using StoredFileWriteOutcome = std::function<void(const std::filesystem::path& target,
                                                  const std::expected<void, std::string>& outcome)>;

// What every store of the data folder writes with: the steps' observer, the write fault, the
// outcome's listener and the admission, handed on from the file store so that the feature stores
// write by the same rule.
struct StoredFileWriting {
    StoredFileWriting(platform::WriteStepObserver observer = {}, StoredFileWriteFault fault = {},
                      StoredFileWriteOutcome told = {}, StoredFileWriteAdmission admit = {})
        : observer(std::move(observer)),
          fault(std::move(fault)),
          told(std::move(told)),
          admit(std::move(admit)) {}

    platform::WriteStepObserver observer;
    StoredFileWriteFault fault;
    StoredFileWriteOutcome told;
    StoredFileWriteAdmission admit;
};

// One write of a file Lumora keeps in its data folder, whichever store keeps it.
struct StoredFileWrite {
    std::filesystem::path target;
    std::string_view bytes;
    // What the target holds now as its store read it: none when it is missing or could not be
    // read at all.
    const std::optional<std::string>& existing;
    // Whether bytes on disk are a readable form of the target's record.
    std::function<bool(std::string_view bytes)> isReadable;
    // The form an unreadable former file is kept in (a device file is kept without the
    // credentials it may hold); none keeps it as it is.
    std::function<std::string(std::string_view bytes)> keptForm;
    platform::WriteStepObserver observer;
    StoredFileWriteFault fault;
    StoredFileWriteOutcome told;
    // None where the caller asked already (the file store admits its writes first).
    StoredFileWriteAdmission admit;
    // Readable by its owner only (the devices' folder grants name their folders).
    bool ownerOnly = false;
};

// The one rule every store's file is written by (the file store's records, the reference
// libraries' indexes and boards, the mode presets): a write this run may not make (its data
// folder is no longer the one it holds) or a fault fails it first; what stands at the name
// and could not be read at all is set aside under its ".unreadable" name, a former file its reader
// could not decode is kept beside it, and only then are the new bytes put in place atomically. On
// failure the description is returned and the former file is whole; nothing is written over a file
// whose copy could not be kept. The outcome is told to `told` either way.
std::expected<void, std::string> writeStoredFile(const StoredFileWrite& write);

// The same for a feature store's file, written with the file store's writing (its observer,
// fault, listener and admission). `existing` is the target's bytes as the store read them.
std::expected<void, std::string> writeStoredFile(
    const StoredFileWriting& writing, const std::filesystem::path& target, std::string_view bytes,
    const std::optional<std::string>& existing,
    const std::function<bool(std::string_view bytes)>& isReadable = {}, bool ownerOnly = false);

// The same rule for a stored file or folder put in place by other means than new bytes (a copy,
// the data of an earlier release brought over): the admission and the fault first, then `put`,
// whose outcome is told. Only for a target where nothing stands: nothing is set aside.
std::expected<void, std::string> putStoredFile(
    const std::filesystem::path& target, const StoredFileWriting& writing,
    const std::function<std::expected<void, std::string>()>& put);

}  // namespace lumora

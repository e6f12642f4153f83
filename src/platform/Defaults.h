#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumora::platform {

// One stored default: a boolean, an integer, a double or a text.
using DefaultsValue = std::variant<bool, std::int64_t, double, std::string>;

// Whether a change reached the disk; when not, why, as a description ending with the system's
// text for the failure (as the file store describes its own failed writes).
using DefaultsWriteOutcome = std::expected<void, std::string>;

// The user defaults: a few flags and small values by key ("Lumora.HasCompletedWelcomeV1").
// A key holding a value of another kind reads as no value through the typed getters.
// A change that could not be saved is undone, so what is read is always what the next run reads
// too; its outcome says why. Safe from any thread.
class Defaults {
public:
    virtual ~Defaults() = default;

    virtual std::optional<DefaultsValue> value(std::string_view key) const = 0;
    virtual DefaultsWriteOutcome setValue(std::string_view key, DefaultsValue value) = 0;
    // Removing a key that is not there changes nothing.
    virtual DefaultsWriteOutcome remove(std::string_view key) = 0;

    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> integerValue(std::string_view key) const;
    // Integers read as doubles too, as a number typed by hand may have lost its point.
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::string> textValue(std::string_view key) const;

    DefaultsWriteOutcome setBool(std::string_view key, bool flag) { return setValue(key, flag); }
    DefaultsWriteOutcome setInteger(std::string_view key, std::int64_t number) {
        return setValue(key, number);
    }
    DefaultsWriteOutcome setDouble(std::string_view key, double number) {
        return setValue(key, number);
    }
    DefaultsWriteOutcome setText(std::string_view key, std::string text) {
        return setValue(key, std::move(text));
    }
};

// The defaults kept as one JSON object in a file ("defaults.json" in the configuration folder).
// The file is read once, when the object is made; every change replaces it atomically. Entries
// of kinds we do not write (lists, objects, null) are kept as they are.
//
// A file that cannot be read or is not a JSON object (a FIFO, a socket, a device, bytes that are
// no JSON, JSON of another shape) reads as empty and is renamed when the object is made to
// "<name>.unreadable" beside itself (or "<name>.unreadable-<n>", the first free name), so that
// whatever it held can still be recovered by hand and nothing reads it again. Where it cannot be
// renamed, it is renamed before the first write over it, and the write fails while it cannot.
class FileDefaults final : public Defaults {
public:
    explicit FileDefaults(std::filesystem::path file);
    ~FileDefaults() override;

    std::optional<DefaultsValue> value(std::string_view key) const override;
    DefaultsWriteOutcome setValue(std::string_view key, DefaultsValue value) override;
    DefaultsWriteOutcome remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    // Where the unreadable file found when the object was made is kept now; none when the file
    // was readable, missing or could not be moved.
    const std::optional<std::filesystem::path>& keptAsideAtStart() const {
        return keptAsideAtStart_;
    }

private:
    struct Contents;
    DefaultsWriteOutcome save();
    // Renames the unreadable file out of the way; the error says why it could not.
    std::expected<std::filesystem::path, std::string> setUnreadableFileAside();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<Contents> contents_;
    bool unreadableFileInTheWay_ = false;
    std::optional<std::filesystem::path> keptAsideAtStart_;
    bool keepAsideFailureReported_ = false;
};

}  // namespace lumora::platform

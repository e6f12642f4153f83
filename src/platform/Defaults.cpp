/*
 * Settings are held in memory as one JSON object, and each real change rewrites the whole file.
 * The constructor loads the file, or moves one it cannot use out of the way and starts empty.
 * setValue and remove change the object under the mutex, call save, and put the former value back
 * when saving fails. The typed getters build on value and give nothing when the stored kind does
 * not fit. save and setUnreadableFileAside take no lock themselves: the first relies on its
 * callers, and the second also runs in the constructor.
 */
#include "platform/Defaults.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/JsonNesting.h"
#include "platform/Log.h"

namespace lumora::platform {

namespace {

std::optional<DefaultsValue> fromJson(const nlohmann::json& stored) {
    switch (stored.type()) {
        case nlohmann::json::value_t::boolean:
            return stored.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return stored.get<std::int64_t>();
        // The parser marks integers without a minus sign as unsigned, so a stored 5 arrives here
        // and becomes a signed 5. One above INT64_MAX, such as 9223372036854775808, does not fit
        // and is given as a double.
        case nlohmann::json::value_t::number_unsigned: {
            const auto number = stored.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(INT64_MAX)) {
                return static_cast<double>(number);
            }
            return static_cast<std::int64_t>(number);
        }
        case nlohmann::json::value_t::number_float:
            return stored.get<double>();
        case nlohmann::json::value_t::string:
            return stored.get<std::string>();
        // Null, arrays and objects have no counterpart among the values, so such a key reads as if
        // absent.
        default:
            return std::nullopt;
    }
}

nlohmann::json toJson(const DefaultsValue& value) {
    return std::visit([](const auto& held) { return nlohmann::json(held); }, value);
}

}  // namespace

// Kinds are not converted: a stored 1 or "true" is not a bool and gives no value.
std::optional<bool> Defaults::boolValue(std::string_view key) const {
    const auto stored = value(key);
    if (stored && std::holds_alternative<bool>(*stored)) {
        return std::get<bool>(*stored);
    }
    return std::nullopt;
}

std::optional<std::int64_t> Defaults::integerValue(std::string_view key) const {
    const auto stored = value(key);
    if (stored && std::holds_alternative<std::int64_t>(*stored)) {
        return std::get<std::int64_t>(*stored);
    }
    return std::nullopt;
}

// Integers are accepted as well, so a stored 3 reads as 3.0. integerValue does not do the reverse.
std::optional<double> Defaults::doubleValue(std::string_view key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    if (std::holds_alternative<double>(*stored)) {
        return std::get<double>(*stored);
    }
    if (std::holds_alternative<std::int64_t>(*stored)) {
        return static_cast<double>(std::get<std::int64_t>(*stored));
    }
    return std::nullopt;
}

std::optional<std::string> Defaults::textValue(std::string_view key) const {
    const auto stored = value(key);
    if (stored && std::holds_alternative<std::string>(*stored)) {
        return std::get<std::string>(*stored);
    }
    return std::nullopt;
}

struct FileDefaults::Contents {
    nlohmann::json object = nlohmann::json::object();
};

FileDefaults::FileDefaults(std::filesystem::path file)
    : file_(std::move(file)), contents_(std::make_unique<Contents>()) {
    std::error_code error;
    // The link itself is looked at, so a link that leads nowhere counts as a file in the way,
    // while a missing file simply means empty defaults.
    const auto type = std::filesystem::symlink_status(file_, error).type();
    if (error || type == std::filesystem::file_type::not_found) {
        return;
    }
    const auto bytes = readRegularFile(file_);
    // A failed read or too deep nesting gives a null value and bad JSON a discarded one. Neither
    // is an object, so they end up on the same path as a file holding, say, an array.
    auto parsed = bytes && jsonNestsWithin(*bytes) ? nlohmann::json::parse(*bytes, nullptr, false)
                                                   : nlohmann::json();
    if (parsed.is_object()) {
        contents_->object = std::move(parsed);
        return;
    }
    // Set before the attempt to move the file; setUnreadableFileAside clears it on success. If it
    // stays set, save tries again before it writes.
    unreadableFileInTheWay_ = true;
    // A folder at the name may be the user's own: it stays, and the first write says so.
    if (type == std::filesystem::file_type::directory) {
        return;
    }
    // Set aside now, not at the first write: a start that writes nothing (the welcome guide
    // closed unanswered) would otherwise read it again at every start.
    if (auto kept = setUnreadableFileAside()) {
        keptAsideAtStart_ = *kept;
    } else {
        log::line(fmt::format("Lumora defaults file \"{}\" could not be read nor kept aside ({})",
                              file_.string(), kept.error()));
    }
}

std::expected<std::filesystem::path, std::string> FileDefaults::setUnreadableFileAside() {
    const auto base = file_.string() + ".unreadable";
    std::filesystem::path kept = base;
    std::error_code error;
    // Tries ".unreadable", then ".unreadable-2", "-3" and so on, because the rename would replace
    // an earlier kept file. Links are not followed, so a dangling one also counts as taken.
    for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(kept, error));
         ++number) {
        kept = base + "-" + std::to_string(number);
    }
    std::filesystem::rename(file_, kept, error);
    if (error) {
        return std::unexpected(error.message());
    }
    log::line(fmt::format(
        "Lumora defaults file \"{}\" could not be read; kept it as \"{}\" and started from empty "
        "defaults",
        file_.string(), kept.string()));
    unreadableFileInTheWay_ = false;
    return kept;
}

// Defined here because deleting through the unique_ptr needs the full definition of Contents.
FileDefaults::~FileDefaults() = default;

std::optional<DefaultsValue> FileDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = contents_->object.find(key);
    if (found == contents_->object.end()) {
        return std::nullopt;
    }
    return fromJson(*found);
}

DefaultsWriteOutcome FileDefaults::setValue(std::string_view key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    auto stored = toJson(value);
    auto& object = contents_->object;
    // The library holds 1 and 1.0 to be equal, so the types are compared too: going from one to
    // the other is a change to be saved.
    const auto found = object.find(key);
    // Writing what is already there would only wear the disk; a kept-aside file is still
    // moved on the first real change.
    if (found != object.end() && *found == stored && found->type() == stored.type()) {
        return {};
    }
    // An empty former value means the key was new, so undoing a failed save erases it instead of
    // restoring it.
    std::optional<nlohmann::json> former;
    if (found != object.end()) {
        former = *found;
    }
    object[std::string(key)] = std::move(stored);
    auto saved = save();
    if (!saved) {
        if (former) {
            object[std::string(key)] = std::move(*former);
        } else {
            object.erase(std::string(key));
        }
    }
    return saved;
}

DefaultsWriteOutcome FileDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = contents_->object.find(key);
    if (found == contents_->object.end()) {
        return {};
    }
    // Taken out before the erase, which ends the iterator's validity, and kept in case the save
    // fails.
    auto former = std::move(*found);
    contents_->object.erase(found);
    auto saved = save();
    if (!saved) {
        contents_->object[std::string(key)] = std::move(former);
    }
    return saved;
}

// The caller must hold the mutex. On failure the object is left as changed, and undoing that is up
// to the caller.
DefaultsWriteOutcome FileDefaults::save() {
    if (unreadableFileInTheWay_) {
        std::error_code error;
        const bool gone = !std::filesystem::exists(std::filesystem::symlink_status(file_, error));
        // The unreadable file has been moved or deleted since it was found, so nothing is left to
        // preserve.
        if (gone) {
            unreadableFileInTheWay_ = false;
        } else if (auto kept = setUnreadableFileAside(); !kept) {
            // Writing now would destroy the only copy.
            if (!keepAsideFailureReported_) {
                // Logged once per object, though each later save still tries the move again and
                // returns the error if it fails.
                log::line(fmt::format(
                    "Lumora defaults file \"{}\" could not be read nor kept aside ({}); "
                    "changes are not saved",
                    file_.string(), kept.error()));
                keepAsideFailureReported_ = true;
            }
            return std::unexpected("\"" + file_.string() + "\": " + kept.error());
        }
    }
    std::error_code error;
    // The error is not looked at here: if the folder is still missing, the write below fails and
    // reports it.
    std::filesystem::create_directories(file_.parent_path(), error);
    // Texts are stored as given; bytes that are not UTF-8 are replaced rather than refused.
    const auto bytes =
        contents_->object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const auto written = writeFileAtomically(file_, bytes);
    if (!written) {
        log::line("Lumora defaults write failed: " + written.error());
    }
    return written;
}

}  // namespace lumora::platform

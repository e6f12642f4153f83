#pragma once

// The fuzzed bytes cut into text fields at the unit separator (0x1F), for targets whose
// functions take several texts; fields past the end read as empty.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::fuzzing {

class FuzzFields {
public:
    FuzzFields(const std::uint8_t* data, std::size_t size) {
        std::string_view bytes(reinterpret_cast<const char*>(data), size);
        for (;;) {
            const auto separator = bytes.find('\x1f');
            fields_.emplace_back(bytes.substr(0, separator));
            if (separator == std::string_view::npos) {
                break;
            }
            bytes.remove_prefix(separator + 1);
        }
    }

    std::string text(std::size_t index) const {
        return index < fields_.size() ? fields_[index] : std::string();
    }
    // The field read as a decimal integer, none when it does not read.
    std::optional<std::int64_t> integer(std::size_t index) const {
        const std::string field = text(index);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error != std::errc() || end == field.data()) {
            return std::nullopt;
        }
        return value;
    }
    bool flag(std::size_t index) const { return !text(index).empty(); }
    // The fields from the index on.
    std::vector<std::string> rest(std::size_t index) const {
        return index < fields_.size() ? std::vector<std::string>(
                                            fields_.begin() + std::ptrdiff_t(index), fields_.end())
                                      : std::vector<std::string>();
    }

private:
    std::vector<std::string> fields_;
};

}  // namespace lumora::fuzzing

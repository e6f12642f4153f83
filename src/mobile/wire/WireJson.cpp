#include "mobile/wire/WireJson.h"

#include <charconv>
#include <chrono>
#include <limits>

namespace lumora::wire_detail {

namespace {

// 2001-01-01 00:00:00 UTC, the epoch of the apps' dates.
constexpr auto epoch2001 = std::chrono::sys_days{std::chrono::year{2001} / 1 / 1};

// Deeper nesting than any record has (a folder tree nests a few levels, a listed path a few
// hundred at most); it keeps a crafted message from exhausting the stack of the recursive
// coders.
constexpr int maximumNesting = 512;

bool nestsTooDeep(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char character : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (character == '\\') {
                escaped = true;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        switch (character) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > maximumNesting) {
                    return true;
                }
                break;
            case '}':
            case ']':
                --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

double secondsSince2001(Date date) {
    // In long double the nanosecond count is exact, so the nearest double is the one written.
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(date - Date(epoch2001)).count();
    return static_cast<double>(static_cast<long double>(nanoseconds) / 1e9L);
}

std::optional<Date> dateFromSecondsSince2001(double seconds) {
    if (!std::isfinite(seconds)) {
        return std::nullopt;
    }
    const long double nanoseconds = std::roundl(static_cast<long double>(seconds) * 1e9L);
    const auto epochNanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Date(epoch2001).time_since_epoch())
            .count();
    using Rep = Date::duration::rep;
    const long double total = nanoseconds + static_cast<long double>(epochNanoseconds);
    // Both bounds are exact in long double; a Date counts its time in a 64-bit integer.
    if (!(total >= static_cast<long double>(std::numeric_limits<Rep>::min()) &&
          total < -static_cast<long double>(std::numeric_limits<Rep>::min()))) {
        return std::nullopt;
    }
    const auto count = static_cast<Rep>(total);
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(count)));
}

std::optional<std::int64_t> integerKey(std::string_view key) {
    if (!key.empty() && key.front() == '+') {
        key.remove_prefix(1);
        if (!key.empty() && key.front() == '-') {
            return std::nullopt;
        }
    }
    if (key.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc{} || end != key.data() + key.size()) {
        return std::nullopt;
    }
    return value;
}

void fail(std::string reason) {
    throw Failure{std::move(reason)};
}

std::string compactText(const Json& json) {
    // Text that is not UTF-8 (a file name from a foreign volume) is sent with replacement
    // characters rather than failing the whole reply.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<Json, WireError> parsedMessage(std::string_view bytes) {
    if (nestsTooDeep(bytes)) {
        return std::unexpected(WireError{"message nests too deep"});
    }
    auto json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return std::unexpected(WireError{"message is not JSON"});
    }
    return json;
}

}  // namespace lumora::wire_detail

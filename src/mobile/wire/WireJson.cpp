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

// A number written as a whole number (no fraction, no exponent) that fits 64 bits neither
// signed nor unsigned. The JSON reader would take it as the nearest Double, and one just below
// the smallest Int would then read as that smallest Int.
bool integerBeyond64Bits(std::string_view number) {
    if (number.find_first_of(".eE") != std::string_view::npos) {
        return false;
    }
    const char* end = number.data() + number.size();
    if (number.starts_with('-')) {
        std::int64_t value = 0;
        return std::from_chars(number.data(), end, value).ec == std::errc::result_out_of_range;
    }
    std::uint64_t value = 0;
    return std::from_chars(number.data(), end, value).ec == std::errc::result_out_of_range;
}

// What the JSON reader would let through but the wire does not take: nesting deeper than the
// coders go, and whole numbers beyond 64 bits. Strings are skipped whole.
std::optional<std::string> shapeFault(std::string_view bytes) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        const char character = bytes[index];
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
                    return "message nests too deep";
                }
                break;
            case '}':
            case ']':
                --depth;
                break;
            default:
                if (character == '-' || (character >= '0' && character <= '9')) {
                    const auto end = bytes.find_first_not_of("0123456789+-.eE", index);
                    const auto number = bytes.substr(index, end - index);
                    if (integerBeyond64Bits(number)) {
                        return "an integer beyond 64 bits";
                    }
                    index += number.size() - 1;
                }
                break;
        }
    }
    return std::nullopt;
}

}  // namespace

double secondsSince2001(Date date) {
    // In long double the nanosecond counts are exact, so the nearest double is the one written;
    // the difference is taken there too, so a date near the clock's limits cannot overflow.
    const auto since1970 = static_cast<long double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count());
    const auto epochSince1970 = static_cast<long double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Date(epoch2001).time_since_epoch())
            .count());
    return static_cast<double>((since1970 - epochSince1970) / 1e9L);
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
    if (auto fault = shapeFault(bytes)) {
        return std::unexpected(WireError{std::move(*fault)});
    }
    auto json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return std::unexpected(WireError{"message is not JSON"});
    }
    return json;
}

}  // namespace lumora::wire_detail

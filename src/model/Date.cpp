/*
 * Converts dates to and from one fixed UTC text form at whole-second precision. Writing and
 * parsing both treat the distant past as a special case before any calendar arithmetic, because
 * its stored year 1 lies outside what a nanosecond clock can hold.
 */
#include "model/Date.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace lumora {

Date wholeSeconds(Date date) {
    // floor rounds towards the past even before 1970, where a cast would round towards 1970: -0.5
    // s becomes -1 s, not 0.
    return std::chrono::floor<std::chrono::seconds>(date);
}

namespace {

constexpr std::string_view distantPastText = "0001-01-01T00:00:00Z";

}  // namespace

Date distantPast() {
    using namespace std::chrono;
    return Date{sys_days{year{1800} / January / 1}};
}

std::string iso8601String(Date date) {
    using namespace std::chrono;
    if (date == distantPast()) {
        return std::string(distantPastText);
    }
    const auto seconds = floor<std::chrono::seconds>(date);
    // Flooring to days keeps the remainder between 0 and 86,399 seconds, also for dates before
    // 1970.
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day ymd{days};
    const hh_mm_ss time{seconds - days};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<Date> parseIso8601(std::string_view text) {
    if (text == distantPastText) {
        return distantPast();
    }
    // yyyy-MM-ddTHH:mm:ssZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t index = from; index < from + count; ++index) {
            // isdigit is undefined for negative char values, hence the cast; signs and spaces are
            // refused too.
            if (!std::isdigit(static_cast<unsigned char>(text[index]))) {
                return std::nullopt;
            }
            value = value * 10 + (text[index] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                             std::chrono::day{unsigned(*day)}};
    // ok() knows month lengths and leap years, so February 30 is refused; so is a leap second
    // written as 60.
    if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // A Date counts nanoseconds in 64 bits: roughly the years 1678 to 2261.
    if (*year < 1678 || *year > 2261) {
        return std::nullopt;
    }
    return Date{sys_days{ymd}} + hours{*hour} + minutes{*minute} + seconds{*second};
}

}  // namespace lumora

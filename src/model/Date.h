#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

using Date = std::chrono::system_clock::time_point;

// ISO-8601 internet date-time in UTC with whole seconds: "2026-01-02T03:04:05Z".
std::string iso8601String(Date date);
// Accepts exactly that form; fractional seconds, offsets or anything else give no value.
// Dates a Date cannot hold give no value, except "0001-01-01T00:00:00Z", the distant past.
std::optional<Date> parseIso8601(std::string_view text);
// Drops everything below a whole second, as a stored date keeps it.
Date wholeSeconds(Date date);

// The "long ago" date of records that never saw the event. Stored files write it as
// "0001-01-01T00:00:00Z"; in memory it is a date far enough back that the time elapsed since
// it still fits a duration, so comparing it with the current time is always safe.
Date distantPast();

}  // namespace lumora

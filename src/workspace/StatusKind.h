#pragma once

#include <cstdint>

namespace lumora {

// What a status text is, as the code that writes it knows best.
enum class StatusKind {
    // An outcome whose tone its wording tells (most features write these).
    outcome,
    // An outcome its writer knows went well, or did not.
    confirmation,
    failure,
    // An automatic step's report (the Lock's correction): shown when no outcome is showing.
    note,
    // A routine reading the camera's live read writes on every read; it tells nothing new and
    // must not push an outcome off the line.
    reading,
};

// How long an outcome holds the line against a standing failure, seconds: as long as the status
// line shows a failure.
inline constexpr double statusOutcomeHold = 9;

// The kind of the status text and a count of its writes: a text that comes back after another
// (an action's confirmation after the live read's reading) is a new message, even where the line
// still shows it.
struct StatusStamp {
    StatusKind kind = StatusKind::outcome;
    std::uint64_t serial = 0;

    bool operator==(const StatusStamp&) const = default;
};

}  // namespace lumora

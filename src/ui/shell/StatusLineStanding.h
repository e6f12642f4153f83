#pragma once

#include <optional>
#include <string>

#include "ui/shell/StatusLineTone.h"

namespace lumora::ui {

// How a status text stands against the one already on the line. The camera's live read writes
// a reading on every read (ten a second with the Lock armed), so a reading never pushes anything
// off the line; an automatic step's note (the Lock's correction) is said after what an action or
// a check reported, never in its place; an outcome (an action's confirmation, a refusal, a failure,
// a check's verdict) replaces whatever shows at once.
enum class StatusLineStanding { reading, note, outcome };

// Whether an arriving text takes the line from `showing` (none when the line is empty).
// `repeatsLastReading` is true for a reading that is the last reading the line showed: a poll
// that finds nothing new does not bring it back after each outcome.
bool statusLineTakes(StatusLineStanding arriving, std::optional<StatusLineStanding> showing,
                     bool repeatsLastReading);

// Whether an arriving text joins the one showing instead of taking its place: a note (the
// Lock's correction) that comes while an outcome (a capture's verdict) shows is said after it,
// so both can be read, and the correction is never left unsaid.
bool statusLineJoins(StatusLineStanding arriving, std::optional<StatusLineStanding> showing);

// What a reader hears when asking for the status: the last event (an outcome, or a note while it
// shows), then the camera's routine reading, once each; either may be empty.
std::string statusLineReaderText(const std::string& event, const std::string& reading);

// How long a text shows from the moment it is first drawn, seconds: long enough to read a
// confirmation, longer for a failure.
double statusLineLifetimeFor(StatusLineTone tone);

}  // namespace lumora::ui

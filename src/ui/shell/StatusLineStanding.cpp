#include "ui/shell/StatusLineStanding.h"

namespace lumora::ui {

bool statusLineTakes(StatusLineStanding arriving, std::optional<StatusLineStanding> showing,
                     bool repeatsLastReading) {
    switch (arriving) {
        case StatusLineStanding::outcome:
            return true;
        case StatusLineStanding::note:
            return showing != StatusLineStanding::outcome;
        case StatusLineStanding::reading:
            // A newer reading replaces an older one that still shows (a mismatch corrected).
            return !repeatsLastReading && (!showing || *showing == StatusLineStanding::reading);
    }
    return false;
}

bool statusLineJoins(StatusLineStanding arriving, std::optional<StatusLineStanding> showing) {
    return arriving == StatusLineStanding::note && showing == StatusLineStanding::outcome;
}

std::string statusLineReaderText(const std::string& event, const std::string& reading) {
    if (event.empty() || reading.empty() || event == reading) {
        return event.empty() ? reading : event;
    }
    // A sentence break between the two, so a reader pauses; the event's own stop is kept.
    const char last = event.back();
    const bool stopped = last == '.' || last == '!' || last == '?';
    return event + (stopped ? " " : ". ") + reading;
}

double statusLineLifetimeFor(StatusLineTone tone) {
    return tone == StatusLineTone::failure ? statusLineFailureLifetime : statusLineLifetime;
}

}  // namespace lumora::ui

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

double statusLineLifetimeFor(StatusLineTone tone) {
    return tone == StatusLineTone::failure ? statusLineFailureLifetime : statusLineLifetime;
}

}  // namespace lumora::ui

#pragma once

#include "app/BugReport.h"
#include "platform/XdgPaths.h"

namespace lumora {

namespace platform {
class Clock;
}

// What this machine and this run tell the bug report: the system's name from os-release, the
// processor and memory counts, the locale and the time zone, the screens as Qt sees them, this
// process's log ring and the user's folders.
BugReportSources systemBugReportSources(const platform::XdgPaths& paths, platform::Clock& clock);

}  // namespace lumora

/*
 * Writes a screens configuration to a temporary file named after the tag and process ID, then
 * names that file in QT_QPA_PLATFORM.
 */
#include "support/OffscreenScreens.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumora::testing {

bool configureOffscreenScreens(std::string_view fileTag, std::string_view screensJson) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumora-" + std::string(fileTag) + "-" + std::to_string(getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // variable points to it.
    std::ofstream(path) << R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": )" << screensJson
                        << "}";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.string()).c_str(), 1);
    return true;
}

}  // namespace lumora::testing

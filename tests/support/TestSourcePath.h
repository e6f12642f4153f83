#pragma once

#include <filesystem>
#include <string_view>

namespace lumora::testing {

// A file of the source tree's tests folder, e.g.
// testSourcePath("references/callsheet/fixtures/call-sheet.txt"): under LUMORA_TEST_SOURCE_DIR
// when ctest sets it, else under the tests folder this build was configured from, so a test
// executable run by hand from any folder still finds its fixtures.
std::filesystem::path testSourcePath(std::string_view relative);

}  // namespace lumora::testing

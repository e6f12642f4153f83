/*
 * Resolves paths of test files against a folder taken from the environment or, failing that, from
 * the build.
 */
#include "support/TestSourcePath.h"

#include <cstdlib>

namespace lumora::testing {

std::filesystem::path testSourcePath(std::string_view relative) {
    const char* fromEnvironment = std::getenv("LUMORA_TEST_SOURCE_DIR");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path folder = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                             ? fromEnvironment
                                             : LUMORA_TESTS_SOURCE_FOLDER;
    return folder / relative;
}

}  // namespace lumora::testing

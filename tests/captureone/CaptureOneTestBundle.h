#pragma once

#include <string_view>

namespace lumora::testing {

// The bundle identifier the scripts address Capture One by in these tests.
inline constexpr std::string_view captureOneBundle = "com.captureone.captureone16";

}  // namespace lumora::testing

#pragma once

#include <string_view>

namespace lumora::testing {

// Points Qt's offscreen platform at a screens file holding `screensJson` (the "screens" array),
// so a test sees several screens side by side. Qt reads the file when the application starts:
// call it before main(), from a static initialiser. Returns true.
bool configureOffscreenScreens(std::string_view fileTag, std::string_view screensJson);

}  // namespace lumora::testing

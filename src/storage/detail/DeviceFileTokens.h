#pragma once

#include <string>
#include <string_view>

namespace lumora::detail {

// The bytes of a device file, which may be damaged, with the value of every
// "authorizationToken" key emptied and everything else kept: the form in which a device file
// that cannot be read is kept aside. A file that still parses as JSON is rewritten from its
// parsed form; any other text is searched for the key, so that a torn file loses its tokens
// too.
std::string withoutAuthorizationTokens(std::string_view bytes);

// The device file in either of its forms (tokens in the file, of older releases, or not);
// anything else is kept aside.
bool isReadableDeviceFile(std::string_view bytes);

}  // namespace lumora::detail

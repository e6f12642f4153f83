#pragma once

#include <string>
#include <string_view>

namespace lumora::platform {

// Every byte outside the unreserved characters of URLs (letters, digits, "-", ".", "_", "~")
// and the ones given as `alsoKept` written as "%" and two upper-case hex digits.
std::string percentEncoded(std::string_view text, std::string_view alsoKept = {});

}  // namespace lumora::platform

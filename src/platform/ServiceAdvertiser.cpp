#include "platform/ServiceAdvertiser.h"

namespace lumora::platform {

std::string dnsSdInstanceName(std::string_view name) {
    constexpr std::size_t limit = 63;
    if (name.size() <= limit) {
        return std::string(name);
    }
    std::size_t end = limit;
    // Back up over continuation bytes (10xxxxxx) to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(name.substr(0, end));
}

}  // namespace lumora::platform

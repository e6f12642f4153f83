#pragma once

#include <string>

namespace lumora {

// Why a message of the mobile wire could not be decoded or encoded.
struct WireError {
    std::string reason;

    bool operator==(const WireError&) const = default;
};

}  // namespace lumora

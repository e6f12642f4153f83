#pragma once

#include <cstdlib>
#include <memory>

namespace lumora::platform {

// An xcb reply, which the caller owns and frees with free(); null when the request failed.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> ownReply(T* reply) {
    return XcbReply<T>(reply, &std::free);
}

}  // namespace lumora::platform

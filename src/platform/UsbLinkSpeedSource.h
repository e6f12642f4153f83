#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace lumora::platform {

// The operating system's USB registry, read as trees of plain values: dictionaries with text
// keys, lists, texts, numbers and truth values. Somewhere in a tree sit the device records the
// link speed probe looks for; the tree's shape is the registry's own.
class UsbLinkSpeedSource {
public:
    // Returns true when the tree gave what the caller wanted, so the source reads no further.
    using TreeConsumer = std::function<bool(const nlohmann::json& tree)>;

    virtual ~UsbLinkSpeedSource() = default;

    // Blocks (it may run system tools), so it is called off the main thread. Hands every tree
    // it could read to the consumer, the cheaper and more precise reads first; a read that fails
    // hands nothing.
    virtual void readRecordTrees(const TreeConsumer& consumer) = 0;
};

}  // namespace lumora::platform

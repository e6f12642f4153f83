#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace lumora::platform {

// A disk that fills and frees on demand, for the store's write seam: while full, every write
// the store makes fails with ENOSPC, as a full disk fails it, and the root reports no room.
// The files already there stay as they are.
class FullDisk {
public:
    using Fault = std::function<std::optional<int>(const std::filesystem::path& target)>;

    void fill() { state_->full = true; }
    void free() { state_->full = false; }
    bool isFull() const { return state_->full; }
    // Writes refused since the disk was made.
    int refusedWrites() const { return state_->refused; }

    // What the store is given as its write fault; it shares this disk's state.
    Fault fault() const;

private:
    struct State {
        bool full = false;
        int refused = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lumora::platform

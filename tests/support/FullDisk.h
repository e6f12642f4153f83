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
    void free() {
        state_->full = false;
        state_->roomFor.reset();
    }
    // The disk runs out part-way through an operation: the given number of writes still pass,
    // and the one after them finds it full.
    void fillAfter(int writes) { state_->roomFor = writes; }
    bool isFull() const { return state_->full; }
    // Writes refused since the disk was made.
    int refusedWrites() const { return state_->refused; }
    // Writes the disk was asked for since it was made, refused or not (the root's room asked
    // after included).
    int askedWrites() const { return state_->asked; }

    // What the store is given as its write fault; it shares this disk's state.
    Fault fault() const;

private:
    struct State {
        bool full = false;
        std::optional<int> roomFor;
        int refused = 0;
        int asked = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lumora::platform

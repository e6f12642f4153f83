/*
 * Finds a collection by identifier anywhere in the nested album tree, the public method handing
 * its top-level list to a recursive helper.
 */
#include "sim/capture/SimulatedAlbumState.h"

namespace lumora::sim {

namespace {

SimulatedCollection* findCollection(std::vector<SimulatedCollection>& collections,
                                    std::string_view identifier) {
    for (auto& candidate : collections) {
        if (candidate.identifier == identifier) {
            return &candidate;
        }
        if (SimulatedCollection* child = findCollection(candidate.children, identifier)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

// The pointer leads into the state's own vectors, so adding or removing collections can invalidate
// it.
SimulatedCollection* SimulatedAlbumState::collection(std::string_view identifier) {
    return findCollection(collections, identifier);
}

}  // namespace lumora::sim

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The collections of a simulated document: albums and smart albums holding variants, and
// groups and projects holding further collections, in the order the application lists them.
namespace lumora::sim {

struct SimulatedCollection {
    std::string identifier;
    // May be empty: the album list shows it as "Untitled Album".
    std::string name;
    // "album", "smart album", "group", "project", "favorite", ...
    std::string kind = "album";
    // The variants it holds, by identifier, in album order.
    std::vector<std::string> variantIDs;
    std::vector<SimulatedCollection> children;

    bool operator==(const SimulatedCollection&) const = default;
};

struct SimulatedAlbumState {
    std::vector<SimulatedCollection> collections;
    // The collection the document's browser shows.
    std::optional<std::string> currentCollectionID;

    // Depth first, the first match wins.
    SimulatedCollection* collection(std::string_view identifier);

    bool operator==(const SimulatedAlbumState&) const = default;
};

}  // namespace lumora::sim

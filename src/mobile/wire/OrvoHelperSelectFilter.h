#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/StoredFields.h"

namespace lumora {

// The session folders' select filter in plain texts (the raw values of the filter's scope, mode
// and rating comparisons).
struct OrvoHelperSelectFilter {
    std::optional<std::string> scope;
    std::string mode;
    std::vector<std::int64_t> ratings;
    std::vector<std::int64_t> colorTags;
    std::optional<std::map<std::int64_t, std::string>> ratingComparisons;

    bool operator==(const OrvoHelperSelectFilter&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperSelectFilter>) {
    using Filter = OrvoHelperSelectFilter;
    return std::tuple{
        field("scope", &Filter::scope),
        requiredField("mode", &Filter::mode),
        requiredField("ratings", &Filter::ratings),
        requiredField("colorTags", &Filter::colorTags),
        field("ratingComparisons", &Filter::ratingComparisons),
    };
}

}  // namespace lumora

#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "text/Text.h"

// Field-by-field equality of value records whose texts compare as canonically equivalent
// Unicode, reaching into optionals, lists and maps; any other field compares with ==.
namespace lumora::detail {

inline bool equivalentValues(const std::string& a, const std::string& b);
template <typename T>
bool equivalentValues(const T& a, const T& b);
template <typename T>
bool equivalentValues(const std::optional<T>& a, const std::optional<T>& b);
template <typename T>
bool equivalentValues(const std::vector<T>& a, const std::vector<T>& b);
template <typename K, typename V>
bool equivalentValues(const std::map<K, V>& a, const std::map<K, V>& b);

inline bool equivalentValues(const std::string& a, const std::string& b) {
    return text::canonicallyEqual(a, b);
}

template <typename T>
bool equivalentValues(const T& a, const T& b) {
    return a == b;
}

template <typename T>
bool equivalentValues(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return equivalentValues(*a, *b);
}

template <typename T>
bool equivalentValues(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (!equivalentValues(a[index], b[index])) {
            return false;
        }
    }
    return true;
}

// Entries pair up in key order, so text keys are expected in one normal form (extension keys
// are ASCII).
template <typename K, typename V>
bool equivalentValues(const std::map<K, V>& a, const std::map<K, V>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (!equivalentValues(left->first, right->first) ||
            !equivalentValues(left->second, right->second)) {
            return false;
        }
    }
    return true;
}

template <typename Tuple, std::size_t... Index>
bool equivalentFields(const Tuple& a, const Tuple& b, std::index_sequence<Index...>) {
    return (equivalentValues(std::get<Index>(a), std::get<Index>(b)) && ...);
}

// Compares two records through std::tie of their fields in the same order.
template <typename... Fields>
bool equivalentFields(const std::tuple<Fields...>& a, const std::tuple<Fields...>& b) {
    return equivalentFields(a, b, std::index_sequence_for<Fields...>{});
}

}  // namespace lumora::detail

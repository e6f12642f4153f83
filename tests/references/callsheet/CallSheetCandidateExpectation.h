/*
 * Lets the call sheet tests compare recognised contacts by content, by turning candidates into a
 * form without their random id and printing that form readably when a comparison fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CallSheetContactCandidate.h"

namespace lumora::references {

// What a recogniser should find, without the fresh id.
struct ExpectedCandidate {
    std::string name;
    std::string position;
    std::vector<std::string> phoneNumbers;
    std::vector<std::string> emails;

    // Compares the lists element by element, so the order of phone numbers and emails matters.
    bool operator==(const ExpectedCandidate&) const = default;
};

// Checks what the reduced form drops: a new candidate must be selected and have a real id. It has
// to stand before the overloads below, which call it.
inline ExpectedCandidate found(const CallSheetContactCandidate& candidate) {
    EXPECT_TRUE(candidate.isSelected) << candidate.name;
    EXPECT_FALSE(candidate.id.isNil()) << candidate.name;
    return {candidate.name, candidate.position, candidate.phoneNumbers, candidate.emails};
}

inline std::vector<ExpectedCandidate> found(const std::vector<CallSheetContactCandidate>& list) {
    std::vector<ExpectedCandidate> result;
    for (const auto& candidate : list) {
        result.push_back(found(candidate));
    }
    return result;
}

// No candidate becomes an empty list, so a recogniser that finds nothing can be compared in the
// same way as one that does.
inline std::vector<ExpectedCandidate> found(const std::optional<CallSheetContactCandidate>& one) {
    if (!one) {
        return {};
    }
    return {found(*one)};
}

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// ExpectedCandidate.
inline void PrintTo(const ExpectedCandidate& candidate, std::ostream* out) {
    *out << "{" << candidate.name << " | " << candidate.position << " |";
    for (const auto& phone : candidate.phoneNumbers) {
        *out << " " << phone;
    }
    *out << " |";
    for (const auto& email : candidate.emails) {
        *out << " " << email;
    }
    *out << "}";
}

}  // namespace lumora::references

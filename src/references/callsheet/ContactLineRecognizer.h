#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "text/Regex.h"

// Recognisers that start from a line's contact data (a phone number, an e-mail address, a call
// time or "N/A") and find the name and the role before it, in either order, in cells, or with
// the role on the line above.
namespace lumora::references {

struct NameAndRole {
    std::string name;
    std::string role;

    bool operator==(const NameAndRole&) const = default;
};

// The whole line as one person: every number and address of the line goes to it.
std::optional<CallSheetContactCandidate> singleLineCandidate(std::string_view line);
// One candidate per "[phone] e-mail" row in the line, named by the words before it.
std::vector<CallSheetContactCandidate> emailRowCandidates(std::string_view line);
// A line with contact data whose name is in a cell of its own or on the line before.
std::optional<CallSheetContactCandidate> contextLineCandidate(
    std::string_view line, std::string_view previousLine, const std::vector<std::string>& emails,
    const std::vector<std::string>& phones);

std::optional<std::size_t> earliestContactMarker(std::string_view text);
std::optional<NameAndRole> splitNameAndRole(std::string_view text);
std::optional<CallSheetContactCandidate> emailRowCandidate(const text::RegexMatch& match,
                                                           std::string_view line);
std::optional<NameAndRole> nameAndRoleBeforeContact(std::string_view text);
std::string roleFromPrefix(std::string_view text);
std::vector<std::string> splitCells(std::string_view text);
NameAndRole nameAndRoleFromCells(const std::vector<std::string>& cells);
NameAndRole nameAndRoleFromWords(std::string_view text);

}  // namespace lumora::references

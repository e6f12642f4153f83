#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "text/Regex.h"

// The text steps, word tests and word tables every call-sheet recogniser shares. All are pure
// functions; the tables and compiled patterns are immutable and may be read from any thread.
namespace lumora::references {

// The patterns the recognisers share, compiled once. A pattern that failed to compile is
// absent and matches nothing.
struct CallSheetPatterns {
    std::optional<text::Regex> email;           // case-insensitive
    std::optional<text::Regex> mixedCaseEmail;  // letters of either case, no options
    std::optional<text::Regex> phone;           // North American numbers with an extension
    std::optional<text::Regex> callTime;        // "7:00 AM", case-insensitive
    std::optional<text::Regex> notApplicable;   // "N/A", "NA", "o/c"
    std::optional<text::Regex> contactKeyword;  // "cell", "phone", "email", ...
    std::optional<text::Regex> headerTail;      // a column header word and all after it
};
const CallSheetPatterns& callSheetPatterns();

// A pattern compiled with or without case-insensitivity; none when it does not compile.
std::optional<text::Regex> compiledCallSheetPattern(std::string_view pattern,
                                                    bool caseInsensitive = false);

// The texts of all matches, each trimmed of white space; none when the pattern is absent.
std::vector<std::string> regexMatches(std::string_view text,
                                      const std::optional<text::Regex>& pattern);

// The pieces between plain spaces, empty pieces dropped.
std::vector<std::string> callSheetWords(std::string_view text);
std::string joinedWords(const std::vector<std::string>& words, std::size_t first,
                        std::size_t count);
// Removes the given characters (each one UTF-8 character) from both ends.
std::string trimmedCharacters(std::string_view text, const std::vector<std::string_view>& set);
// Whether the needle occurs, ignoring ASCII case.
std::optional<std::size_t> findIgnoringCase(std::string_view text, std::string_view needle);

// Text steps.
std::string collapseSpaces(std::string_view text);
std::string cleanField(std::string_view text);
std::string cleanPhone(std::string_view text);
std::vector<std::string> uniqueNonEmpty(const std::vector<std::string>& entries);
std::string joinUnique(const std::vector<std::string>& entries, std::string_view separator);

// Word tests.
bool isSectionCutoffText(std::string_view text);
bool isLikelyPersonName(std::string_view text);
std::string normalizedPosition(std::string_view text);
bool isKnownRoleTitle(std::string_view text);
bool isRoleLabel(std::string_view text);
bool isRoleText(std::string_view text);
bool isColumnHeaderRow(std::string_view text);
std::string cleanNamePart(std::string_view text);

// A new selected candidate with a fresh id; the phone texts cleaned and the e-mails lower-cased,
// each list without repeats.
CallSheetContactCandidate newCallSheetCandidate(std::string name, std::string position,
                                                const std::vector<std::string>& phones,
                                                const std::vector<std::string>& emails);

// Role titles, longest first (in user-perceived characters); titles of one length keep their
// table order.
const std::vector<std::string_view>& roleTitlesByLength();
// Phrases of sheet sections that list no people ("NEAREST HOSPITAL").
const std::vector<std::string_view>& sectionCutoffPhrases();

}  // namespace lumora::references

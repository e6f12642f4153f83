/*
 * Each recogniser here takes one text line and turns the words around its contact data into a
 * person with a role. The shared method is to cut the text at a number, address or call time, then
 * slide a window of a few words over what is left until isLikelyPersonName accepts one; the words
 * outside the window become the role. singleLineCandidate tries both orders of name and role,
 * emailRowCandidates reads backwards from each address, and contextLineCandidate may also use the
 * line above. Apart from patterns compiled once, nothing is kept between calls, so the functions
 * can be called in any order.
 */
#include "references/callsheet/ContactLineRecognizer.h"

#include <algorithm>
#include <array>

#include "references/callsheet/CallSheetWords.h"
#include "text/Text.h"

namespace lumora::references {

namespace {

using text::Regex;

const std::vector<std::string_view> prefixTrimSet = {":", "-", ",", ";", " "};
const std::vector<std::string_view> roleWordTrimSet = {":", "-", ",", ";", "(", ")", "[", "]"};
constexpr std::array<std::string_view, 4> ordinals = {"1st", "2nd", "3rd", "4th"};

struct ContactLinePatterns {
    // The group repeats, so "7:00 AM 7:30 AM Jane Doe" loses both times in one replacement. AM or
    // PM is required.
    std::optional<Regex> leadingCallTimes =
        compiledCallSheetPattern(R"(^\s*(?:\d{1,2}:\d{2}\s*(?:AM|PM)\s*)+)", true);
    // Group 1 is the phone with its extension and group 2 the address. The phone part is optional
    // and counts only when nothing but white space stands between it and the address;
    // emailRowCandidate relies on this numbering.
    std::optional<Regex> phoneThenEmail = compiledCallSheetPattern(
        R"((?:((?:(?:\+?1[\s.\-]*)?(?:\(?\d{3}\)?[\s.\-]*)\d{3}[\s.\-]*\d{4})(?:\s*(?:x|ext\.?|#)\s*\d+)?)\s+)?([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}))");
    std::optional<Regex> roleBreaks = compiledCallSheetPattern(
        R"(\b\d{1,2}:\d{2}\s*(?:AM|PM)\b|\bbasecamp\b|\bset\s*\d*\b|\bo/c\b)", true);
    // White space is required on both sides, so a hyphen inside a word or a double-barrelled name
    // is not a separator.
    std::optional<Regex> dashSeparator = compiledCallSheetPattern(R"(\s+-\s+)");
    std::optional<Regex> trailingDash = compiledCallSheetPattern(R"(\s+-\s*$)");
    std::optional<Regex> cellGap = compiledCallSheetPattern(R"(\s{2,})");
};

// Compiled on the first call and shared by later ones; initialisation of a function-local static
// is thread-safe.
const ContactLinePatterns& contactLinePatterns() {
    static const ContactLinePatterns patterns;
    return patterns;
}

// An absent pattern leaves the text unchanged, so callers need no check of their own. The
// replacement is escaped so that it is inserted literally and not read as a template.
std::string replacedAll(const std::optional<Regex>& pattern, std::string_view text,
                        std::string_view replacement) {
    return pattern ? pattern->replacingAll(text, text::escapedTemplate(replacement))
                   : std::string(text);
}

bool holdsDecimalDigit(std::string_view word) {
    static const auto digit = compiledCallSheetPattern(R"(\p{Nd})");
    return digit && digit->contains(word);
}

}  // namespace

// Gives the smallest start of any match, whichever pattern it belongs to: in "Jane Doe N/A
// 555-123-4567" the "N/A" at 9 wins over the phone at 13. Nothing is returned when no pattern
// matches.
std::optional<std::size_t> earliestContactMarker(std::string_view text) {
    const auto& shared = callSheetPatterns();
    std::optional<std::size_t> earliest;
    for (const auto* pattern :
         {&shared.email, &shared.phone, &shared.callTime, &shared.notApplicable}) {
        if (!*pattern) {
            continue;
        }
        if (const auto match = (*pattern)->firstMatch(text)) {
            earliest =
                std::min(earliest.value_or(match->range().location), match->range().location);
        }
    }
    return earliest;
}

std::optional<CallSheetContactCandidate> singleLineCandidate(std::string_view line) {
    const auto& shared = callSheetPatterns();
    // Numbers and addresses come from the whole line, including the part after the marker that the
    // name search never sees.
    const std::vector<std::string> emails = regexMatches(line, shared.email);
    const std::vector<std::string> phones = regexMatches(line, shared.phone);
    // A call time is itself a marker. If leading times stayed, the marker would sit at the start
    // of the line and leave no text for the name.
    const std::string withoutTimes = replacedAll(contactLinePatterns().leadingCallTimes, line, "");
    const auto marker = earliestContactMarker(withoutTimes);
    if (!marker) {
        return std::nullopt;
    }
    std::string head = withoutTimes.substr(0, *marker);
    head = text::replacingAll(text::replacingAll(head, "\u2014", " "), "\u2013", " ");
    const auto split = splitNameAndRole(cleanField(head));
    if (!split) {
        return std::nullopt;
    }
    std::string name = cleanField(split->name);
    std::string position = normalizedPosition(split->role);
    if (!isLikelyPersonName(name)) {
        return std::nullopt;
    }
    // A call time or "N/A" is enough to find the name, but not to make a contact: without a
    // number, an address or a role the line is dropped.
    if (phones.empty() && emails.empty() && position.empty()) {
        return std::nullopt;
    }
    return newCallSheetCandidate(std::move(name), std::move(position), phones, emails);
}

// Succeeds with an empty role when the whole text passes as a name. Otherwise both halves must
// pass their own test, the name as a person and the rest as a role, or nothing is returned.
std::optional<NameAndRole> splitNameAndRole(std::string_view text) {
    const std::string cleaned = cleanField(text);
    if (cleaned.empty()) {
        return std::nullopt;
    }
    if (isLikelyPersonName(cleaned)) {
        return NameAndRole{cleaned, ""};
    }
    const std::vector<std::string> words = callSheetWords(cleaned);
    // Two words for the name and one for the role are the least that can be split.
    if (words.size() < 3) {
        return std::nullopt;
    }
    // At least one word is left for the role and a name has at most five words: four words give 3,
    // eight give 5.
    const std::size_t longest = std::min<std::size_t>(words.size(), 6) - 1;
    // The role-first order is tried before the name-first one, longest name first. "1st AD Jane
    // Doe" is tested as "1st" with "AD Jane Doe", then as "1st AD" with "Jane Doe".
    for (std::size_t count = longest; count >= 2; --count) {
        std::string name = joinedWords(words, words.size() - count, count);
        std::string role = joinedWords(words, 0, words.size() - count);
        if (isLikelyPersonName(name) && isRoleText(role)) {
            return NameAndRole{std::move(name), std::move(role)};
        }
    }
    // Same window sizes, now with the name at the start and the role after it.
    for (std::size_t count = longest; count >= 2; --count) {
        std::string name = joinedWords(words, 0, count);
        std::string role = joinedWords(words, count, words.size() - count);
        if (isLikelyPersonName(name) && isRoleText(role)) {
            return NameAndRole{std::move(name), std::move(role)};
        }
    }
    return std::nullopt;
}

std::vector<CallSheetContactCandidate> emailRowCandidates(std::string_view line) {
    std::vector<CallSheetContactCandidate> candidates;
    const auto& pattern = contactLinePatterns().phoneThenEmail;
    if (!pattern) {
        return candidates;
    }
    for (const text::RegexMatch& match : pattern->allMatches(line)) {
        if (auto candidate = emailRowCandidate(match, line)) {
            candidates.push_back(std::move(*candidate));
        }
    }
    return candidates;
}

std::optional<CallSheetContactCandidate> emailRowCandidate(const text::RegexMatch& match,
                                                           std::string_view line) {
    // Group 0 is the whole match and group 2 the address; both must be there. Group 1 may be
    // missing, as a row can have an address without a phone.
    if (match.groups.size() < 3 || !match.groups[0] || !match.groups[2] ||
        match.range().end() > line.size()) {
        return std::nullopt;
    }
    // The text reaches back to the start of the line, so for a second row it still holds the first
    // one. Reading the name from its end picks the nearest person.
    const auto split = nameAndRoleBeforeContact(line.substr(0, match.range().location));
    if (!split) {
        return std::nullopt;
    }
    const std::string phone = match.groups[1] ? cleanPhone(match.groups[1]->text) : "";
    std::string name = cleanField(split->name);
    if (name.empty() || !isLikelyPersonName(name)) {
        return std::nullopt;
    }
    std::vector<std::string> phones;
    if (!text::trimmedWhiteSpace(phone).empty()) {
        phones.push_back(phone);
    }
    return CallSheetContactCandidate{
        .id = Uuid::random(),
        .name = std::move(name),
        .position = cleanField(split->role),
        .phoneNumbers = std::move(phones),
        .emails = {text::lowercased(match.groups[2]->text)},
        .isSelected = true,
    };
}

// Looks for the name in the last four to two words, longest first, and hands everything before it
// to roleFromPrefix. A single word is never enough.
std::optional<NameAndRole> nameAndRoleBeforeContact(std::string_view text) {
    const std::string withoutDash = replacedAll(contactLinePatterns().trailingDash, text, " ");
    const std::string trimmed = collapseSpaces(trimmedCharacters(withoutDash, prefixTrimSet));
    const std::vector<std::string> words = callSheetWords(trimmed);
    if (words.size() <= 1) {
        return std::nullopt;
    }
    for (std::size_t count = std::min<std::size_t>(words.size(), 4); count >= 2; --count) {
        std::string name = joinedWords(words, words.size() - count, count);
        if (isLikelyPersonName(name)) {
            return NameAndRole{std::move(name),
                               roleFromPrefix(joinedWords(words, 0, words.size() - count))};
        }
    }
    return std::nullopt;
}

// Keeps the part of the prefix nearest to the name. Spaced dashes, call times, "basecamp", set
// numbers and "o/c" all become bars, and only the text after the last bar counts: "Set 4 - 1st AD"
// becomes "||1st AD" and leaves "1st AD".
std::string roleFromPrefix(std::string_view text) {
    const auto& patterns = contactLinePatterns();
    const std::string marked =
        replacedAll(patterns.roleBreaks, replacedAll(patterns.dashSeparator, text, "|"), "|");
    const std::size_t lastBar = marked.rfind('|');
    const std::string lastPiece =
        lastBar == std::string::npos ? marked : marked.substr(lastBar + 1);
    const std::string role = cleanField(lastPiece);

    const std::vector<std::string> words = callSheetWords(role);
    std::size_t runStart = words.size();
    // Walks back from the last word while words hold a digit or have no lower-case letters.
    // "Camera 1st AC" stops at "Camera" and keeps "1st AC"; "Key Grip" stops at once, so the whole
    // piece is returned below.
    while (runStart > 0) {
        const std::string trimmed = trimmedCharacters(words[runStart - 1], roleWordTrimSet);
        // A word of punctuation alone trims to nothing, which equals its own upper-case form and
        // would otherwise extend the run.
        if (trimmed.empty()) {
            break;
        }
        const bool joins =
            std::ranges::find(ordinals, text::lowercased(trimmed)) != ordinals.end() ||
            holdsDecimalDigit(trimmed) || trimmed == text::uppercased(trimmed);
        if (!joins) {
            break;
        }
        --runStart;
    }
    if (runStart == words.size()) {
        return role;
    }
    return cleanField(joinedWords(words, runStart, words.size() - runStart));
}

// The e-mails and phones must be spelled exactly as in the line, because they are removed by
// literal replacement; a reformatted number would stay behind among the name words.
std::optional<CallSheetContactCandidate> contextLineCandidate(
    std::string_view line, std::string_view previousLine, const std::vector<std::string>& emails,
    const std::vector<std::string>& phones) {
    std::string rest(line);
    for (const std::string& email : emails) {
        rest = text::replacingAll(rest, email, " ");
    }
    for (const std::string& phone : phones) {
        rest = text::replacingAll(rest, phone, " ");
    }
    for (std::string_view separator : {"|", "\u2022", "\u00B7"}) {
        rest = text::replacingAll(rest, separator, "  ");
    }
    rest = collapseSpaces(trimmedCharacters(rest, prefixTrimSet));
    const std::vector<std::string> cells = splitCells(rest);

    NameAndRole chosen;
    if (cells.size() >= 2) {
        chosen = nameAndRoleFromCells(cells);
    } else if (cells.size() == 1 && isLikelyPersonName(cells.front())) {
        chosen = {cells.front(), isRoleLabel(previousLine) ? std::string(previousLine) : ""};
    } else if (isSectionCutoffText(previousLine)) {
        chosen = nameAndRoleFromWords(rest);
    } else if (isLikelyPersonName(previousLine)) {
        chosen = {std::string(previousLine), cells.empty() ? "" : cells.front()};
    } else {
        chosen = nameAndRoleFromWords(rest);
    }

    std::string name = cleanField(chosen.name);
    // Also rejects the empty name left when the line held nothing but contact data. The name test
    // is not repeated here, so fallback text from the helpers can become the name.
    if (text::graphemeCount(name) < 3) {
        return std::nullopt;
    }
    return newCallSheetCandidate(std::move(name), cleanField(chosen.role), phones, emails);
}

// A run of two or more white-space characters counts as one break, and so does a single tab
// already in the text. Empty cells are dropped, so empty text gives no cells.
std::vector<std::string> splitCells(std::string_view text) {
    const std::string tabbed = replacedAll(contactLinePatterns().cellGap, text, "\t");
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (start <= tabbed.size()) {
        const std::size_t end = std::min(tabbed.find('\t', start), tabbed.size());
        std::string cell = cleanField(std::string_view(tabbed).substr(start, end - start));
        if (!cell.empty()) {
            cells.push_back(std::move(cell));
        }
        start = end + 1;
    }
    return cells;
}

// Needs at least two cells. When the second cell is the name, only the first becomes the role and
// later cells are ignored; when neither passes, the first is still used as the name.
NameAndRole nameAndRoleFromCells(const std::vector<std::string>& cells) {
    auto othersJoined = [&](std::size_t skipped) {
        std::string joined;
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (index == skipped) {
                continue;
            }
            if (!joined.empty()) {
                joined += ' ';
            }
            joined += cells[index];
        }
        return joined;
    };
    if (isLikelyPersonName(cells[0])) {
        return {cells[0], othersJoined(0)};
    }
    if (isLikelyPersonName(cells[1])) {
        return {cells[1], cells[0]};
    }
    return {cells[0], othersJoined(0)};
}

// Takes the leftmost run of two to four words that passes as a name, preferring the longest at
// each start. In "Gaffer Jane Doe Days" the name "Jane Doe" leaves the role "Gaffer Days". Without
// a match the whole text is the name and the role is empty.
NameAndRole nameAndRoleFromWords(std::string_view text) {
    const std::vector<std::string> words = callSheetWords(text);
    if (words.empty()) {
        return {};
    }
    for (std::size_t start = 0; start < words.size(); ++start) {
        for (std::size_t count = std::min<std::size_t>(words.size() - start, 4); count >= 2;
             --count) {
            std::string name = joinedWords(words, start, count);
            if (!isLikelyPersonName(name)) {
                continue;
            }
            const std::string suffix =
                joinedWords(words, start + count, words.size() - start - count);
            // An agent named after the person marks a performer, so the surrounding words are
            // dropped in favour of a fixed role.
            if (findIgnoringCase(suffix, "Agent:")) {
                return {std::move(name), "Talent"};
            }
            return {std::move(name), collapseSpaces(joinedWords(words, 0, start) + " " + suffix)};
        }
    }
    return {std::string(text), ""};
}

}  // namespace lumora::references

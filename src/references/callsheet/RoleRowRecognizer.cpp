/*
 * Reads one line of a call sheet and turns its crew or background rows into contact candidates.
 * For crew rows, the title expression cuts the line into segments that run from the end of one
 * title to the start of the next. A segment then gives up its phones and e-mails, and its name is
 * taken from the text before the first contact marker. Background rows go through a single pattern
 * of their own. Patterns are optional throughout: one that did not compile is passed over, so its
 * kind of match is missing but nothing throws.
 */
#include "references/callsheet/RoleRowRecognizer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "references/callsheet/CallSheetWords.h"
#include "text/Text.h"

namespace lumora::references {

namespace {

using text::Regex;

// Rows for one production's client and talent are left out on purpose.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> titleDisplayForms = {{
    {"DP", "DP"},
    {"EP", "EP"},
    {"UPM", "UPM"},
    {"BBG", "BBG"},
    {"BBE", "BBE"},
    {"HMU", "HMU"},
    {"G&E", "G&E"},
    {"1ST AD", "1st AD"},
    {"2ND AD", "2nd AD"},
    {"1ST AC", "1st AC"},
    {"2ND AC", "2nd AC"},
    {"2ND 2ND AD", "2nd 2nd AD"},
    {"2ND STYLIST", "2nd Stylist"},
    {"PA - TRUCK", "PA - Truck"},
    {"PA - SET", "PA - Set"},
    {"PA - VAN", "PA - Van"},
}};

// Under these titles a row names a company, then its number, then the contact person.
constexpr std::array<std::string_view, 4> departmentTitles = {"G&E", "CAMERA",
                                                              "PRODUCTION SUPPLIES", "VANS"};

struct RoleRowPatterns {
    std::optional<Regex> dashSeparator = compiledCallSheetPattern(R"(\s+-\s+)");
    std::optional<Regex> markerTail =
        compiledCallSheetPattern(R"(\bo/c\b|\bN/A\b|\bbasecamp\b|\bset\s*\d*\b)", true);
    // Runs from the first marker word to the end of the text, so "Jane Doe N/A 7" keeps just "Jane
    // Doe" and a blank once the match is replaced.
    std::optional<Regex> departmentTail =
        compiledCallSheetPattern(R"(\b(?:N/A|set|basecamp|o/c)\b.*$)", true);
    // Two to six capitalised words, a spaced dash, an optional second dash, then a time, "o/c" or
    // "N/A". The last part is a lookahead: it must be there but stays outside the match. In "Jane
    // Doe - 7:00 AM" group 1 is "Jane Doe".
    std::optional<Regex> backgroundRow = compiledCallSheetPattern(
        R"(([A-Z][A-Za-z'’.\-]+(?:\s+[A-Z][A-Za-z'’.\-]+){1,5})\s+-\s+-?\s*(?=\d{1,2}:\d{2}\s*(?:AM|PM)|o/c|N/A))");
};

// Compiled at the first call and kept for the rest of the run, so the reference stays valid for
// callers.
const RoleRowPatterns& roleRowPatterns() {
    static const RoleRowPatterns patterns;
    return patterns;
}

// Works on UTF-8: the lead byte tells how many bytes the first character has, so a two-byte letter
// (lead 0xC3, say) is raised whole instead of being cut in half.
std::string firstCharacterUpperRestLower(std::string_view word) {
    if (word.empty()) {
        return {};
    }
    std::size_t firstLength = 1;
    const auto lead = static_cast<unsigned char>(word.front());
    if (lead >= 0xF0) {
        firstLength = 4;
    } else if (lead >= 0xE0) {
        firstLength = 3;
    } else if (lead >= 0xC0) {
        firstLength = 2;
    }
    // A character cut off at the end of the word would make the length exceed the word, and substr
    // throws when it starts past the end.
    firstLength = std::min(firstLength, word.size());
    return text::uppercased(word.substr(0, firstLength)) +
           text::lowercased(word.substr(firstLength));
}

// Capitalises word by word and copies the white space between words unchanged, so "KEY  GRIP"
// keeps both blanks as "Key  Grip". Two separators in a row give an empty word, which adds
// nothing.
std::string capitalized(std::string_view text) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \t\n\r", start), text.size());
        result += firstCharacterUpperRestLower(text.substr(start, end - start));
        if (end < text.size()) {
            result += text[end];
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

// Built once from the title list. Alternatives are tried in order, so the longest-first order of
// the list matters: with "HMU" ahead of "HMU ASSIST" the shorter title would win and "ASSIST"
// would fall into the name.
const std::optional<text::Regex>& roleTitleExpression() {
    static const std::optional<Regex> expression = [] {
        std::string alternatives;
        for (std::string_view title : roleTitlesByLength()) {
            if (!alternatives.empty()) {
                alternatives += '|';
            }
            std::string titlePattern;
            for (const std::string& word : callSheetWords(title)) {
                if (!titlePattern.empty()) {
                    // Lets a title match when the line has several blanks or a tab between its
                    // words.
                    titlePattern += R"(\s+)";
                }
                titlePattern += text::escapedPattern(word);
            }
            alternatives += titlePattern;
        }
        // The white space after the title is a lookahead, so it belongs to the following segment.
        // A title at the very end of the line does not match.
        return compiledCallSheetPattern("(?<![A-Za-z0-9@])(" + alternatives + R"()(?=\s+))");
    }();
    return expression;
}

// Segments without a usable name are dropped, so the result can hold fewer candidates than the
// line has titles.
std::vector<CallSheetContactCandidate> roleRowCandidates(std::string_view line) {
    std::vector<CallSheetContactCandidate> candidates;
    const auto& expression = roleTitleExpression();
    if (!expression) {
        return candidates;
    }
    const std::vector<text::RegexMatch> matches = expression->allMatches(line);
    for (std::size_t index = 0; index < matches.size(); ++index) {
        const auto& titleGroup = matches[index].groups.at(1);
        if (!titleGroup) {
            continue;
        }
        std::size_t segmentEnd = line.size();
        // The next title ends this segment. In "1ST AD Jane Doe 2ND AD Ann Lee" the first title
        // ends at 6 and the second starts at 16, which leaves " Jane Doe " for the first.
        if (index + 1 < matches.size() && matches[index + 1].groups.at(1)) {
            segmentEnd = matches[index + 1].groups.at(1)->range.location;
        }
        const std::size_t segmentStart = titleGroup->range.end();
        // The min keeps the unsigned subtraction from wrapping: a start beyond the end gives a
        // length of 0.
        const std::string_view segment =
            line.substr(segmentStart, segmentEnd - std::min(segmentStart, segmentEnd));
        if (auto candidate = roleSegmentCandidate(titleGroup->text, segment)) {
            candidates.push_back(std::move(*candidate));
        }
    }
    return candidates;
}

// The table is matched against the whole title in capitals. Other titles are capitalised word by
// word, and then the two abbreviations this spoils are put back: "HMU ASSIST" becomes "Hmu Assist"
// and then "HMU Assist".
std::string roleDisplayName(std::string_view title) {
    const std::string key = text::uppercased(title);
    for (const auto& [upper, shown] : titleDisplayForms) {
        if (key == upper) {
            return std::string(shown);
        }
    }
    return text::replacingAll(text::replacingAll(capitalized(title), "Hmu", "HMU"), "G&e", "G&E");
}

// The ranges follow the order of the patterns, not their place in the text, so a caller that wants
// the earliest marker must look for the smallest location.
std::vector<text::TextRange> contactMarkerRanges(std::string_view text) {
    const auto& shared = callSheetPatterns();
    const auto& own = roleRowPatterns();
    std::vector<text::TextRange> ranges;
    for (const auto* pattern :
         {&shared.email, &shared.phone, &shared.callTime, &own.dashSeparator, &own.markerTail}) {
        if (!*pattern) {
            continue;
        }
        if (const auto match = (*pattern)->firstMatch(text)) {
            ranges.push_back(match->range());
        }
    }
    return ranges;
}

// Gives a candidate only when a likely person name is found; a phone or e-mail alone is not
// enough. Phones and e-mails are gathered from the whole segment, not just from the part the name
// is taken from.
std::optional<CallSheetContactCandidate> roleSegmentCandidate(std::string_view title,
                                                              std::string_view segment) {
    const std::string cleanedTitle = cleanField(title);
    const std::string collapsed = collapseSpaces(segment);
    if (cleanedTitle.empty() || collapsed.empty() || isColumnHeaderRow(collapsed)) {
        return std::nullopt;
    }
    const auto& shared = callSheetPatterns();
    const std::vector<std::string> emails = regexMatches(collapsed, shared.email);
    const std::vector<std::string> phones = regexMatches(collapsed, shared.phone);
    std::string role = roleDisplayName(cleanedTitle);

    std::string_view namePart = collapsed;
    // An agent label decides the cut by itself; the markers are consulted only without one. In
    // "Jane Doe 555-123-4567" the phone starts at 9, so the name part is "Jane Doe" with its
    // trailing blank.
    if (const auto agent = findIgnoringCase(collapsed, "Agent:")) {
        namePart = namePart.substr(0, *agent);
    } else if (const auto ranges = contactMarkerRanges(collapsed); !ranges.empty()) {
        namePart =
            namePart.substr(0, std::ranges::min(ranges, {}, &text::TextRange::location).location);
    }
    std::string nameCandidate = cleanNamePart(namePart);

    const std::string upperTitle = text::uppercased(cleanedTitle);
    // Department rows have the company before the first phone and the person after it. "City
    // Rentals 555-123-4567 Jane Doe N/A" under "CAMERA" gives the name "Jane Doe" and the role
    // "Camera - City Rentals". When the text after the phone is no likely name, the earlier name
    // candidate and the plain role stand.
    if (std::ranges::find(departmentTitles, upperTitle) != departmentTitles.end() && shared.phone) {
        if (const auto phone = shared.phone->firstMatch(collapsed)) {
            const std::string company =
                cleanNamePart(std::string_view(collapsed).substr(0, phone->range().location));
            std::string after = collapsed.substr(phone->range().end());
            if (roleRowPatterns().departmentTail) {
                after = roleRowPatterns().departmentTail->replacingAll(after, " ");
            }
            std::string person = cleanNamePart(after);
            if (isLikelyPersonName(person)) {
                nameCandidate = std::move(person);
                if (!company.empty()) {
                    role += " - " + company;
                }
            }
        }
    }

    std::string name = cleanNamePart(nameCandidate);
    if (name.empty() || !isLikelyPersonName(name)) {
        return std::nullopt;
    }
    return newCallSheetCandidate(std::move(name), std::move(role), phones, emails);
}

std::vector<CallSheetContactCandidate> backgroundCandidates(std::string_view line) {
    std::vector<CallSheetContactCandidate> candidates;
    const auto& pattern = roleRowPatterns().backgroundRow;
    if (!pattern) {
        return candidates;
    }
    for (const text::RegexMatch& match : pattern->allMatches(line)) {
        if (!match.groups.at(1)) {
            continue;
        }
        const std::string captured = cleanField(match.groups.at(1)->text);
        // A role title in mixed case before a time fits the pattern as well as a name does, so
        // known titles are taken out here.
        if (isKnownRoleTitle(captured)) {
            continue;
        }
        std::string person = cleanNamePart(captured);
        if (isLikelyPersonName(person)) {
            candidates.push_back(newCallSheetCandidate(std::move(person), "Background", {}, {}));
        }
    }
    return candidates;
}

}  // namespace lumora::references

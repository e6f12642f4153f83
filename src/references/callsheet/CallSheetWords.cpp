/*
 * Holds the word tables and patterns that tell roles, names and table headings apart, and the
 * cleaning steps that the call sheet analysis shares. Texts are first cleaned of contact keywords,
 * outer punctuation and doubled spaces, then split at spaces, and their words are looked up in the
 * tables as whole words. The tables differ in case, so each test brings its words into the case of
 * its table first. Patterns and derived lists are built once, on first use, and only read after
 * that. A pattern that does not compile counts as one that matches nothing, or leaves the text as
 * it is where it would replace something.
 */
#include "references/callsheet/CallSheetWords.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "text/Text.h"

namespace lumora::references {

namespace {

using text::Regex;
using text::RegexOptions;

// Only the titles and phrases of real crew lists belong here; rows naming one production's
// client or talent are not part of the product.
constexpr std::array sectionCutoffTable = {
    std::string_view("POSITION NAME PHONE CALL TIME"),
    std::string_view("POSITION NAME CALL TIME"),
    std::string_view("NEAREST HOSPITAL"),
    std::string_view("CAMERA SPECS WEATHER"),
    std::string_view("SPECS WEATHER"),
    std::string_view("PRODUCTION SUMMARY"),
    std::string_view("LOCATION INFORMATION"),
    std::string_view("SUNRISE SUNSET"),
};

// Lower-case words that rule out a person's name when one of them stands in the text as a whole
// word. The given size has to equal the number of entries: a larger one would fill the end with
// empty words.
constexpr std::array<std::string_view, 55> nameExcludingRoleWords = {
    "producer",   "director", "assistant", "photo",       "photographer", "stylist",     "makeup",
    "hair",       "wardrobe", "client",    "agency",      "manager",      "coordinator", "gaffer",
    "grip",       "electric", "editor",    "crew",        "talent",       "casting",     "digitech",
    "production", "media",    "line",      "art",         "locations",    "hmu",         "bbg",
    "bbe",        "upm",      "ep",        "dp",          "pa",           "ac",          "ad",
    "set",        "assist",   "decorator", "design",      "truck",        "van",         "crafty",
    "camera",     "driver",   "agent",     "advertising", "brand",        "content",     "creative",
    "influencer", "mgr",      "mixer",     "sr",          "tech",         "video"};

// Words of headings and information rows rather than roles; isLikelyPersonName treats them like
// the table above, so "Nearest Hospital" is no name.
constexpr std::array<std::string_view, 18> nonPersonWords = {
    "call",     "catering", "center",  "health",  "hospital", "information",
    "location", "medical",  "name",    "nearest", "phone",    "position",
    "schedule", "specs",    "summary", "sunrise", "sunset",   "weather"};

// Compared with case, which is why "2ND 2ND AD" and "2nd 2nd AD" both stand here. The order in
// this table is free as far as length goes, since roleTitlesByLength sorts it.
constexpr std::array<std::string_view, 51> roleTitleTable = {"PHOTO ASSIST 1 & DIGITECH",
                                                             "PARKING COORDINATOR",
                                                             "PRODUCTION COORDINATOR",
                                                             "PRODUCTION SUPERVISOR",
                                                             "PRODUCTION SUPPLIES",
                                                             "STILLS LINE PRODUCER",
                                                             "PRODUCTION DESIGN",
                                                             "WARDROBE ASSIST",
                                                             "LOCATIONS ASSIST",
                                                             "CREATIVE DIRECTOR",
                                                             "SWING / DRIVER",
                                                             "BUSINESS MANAGER",
                                                             "LINE PRODUCER",
                                                             "SET DECORATOR",
                                                             "ART ASSISTANT",
                                                             "MEDIA MANAGER",
                                                             "PHOTO ASSIST 2",
                                                             "2ND STYLIST",
                                                             "2ND 2ND AD",
                                                             "2nd 2nd AD",
                                                             "WARDROBE PA",
                                                             "PA - TRUCK",
                                                             "PA - SET",
                                                             "PA - VAN",
                                                             "DIRECTOR",
                                                             "PRODUCER",
                                                             "PHOTOGRAPHER",
                                                             "1ST AD",
                                                             "2ND AD",
                                                             "1ST AC",
                                                             "2ND AC",
                                                             "KEY GRIP",
                                                             "HMU ASSIST",
                                                             "ELECTRIC",
                                                             "GAFFER",
                                                             "GRIP",
                                                             "BBG",
                                                             "BBE",
                                                             "DP",
                                                             "EP",
                                                             "UPM",
                                                             "DESIGN",
                                                             "BACKGROUND",
                                                             "STILLS",
                                                             "HMU",
                                                             "STYLIST",
                                                             "LOCATIONS",
                                                             "CRAFTY",
                                                             "G&E",
                                                             "CAMERA",
                                                             "VANS"};

// Each of these words is in nameExcludingRoleWords as well. A word added only here would have no
// effect in a text of two to five words that looks like a name, because isRoleLabel turns names
// away before it looks at this table.
constexpr std::array<std::string_view, 21> roleLabelWords = {
    "producer",     "director", "production", "manager", "coordinator", "assistant", "photo",
    "photographer", "stylist",  "makeup",     "hair",    "wardrobe",    "client",    "agency",
    "gaffer",       "grip",     "electric",   "editor",  "crew",        "talent",    "casting"};

// The widest of the role tables, used by isRoleText as its last resort. It holds short forms such
// as "ac" and "sr", which work only because whole words are compared.
constexpr std::array<std::string_view, 32> roleKeywords = {
    "ac",       "ad",      "advertising", "art",          "assistant",  "associate",  "audio",
    "brand",    "content", "creative",    "design",       "digital",    "director",   "dp",
    "electric", "gaffer",  "grip",        "hmu",          "influencer", "manager",    "mgr",
    "mixer",    "pa",      "photo",       "photographer", "producer",   "production", "sr",
    "stylist",  "tech",    "video",       "wardrobe"};

// Upper case, unlike the other word tables, because isColumnHeaderRow upper-cases its row.
constexpr std::array<std::string_view, 6> columnHeaderWords = {"NAME", "PHONE", "EMAIL",
                                                               "CALL", "LOC",   "CONTACT"};

// The sets hold strings rather than single chars, since a character such as the curly quotes below
// takes several bytes.
const std::vector<std::string_view> fieldTrimSet = {"#", ":", "-", ",", ";", "|", " "};
// Parentheses, hyphens and "+" are left out, because a phone number may begin with "(" or "+".
const std::vector<std::string_view> phoneTrimSet = {" ", ",", ";"};
const std::vector<std::string_view> nameWordTrimSet = {".", ":", "-", ",",  ";",      "(",
                                                       ")", "[", "]", "\"", "\u201C", "\u201D"};
const std::vector<std::string_view> keywordTrimSet = {".", ":", "-", ",", ";", "(", ")", "[", "]"};

// The letter class includes combining marks, and the digit class covers the decimal digits of
// every script, not just 0 to 9.
struct WordPatterns {
    std::optional<Regex> plainSpaceRun = compiledCallSheetPattern("[ ]+");
    std::optional<Regex> letter = compiledCallSheetPattern("[\\p{L}\\p{M}]");
    std::optional<Regex> decimalDigit = compiledCallSheetPattern("\\p{Nd}");
};

// The patterns are compiled at the first call; the language makes that initialisation happen once
// even when several threads arrive together.
const WordPatterns& wordPatterns() {
    static const WordPatterns patterns;
    return patterns;
}

// A missing pattern gives false. For the letter pattern this means that no text passes as a name
// or a role label.
bool contains(const std::optional<Regex>& pattern, std::string_view text) {
    return pattern && pattern->contains(text);
}

// The comparison is exact, so the words must already be in the table's case. The set is searched
// by std::string, hence the conversion of each table word.
template <std::size_t Size>
bool sharesWord(const std::set<std::string>& words,
                const std::array<std::string_view, Size>& table) {
    return std::ranges::any_of(
        table, [&](std::string_view word) { return words.contains(std::string(word)); });
}

}  // namespace

// Turns a failed compile into an empty optional, so that users of the pattern test for its
// presence instead of handling an error.
std::optional<text::Regex> compiledCallSheetPattern(std::string_view pattern,
                                                    bool caseInsensitive) {
    auto regex = Regex::compile(pattern, RegexOptions{.caseInsensitive = caseInsensitive});
    if (!regex) {
        return std::nullopt;
    }
    return std::move(*regex);
}

// The phone pattern takes ten digits with spaces, dots or hyphens between the groups, an optional
// leading 1 or +1 and an optional extension, so "555.123.4567 x12" is one match. A call time needs
// its AM or PM: "7:30 AM" matches, a bare "7:30" does not. The keyword pattern asks for whole
// words, so "telephone" stays. The header tail runs from the first heading word to the end of the
// text.
const CallSheetPatterns& callSheetPatterns() {
    static const CallSheetPatterns patterns{
        .email = compiledCallSheetPattern(R"([A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2,})", true),
        .mixedCaseEmail =
            compiledCallSheetPattern(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})"),
        .phone = compiledCallSheetPattern(
            R"((?:(?:\+?1[\s.\-]*)?(?:\(?\d{3}\)?[\s.\-]*)\d{3}[\s.\-]*\d{4})(?:\s*(?:x|ext\.?|#)\s*\d+)?)"),
        .callTime = compiledCallSheetPattern(R"(\b\d{1,2}:\d{2}\s*(?:AM|PM)\b)", true),
        .notApplicable = compiledCallSheetPattern(R"(\b(?:N/?A|o/c)\b)", true),
        .contactKeyword =
            compiledCallSheetPattern(R"(\b(?:cell|mobile|phone|email|e-mail|tel)\b)", true),
        .headerTail =
            compiledCallSheetPattern(R"(\b(?:NAME|PHONE|EMAIL|CALL|LOC|CONTACT|SET)\b.*$)", true),
    };
    return patterns;
}

// Matches come back in text order, with the white space around them removed; repeats are kept and
// left to uniqueNonEmpty.
std::vector<std::string> regexMatches(std::string_view text,
                                      const std::optional<text::Regex>& pattern) {
    std::vector<std::string> matches;
    if (!pattern) {
        return matches;
    }
    for (const text::RegexMatch& match : pattern->allMatches(text)) {
        matches.push_back(text::trimmedWhiteSpace(match.text()));
    }
    return matches;
}

std::vector<std::string> callSheetWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // The loop also runs with `start` at the very end, which finds nothing there. Doubled spaces
    // give no empty words: "Key  Grip" yields "Key" and "Grip", since the space at 4 leaves `end`
    // equal to `start`.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// A count that reaches past the last word is cut short there. `first + count` must not overflow,
// so pass a real count and not npos when `first` is above zero.
std::string joinedWords(const std::vector<std::string>& words, std::size_t first,
                        std::size_t count) {
    std::string joined;
    for (std::size_t index = first; index < first + count && index < words.size(); ++index) {
        // The second condition keeps the space even when the first word joined was empty.
        if (!joined.empty() || index > first) {
            joined += ' ';
        }
        joined += words[index];
    }
    return joined;
}

// Passes repeat until one removes nothing, because a removed character can uncover one tested
// earlier. With the field set, "- #Jane" loses "-" and the space in the first pass and "#" in the
// second. The set must not hold an empty string: every text starts with it, so the loop would not
// end.
std::string trimmedCharacters(std::string_view text, const std::vector<std::string_view>& set) {
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        for (std::string_view character : set) {
            if (text.starts_with(character)) {
                text.remove_prefix(character.size());
                trimmed = true;
            }
            if (text.ends_with(character) && !text.empty()) {
                text.remove_suffix(character.size());
                trimmed = true;
            }
        }
    }
    return std::string(text);
}

// Returns a byte offset, fit for substr. Bytes are compared one at a time, so letters that take
// several bytes are not matched across case. An empty needle counts as not found, because its
// match is an empty range.
std::optional<std::size_t> findIgnoringCase(std::string_view text, std::string_view needle) {
    const auto found = std::ranges::search(text, needle, [](char a, char b) {
        // std::tolower is undefined for negative values, which a plain char may have for bytes
        // above 127, hence the cast.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    if (found.empty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found.begin() - text.begin());
}

// Only runs of the plain space are collapsed; a tab inside the text stays.
std::string collapseSpaces(std::string_view text) {
    const auto& runs = wordPatterns().plainSpaceRun;
    return text::trimmedWhiteSpace(runs ? runs->replacingAll(text, " ") : std::string(text));
}

// Keywords go first, since removing one uncovers the punctuation around it: "Jane Doe - Cell:"
// becomes "Jane Doe -  :", and the trimming then leaves "Jane Doe".
std::string cleanField(std::string_view text) {
    const auto& keyword = callSheetPatterns().contactKeyword;
    const std::string withoutKeywords =
        keyword ? keyword->replacingAll(text, " ") : std::string(text);
    return collapseSpaces(trimmedCharacters(withoutKeywords, fieldTrimSet));
}

std::string cleanPhone(std::string_view text) {
    return collapseSpaces(trimmedCharacters(text, phoneTrimSet));
}

// Entries that differ only in case or outer white space count as one. The first spelling is kept,
// and so is the order.
std::vector<std::string> uniqueNonEmpty(const std::vector<std::string>& entries) {
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& entry : entries) {
        std::string trimmed = text::trimmedWhiteSpace(entry);
        if (trimmed.empty() || !seen.insert(text::lowercased(trimmed)).second) {
            continue;
        }
        kept.push_back(std::move(trimmed));
    }
    return kept;
}

// Entries are compared after cleanField, so one that holds nothing but "-" or "Phone" is left out
// and brings no separator with it.
std::string joinUnique(const std::vector<std::string>& entries, std::string_view separator) {
    std::string joined;
    std::set<std::string> seen;
    for (const std::string& entry : entries) {
        const std::string cleaned = cleanField(entry);
        if (cleaned.empty() || !seen.insert(text::lowercased(cleaned)).second) {
            continue;
        }
        if (!joined.empty()) {
            joined += separator;
        }
        joined += cleaned;
    }
    return joined;
}

// Empty or blank text counts as a cutoff too, so a caller need not test for it separately. A
// phrase may stand anywhere in the text.
bool isSectionCutoffText(std::string_view text) {
    const std::string upper = text::uppercased(collapseSpaces(text));
    return upper.empty() || std::ranges::any_of(sectionCutoffTable, [&](std::string_view phrase) {
               return upper.find(phrase) != std::string::npos;
           });
}

// Needs a letter, no digit, none of the excluded words and two to five words: "Jane Doe" passes,
// while "Jane", "Key Grip" and "Unit 4" do not.
bool isLikelyPersonName(std::string_view text) {
    const std::string cleaned = cleanField(text);
    if (!contains(wordPatterns().letter, cleaned) ||
        contains(wordPatterns().decimalDigit, cleaned)) {
        return false;
    }
    const std::vector<std::string> words = callSheetWords(cleaned);
    std::set<std::string> wordSet;
    for (const std::string& word : words) {
        // Punctuation is trimmed from each word, so that "(Producer)" still meets the table's
        // "producer".
        wordSet.insert(trimmedCharacters(text::lowercased(word), nameWordTrimSet));
    }
    if (sharesWord(wordSet, nameExcludingRoleWords) || sharesWord(wordSet, nonPersonWords)) {
        return false;
    }
    // Counted from the list rather than the set, in which a repeated word would count once.
    return words.size() >= 2 && words.size() <= 5;
}

// Cuts the position at the call time or the "N/A" mark, whichever comes first. In "Gaffer 7:30 AM
// N/A" they start at 7 and 15, so the first 7 bytes stay and clean to "Gaffer". A position that
// begins with either ends up empty.
std::string normalizedPosition(std::string_view text) {
    std::string position = collapseSpaces(text);
    std::optional<std::size_t> cut;
    for (const auto* pattern :
         {&callSheetPatterns().callTime, &callSheetPatterns().notApplicable}) {
        if (!*pattern) {
            continue;
        }
        if (const auto match = (*pattern)->firstMatch(position)) {
            // value_or makes the first match found the cut, and a later match can only move it
            // forward in the text.
            cut = std::min(cut.value_or(match->range().location), match->range().location);
        }
    }
    if (cut) {
        position.resize(*cut);
    }
    return cleanField(position);
}

// The title has to be the whole text or be followed by a space: "GRIP 2" is known, "GRIPPER" is
// not. Case counts, so "Grip" is left to the other tests in isRoleText.
bool isKnownRoleTitle(std::string_view text) {
    const std::string cleaned = cleanField(text);
    return std::ranges::any_of(roleTitleTable, [&](std::string_view title) {
        return cleaned == title || (cleaned.starts_with(title) && cleaned.size() > title.size() &&
                                    cleaned[title.size()] == ' ');
    });
}

bool isRoleLabel(std::string_view text) {
    const std::string cleaned = cleanField(text);
    // The length limit counts characters as a reader sees them, not bytes, so accented letters do
    // not use it up faster.
    if (cleaned.empty() || text::graphemeCount(cleaned) > 60 ||
        !contains(wordPatterns().letter, cleaned)) {
        return false;
    }
    // A line that still holds contact details is a contact row rather than a label, even when a
    // role word stands in it.
    if (contains(callSheetPatterns().mixedCaseEmail, cleaned) ||
        contains(callSheetPatterns().phone, cleaned)) {
        return false;
    }
    if (isLikelyPersonName(cleaned)) {
        return false;
    }
    std::set<std::string> wordSet;
    for (const std::string& word : callSheetWords(cleaned)) {
        // Words are only lower-cased here, not trimmed, so one with punctuation attached inside
        // the text, such as "hair,", does not match.
        wordSet.insert(text::lowercased(word));
    }
    return sharesWord(wordSet, roleLabelWords);
}

// Tries the narrow tests first and the keyword table last. "Sound Mixer" is neither a known title
// nor a label, but its word "mixer" is a keyword, so it counts as a role.
bool isRoleText(std::string_view text) {
    // Call times and "N/A" marks are cut off first, so that a role followed by its time is still
    // recognised; nothing left means no role.
    const std::string position = normalizedPosition(text);
    if (position.empty()) {
        return false;
    }
    if (isKnownRoleTitle(position) || isRoleLabel(position)) {
        return true;
    }
    std::set<std::string> wordSet;
    for (const std::string& word : callSheetWords(position)) {
        wordSet.insert(trimmedCharacters(text::lowercased(word), keywordTrimSet));
    }
    return sharesWord(wordSet, roleKeywords);
}

// One heading word is enough, but the row may have at most eight different words, which keeps
// longer sentences that mention "call" or "name" out. Repeated words count once.
bool isColumnHeaderRow(std::string_view text) {
    const std::vector<std::string> words = callSheetWords(text::uppercased(text));
    const std::set<std::string> wordSet(words.begin(), words.end());
    return sharesWord(wordSet, columnHeaderWords) && wordSet.size() < 9;
}

// Removes what surrounds a name in a table row: everything from the first heading word on, then
// role titles at the front. "Jane Doe Phone" and "GAFFER Jane Doe" both give "Jane Doe".
std::string cleanNamePart(std::string_view text) {
    const auto& headerTail = callSheetPatterns().headerTail;
    std::string result =
        cleanField(headerTail ? headerTail->replacingFirst(text, " ") : std::string(text));
    // Longer titles have to be tried first: "HMU" before "HMU ASSIST" would turn "HMU ASSIST Jane
    // Doe" into "ASSIST Jane Doe". The loop goes on after a hit, so a title later in the list can
    // still come off the rest.
    for (std::string_view title : roleTitlesByLength()) {
        // Text that consists of the title alone is kept, as the size test asks for something after
        // it.
        if (result.size() > title.size() && result.starts_with(title) &&
            result[title.size()] == ' ') {
            // cleanField builds a new string before the assignment, so the view into `result` is
            // not read after `result` changes.
            result = cleanField(std::string_view(result).substr(title.size()));
        }
    }
    return result;
}

// Name and position are stored as given, so the caller cleans them. Phones are cleaned and e-mails
// lower-cased before repeats are dropped. Each call makes a new random id, of which a later merge
// keeps only the earlier candidate's.
CallSheetContactCandidate newCallSheetCandidate(std::string name, std::string position,
                                                const std::vector<std::string>& phones,
                                                const std::vector<std::string>& emails) {
    std::vector<std::string> cleanedPhones;
    for (const std::string& phone : phones) {
        cleanedPhones.push_back(cleanPhone(phone));
    }
    std::vector<std::string> lowerEmails;
    for (const std::string& email : emails) {
        lowerEmails.push_back(text::lowercased(email));
    }
    return CallSheetContactCandidate{
        .id = Uuid::random(),
        .name = std::move(name),
        .position = std::move(position),
        .phoneNumbers = uniqueNonEmpty(cleanedPhones),
        .emails = uniqueNonEmpty(lowerEmails),
        .isSelected = true,
    };
}

// Sorted once by visible length, longest first; titles of equal length keep their table order.
// cleanNamePart depends on this order.
const std::vector<std::string_view>& roleTitlesByLength() {
    static const std::vector<std::string_view> titles = [] {
        std::vector<std::string_view> sorted(roleTitleTable.begin(), roleTitleTable.end());
        std::ranges::stable_sort(sorted, std::greater<>(),
                                 [](std::string_view title) { return text::graphemeCount(title); });
        return sorted;
    }();
    return titles;
}

// The phrases are upper case, so a caller has to upper-case its text before searching for them.
// The views point at string literals and stay valid for the whole run.
const std::vector<std::string_view>& sectionCutoffPhrases() {
    static const std::vector<std::string_view> phrases(sectionCutoffTable.begin(),
                                                       sectionCutoffTable.end());
    return phrases;
}

}  // namespace lumora::references

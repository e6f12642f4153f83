/*
 * Turns naming templates and capture names into new names, and edits templates token by token.
 * Template text first goes through normalizeNamingTemplate, which gives tokens one spelling, so
 * later steps can search, replace or reorder them by simple patterns; tidyNamePart then closes the
 * gaps that emptied tokens leave. To rename a capture, the counter is located in the old name, the
 * template is rendered or used as an affix, and the two are joined; the plate variant prepares its
 * request and hands it to the general one. The only shared state is a per-thread cache of compiled
 * patterns. Edit positions are UTF-16 units, so text is converted before it is cut and converted
 * back afterwards.
 */
#include "capture/CaptureModeNaming.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

using text::Regex;
using text::TextRange;

// One row of the token table. The views point at string literals, so they stay valid for the whole
// run and can be handed out by canonicalText and recognisingPattern.
struct TokenInfo {
    CaptureModeNamingToken token;
    std::string_view canonical;
    std::string_view pattern;
};

// info() uses the enumerator's value as the index, so the rows must stand in the order in which
// the enum declares its tokens; a token added in one place needs its row at the same position
// here. Each canonical text is matched by its own pattern and by no other row's, which keeps a
// normalised template unchanged when it is normalised again. In the counter row the lookahead
// (?!\]) serves this: without it the last word of "[CAPTURE ONE COUNTER]" would be rewritten as
// well.
constexpr TokenInfo tokenTable[] = {
    {CaptureModeNamingToken::imageName, "[IMAGE NAME]", R"((?i)\[image[\s_]+name\])"},
    {CaptureModeNamingToken::captureOneCounter, "[CAPTURE ONE COUNTER]",
     R"((?i)\[capture[\s_]+one[\s_]+counter\])"},
    {CaptureModeNamingToken::counter, "[COUNTER]", R"((?i)\[counter\]|\bCOUNTER\b(?!\]))"},
    {CaptureModeNamingToken::evIndicator, "[EV INDICATOR]",
     R"((?i)\[(?:exposure|ev[\s_]*indicator)\]|\bEXPOSURE\b)"},
    {CaptureModeNamingToken::bracket, "[BRKT]", R"((?i)\[brkt\])"},
    {CaptureModeNamingToken::evBracket, "[EV BRKT]", R"((?i)\[ev[\s_]+brkt\])"},
    {CaptureModeNamingToken::focusBracket, "[FOCUS BRKT]", R"((?i)\[focus[\s_]+brkt\])"},
};

const TokenInfo& info(CaptureModeNamingToken token) {
    return tokenTable[static_cast<std::size_t>(token)];
}

// Longer spellings first, so that "[EV BRKT]" is rewritten before "[BRKT]" could be, and the
// bare word COUNTER is looked for only after "[CAPTURE ONE COUNTER]" has its canonical form.
constexpr CaptureModeNamingToken normalizingOrder[] = {
    CaptureModeNamingToken::imageName,   CaptureModeNamingToken::captureOneCounter,
    CaptureModeNamingToken::evBracket,   CaptureModeNamingToken::focusBracket,
    CaptureModeNamingToken::evIndicator, CaptureModeNamingToken::counter,
    CaptureModeNamingToken::bracket,
};

// Packs the options into one number for the cache key, a bit for each flag. An option missing here
// would let two differently compiled patterns share one cache entry.
unsigned optionBits(const text::RegexOptions& options) {
    return (options.caseInsensitive ? 1u : 0u) | (options.dotMatchesLineSeparators ? 2u : 0u) |
           (options.anchorsMatchLines ? 4u : 0u) | (options.ignoreMetacharacters ? 8u : 0u);
}

// Compiled once per thread: the naming cards look for their tokens at every refresh, and
// compiling a pattern costs far more than matching it. The patterns are the token table's, a
// few fixed ones and the titles of the tokens a card shows, so the cache stays small; should
// ever-new patterns come, it starts over rather than grow. A Regex could be shared between
// threads, but each keeps its own, so that no lookup takes a lock.
std::optional<Regex> built(std::string_view pattern, text::RegexOptions options = {}) {
    constexpr std::size_t cacheLimit = 64;
    thread_local std::map<std::pair<std::string, unsigned>, Regex> cache;
    std::pair key{std::string(pattern), optionBits(options)};
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    auto regex = Regex::compile(pattern, options);
    if (!regex) {
        return std::nullopt;
    }
    // Clearing comes before the insertion, so the new entry survives and the map never holds more
    // than cacheLimit entries.
    if (cache.size() >= cacheLimit) {
        cache.clear();
    }
    return cache.emplace(std::move(key), std::move(*regex)).first->second;
}

// Every match replaced by the literal text; the text unchanged when the pattern does not build.
std::string replacingAll(std::string_view text, std::string_view pattern,
                         std::string_view replacement) {
    const auto regex = built(pattern);
    // The replacement is escaped because it can come from a capture name, where a "$" would
    // otherwise be read as a group reference.
    return regex ? regex->replacingAll(text, text::escapedTemplate(replacement))
                 : std::string(text);
}

// A pattern that does not build counts as not found.
bool containsPattern(std::string_view text, std::string_view pattern) {
    const auto regex = built(pattern);
    return regex && regex->contains(text);
}

// A blank is not a separator here, so a removal range stops at a space.
bool isSeparator(char16_t unit) {
    return unit == u'_' || unit == u'-';
}

// ASCII characters trimmed at both ends; safe on UTF-8 because no multi-byte sequence holds an
// ASCII byte.
std::string trimmedCharacters(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    // Text made up only of trimmed characters, or empty text, ends here; the substr below needs a
    // real first position.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

constexpr std::string_view nameSeparatorsAndBlank = "_- ";

// One kind of trimming can uncover the other, so both repeat until nothing changes. For an
// underscore, a tab and "_Sky", the first pass removes the outer underscore, the second the tab
// and the inner underscore, and the third finds no difference. Each pass can only shorten the
// text, so the loop ends.
std::string trimmedWhiteSpaceAndUnderscores(std::string_view text) {
    std::string result(text);
    for (;;) {
        std::string next = trimmedCharacters(text::trimmedWhiteSpace(result), "_ ");
        if (next == result) {
            return result;
        }
        result = std::move(next);
    }
}

struct TokenOccurrence {
    std::string title;
    TextRange range;
};

// The first occurrence of each available title in the normalised template, in text order;
// titles found at one place keep the given order.
std::vector<TokenOccurrence> tokenOccurrences(std::string_view normalized,
                                              const std::vector<std::string>& availableTitles) {
    std::vector<TokenOccurrence> occurrences;
    for (const auto& title : availableTitles) {
        // The title is escaped because its brackets would otherwise form a character class. Since
        // the template is already normalised, a title must use the canonical spelling:
        // "[EXPOSURE]" is not found, as the template holds "[EV INDICATOR]" in its place.
        const auto regex = built(text::escapedPattern(title), {.caseInsensitive = true});
        if (!regex) {
            continue;
        }
        if (const auto match = regex->firstMatch(normalized)) {
            occurrences.push_back({title, match->utf16Range()});
        }
    }
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const TokenOccurrence& a, const TokenOccurrence& b) {
                         return a.range.location < b.range.location;
                     });
    return occurrences;
}

std::u16string unitsOf(std::string_view text) {
    return text::utf16(text);
}

// Pads with zeros up to the digit count but never cuts: 7 with 3 digits gives "007", and 1234 with
// 3 digits stays "1234".
std::string counterAlternative(std::int64_t value, std::size_t digits) {
    return fmt::format("{:0{}d}", value, digits);
}

// The counter values a name may hold: the known value and one increment either side, each kept
// when it is 0 or more; a neighbour beyond the integer range cannot be written, so it is left
// out rather than wrapped round.
std::vector<std::int64_t> counterCandidates(std::int64_t value, std::int64_t increment) {
    std::vector<std::int64_t> values;
    std::int64_t before = 0;
    std::int64_t after = 0;
    const bool hasBefore = !__builtin_sub_overflow(value, increment, &before);
    const bool hasAfter = !__builtin_add_overflow(value, increment, &after);
    for (const auto& [present, candidate] :
         {std::pair{true, value}, std::pair{hasBefore, before}, std::pair{hasAfter, after}}) {
        if (present && candidate >= 0) {
            values.push_back(candidate);
        }
    }
    return values;
}

// The digit count an n-digit counter token asks for, bounded by the name it is read from: a
// counter wider than the whole name cannot be in it, and one more digit than the name holds
// says so as well as any larger count would, without building a pattern or padding the
// alternatives to that width.
std::size_t counterDigitCount(std::string_view token, const Regex& firstDigits,
                              std::size_t nameLength) {
    std::int64_t digits = 1;
    if (const auto run = firstDigits.firstMatch(token)) {
        try {
            digits = std::stoll(run->text());
        } catch (const std::exception&) {
            digits = 1;
        }
    }
    return std::min(static_cast<std::size_t>(std::max<std::int64_t>(digits, 0)), nameLength + 1);
}

// The fallback reading of a counter: "Tree_0042" gives location 5 and length 4, and a name that
// does not end in a digit gives none.
std::optional<TextRange> trailingDigits(std::string_view name) {
    const auto regex = built("[0-9]+$");
    if (!regex) {
        return std::nullopt;
    }
    const auto match = regex->firstMatch(name);
    return match ? std::optional(match->utf16Range()) : std::nullopt;
}

// The pattern that reads Capture One's counter out of a name of the format; none when the
// format has no counter token.
std::optional<std::string> counterPatternOfFormat(std::string_view format,
                                                  std::optional<std::int64_t> counterValue,
                                                  std::int64_t counterIncrement,
                                                  const std::optional<std::string>& captureNameText,
                                                  std::size_t nameLength) {
    const auto tokens = built(R"(\[[^\]]+\])");
    const auto counterToken = built(R"((?i)^\[(?:(?:\d+\s*digit|capture|camera)\s*)?counter\]$)");
    const auto firstDigits = built("[0-9]+");
    if (!tokens || !counterToken || !firstDigits) {
        return std::nullopt;
    }
    std::string pattern = "^";
    bool foundCounter = false;
    std::size_t cursor = 0;
    // The ranges are byte offsets into the format, so the caller must pass text that is already
    // valid UTF-8. The cursor marks the end of the last token handled.
    for (const auto& match : tokens->allMatches(format)) {
        const auto range = match.range();
        pattern += text::escapedPattern(format.substr(cursor, range.location - cursor));
        cursor = range.end();
        const std::string& token = match.text();
        // Only the first counter token gets the named group; a later one falls through to the lazy
        // wildcard, which keeps the group name unique in the pattern.
        if (!foundCounter && counterToken->fullyMatches(token)) {
            foundCounter = true;
            const std::size_t digits = counterDigitCount(token, *firstDigits, nameLength);
            // A camera counter is read as digits of any length, without using the known counter
            // value.
            if (text::lowercased(token).find("camera") != std::string::npos) {
                pattern += "(?<counter>[0-9]+)";
            } else if (!counterValue) {
                // The doubled braces print literal ones around the number, so 4 digits give
                // [0-9]{4}.
                pattern += fmt::format("(?<counter>[0-9]{{{}}})", digits);
            } else {
                std::vector<std::string> alternatives;
                for (const std::int64_t value :
                     counterCandidates(*counterValue, counterIncrement)) {
                    alternatives.push_back(counterAlternative(value, digits));
                }
                // With no candidates the group matches only empty text; captureOneCounterFormat
                // rejects such an empty group by its length.
                pattern += "(?<counter>" + fmt::format("{}", fmt::join(alternatives, "|")) + ")";
            }
        } else if (text::lowercased(token) == "[name]" && captureNameText &&
                   !captureNameText->empty()) {
            // A known name text narrows the match to that literal; without it, "[Name]" is a lazy
            // wildcard like other unknown tokens.
            pattern += text::escapedPattern(*captureNameText);
        } else {
            pattern += ".*?";
        }
    }
    if (!foundCounter) {
        return std::nullopt;
    }
    pattern += text::escapedPattern(format.substr(cursor)) + "$";
    return pattern;
}

}  // namespace

// Built once at the first call and kept for the rest of the run, so the returned reference stays
// valid.
const std::vector<CaptureModeNamingToken>& allNamingTokens() {
    static const std::vector<CaptureModeNamingToken> tokens = [] {
        std::vector<CaptureModeNamingToken> all;
        for (const auto& entry : tokenTable) {
            all.push_back(entry.token);
        }
        return all;
    }();
    return tokens;
}

std::string_view canonicalText(CaptureModeNamingToken token) {
    return info(token).canonical;
}

std::string_view recognisingPattern(CaptureModeNamingToken token) {
    return info(token).pattern;
}

// Each pass works on the result of the one before, in the order of normalizingOrder.
// "Sky--counter" becomes "Sky--[COUNTER]" and then, after collapsing, "Sky-[COUNTER]". In
// "Sky_counter" the bare word is not recognised, because an underscore counts as a word character
// and leaves no word boundary.
std::string normalizeNamingTemplate(std::string_view namingTemplate) {
    std::string normalized(namingTemplate);
    for (const auto token : normalizingOrder) {
        normalized = replacingAll(normalized, info(token).pattern, info(token).canonical);
    }
    return collapseRepeatedSeparators(normalized);
}

std::string collapseRepeatedSeparators(std::string_view text) {
    // Most of the work is a plain search, so text without doubled separators never reaches the
    // regex.
    if (text.find("__") == std::string_view::npos && text.find("--") == std::string_view::npos) {
        return std::string(text);
    }
    // The backreference demands the same character again, so "a___b--c" becomes "a_b-c" while
    // "a_-b" is left alone.
    const auto regex = built(R"(([_-])\1+)");
    return regex ? regex->replacingAll(text, "$1") : std::string(text);
}

std::string tidyNamePart(std::string_view text) {
    std::string tidy = text::trimmedWhiteSpace(collapseRepeatedSeparators(text));
    if (tidy.empty()) {
        return {};
    }
    // Restarts the search from the front after each replacement, so a run of three blanks shrinks
    // to two and then to one.
    for (auto found = tidy.find("  "); found != std::string::npos; found = tidy.find("  ")) {
        tidy.replace(found, 2, " ");
    }
    return trimmedWhiteSpaceAndUnderscores(tidy);
}

std::string appendNamingToken(std::string_view tokenText, std::string_view namingTemplate) {
    // Trimming before the test for a final separator matters: "Sky_ " must be seen as ending in
    // "_" so that no second one is added. "Sky" becomes "Sky_[COUNTER]", "Sky-" becomes
    // "Sky-[COUNTER]", and an empty template becomes the token alone.
    const std::string trimmed = text::trimmedWhiteSpace(normalizeNamingTemplate(namingTemplate));
    if (trimmed.empty()) {
        return std::string(tokenText);
    }
    const bool endsWithSeparator = trimmed.ends_with('_') || trimmed.ends_with('-');
    return trimmed + (endsWithSeparator ? "" : "_") + std::string(tokenText);
}

bool namingTemplateContainsToken(CaptureModeNamingToken token, std::string_view namingTemplate) {
    return containsPattern(namingTemplate, info(token).pattern);
}

std::string insertNamingToken(CaptureModeNamingToken token, std::string_view namingTemplate) {
    // The check accepts any spelling the token's pattern knows, so a template holding "[exposure]"
    // already has its EV indicator and is only normalised.
    if (namingTemplateContainsToken(token, namingTemplate)) {
        return normalizeNamingTemplate(namingTemplate);
    }
    return appendNamingToken(info(token).canonical, namingTemplate);
}

text::TextRange namingTokenRemovalRange(std::size_t location, std::size_t length,
                                        std::string_view text) {
    const std::u16string units = unitsOf(text);
    const std::size_t size = units.size();
    // Location and length are clamped to the text. Taking the remaining size minus the location
    // first avoids an overflow when the given length is huge.
    location = std::min(location, size);
    const std::size_t tokenEnd = location + std::min(length, size - location);
    std::size_t runStart = location;
    while (runStart > 0 && isSeparator(units[runStart - 1])) {
        --runStart;
    }
    const bool contentOnLeft = runStart > 0;
    std::size_t runEnd = tokenEnd;
    while (runEnd < size && isSeparator(units[runEnd])) {
        ++runEnd;
    }
    // With text on both sides, one separator run has to stay: in "Sky_[BRKT]_01" the left run goes
    // with the token, which leaves "Sky_01". When the matched range itself begins or ends with a
    // separator, that separator is the one given up, so only the range goes.
    if (contentOnLeft && runEnd < size) {
        const bool tokenEdgeIsSeparator = tokenEnd > location && (isSeparator(units[location]) ||
                                                                  isSeparator(units[tokenEnd - 1]));
        if (tokenEdgeIsSeparator) {
            return {location, tokenEnd - location};
        }
        if (runStart < location) {
            return {runStart, tokenEnd - runStart};
        }
        return {location, runEnd - location};
    }
    // With nothing but separators on one side, the runs on both sides go too: "[BRKT]_Sky" leaves
    // "Sky" and "Sky_[BRKT]" leaves "Sky".
    return {runStart, runEnd - runStart};
}

// A pattern that does not build returns the template exactly as given, not even tidied. Otherwise
// the result is tidied but its other tokens keep the spelling they were typed in.
std::string removeNamingToken(std::string_view pattern, std::string_view namingTemplate) {
    const auto regex = built(pattern, {.caseInsensitive = true});
    if (!regex) {
        return std::string(namingTemplate);
    }
    const auto matches = regex->allMatches(namingTemplate);
    std::u16string edited = unitsOf(namingTemplate);
    // The matches were located in the original text, so they are removed from the last to the
    // first to keep the earlier offsets valid. Each removal range is worked out on the text as
    // edited so far: "[BRKT]_[BRKT]_Sky" first becomes "[BRKT]_Sky" and then "Sky".
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const auto range = match->utf16Range();
        const auto removal =
            namingTokenRemovalRange(range.location, range.length, text::utf8(edited));
        edited.erase(removal.location, removal.length);
    }
    return tidyNamePart(text::utf8(edited));
}

NamingTemplateSegments namingTemplateSegments(std::string_view namingTemplate,
                                              const std::vector<std::string>& availableTitles) {
    const std::string normalized = normalizeNamingTemplate(namingTemplate);
    const std::u16string units = unitsOf(normalized);
    NamingTemplateSegments segments;
    std::size_t cursor = 0;
    for (const auto& occurrence : tokenOccurrences(normalized, availableTitles)) {
        const auto start = occurrence.range.location;
        // A piece is added before every title, even an empty one when tokens touch or overlap, and
        // one more follows the loop; that keeps the pieces one ahead of the titles.
        // "Sky_[BRKT]-[COUNTER]" gives the pieces "Sky_", "-" and an empty one.
        segments.pieces.push_back(
            start > cursor ? text::utf8(std::u16string_view(units).substr(cursor, start - cursor))
                           : std::string());
        segments.titles.push_back(occurrence.title);
        // Overlapping titles could end before the previous one did; the maximum keeps the cursor
        // from moving back and repeating text.
        cursor = std::max(cursor, occurrence.range.end());
    }
    segments.pieces.push_back(
        text::utf8(std::u16string_view(units).substr(std::min(cursor, units.size()))));
    return segments;
}

std::string reorderNamingTokens(const std::vector<std::string>& newOrder,
                                const std::vector<std::string>& availableTitles,
                                std::string_view namingTemplate) {
    const std::string normalized = normalizeNamingTemplate(namingTemplate);
    const auto occurrences = tokenOccurrences(normalized, availableTitles);
    std::vector<std::string> found;
    for (const auto& occurrence : occurrences) {
        found.push_back(occurrence.title);
    }
    std::vector<std::string> wanted = newOrder;
    // Sorting copies of both lists compares them as collections, duplicates included. Once they
    // are equal their sizes are equal too, so indexing newOrder by occurrence below stays in
    // range.
    std::sort(found.begin(), found.end());
    std::sort(wanted.begin(), wanted.end());
    if (found != wanted) {
        return normalized;
    }
    std::u16string units = unitsOf(normalized);
    // Goes from back to front because titles differ in length and a replacement would shift the
    // offsets of everything after it. "[BRKT]_[COUNTER]-x" with the two swapped becomes
    // "[COUNTER]_[BRKT]-x".
    for (std::size_t index = occurrences.size(); index-- > 0;) {
        const auto range = occurrences[index].range;
        units.replace(range.location, range.length, text::utf16(newOrder[index]));
    }
    return text::utf8(units);
}

std::string moveNamingToken(std::string_view dragged, std::string_view target,
                            const std::vector<std::string>& availableTitles,
                            std::string_view namingTemplate) {
    const std::string normalized = normalizeNamingTemplate(namingTemplate);
    if (dragged == target) {
        return normalized;
    }
    std::vector<std::string> order;
    for (const auto& occurrence : tokenOccurrences(normalized, availableTitles)) {
        order.push_back(occurrence.title);
    }
    const auto draggedAt = std::find(order.begin(), order.end(), dragged);
    const auto targetAt = std::find(order.begin(), order.end(), target);
    if (draggedAt == order.end() || targetAt == order.end()) {
        return normalized;
    }
    // The index is taken before the erase, and the title copied, because erasing invalidates the
    // iterators. That old index also produces the drop rule: with tokens 1, 2, 3, dragging 1 onto
    // 3 inserts at index 2 of the shortened list and gives 2, 3, 1, while dragging 3 onto 1
    // inserts at 0 and gives 3, 1, 2.
    const auto targetIndex = std::size_t(targetAt - order.begin());
    const std::string moved = *draggedAt;
    order.erase(draggedAt);
    order.insert(order.begin() + std::ptrdiff_t(std::min(targetIndex, order.size())), moved);
    return reorderNamingTokens(order, availableTitles, normalized);
}

std::string renderFocusBracketName(std::string_view namingTemplate, bool counterEnabled,
                                   std::int64_t counterValue) {
    // Values below 1 are raised to 1, and two digits is a minimum: 7 gives "07" and 123 stays
    // "123". When the counter is off the text is empty, so "Sky_[COUNTER]_[BRKT]" passes through
    // "Sky__BRKT" and tidying gives "Sky_BRKT".
    const std::string counterText =
        counterEnabled ? fmt::format("{:02d}", std::max<std::int64_t>(counterValue, 1)) : "";
    std::string rendered = text::trimmedWhiteSpace(normalizeNamingTemplate(namingTemplate));
    // Without a template the counter alone is the name part, which is empty when the counter is
    // off.
    if (rendered.empty()) {
        return tidyNamePart(counterText);
    }
    rendered = replacingAll(rendered, info(CaptureModeNamingToken::counter).pattern, counterText);
    rendered =
        replacingAll(rendered, info(CaptureModeNamingToken::focusBracket).pattern, "FOCUS_BRKT");
    rendered = replacingAll(rendered, info(CaptureModeNamingToken::bracket).pattern, "BRKT");
    return tidyNamePart(rendered);
}

std::string evThirdsText(std::int64_t thirds) {
    // The magnitude in an unsigned type: the most negative offset has no positive twin.
    const std::uint64_t magnitude =
        thirds < 0 ? 0 - static_cast<std::uint64_t>(thirds) : static_cast<std::uint64_t>(thirds);
    // Whole stops and the thirds left over: 4 thirds are 1 stop and 1 third, "1.3", and 2 thirds
    // are ".7" without a leading zero.
    const std::uint64_t stops = magnitude / 3;
    const std::uint64_t remainder = magnitude % 3;
    if (remainder == 0) {
        return std::to_string(stops);
    }
    const std::string fraction = remainder == 1 ? ".3" : ".7";
    return stops == 0 ? fraction : std::to_string(stops) + fraction;
}

std::string evIndicatorText(std::int64_t thirds) {
    if (thirds == 0) {
        return "BASE";
    }
    // The sign has to be added here, since evThirdsText drops it: -4 gives "-1.3".
    return (thirds > 0 ? "+" : "-") + evThirdsText(thirds);
}

std::string renderExposureBracketName(std::string_view namingTemplate, bool includeIndicator,
                                      std::string_view exposureText) {
    const std::string exposure = text::trimmedWhiteSpace(exposureText);
    // The "EV_" prefix appears only together with a value, so blank exposure text cannot leave a
    // dangling "EV_". With "+.3", the template "[EV INDICATOR]_[EV BRKT]" renders as
    // "EV_+.3_EV_BRKT".
    const std::string indicator =
        includeIndicator && !exposure.empty() ? "EV_" + exposure : std::string();
    std::string rendered = text::trimmedWhiteSpace(normalizeNamingTemplate(namingTemplate));
    if (rendered.empty()) {
        return tidyNamePart(indicator);
    }
    rendered = replacingAll(rendered, info(CaptureModeNamingToken::evIndicator).pattern, indicator);
    rendered = replacingAll(rendered, info(CaptureModeNamingToken::evBracket).pattern, "EV_BRKT");
    rendered = replacingAll(rendered, info(CaptureModeNamingToken::bracket).pattern, "BRKT");
    return tidyNamePart(rendered);
}

std::string joinNameParts(std::string_view prefix, std::string_view namePart,
                          std::string_view suffix) {
    std::vector<std::string> parts;
    for (const auto part : {prefix, namePart, suffix}) {
        // Blank parts are skipped before joining, so they add no separator. Separators carried by
        // the parts themselves are merged by the final tidying: "Sky_" and "07" give "Sky_07".
        if (auto trimmed = text::trimmedWhiteSpace(part); !trimmed.empty()) {
            parts.push_back(std::move(trimmed));
        }
    }
    if (parts.empty()) {
        return {};
    }
    return tidyNamePart(fmt::format("{}", fmt::join(parts, "_")));
}

std::optional<text::TextRange> captureOneCounterFormat(
    std::string_view captureName, const std::optional<std::string>& namingFormat,
    std::optional<std::int64_t> counterValue, std::int64_t counterIncrement,
    const std::optional<std::string>& captureNameText) {
    // A missing or empty format goes straight to the trailing digits.
    if (namingFormat && !namingFormat->empty()) {
        // Match offsets count bytes of the text as repaired; the format is cut by them.
        const std::string format = text::repairedUtf8(*namingFormat);
        const auto pattern =
            counterPatternOfFormat(format, counterValue, counterIncrement, captureNameText,
                                   text::utf16(captureName).size());
        // A format without a counter token means the name has no counter, so trailing digits are
        // deliberately not tried. renderPlateCaptureName relies on this to switch the search off.
        if (!pattern) {
            return std::nullopt;
        }
        // Made for this name's counter value, so never met again: compiled, not kept.
        if (const auto regex = Regex::compile(*pattern)) {
            const auto match = regex->firstMatch(captureName);
            const auto group = regex->groupNumber("counter");
            // The group must have taken part in the match and hold at least one character; an
            // empty group counts as not fitting.
            if (match && group && *group < match->groups.size() && match->groups[*group] &&
                match->groups[*group]->utf16Range.length > 0) {
                return match->groups[*group]->utf16Range;
            }
        }
    }
    // Also catches names that were already changed and no longer fit the format: "Tree_HDR_0042"
    // does not fit "[Name]_[4 Digit Counter]" for the name text "Tree", yet its counter is still
    // found.
    return trailingDigits(captureName);
}

std::string renderCaptureName(const CaptureNameRequest& request) {
    const std::string normalized = normalizeNamingTemplate(request.namingTemplate);
    const std::string& captureName = request.captureName;
    const std::u16string units = unitsOf(captureName);
    const auto counterRange =
        captureOneCounterFormat(captureName, request.namingFormat, request.counterValue,
                                request.counterIncrement, request.captureNameText);
    // Cuts by UTF-16 units, the unit of counterRange. A length past the end is clamped by substr,
    // so npos means the rest of the name.
    const auto slice = [&](std::size_t from, std::size_t length) {
        return text::utf8(std::u16string_view(units).substr(from, length));
    };
    std::string counterText;
    std::string baseName = captureName;
    if (counterRange) {
        counterText = slice(counterRange->location, counterRange->length);
        // The base name is what remains around the counter: "Tree_0042" gives the base "Tree" and
        // the counter text "0042". Without a counter the whole name is the base and the counter
        // text stays empty.
        baseName =
            slice(0, counterRange->location) + slice(counterRange->end(), std::u16string::npos);
    }
    baseName = trimmedCharacters(baseName, nameSeparatorsAndBlank);

    // The template spells out the whole name here, so prefix and position settings are not
    // consulted: "[IMAGE NAME]_HDR_[CAPTURE ONE COUNTER]" turns "Tree_0042" into "Tree_HDR_0042".
    if (namingTemplateContainsToken(CaptureModeNamingToken::imageName, normalized) ||
        namingTemplateContainsToken(CaptureModeNamingToken::captureOneCounter, normalized)) {
        std::string spelled =
            replacingAll(normalized, info(CaptureModeNamingToken::imageName).pattern, baseName);
        spelled = replacingAll(spelled, info(CaptureModeNamingToken::captureOneCounter).pattern,
                               counterText);
        return tidyNamePart(spelled);
    }

    const std::string affix = tidyNamePart(normalized);
    // An affix with nothing left after tidying returns the name untouched, without even collapsing
    // its separators.
    if (affix.empty()) {
        return captureName;
    }
    std::string name = collapseRepeatedSeparators(captureName);
    // The prefix setting wins over insertBeforeCounter. When insertion before the counter is asked
    // for but no counter was found, the affix goes to the end.
    if (request.asPrefix) {
        if (!name.starts_with(affix + "_")) {
            name = affix + "_" + name;
        }
    } else if (request.insertBeforeCounter && counterRange) {
        // The slices come from the original capture name, because counterRange was measured there
        // and collapsing separators may have shifted positions in `name`.
        const std::string before = trimmedCharacters(
            collapseRepeatedSeparators(slice(0, counterRange->location)), nameSeparatorsAndBlank);
        // Recognises an affix from an earlier run. The second comparison covers names that are
        // only a counter: "0042" becomes "HDR_0042", and the next time the text before the counter
        // is exactly "HDR".
        if (before.ends_with("_" + affix) || before == affix) {
            return name;
        }
        return tidyNamePart(before + "_" + affix + "_" +
                            slice(counterRange->location, std::u16string::npos));
    } else if (!name.ends_with("_" + affix)) {
        name += "_" + affix;
    }
    // Joins may have doubled a separator, as when "Tree_" receives "_HDR".
    return collapseRepeatedSeparators(name);
}

std::string cleanPlateName(std::string_view name) {
    // Removing tokens can leave several underscores in a row, so these are reduced before the step
    // for "_.", which takes away a single underscore: "Tree_[BRKT]_.x" passes through "Tree__.x"
    // and "Tree_.x" to "Tree.x".
    std::string cleaned = replacingAll(name, R"(\[[^\]]+\])", "");
    cleaned = replacingAll(cleaned, "_{2,}", "_");
    cleaned = replacingAll(cleaned, R"(_\.)", ".");
    return trimmedCharacters(cleaned, "_- \t\n");
}

std::string renderPlateCaptureName(const CaptureNameRequest& request) {
    const std::string clean = cleanPlateName(request.captureName);
    const std::u16string units = unitsOf(clean);
    // The counter is sought in the cleaned name, because its range is later used to cut and erase
    // in that same text.
    const auto counterRange =
        captureOneCounterFormat(clean, request.namingFormat, request.counterValue,
                                request.counterIncrement, request.captureNameText);
    const std::string counterText = counterRange
                                        ? text::utf8(std::u16string_view(units).substr(
                                              counterRange->location, counterRange->length))
                                        : std::string();

    // "[PLATE]" is replaced separately because normalising does not know that token.
    std::string affix =
        normalizeNamingTemplate(replacingAll(request.namingTemplate, R"((?i)\[plate\])", "PLATE"));
    // Has to be noted before the next step replaces the token, after which the affix no longer
    // shows that it took the counter.
    const bool affixHasCounter =
        namingTemplateContainsToken(CaptureModeNamingToken::counter, affix);
    affix = replacingAll(
        affix, text::escapedPattern(canonicalText(CaptureModeNamingToken::counter)), counterText);

    CaptureNameRequest plate = request;
    plate.namingTemplate = affix;
    // The cleaned name is passed on with its counter still in it, since renderCaptureName needs to
    // find it again to fill the tokens.
    if (namingTemplateContainsToken(CaptureModeNamingToken::imageName, affix) ||
        namingTemplateContainsToken(CaptureModeNamingToken::captureOneCounter, affix)) {
        plate.captureName = clean;
        plate.asPrefix = false;
        return renderCaptureName(plate);
    }
    std::u16string name = units;
    // For "Tree_0042" and the affix "[PLATE]_[COUNTER]", the affix becomes "PLATE_0042" and the
    // name is reduced to "Tree", giving "Tree_PLATE_0042", or "PLATE_0042_Tree" as a prefix.
    // Leaving the counter in the name would show it twice.
    if (affixHasCounter) {
        if (counterRange) {
            // The counter travels in the affix now.
            name.erase(counterRange->location, counterRange->length);
        }
        // A format without a counter token, so that no counter is looked for again.
        plate.namingFormat = "[Name]";
    }
    // Erasing the counter can leave a separator at the edge, as in "Tree_", which is trimmed
    // before the affix is joined on.
    plate.captureName = trimmedCharacters(text::utf8(name), nameSeparatorsAndBlank);
    return renderCaptureName(plate);
}

}  // namespace lumora

/*
 * Runs ICU regular expressions over UTF-8 text. Regex::compile builds the pattern once; each
 * search or replacement converts its text to UTF-16, makes a matcher of its own and turns the
 * result back into UTF-8. Matches go through matchOf, which uses an OffsetMap to give a group both
 * its UTF-16 and its byte range. Only compile reports an error: elsewhere an ICU failure comes out
 * as an ordinary result, such as no match or the unchanged text.
 */
#include "text/Regex.h"

#include <unicode/regex.h>
#include <unicode/utf16.h>

#include "text/detail/IcuStrings.h"

namespace lumora::text {

using detail::unicode;
using detail::utf8;

// Shared through compiled_. The ICU pattern must outlive the matchers made from it.
struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

// Maps UTF-16 offsets of the matched text back to byte offsets of its UTF-8 form. Invalid
// UTF-8 in the input became U+FFFD, so offsets count the replacement's own bytes.
class OffsetMap {
public:
    // One entry per UTF-16 unit plus one for the end. "aé😀" gives 0, 1, 3, 3, 7: é takes 2 bytes,
    // and both units of the emoji point at the start of its 4 bytes.
    explicit OffsetMap(const icu::UnicodeString& text) {
        byteOffsets_.reserve(std::size_t(text.length()) + 1);
        std::size_t bytes = 0;
        for (int32_t index = 0; index < text.length();) {
            const UChar32 character = text.char32At(index);
            const int32_t units = U16_LENGTH(character);
            for (int32_t unit = 0; unit < units; ++unit) {
                byteOffsets_.push_back(bytes);
            }
            bytes += std::size_t(U8_LENGTH(character));
            index += units;
        }
        byteOffsets_.push_back(bytes);
    }

    std::size_t bytes(int32_t utf16Offset) const { return byteOffsets_[std::size_t(utf16Offset)]; }

private:
    std::vector<std::size_t> byteOffsets_;
};

// In "aé😀" a match of the emoji has start 2 and end 4, so utf16Range is {2, 2} and range is {3,
// 4}, each a start and a length.
RegexMatch matchOf(const icu::RegexMatcher& matcher, const icu::UnicodeString& text,
                   const OffsetMap& offsets) {
    RegexMatch match;
    const int32_t groupCount = matcher.groupCount();
    for (int32_t group = 0; group <= groupCount; ++group) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        // A group that took no part starts at -1. Its empty slot keeps the later groups at their
        // own numbers.
        if (U_FAILURE(status) || start < 0) {
            match.groups.push_back(std::nullopt);
            continue;
        }
        RegexGroup found;
        found.text = utf8(text.tempSubStringBetween(start, end));
        found.utf16Range = {std::size_t(start), std::size_t(end - start)};
        found.range = {offsets.bytes(start), offsets.bytes(end) - offsets.bytes(start)};
        match.groups.push_back(std::move(found));
    }
    return match;
}

}  // namespace

// A group out of range, one that took no part and one that matched nothing all give an empty
// string; look at `groups` to tell them apart.
std::string RegexMatch::group(std::size_t n) const {
    if (n >= groups.size() || !groups[n]) {
        return {};
    }
    return groups[n]->text;
}

Regex::Regex(std::shared_ptr<const Compiled> compiled, std::string pattern)
    : compiled_(std::move(compiled)), pattern_(std::move(pattern)) {}

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern, RegexOptions options) {
    uint32_t flags = 0;
    if (options.caseInsensitive) {
        flags |= UREGEX_CASE_INSENSITIVE;
    }
    if (options.dotMatchesLineSeparators) {
        flags |= UREGEX_DOTALL;
    }
    if (options.anchorsMatchLines) {
        flags |= UREGEX_MULTILINE;
    }
    if (options.ignoreMetacharacters) {
        flags |= UREGEX_LITERAL;
    }
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(unicode(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        RegexError error;
        error.message = std::string("invalid regular expression \"") + std::string(pattern) +
                        "\": " + u_errorName(status);
        if (parseError.offset >= 0) {
            error.offset = std::size_t(parseError.offset);
        }
        return std::unexpected(std::move(error));
    }
    auto shared = std::make_shared<Compiled>();
    shared->pattern = std::move(compiled);
    return Regex(std::move(shared), std::string(pattern));
}

// The whole text has to match: the pattern "a" does not fully match "ab", though contains finds it
// there.
bool Regex::fullyMatches(std::string_view text) const {
    const auto input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status)) {
        return false;
    }
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

bool Regex::contains(std::string_view text) const {
    return firstMatch(text).has_value();
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    // The matcher refers to `input` without copying it, so `input` has to stay alive and unchanged
    // while the matcher is in use.
    const auto input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) {
        return std::nullopt;
    }
    return matchOf(*matcher, input, OffsetMap(input));
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
    const auto input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    std::vector<RegexMatch> matches;
    if (U_FAILURE(status)) {
        return matches;
    }
    // Built once for all matches, as it costs a pass over the whole text.
    const OffsetMap offsets(input);
    // A failure midway ends the loop and keeps the matches found so far. ICU moves on after an
    // empty match, so the loop ends.
    while (matcher->find(status) && U_SUCCESS(status)) {
        matches.push_back(matchOf(*matcher, input, offsets));
    }
    return matches;
}

// In the template $1 stands for group 1 and a backslash makes the next character literal; text to
// be inserted as it stands goes through escapedTemplate first. A failure, such as a reference to a
// group the pattern lacks, returns the text unchanged.
std::string Regex::replacingAll(std::string_view text, std::string_view replacementTemplate) const {
    const auto input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    const auto result = matcher->replaceAll(unicode(replacementTemplate), status);
    return U_SUCCESS(status) ? utf8(result) : std::string(text);
}

std::string Regex::replacingFirst(std::string_view text,
                                  std::string_view replacementTemplate) const {
    const auto input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(input, status));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    const auto result = matcher->replaceFirst(unicode(replacementTemplate), status);
    return U_SUCCESS(status) ? utf8(result) : std::string(text);
}

// The whole match is not counted: "(a)(b)" gives 2.
std::size_t Regex::captureGroupCount() const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(
        compiled_->pattern->matcher(icu::UnicodeString(), status));
    return U_SUCCESS(status) ? std::size_t(matcher->groupCount()) : 0;
}

std::optional<std::size_t> Regex::groupNumber(std::string_view name) const {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = compiled_->pattern->groupNumberFromName(unicode(name), status);
    if (U_FAILURE(status) || number < 0) {
        return std::nullopt;
    }
    return std::size_t(number);
}

// Works byte by byte, which keeps UTF-8 whole: the special characters are ASCII, and the bytes of
// longer characters are not. "a.b" becomes "a\.b".
std::string escapedPattern(std::string_view text) {
    static constexpr std::string_view special = "\\^$.|?*+()[]{}-/#&~ \t\n\r";
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        if (special.find(character) != std::string_view::npos) {
            // Each `continue` goes on with the next character of the for loop, so the raw tab or
            // line break is not appended as well; the default adds a backslash and the character
            // follows below.
            switch (character) {
                case '\t':
                    result += "\\t";
                    continue;
                case '\n':
                    result += "\\n";
                    continue;
                case '\r':
                    result += "\\r";
                    continue;
                default:
                    result += '\\';
            }
        }
        result += character;
    }
    return result;
}

// "$5" becomes "\$5"; without the backslash it would name group 5.
std::string escapedTemplate(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        if (character == '\\' || character == '$') {
            result += '\\';
        }
        result += character;
    }
    return result;
}

}  // namespace lumora::text

#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Regular expressions in the ICU dialect over UTF-8 texts. A compiled Regex is immutable and
// may be shared between threads.
namespace lumora::text {

struct RegexOptions {
    bool caseInsensitive = false;
    // "." also matches line breaks.
    bool dotMatchesLineSeparators = false;
    // "^" and "$" match at line starts and ends, not only at the text's.
    bool anchorsMatchLines = false;
    // The pattern is matched as literal text.
    bool ignoreMetacharacters = false;

    bool operator==(const RegexOptions&) const = default;
};

struct RegexError {
    std::string message;
    // Where in the pattern the error was found (UTF-16 code units), when ICU knows.
    std::optional<std::size_t> offset;

    bool operator==(const RegexError&) const = default;
};

// A half-open range of a text.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

struct RegexGroup {
    std::string text;
    // In bytes of the UTF-8 input.
    TextRange range;
    // In UTF-16 code units, the unit platform string ranges count in.
    TextRange utf16Range;

    bool operator==(const RegexGroup&) const = default;
};

struct RegexMatch {
    // Index 0 is the whole match; a capture group that took no part is absent.
    std::vector<std::optional<RegexGroup>> groups;

    const std::string& text() const { return groups.front()->text; }
    TextRange range() const { return groups.front()->range; }
    TextRange utf16Range() const { return groups.front()->utf16Range; }
    // The text of capture group n, empty when the group took no part or does not exist.
    std::string group(std::size_t n) const;

    bool operator==(const RegexMatch&) const = default;
};

class Regex {
public:
    static std::expected<Regex, RegexError> compile(std::string_view pattern,
                                                    RegexOptions options = {});

    // The whole text matches the pattern.
    bool fullyMatches(std::string_view text) const;
    // The pattern matches somewhere in the text.
    bool contains(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::vector<RegexMatch> allMatches(std::string_view text) const;
    // Replaces every match by the template: "$n" inserts capture group n, "\" escapes the
    // next character. Pass escapedTemplate(text) to insert a text literally.
    std::string replacingAll(std::string_view text, std::string_view replacementTemplate) const;
    // Replaces the first match only.
    std::string replacingFirst(std::string_view text, std::string_view replacementTemplate) const;

    std::size_t captureGroupCount() const;
    // The number of the group the pattern names "(?<name>...)"; none when it names no such
    // group. Look the group up in a match with RegexMatch::groups.
    std::optional<std::size_t> groupNumber(std::string_view name) const;
    const std::string& pattern() const { return pattern_; }

private:
    struct Compiled;
    Regex(std::shared_ptr<const Compiled> compiled, std::string pattern);

    std::shared_ptr<const Compiled> compiled_;
    std::string pattern_;
};

// The pattern that matches the text literally.
std::string escapedPattern(std::string_view text);
// The replacement template that inserts the text literally.
std::string escapedTemplate(std::string_view text);

}  // namespace lumora::text

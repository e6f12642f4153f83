#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every piece of Unicode work goes through here (ICU underneath); texts are UTF-8.
namespace lumora::text {

// Canonical composition (NFC).
std::string canonical(std::string_view text);
// True when the two texts are canonically equivalent.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Ascending order of the canonically normalised characters: <0, 0 or >0.
int compareCanonical(std::string_view a, std::string_view b);
// The current locale's ordering, as a list shown to a user sorts.
int compareLocalized(std::string_view a, std::string_view b);
// File-manager ordering: case-insensitive, digits compared by numeric value ("2" < "10").
int compareLocalizedStandard(std::string_view a, std::string_view b);
// Case and diacritic folding for matching ("Été" and "ete" fold alike).
std::string folded(std::string_view text);
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// Removes characters with the Unicode White_Space property (spaces and line breaks) from
// both ends.
std::string trimmedWhiteSpace(std::string_view text);
// Every occurrence of target, left to right and not overlapping, replaced byte for byte; an
// empty target replaces nothing.
std::string replacingAll(std::string_view text, std::string_view target,
                         std::string_view replacement);
// User-perceived characters.
std::size_t graphemeCount(std::string_view text);
// A count with the current locale's grouping ("12,345" in English).
std::string groupedCount(std::int64_t count);
// Whether `part` occurs in `text`, both lower-cased.
bool containsCaseInsensitive(std::string_view text, std::string_view part);
// Whether UTF-8 text holds a C0 control, DEL or a C1 control (U+0080 to U+009F).
bool containsControlCharacter(std::string_view text);

// The ICU locale id the localized operations above use ("en_US", "de_DE"). It starts as the
// process environment's locale; the C/POSIX locale counts as "en_US".
std::string currentLocale();

// Makes localized operations use another locale for as long as it lives, then restores the
// previous one. The app sets the user's locale once at start; tests pin one. Scopes nest.
class LocaleScope {
public:
    explicit LocaleScope(std::string_view localeId);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace lumora::text

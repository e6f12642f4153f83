#include "text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/numberformatter.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "text/Graphemes.h"
#include "text/detail/IcuStrings.h"

namespace lumora::text {

using detail::unicode;
using detail::utf8;

namespace {

const icu::Normalizer2& nfc() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(status);
}

const icu::Normalizer2& nfd() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFDInstance(status);
}

icu::UnicodeString normalized(const icu::Normalizer2& form, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = form.normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

// The environment's locale unless a LocaleScope pins another. Guarded because background
// work formats and sorts while the main thread may be inside a scope.
struct LocaleState {
    std::mutex mutex;
    std::optional<std::string> pinned;
};

LocaleState& localeState() {
    static LocaleState state;
    return state;
}

std::string environmentLocale() {
    std::string id = icu::Locale::getDefault().getName();
    // An unset or C/POSIX environment gives ICU's POSIX locale, which neither groups digits
    // nor sorts like a user's list would.
    if (id.empty() || id == "en_US_POSIX" || id == "c" || id == "C") {
        return "en_US";
    }
    return id;
}

enum class CollationKind { localized, standard, standardTieBreak };

// Collators are costly to open and not meant to be shared while in use, so each thread keeps
// its own per locale.
const icu::Collator* collator(CollationKind kind) {
    thread_local std::map<std::pair<std::string, CollationKind>, std::unique_ptr<icu::Collator>>
        cache;
    const auto key = std::make_pair(currentLocale(), kind);
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> opened(
        icu::Collator::createInstance(icu::Locale(key.first.c_str()), status));
    if (U_FAILURE(status) || !opened) {
        return nullptr;
    }
    opened->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    if (kind != CollationKind::localized) {
        opened->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    if (kind == CollationKind::standard) {
        // Secondary strength: letter case is ignored, accents still count.
        opened->setStrength(icu::Collator::SECONDARY);
    }
    return cache.emplace(key, std::move(opened)).first->second.get();
}

// Setting a number formatter up for a locale costs far more than formatting with it, and the
// folder tiles format their counts at every redraw. A formatter is immutable once made; each
// thread keeps its own per locale, as with the collators, so that no lookup takes a lock.
const icu::number::LocalizedNumberFormatter& countFormatter() {
    thread_local std::map<std::string, icu::number::LocalizedNumberFormatter> cache;
    auto locale = currentLocale();
    auto found = cache.find(locale);
    if (found == cache.end()) {
        auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(locale.c_str()));
        found = cache.emplace(std::move(locale), std::move(formatter)).first;
    }
    return found->second;
}

int collate(CollationKind kind, std::string_view a, std::string_view b) {
    const auto* chosen = collator(kind);
    if (!chosen) {
        return compareCanonical(a, b);
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto result = chosen->compareUTF8(icu::StringPiece(a.data(), int32_t(a.size())),
                                            icu::StringPiece(b.data(), int32_t(b.size())), status);
    if (U_FAILURE(status)) {
        return compareCanonical(a, b);
    }
    return int(result);
}

}  // namespace

std::string canonical(std::string_view text) {
    return utf8(normalized(nfc(), unicode(text)));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    return a == b || canonical(a) == canonical(b);
}

int compareCanonical(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order.
    const int order = canonical(a).compare(canonical(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareLocalized(std::string_view a, std::string_view b) {
    return collate(CollationKind::localized, a, b);
}

int compareLocalizedStandard(std::string_view a, std::string_view b) {
    return collate(CollationKind::standard, a, b);
}

std::string folded(std::string_view text) {
    const auto decomposed = normalized(nfd(), unicode(text));
    icu::UnicodeString bare;
    for (int32_t index = 0; index < decomposed.length();) {
        const UChar32 character = decomposed.char32At(index);
        if (u_charType(character) != U_NON_SPACING_MARK) {
            bare.append(character);
        }
        index += U16_LENGTH(character);
    }
    bare.foldCase();
    return utf8(normalized(nfc(), bare));
}

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char character) { return static_cast<unsigned char>(character) < 0x80; });
}

}  // namespace

std::string lowercased(std::string_view text) {
    // Camera names and keys are nearly always ASCII, where the root locale's mapping is the
    // plain A-Z one; skipping the UTF-16 round trip keeps polling cheap.
    if (isAscii(text)) {
        std::string result(text);
        for (auto& character : result) {
            if (character >= 'A' && character <= 'Z') {
                character = char(character - 'A' + 'a');
            }
        }
        return result;
    }
    return utf8(unicode(text).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) {
    return utf8(unicode(text).toUpper(icu::Locale::getRoot()));
}

std::string replacingAll(std::string_view text, std::string_view target,
                         std::string_view replacement) {
    if (target.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (auto found = text.find(target); found != std::string_view::npos;
         found = text.find(target, position)) {
        result.append(text.substr(position, found - position));
        result.append(replacement);
        position = found + target.size();
    }
    result.append(text.substr(position));
    return result;
}

std::string trimmedWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = int32_t(text.size());
    while (begin < end) {
        int32_t index = int32_t(begin);
        UChar32 character;
        U8_NEXT(bytes, index, length, character);
        if (character < 0 || !u_isUWhiteSpace(character)) {
            break;
        }
        begin = std::size_t(index);
    }
    while (end > begin) {
        int32_t index = int32_t(end);
        UChar32 character;
        U8_PREV(bytes, int32_t(begin), index, character);
        if (character < 0 || !u_isUWhiteSpace(character)) {
            break;
        }
        end = std::size_t(index);
    }
    return std::string(text.substr(begin, end - begin));
}

namespace {

icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    return characters.get();
}

// Calls `visit` with the start and end (UTF-16 offsets) of each user-perceived character.
template <typename Visit>
void forEachGrapheme(const icu::UnicodeString& text, Visit visit) {
    auto* characters = characterBreaks();
    if (!characters) {
        for (int32_t start = 0; start < text.length(); start = text.moveIndex32(start, 1)) {
            visit(start, text.moveIndex32(start, 1));
        }
        return;
    }
    characters->setText(text);
    int32_t start = characters->first();
    for (auto boundary = characters->next(); boundary != icu::BreakIterator::DONE;
         boundary = characters->next()) {
        visit(start, boundary);
        start = boundary;
    }
}

}  // namespace

std::size_t graphemeCount(std::string_view text) {
    // In ASCII every character stands alone except a CR directly followed by an LF, which is
    // one; counting that way spares the break iterator on the common camera texts.
    if (isAscii(text)) {
        std::size_t count = text.size();
        for (auto found = text.find("\r\n"); found != std::string_view::npos;
             found = text.find("\r\n", found + 2)) {
            --count;
        }
        return count;
    }
    std::size_t count = 0;
    forEachGrapheme(unicode(text), [&](int32_t, int32_t) { ++count; });
    return count;
}

std::vector<std::string> graphemes(std::string_view text) {
    const auto unicodeText = unicode(text);
    std::vector<std::string> result;
    forEachGrapheme(unicodeText, [&](int32_t start, int32_t end) {
        result.push_back(utf8(unicodeText.tempSubStringBetween(start, end)));
    });
    return result;
}

std::string lastGraphemes(std::string_view text, std::size_t count) {
    auto* characters = characterBreaks();
    const auto unicodeText = unicode(text);
    std::int32_t start = 0;
    if (characters) {
        characters->setText(unicodeText);
        start = characters->last();
        for (std::size_t taken = 0; taken < count && start > 0; ++taken) {
            start = characters->previous();
        }
    } else {
        start = unicodeText.moveIndex32(unicodeText.length(), -std::int32_t(count));
    }
    return utf8(unicodeText.tempSubString(start));
}

bool startsWithWhiteSpace(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t index = 0;
    UChar32 character;
    U8_NEXT(bytes, index, int32_t(text.size()), character);
    return character >= 0 && u_isUWhiteSpace(character);
}

std::string groupedCount(std::int64_t count) {
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = countFormatter().formatInt(count, status);
    if (U_FAILURE(status)) {
        return std::to_string(count);
    }
    auto text = formatted.toString(status);
    if (U_FAILURE(status)) {
        return std::to_string(count);
    }
    return utf8(text);
}

std::string currentLocale() {
    auto& state = localeState();
    {
        std::lock_guard lock(state.mutex);
        if (state.pinned) {
            return *state.pinned;
        }
    }
    static const std::string fromEnvironment = environmentLocale();
    return fromEnvironment;
}

LocaleScope::LocaleScope(std::string_view localeId) {
    auto& state = localeState();
    std::lock_guard lock(state.mutex);
    previous_ = state.pinned;
    state.pinned = std::string(localeId);
}

LocaleScope::~LocaleScope() {
    auto& state = localeState();
    std::lock_guard lock(state.mutex);
    state.pinned = previous_;
}

bool containsCaseInsensitive(std::string_view text, std::string_view part) {
    return lowercased(text).find(lowercased(part)) != std::string::npos;
}

bool containsControlCharacter(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // The C1 controls are two bytes in UTF-8: C2 80 to C2 9F.
        if (byte == 0xC2 && index + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[index + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace lumora::text

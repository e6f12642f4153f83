/*
 * Turns the camera's current ISO or shutter text, and the list of texts it offers, into the texts
 * to set for the shots of a bracket. Texts are first reduced, either to a comparison form for
 * finding the base in the list or to a number for ordering by brightness. exposureValuePlan then
 * steps from the base through the entries sorted by that number, and steps through the raw list
 * when no such plan can be made. The values come back in the order of the clicks given, spelled
 * exactly as in the list.
 */
#include "capture/ExposureBracketPlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "camera/values/ExposureValues.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

// The search restarts at the front after each erase, so a piece formed by the erase goes too:
// "isisoo" without "iso" becomes "iso", then empty. The piece must not be empty, or the loop would
// never end.
void removeAll(std::string& text, std::string_view piece) {
    for (auto found = text.find(piece); found != std::string::npos; found = text.find(piece)) {
        text.erase(found, piece.size());
    }
}

// The search resumes behind the inserted text, so a replacement that contains the piece is not
// replaced again. The piece must not be empty here either.
void replaceAll(std::string& text, std::string_view piece, std::string_view replacement) {
    for (auto found = text.find(piece); found != std::string::npos;
         found = text.find(piece, found + replacement.size())) {
        text.replace(found, piece.size(), replacement);
    }
}

// The whole text as a decimal number.
std::optional<double> decimalNumber(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "100x" is refused by the
    // comparison with the end. It also accepts "inf" and "nan", which the finite check turns away.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string withoutSpaces(std::string text) {
    removeAll(text, " ");
    return text;
}

constexpr std::string_view fractionSlash = "\u2044";

// Longer times and higher ISO numbers both mean a brighter picture, so one ascending sort serves
// both drivers.
std::optional<double> levelOf(ExposureBracketDriver driver, std::string_view value) {
    return driver == ExposureBracketDriver::shutter ? shutterDurationSeconds(value)
                                                    : isoLevel(value);
}

// Positions are signed so that a step before the first entry shows as negative. The sign is tested
// before the cast, which would turn -1 into a huge index.
bool allInside(const std::vector<long>& positions, std::size_t count) {
    return std::all_of(positions.begin(), positions.end(), [count](long position) {
        return position >= 0 && std::size_t(position) < count;
    });
}

}  // namespace

std::vector<int> bracketOffsets(int shotCount) {
    // Integer division keeps the offsets symmetric around the base: 5 gives -2, -1, 0, 1, 2, and 1
    // gives just 0.
    const int half = shotCount / 2;
    std::vector<int> offsets;
    for (int offset = -half; offset <= half; ++offset) {
        offsets.push_back(offset);
    }
    return offsets;
}

std::string normalizedExposureText(std::string_view value) {
    std::string normalized = text::lowercased(text::trimmedWhiteSpace(value));
    removeAll(normalized, "iso");
    // Longest word first: taking "sec" out of "seconds" first would leave "onds" behind.
    for (const std::string_view word : {"seconds", "second", "sec"}) {
        removeAll(normalized, word);
    }
    replaceAll(normalized, fractionSlash, "/");
    removeAll(normalized, "\"");
    normalized = text::trimmedWhiteSpace(normalized);
    if (normalized.size() > 1 && normalized.ends_with('s')) {
        normalized =
            text::trimmedWhiteSpace(std::string_view(normalized).substr(0, normalized.size() - 1));
    }
    return normalized;
}

std::optional<std::size_t> indexOfExposureValue(std::string_view value,
                                                const std::vector<std::string>& available) {
    const std::string wanted = normalizedExposureText(value);
    for (std::size_t index = 0; index < available.size(); ++index) {
        if (normalizedExposureText(available[index]) == wanted) {
            return index;
        }
    }
    // Starts only after the whole list failed the stricter test, so a close match late in the list
    // beats a loose one early on. Here "Lo 1.0" finds "Lo1.0".
    const std::string wantedCompact = withoutSpaces(wanted);
    for (std::size_t index = 0; index < available.size(); ++index) {
        if (withoutSpaces(normalizedExposureText(available[index])) == wantedCompact) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<double> isoLevel(std::string_view value) {
    // The low settings must be caught before the number search below, which would read "Lo 1.0" as
    // 1 and "Lo 0.7" as 0.7 and so put the darker setting above the brighter one.
    if (const auto low = canonicalLowISO(value)) {
        if (*low == "Lo 1.0") {
            return 32;
        }
        if (*low == "Lo 0.7") {
            return 40;
        }
        if (*low == "Lo 0.3") {
            return 51;
        }
    }
    std::string cleaned = text::lowercased(text::trimmedWhiteSpace(value));
    removeAll(cleaned, "iso");
    // A comma counts as a thousands separator: "1,600" reads as 1600.
    removeAll(cleaned, ",");
    cleaned = text::trimmedWhiteSpace(cleaned);
    if (cleaned == "auto" || cleaned == "autoiso") {
        return std::nullopt;
    }
    if (const auto whole = decimalNumber(cleaned)) {
        return whole;
    }
    // Compiled on the first call that gets this far and then reused. It serves texts with words
    // around the number, such as "400 (base)", which reads as 400.
    static const auto firstNumber = text::Regex::compile(R"([\d]+(?:\.\d+)?)");
    if (!firstNumber) {
        return std::nullopt;
    }
    const auto match = firstNumber->firstMatch(cleaned);
    return match ? decimalNumber(match->text()) : std::nullopt;
}

std::optional<double> shutterDurationSeconds(std::string_view value) {
    std::string cleaned = text::lowercased(text::trimmedWhiteSpace(value));
    replaceAll(cleaned, "seconds", "s");
    replaceAll(cleaned, "second", "s");
    removeAll(cleaned, "sec");
    replaceAll(cleaned, fractionSlash, "/");
    removeAll(cleaned, "\"");
    removeAll(cleaned, "\u2033");
    removeAll(cleaned, "s");
    cleaned = text::trimmedWhiteSpace(cleaned);
    if (cleaned.empty()) {
        return std::nullopt;
    }
    const auto slash = cleaned.find('/');
    if (slash == std::string::npos) {
        return decimalNumber(cleaned);
    }
    const auto numerator = decimalNumber(std::string_view(cleaned).substr(0, slash));
    const auto denominator = decimalNumber(std::string_view(cleaned).substr(slash + 1));
    // "1/250" gives 0.004. A zero divisor is refused because the quotient would not be a finite
    // time.
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    return *numerator / *denominator;
}

std::optional<std::vector<std::string>> exposureValuesByLevel(
    ExposureBracketDriver driver, std::string_view base, const std::vector<std::string>& available,
    const std::vector<int>& clicks) {
    std::vector<ExposureValueCandidate> candidates;
    for (std::size_t index = 0; index < available.size(); ++index) {
        // Entries without a level, such as "Auto", are left out, so clicks pass over them. From
        // "Auto, 400, 200, 100" with base 200, clicks -1, 0, 1 give 100, 200, 400.
        if (const auto level = levelOf(driver, available[index])) {
            candidates.push_back({index, available[index], *level});
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    // Levels this close are the same value written twice: they keep list order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ExposureValueCandidate& a, const ExposureValueCandidate& b) {
                         // The margin has to stay below the gap between fast shutter times: 1/8000
                         // and 1/10000 differ by only 0.000025.
                         return b.exposureValue - a.exposureValue > 0.000001;
                     });
    std::optional<std::size_t> basePosition;
    // The base is found in the unsorted list and then traced to its sorted place through
    // originalIndex. A base without a level has no such place and ends in none.
    if (const auto baseIndex = indexOfExposureValue(base, available)) {
        for (std::size_t position = 0; position < candidates.size() && !basePosition; ++position) {
            if (candidates[position].originalIndex == *baseIndex) {
                basePosition = position;
            }
        }
    } else {
        const std::string wanted = normalizedExposureText(base);
        for (std::size_t position = 0; position < candidates.size() && !basePosition; ++position) {
            if (normalizedExposureText(candidates[position].value) == wanted) {
                basePosition = position;
            }
        }
    }
    if (!basePosition) {
        return std::nullopt;
    }
    std::vector<long> positions;
    for (const int click : clicks) {
        positions.push_back(long(*basePosition) + click);
    }
    // An empty vector, not none: exposureValuePlan tests only whether there is a result, so this
    // one stops it from falling back to list positions.
    if (!allInside(positions, candidates.size())) {
        return std::vector<std::string>{};
    }
    std::vector<std::string> values;
    for (const long position : positions) {
        values.push_back(candidates[std::size_t(position)].value);
    }
    return values;
}

int shutterListDirection(const std::vector<std::string>& available) {
    if (available.empty()) {
        return -1;
    }
    const auto first = shutterDurationSeconds(available.front());
    const auto last = shutterDurationSeconds(available.back());
    return first && last && *first < *last ? 1 : -1;
}

std::optional<std::vector<std::string>> exposureValuesByListIndex(
    ExposureBracketDriver driver, std::size_t baseIndex, const std::vector<std::string>& available,
    const std::vector<int>& clicks) {
    const int direction =
        driver == ExposureBracketDriver::shutter ? shutterListDirection(available) : 1;
    std::vector<long> positions;
    for (const int click : clicks) {
        // The direction makes a negative click a shorter time whichever way the list runs. In "30,
        // 1, 1/60" the direction is -1, so click -1 from index 1 leads to index 2, "1/60".
        positions.push_back(long(baseIndex) + long(direction) * click);
    }
    if (!allInside(positions, available.size())) {
        return std::nullopt;
    }
    std::vector<std::string> values;
    for (const long position : positions) {
        values.push_back(available[std::size_t(position)]);
    }
    return values;
}

std::optional<std::vector<std::string>> exposureValuePlan(ExposureBracketDriver driver,
                                                          std::string_view base,
                                                          std::size_t baseIndex,
                                                          const std::vector<std::string>& available,
                                                          const std::vector<int>& clicks) {
    // This attempt works from the base text alone and baseIndex matters only to the fallback, so
    // both must mean the same entry for the two methods to centre on one value.
    if (auto byLevel = exposureValuesByLevel(driver, base, available, clicks)) {
        return byLevel;
    }
    return exposureValuesByListIndex(driver, baseIndex, available, clicks);
}

}  // namespace lumora

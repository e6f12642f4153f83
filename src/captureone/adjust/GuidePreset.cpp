/*
 * Converts guides between preset files, interface texts and SavedGuidesReference, and saves and
 * compares them. Two constant tables tie each edge and unit name to its file code and its label,
 * and both directions of the file conversion use them. Reading goes from bytes to checked text,
 * then to guide blocks, then to guides; saving builds the whole XML text before it creates the
 * file. The keys and codes written must stay in step with the patterns and tables used for
 * reading, or saved presets no longer read back.
 */
#include "captureone/adjust/GuidePreset.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <system_error>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "model/Uuid.h"
#include "platform/AtomicFile.h"
#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// The code is what a preset file carries and the name is what a guide read from it holds. Names
// must be lower-case, because input is lower-cased before it is compared with them.
struct Word {
    std::string_view name;
    std::string_view code;
    std::string_view label;
};

// Row order counts for guideEdgeFromLabel, which returns the first name it finds inside a label.
constexpr std::array<Word, 4> edges = {{
    {"top", "1", captureone_names::guideFromTop},
    {"bottom", "2", captureone_names::guideFromBottom},
    {"left", "3", captureone_names::guideFromLeft},
    {"right", "4", captureone_names::guideFromRight},
}};

constexpr std::array<Word, 5> units = {{
    {"pixels", "1", captureone_names::guidePixels},
    {"inches", "2", captureone_names::guideInches},
    {"millimeters", "3", captureone_names::guideMillimeters},
    {"centimeters", "4", captureone_names::guideCentimeters},
    {"percent", "5", captureone_names::guidePercent},
}};

// The pointer leads into the table passed in, so the table must outlive it; edges and units last
// for the whole program.
template <std::size_t N>
const Word* byCode(const std::array<Word, N>& words, std::string_view code) {
    const auto found = std::ranges::find(words, code, &Word::code);
    return found == words.end() ? nullptr : &*found;
}

template <std::size_t N>
const Word* byName(const std::array<Word, N>& words, std::string_view name) {
    const auto found = std::ranges::find(words, name, &Word::name);
    return found == words.end() ? nullptr : &*found;
}

// The word for a name or a code, after trimming and lower-casing.
template <std::size_t N>
const Word* normalized(const std::array<Word, N>& words, std::string_view input) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(input));
    // Codes are digits and names are words, so an input can match only one of them: " 3 " gives
    // left among the edges and millimeters among the units.
    if (const Word* coded = byCode(words, lowered)) {
        return coded;
    }
    return byName(words, lowered);
}

// Trimmed and lower-cased, a code turned into its name; other texts stay as they are.
template <std::size_t N>
std::string comparable(const std::array<Word, N>& words, std::string_view input) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(input));
    // An unknown text is kept rather than rejected, so two equal unknown texts still compare as
    // equal.
    const Word* coded = byCode(words, lowered);
    return coded ? std::string(coded->name) : lowered;
}

std::optional<std::string> nameOf(const Word* word) {
    return word ? std::optional<std::string>(word->name) : std::nullopt;
}

// Fixed patterns, known to compile; compiled once and only read afterwards.
const text::Regex& fixedRegex(std::string_view pattern) {
    // The static is filled on the first call, and the language makes that safe when several
    // threads arrive at once.
    static const auto patterns = [] {
        std::map<std::string, text::Regex, std::less<>> compiled;
        for (const std::string key : {"relativetocrop", "coordinate", "relativeto", "unit"}) {
            // K must come before V with white space between them, which is how guidePresetXML
            // writes them. An empty V does not match, so it counts as absent.
            const std::string pattern = "K=\"" + key + "\"\\s+V=\"([^\"]+)\"";
            compiled.emplace(key, *text::Regex::compile(pattern));
        }
        // (?s) lets the dot cross line breaks, as a block spans several lines. The lazy .*? stops
        // at the first closing tag; a greedy one would merge all blocks into one.
        compiled.emplace("blocks", *text::Regex::compile("(?s)<GD>(.*?)</GD>"));
        compiled.emplace("whiteSpace", *text::Regex::compile("\\s+"));
        return compiled;
    }();
    // The result is not checked, so callers must pass one of the six keys filled in above.
    return patterns.find(pattern)->second;
}

// The value of the first `K="key" V="value"` in the text.
std::optional<std::string> keyValue(std::string_view fileText, std::string_view key) {
    const auto match = fixedRegex(key).firstMatch(fileText);
    if (!match) {
        return std::nullopt;
    }
    return match->group(1);
}

}  // namespace

// Takes codes only: "1" gives "top", while "top" itself gives none. normalizedGuideEdge accepts
// both.
std::optional<std::string> guideEdgeName(std::string_view code) {
    return nameOf(byCode(edges, text::trimmedWhiteSpace(code)));
}

std::optional<std::string> guideUnitName(std::string_view code) {
    return nameOf(byCode(units, text::trimmedWhiteSpace(code)));
}

std::optional<std::string> normalizedGuideEdge(std::string_view edge) {
    return nameOf(normalized(edges, edge));
}

std::optional<std::string> normalizedGuideUnit(std::string_view unit) {
    return nameOf(normalized(units, unit));
}

// Accepts a name or a code, so " Inches " and "2" both give "2".
std::optional<std::string> guideUnitCode(std::string_view unit) {
    const Word* word = normalized(units, unit);
    return word ? std::optional<std::string>(word->code) : std::nullopt;
}

std::optional<std::string> guideEdgeLabel(std::string_view edge) {
    const Word* word = normalized(edges, edge);
    return word ? std::optional<std::string>(word->label) : std::nullopt;
}

std::optional<std::string> guideUnitLabel(std::string_view unit) {
    const Word* word = normalized(units, unit);
    return word ? std::optional<std::string>(word->label) : std::nullopt;
}

// The whole trimmed label must equal one of the accepted spellings: "MM" gives "millimeters", but
// "5 mm" gives none.
std::optional<std::string> guideUnitFromLabel(std::string_view label) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(label));
    static const std::array<std::pair<std::string_view, std::array<std::string_view, 3>>, 5>
        accepted = {{
            {"pixels", {"px", "pixel", "pixels"}},
            {"inches", {"in", "inch", "inches"}},
            {"millimeters", {"mm", "millimeter", "millimeters"}},
            {"centimeters", {"cm", "centimeter", "centimeters"}},
            {"percent", {"%", "percent", "percentage"}},
        }};
    for (const auto& [name, labels] : accepted) {
        if (std::ranges::find(labels, lowered) != labels.end()) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

// Unlike the unit lookup, this searches inside the label, so "From Left" gives "left". "bottom"
// does not contain "top", so the two cannot be confused.
std::optional<std::string> guideEdgeFromLabel(std::string_view label) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(label));
    for (const auto& edge : edges) {
        if (lowered.find(edge.name) != std::string::npos) {
            return std::string(edge.name);
        }
    }
    return std::nullopt;
}

std::optional<double> guideDecimalNumber(std::string_view input) {
    // std::from_chars takes a minus but no plus, so the plus is removed here. Without the inner
    // check "+-5" would then pass as -5.
    if (input.starts_with('+')) {
        input.remove_prefix(1);
        if (input.starts_with('-')) {
            return std::nullopt;
        }
    }
    if (input.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(input.data(), input.data() + input.size(), value,
                                              std::chars_format::general);
    // The end check rejects trailing text such as "12px", and the finite check rejects "inf" and
    // "nan", which std::from_chars accepts.
    if (error != std::errc() || end != input.data() + input.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> numberFromFieldText(const std::optional<std::string>& fieldText) {
    if (!fieldText) {
        return std::nullopt;
    }
    std::string trimmed = text::trimmedWhiteSpace(*fieldText);
    // A comma counts as a decimal sign: "12,5" becomes 12.5. "1,234.5" turns into "1.234.5", which
    // is not read to its end and gives none.
    std::ranges::replace(trimmed, ',', '.');
    return guideDecimalNumber(trimmed);
}

bool isTrueText(std::string_view value) {
    const std::string lowered = text::lowercased(text::trimmedWhiteSpace(value));
    return lowered == "true" || lowered == "yes" || lowered == "1";
}

std::vector<std::string> guideBlocks(std::string_view fileText) {
    std::vector<std::string> blocks;
    for (const auto& match : fixedRegex("blocks").allMatches(fileText)) {
        blocks.push_back(match.group(1));
    }
    return blocks;
}

// Gives none only when the file cannot be read or is not valid UTF-8. A readable file without
// usable guides gives a reference with an empty guide list.
std::optional<SavedGuidesReference> readGuidePresetFile(
    const fs::path& file, const std::optional<SavedGuidesReference>& base) {
    const auto bytes = platform::readWholeFile(file);
    const auto fileText = bytes ? detail::strictUtf8(*bytes) : std::nullopt;
    if (!fileText) {
        return std::nullopt;
    }
    SavedGuidesReference reference;
    if (const auto crop = keyValue(*fileText, "relativetocrop")) {
        reference.followCrop = *crop == "1" || isTrueText(*crop);
    } else {
        reference.followCrop = base ? base->followCrop : false;
    }
    for (const auto& block : guideBlocks(*fileText)) {
        // Searching the block, not the whole file, matters: keyValue returns the first match, so
        // every guide would otherwise get the first one's values.
        const auto coordinate = keyValue(block, "coordinate");
        const auto relativeTo = keyValue(block, "relativeto");
        const auto unit = keyValue(block, "unit");
        if (!coordinate || !relativeTo || !unit) {
            continue;
        }
        const auto edge = guideEdgeName(*relativeTo);
        const auto unitName = guideUnitName(*unit);
        const auto distance = guideDecimalNumber(text::trimmedWhiteSpace(*coordinate));
        // An unknown code or a malformed number drops this guide alone; the others are still read.
        if (!edge || !unitName || !distance) {
            continue;
        }
        reference.guides.push_back({*edge, *unitName, *distance});
    }
    // guidePresetXML writes neither visibility nor color, so both come from the base, or are false
    // and 0 without one. The name isn't written either and is taken from the file name.
    reference.visible = base ? base->visible : false;
    reference.color = base ? base->color : 0;
    reference.name = text::trimmedWhiteSpace(file.stem().string());
    reference.filePath = text::trimmedWhiteSpace(file.string());
    return reference;
}

// Fills in missing guides from disk, trying the stored path first and then the guides folder by
// name. The first file that reads wins, even with no guides in it; if none does, the reference
// comes back unchanged.
SavedGuidesReference savedGuidePresetFiles(const SavedGuidesReference& reference,
                                           const platform::CaptureOnePaths& captureOnePaths) {
    if (!reference.guides.empty()) {
        return reference;
    }
    std::error_code error;
    if (!reference.filePath.empty() && fs::exists(reference.filePath, error)) {
        if (auto read = readGuidePresetFile(reference.filePath, reference)) {
            return *std::move(read);
        }
    }
    const std::string displayName =
        !reference.name.empty() ? reference.name : fs::path(reference.filePath).stem().string();
    // The name is cleaned as on saving, so "A/B" is looked up as "A-B.xml".
    const std::string cleaned = cleanedGuidePresetName(displayName);
    if (!cleaned.empty()) {
        const fs::path preset = captureOnePaths.guidesFolder() / (cleaned + ".xml");
        if (fs::exists(preset, error)) {
            if (auto read = readGuidePresetFile(preset, reference)) {
                return *std::move(read);
            }
        }
    }
    return reference;
}

std::optional<std::string> guidePresetXML(const SavedGuidesReference& reference,
                                          std::string_view uid) {
    std::vector<std::string> blocks;
    for (const auto& guide : reference.guides) {
        const Word* edge = normalized(edges, guide.edge);
        const auto unitCode = guideUnitCode(guide.units);
        // One unknown edge or unit fails the whole text, so a preset is not written with guides
        // missing.
        if (edge == nullptr || !unitCode) {
            return std::nullopt;
        }
        // Distances keep six decimals, so 33.33333333 is written as 33.333333 and may differ
        // slightly when read back.
        blocks.push_back(
            fmt::format("        <GD>\n"
                        "            <E K=\"coordinate\" V=\"{:.6f}\"></E>\n"
                        "            <E K=\"relativeto\" V=\"{}\"></E>\n"
                        "            <E K=\"unit\" V=\"{}\"></E>\n"
                        "        </GD>",
                        guide.distance, edge->code, *unitCode));
    }
    std::string joinedBlocks;
    for (const auto& block : blocks) {
        if (!joinedBlocks.empty()) {
            joinedBlocks += '\n';
        }
        joinedBlocks += block;
    }
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<G version=\"1.0\">\n"
        "    <E K=\"uid\" V=\"{}\"></E>\n"
        "    <E K=\"relativetocrop\" V=\"{}\"></E>\n"
        "    <GDS>\n"
        "{}\n"
        "    </GDS>\n"
        "</G>",
        uid, reference.followCrop ? "1" : "0", joinedBlocks);
}

// Working byte by byte is fine for UTF-8, since the bytes of a multi-byte character never equal
// these ASCII ones. The result can be empty, which callers must check.
std::string cleanedGuidePresetName(std::string_view name) {
    std::string cleaned;
    cleaned.reserve(name.size());
    for (char character : name) {
        switch (character) {
            case '/':
            case ':':
            case '\\':
            case '?':
            case '%':
            case '*':
            case '|':
            case '"':
            case '<':
            case '>':
                cleaned += '-';
                break;
            case '\r':
            case '\n':
                cleaned += ' ';
                break;
            default:
                cleaned += character;
        }
    }
    // Trimming and collapsing come after the replacements, because line breaks have become spaces
    // by then: " Grid:\n 3/4 " ends as "Grid- 3-4".
    cleaned = text::trimmedWhiteSpace(cleaned);
    return fixedRegex("whiteSpace").replacingAll(cleaned, " ");
}

// Returns the saved reference, or a message for the user. The destination is used as given; the
// cleaned name only goes into the result.
GuidePresetSaveResult saveGuidePreset(const SavedGuidesReference& reference, std::string_view name,
                                      const fs::path& destination) {
    const std::string cleaned = cleanedGuidePresetName(name);
    if (cleaned.empty()) {
        return std::string("Enter a guide preset name");
    }
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    // create_directories also returns false when the folder already exists, so the error code is
    // tested instead of the return value.
    if (error || !fs::is_directory(destination.parent_path(), error)) {
        return std::string("Lumora could not access the saved guide folder");
    }
    // Encoding comes before opening, so guides that cannot be encoded leave no file behind.
    const auto fileText = guidePresetXML(reference, Uuid::random().string());
    if (!fileText) {
        return std::string("Lumora could not encode the current guides");
    }
    // "x": fails when a file is already there, so a preset is never written over.
    std::FILE* file = std::fopen(destination.c_str(), "wbx");
    if (file == nullptr) {
        return std::string("Lumora could not save the guide preset file");
    }
    const bool written =
        std::fwrite(fileText->data(), 1, fileText->size(), file) == fileText->size();
    // The file is closed even after a failed write. Buffered bytes may reach the disk only now, so
    // a full disk can first show up here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // A partial file left here would also make the next save to this destination fail, as the
        // open refuses existing files.
        fs::remove(destination, error);
        return std::string("Lumora could not save the guide preset file");
    }
    SavedGuidesReference saved = reference;
    saved.name = cleaned;
    saved.filePath = text::trimmedWhiteSpace(destination.string());
    return saved;
}

// Guides are compared by position, so the same guides in another order don't match. Name and path
// are ignored, and a code equals its name: edge "1" matches "top".
bool guidesMatch(const SavedGuidesReference& readBack, const SavedGuidesReference& saved,
                 double tolerance) {
    // The equal sizes checked here are what allow the loop to index both lists.
    if (readBack.visible != saved.visible || readBack.followCrop != saved.followCrop ||
        readBack.color != saved.color || readBack.guides.size() != saved.guides.size()) {
        return false;
    }
    for (std::size_t index = 0; index < saved.guides.size(); ++index) {
        const auto& left = readBack.guides[index];
        const auto& right = saved.guides[index];
        // The negated comparison makes a NaN distance a mismatch, where a plain > would let it
        // through. A difference of exactly the tolerance still matches.
        if (comparable(edges, left.edge) != comparable(edges, right.edge) ||
            comparable(units, left.units) != comparable(units, right.units) ||
            !(std::fabs(left.distance - right.distance) <= tolerance)) {
            return false;
        }
    }
    return true;
}

}  // namespace lumora

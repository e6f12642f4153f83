/*
 * Holds a naming field as UTF-16 text plus a parallel list of chip titles, converts it to and from
 * a naming template, and works out the edits that keep it tidy. The nth U+FFFC in the text belongs
 * to the nth title, so text and titles have to be cut and joined together. The functions take
 * values and return new ones; the one thing kept between calls is a compiled pattern. A requested
 * edit goes through adjustedNamingEdit before it is made, while a change the widget has already
 * made is found by comparison, put through the same adjustment and answered with a second edit.
 */
#include "ui/capture/NamingFieldModel.h"

#include <algorithm>

#include "capture/CaptureModeNaming.h"
#include "storage/OrvoStorage.h"
#include "text/Regex.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

bool namingFieldIsSeparator(char16_t unit) {
    return unit == u'_' || unit == u'-';
}

// The number of chip characters before `location`: the index of the next chip's title.
std::size_t namingFieldChipsBefore(const NamingFieldText& field, std::size_t location) {
    const auto end = field.text.begin() + static_cast<std::ptrdiff_t>(location);
    return static_cast<std::size_t>(std::count(field.text.begin(), end, namingChipCharacter));
}

// Needs one title per U+FFFC in the field and a location inside the text or at its end. For text
// "a", chip X, "b", chip Y, a slice at 2 of length 2 has one chip before it and one in it, so it
// carries only title Y.
NamingFieldText namingFieldSlice(const NamingFieldText& field, std::size_t location,
                                 std::size_t length) {
    NamingFieldText slice;
    slice.text = field.text.substr(location, length);
    const auto first = namingFieldChipsBefore(field, location);
    const auto count = static_cast<std::size_t>(
        std::count(slice.text.begin(), slice.text.end(), namingChipCharacter));
    slice.chipTitles.assign(field.chipTitles.begin() + static_cast<std::ptrdiff_t>(first),
                            field.chipTitles.begin() + static_cast<std::ptrdiff_t>(first + count));
    return slice;
}

NamingFieldText namingFieldJoined(NamingFieldText left, const NamingFieldText& right) {
    left.text += right.text;
    left.chipTitles.insert(left.chipTitles.end(), right.chipTitles.begin(), right.chipTitles.end());
    return left;
}

// Each unit's chip title: empty for text and for a plain U+FFFC.
std::vector<std::string_view> namingFieldUnitTitles(const NamingFieldText& field) {
    std::vector<std::string_view> titles(field.length());
    std::size_t chip = 0;
    for (std::size_t index = 0; index < field.length(); ++index) {
        if (field.text[index] == namingChipCharacter) {
            titles[index] = chip < field.chipTitles.size() ? field.chipTitles[chip] : "";
            ++chip;
        }
    }
    return titles;
}

// The edit that turns `before` into `after`: what lies between their common start, which ends
// by `startLimit` at the latest, and their common end.
NamingEdit namingFieldDifference(const NamingFieldText& before, const NamingFieldText& after,
                                 std::size_t startLimit) {
    const auto beforeTitles = namingFieldUnitTitles(before);
    const auto afterTitles = namingFieldUnitTitles(after);
    const auto same = [&](std::size_t inBefore, std::size_t inAfter) {
        return before.text[inBefore] == after.text[inAfter] &&
               beforeTitles[inBefore] == afterTitles[inAfter];
    };
    const std::size_t shorter = std::min(before.length(), after.length());
    std::size_t start = 0;
    // Among equal characters several edits explain the same result, and the limit picks one. Going
    // from "aab" to "ab" with a limit of 0 gives a deletion at 0; with a limit of 1 it gives a
    // deletion at 1.
    while (start < std::min(shorter, startLimit) && same(start, start)) {
        ++start;
    }
    std::size_t end = 0;
    // The common end may not reach back into the common start. For "aa" to "a" the single
    // remaining character would otherwise count twice and the unsigned lengths below would wrap.
    while (end < shorter - start && same(before.length() - 1 - end, after.length() - 1 - end)) {
        ++end;
    }
    const std::size_t inserted = after.length() - start - end;
    return {start, before.length() - start - end, namingFieldSlice(after, start, inserted),
            start + inserted};
}

const text::Regex* namingFieldRepeatedSeparatorPattern() {
    // The back-reference demands the same character again, so "__" matches but "_-" does not.
    // Compiled once, on first use; a null result makes the caller leave runs as they are.
    static const auto pattern = text::Regex::compile(R"(([_-])\1+)");
    return pattern ? &*pattern : nullptr;
}

}  // namespace

std::string namingTokenMimeType() {
    // The application's reverse-DNS prefix, which its keychain items carry as well.
    return "application/x-" + std::string(OrvoStorage::defaultCredentialServicePrefix) +
           ".naming-token";
}

NamingFieldText namingFieldText(std::string_view namingTemplate,
                                const std::vector<std::string>& availableTitles) {
    const auto segments = namingTemplateSegments(namingTemplate, availableTitles);
    NamingFieldText field;
    for (std::size_t index = 0; index < segments.pieces.size(); ++index) {
        // A U+FFFC that is already in the template's plain text gets an empty title here, so it
        // cannot take the title of a chip that follows it.
        field = namingFieldJoined(std::move(field),
                                  plainNamingFieldText(text::utf16(segments.pieces[index])));
        if (index < segments.titles.size()) {
            field.text += namingChipCharacter;
            field.chipTitles.push_back(segments.titles[index]);
        }
    }
    return field;
}

NamingFieldText plainNamingFieldText(std::u16string_view text) {
    NamingFieldText field{.text = std::u16string(text), .chipTitles = {}};
    // The resize adds an empty title for each U+FFFC in the text. Without these entries, joining
    // this text in front of a chip would shift the chip's title onto the wrong character.
    field.chipTitles.resize(
        static_cast<std::size_t>(std::count(text.begin(), text.end(), namingChipCharacter)));
    return field;
}

std::string namingTemplateText(const NamingFieldText& field, std::size_t location,
                               std::size_t length) {
    location = std::min(location, field.length());
    // Relies on the location being clamped first; otherwise the unsigned subtraction could wrap.
    length = std::min(length, field.length() - location);
    std::size_t chip = namingFieldChipsBefore(field, location);
    std::string out;
    // Text is written in runs that end only at a titled chip. For "a", chip [X], "_b" the loop
    // writes "a" and "[X]" and moves the run start to 2, and the tail after the loop adds "_b".
    std::size_t runStart = location;
    for (std::size_t index = location; index < location + length; ++index) {
        if (field.text[index] != namingChipCharacter) {
            continue;
        }
        const std::string& title = chip < field.chipTitles.size() ? field.chipTitles[chip] : "";
        // Counted before the empty-title check, because a plain U+FFFC has an entry in the list
        // too. It stays in the current run and is written out as itself.
        ++chip;
        if (title.empty()) {
            continue;
        }
        out += text::utf8(std::u16string_view(field.text).substr(runStart, index - runStart));
        out += title;
        runStart = index + 1;
    }
    out +=
        text::utf8(std::u16string_view(field.text).substr(runStart, location + length - runStart));
    return out;
}

std::string namingTemplateText(const NamingFieldText& field) {
    return namingTemplateText(field, 0, field.length());
}

NamingFieldText replacedNamingText(const NamingFieldText& field, std::size_t location,
                                   std::size_t length, const NamingFieldText& replacement) {
    // Joining slices, instead of editing the string in place, makes the titles of removed chips go
    // with their characters.
    return namingFieldJoined(
        namingFieldJoined(namingFieldSlice(field, 0, location), replacement),
        namingFieldSlice(field, location + length, field.length() - location - length));
}

NamingEdit adjustedNamingEdit(const NamingFieldText& field, std::size_t location,
                              std::size_t length, const NamingFieldText& replacement) {
    const NamingEdit unaltered{location, length, replacement, location + replacement.length()};
    const auto& text = field.text;
    // Written as a subtraction so that a huge length cannot overflow a sum of location and length.
    if (location > text.size() || text.size() - location < length) {
        return unaltered;
    }
    std::size_t p = location;
    std::size_t n = length;
    // Only a pure deletion that covers a U+FFFC is widened. Typing over a chip keeps the
    // separators around it, since the new text takes the chip's place.
    if (replacement.text.empty() && n >= 1 &&
        text.substr(p, n).find(namingChipCharacter) != std::u16string::npos) {
        const auto widened = namingTokenRemovalRange(p, n, text::utf8(text));
        p = widened.location;
        n = widened.length;
    }
    const NamingEdit widenedEdit{p, n, replacement, p + replacement.length()};
    const bool before = p >= 1 && namingFieldIsSeparator(text[p - 1]);
    const bool after = p + n < text.size() && namingFieldIsSeparator(text[p + n]);
    const bool doubled = replacement.text.find(u"__") != std::u16string::npos ||
                         replacement.text.find(u"--") != std::u16string::npos;
    // With no separator at either seam and no doubled one in the new text, the edit cannot create
    // a run.
    if (!before && !after && !doubled) {
        return widenedEdit;
    }
    NamingFieldText merged = replacement;
    // The neighbouring separators join the text being checked so that a run across a seam becomes
    // visible. Only one character is taken from each side. Deleting "b" from "a_b_c" gives "__"
    // here.
    if (before) {
        merged = namingFieldJoined(namingFieldSlice(field, p - 1, 1), merged);
    }
    if (after) {
        merged = namingFieldJoined(std::move(merged), namingFieldSlice(field, p + n, 1));
    }
    const auto* pattern = namingFieldRepeatedSeparatorPattern();
    if (pattern == nullptr) {
        return widenedEdit;
    }
    const auto matches = pattern->allMatches(text::utf8(merged.text));
    if (matches.empty()) {
        return widenedEdit;
    }
    // The caret is counted inside the merged text, just after the replacement.
    std::size_t caret = (before ? 1 : 0) + replacement.length();
    // Goes from the last match to the first, so that shortening one run leaves the positions of
    // the earlier ones valid.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const auto range = match->utf16Range();
        const std::size_t kept = range.location + 1;
        const std::size_t removed = range.length - 1;
        merged = replacedNamingText(merged, kept, removed, {});
        // The caret moves back only by the removed characters that lay before it. Inserting "_"
        // after "a_" merges to "__" with the caret at 2, which becomes 1 once the second separator
        // goes.
        if (caret > kept) {
            caret -= std::min(removed, caret - kept);
        }
    }
    const std::size_t b = before ? 1 : 0;
    const std::size_t a = after ? 1 : 0;
    // The range grows over the neighbours that the replacement now contains. Deleting "b" from
    // "a_b_c" becomes: replace 3 characters at 1 with "_", caret at 2, which leaves "a_c".
    return {p - b, b + n + a, std::move(merged), (p - b) + caret};
}

std::optional<NamingEdit> namingChangeCorrection(const NamingFieldText& before,
                                                 const NamingFieldText& after,
                                                 std::size_t changeStart) {
    // If the widget deleted "b" from "a_b_c" and shows "a__c", this finds one character removed at
    // 2. The adjusted edit gives "a_c", and the correction then removes the one extra separator at
    // 2.
    const NamingEdit change = namingFieldDifference(before, after, changeStart);
    const NamingEdit adjusted =
        adjustedNamingEdit(before, change.location, change.length, change.replacement);
    const NamingFieldText corrected =
        replacedNamingText(before, adjusted.location, adjusted.length, adjusted.replacement);
    if (corrected == after) {
        return std::nullopt;
    }
    // The limit is the whole length, so it does not restrict the common start.
    NamingEdit correction = namingFieldDifference(after, corrected, after.length());
    // The comparison would put the caret at the end of the correction, which may lie away from the
    // user's own change. The adjusted caret already counts in the corrected text.
    correction.caret = adjusted.caret;
    return correction;
}

std::optional<NamingRange> namingBackspaceRange(const NamingFieldText& field, std::size_t caret) {
    caret = std::min(caret, field.length());
    if (caret == 0) {
        return std::nullopt;
    }
    const auto& text = field.text;
    // A low surrogate directly after a high one is one character, so both units go: with such a
    // pair at the start and the caret at 2, the range is 0 with length 2. A lone surrogate goes as
    // a single unit.
    const bool pair = caret >= 2 && text[caret - 1] >= 0xDC00 && text[caret - 1] <= 0xDFFF &&
                      text[caret - 2] >= 0xD800 && text[caret - 2] <= 0xDBFF;
    const std::size_t units = pair ? 2 : 1;
    return NamingRange{caret - units, units};
}

std::optional<NamingRange> namingDeleteRange(const NamingFieldText& field, std::size_t caret) {
    const auto& text = field.text;
    if (caret >= text.size()) {
        return std::nullopt;
    }
    const bool pair = caret + 1 < text.size() && text[caret] >= 0xD800 && text[caret] <= 0xDBFF &&
                      text[caret + 1] >= 0xDC00 && text[caret + 1] <= 0xDFFF;
    return NamingRange{caret, pair ? 2u : 1u};
}

NamingFieldText pastedNamingText(std::string_view pasted,
                                 const std::vector<std::string>& availableTitles) {
    std::string flattened(pasted);
    // Each break character is replaced by itself, so a carriage return plus line feed becomes two
    // spaces before the template is read.
    std::replace(flattened.begin(), flattened.end(), '\n', ' ');
    std::replace(flattened.begin(), flattened.end(), '\r', ' ');
    return namingFieldText(flattened, availableTitles);
}

std::optional<std::string> copiedNamingText(const NamingFieldText& field, NamingRange selection) {
    if (selection.length == 0) {
        return std::nullopt;
    }
    return namingTemplateText(field, selection.location, selection.length);
}

std::optional<NamingFieldRebuild> namingFieldUpdate(const NamingFieldText& shown,
                                                    const std::vector<std::string>& shownTitles,
                                                    std::string_view namingTemplate,
                                                    const std::vector<std::string>& titles,
                                                    NamingRange selection) {
    const std::string wanted = normalizeNamingTemplate(namingTemplate);
    // Both sides are compared in normalised form, so text that differs from the template only in
    // ways normalising removes is not replaced while the user is typing.
    if (shownTitles == titles && normalizeNamingTemplate(namingTemplateText(shown)) == wanted) {
        return std::nullopt;
    }
    NamingFieldRebuild rebuild{.text = namingFieldText(wanted, titles), .selection = {}};
    const std::size_t size = rebuild.text.length();
    rebuild.selection.location = std::min(size, selection.location);
    // Clamped against what is left after the location: a selection at 4 of length 3 in a text of 5
    // becomes 4 with length 1.
    rebuild.selection.length = std::min(size - rebuild.selection.location, selection.length);
    return rebuild;
}

std::size_t caretBesideChip(std::size_t chipIndex, double clickX, double chipMiddleX) {
    // A chip is one unit, so the position after it is its index plus one. A click exactly on the
    // middle counts as after.
    return clickX >= chipMiddleX ? chipIndex + 1 : chipIndex;
}

std::optional<NamingDrop> namingDropTarget(bool editable, bool fromSameField,
                                           const std::optional<std::string>& draggedTitle,
                                           const std::optional<std::string>& chipTitleAtDrop) {
    // An empty title at the drop point marks a plain U+FFFC, which is no chip and so no target.
    if (!editable || !fromSameField || !draggedTitle || !chipTitleAtDrop ||
        chipTitleAtDrop->empty() || *chipTitleAtDrop == *draggedTitle) {
        return std::nullopt;
    }
    return NamingDrop{*draggedTitle, *chipTitleAtDrop};
}

NamingEdit namingDropEdit(const NamingFieldText& field, const NamingDrop& drop,
                          const std::vector<std::string>& availableTitles) {
    const std::string moved =
        moveNamingToken(drop.dragged, drop.target, availableTitles, namingTemplateText(field));
    // The range spans the whole field, so there are no neighbours to merge and only runs inside
    // the new text are shortened. The caret ends up at the end of the text.
    return adjustedNamingEdit(field, 0, field.length(), namingFieldText(moved, availableTitles));
}

}  // namespace lumora

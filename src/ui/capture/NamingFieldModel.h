#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The naming-template field with token chips, apart from its widget: its text is UTF-16 with
// one U+FFFC (the character text widgets also hold an embedded object in) per chip, so every
// position here is the widget's own. The template is built into the field and read back out of
// it through the naming engine; the user's edits are corrected here so that no edit leaves two
// equal separators side by side or half a token behind.
namespace lumora {

inline constexpr char16_t namingChipCharacter = u'\uFFFC';

// The private drag type of a chip: the application's reverse-DNS prefix and ".naming-token".
std::string namingTokenMimeType();

struct NamingFieldText {
    std::u16string text;
    // One entry per U+FFFC of the text, in order: the chip's token title, or empty for a plain
    // U+FFFC that is no chip.
    std::vector<std::string> chipTitles;

    std::size_t length() const { return text.size(); }
    bool operator==(const NamingFieldText&) const = default;
};

// The template normalised, with the first occurrence of each available title as a chip.
NamingFieldText namingFieldText(std::string_view namingTemplate,
                                const std::vector<std::string>& availableTitles);
// Typed text: no chips.
NamingFieldText plainNamingFieldText(std::u16string_view text);

// The template of a range of the field (clamped to it): chips as their titles.
std::string namingTemplateText(const NamingFieldText& field, std::size_t location,
                               std::size_t length);
std::string namingTemplateText(const NamingFieldText& field);

// The range replaced; the caller checks that it lies inside the text.
NamingFieldText replacedNamingText(const NamingFieldText& field, std::size_t location,
                                   std::size_t length, const NamingFieldText& replacement);

struct NamingEdit {
    std::size_t location = 0;
    std::size_t length = 0;
    NamingFieldText replacement;
    // Where the caret goes in the text after the edit.
    std::size_t caret = 0;

    bool operator==(const NamingEdit&) const = default;
};

// The edit as it should be made: a deleted chip takes one adjacent separator run with it, and
// a run of one repeated separator at the edit's seams or inside the new text keeps only its
// first character. A range outside the text is left as asked.
NamingEdit adjustedNamingEdit(const NamingFieldText& field, std::size_t location,
                              std::size_t length, const NamingFieldText& replacement);

// A change the text widget made by itself (its context menu's Cut and Delete, a drag of the
// selection, an input method, a key it handles), found by comparing the field before and after
// it; `changeStart` is where the widget says the change began, which places it among equal
// characters. The result is the edit that turns the changed field into what the same change
// corrected by `adjustedNamingEdit` gives, in the changed field's positions, with the caret
// after the change; none when the change needs no correction.
std::optional<NamingEdit> namingChangeCorrection(const NamingFieldText& before,
                                                 const NamingFieldText& after,
                                                 std::size_t changeStart);

// What Backspace and Delete remove with nothing selected (a surrogate pair as one); none at the
// start or the end.
struct NamingRange {
    std::size_t location = 0;
    std::size_t length = 0;

    bool operator==(const NamingRange&) const = default;
};
std::optional<NamingRange> namingBackspaceRange(const NamingFieldText& field, std::size_t caret);
std::optional<NamingRange> namingDeleteRange(const NamingFieldText& field, std::size_t caret);

// What a paste inserts: line breaks become spaces, tokens of the pasted text chips at once.
NamingFieldText pastedNamingText(std::string_view pasted,
                                 const std::vector<std::string>& availableTitles);
// What a copy puts on the clipboard; none for an empty selection.
std::optional<std::string> copiedNamingText(const NamingFieldText& field, NamingRange selection);

// A change of the bound template or of the titles: the field is rebuilt only when the titles
// changed or its own text no longer reads as the template, and keeps its selection clamped.
struct NamingFieldRebuild {
    NamingFieldText text;
    NamingRange selection;

    bool operator==(const NamingFieldRebuild&) const = default;
};
std::optional<NamingFieldRebuild> namingFieldUpdate(const NamingFieldText& shown,
                                                    const std::vector<std::string>& shownTitles,
                                                    std::string_view namingTemplate,
                                                    const std::vector<std::string>& titles,
                                                    NamingRange selection);

// A click on the chip at `chipIndex`: the caret goes after it from its middle rightwards.
std::size_t caretBesideChip(std::size_t chipIndex, double clickX, double chipMiddleX);

// A chip dropped on another: only within one editable field and onto a chip of another title.
struct NamingDrop {
    std::string dragged;
    std::string target;

    bool operator==(const NamingDrop&) const = default;
};
std::optional<NamingDrop> namingDropTarget(bool editable, bool fromSameField,
                                           const std::optional<std::string>& draggedTitle,
                                           const std::optional<std::string>& chipTitleAtDrop);
// The whole text replaced by the template with the dragged token moved.
NamingEdit namingDropEdit(const NamingFieldText& field, const NamingDrop& drop,
                          const std::vector<std::string>& availableTitles);

}  // namespace lumora

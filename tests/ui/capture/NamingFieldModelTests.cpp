/*
 * Checks the naming field's rules as plain functions on values, with no widget involved. A
 * template is turned into a NamingFieldText, an edit is computed for it, and `applied` carries the
 * edit out and reads the template back, so the tables can compare strings and carets. Edits take
 * two routes: adjustedNamingEdit corrects a change before it is made, while namingChangeCorrection
 * repairs one already made. Locations, lengths and carets count UTF-16 units, with a chip as one
 * unit.
 */
#include <gtest/gtest.h>

#include "capture/CaptureModeNaming.h"
#include "text/Utf8.h"
#include "ui/capture/NamingFieldModel.h"

namespace lumora {
namespace {

const std::vector<std::string> titles = {"[COUNTER]", "[IMAGE NAME]", "[CAPTURE ONE COUNTER]"};

NamingFieldText field(std::string_view namingTemplate) {
    return namingFieldText(namingTemplate, titles);
}

// Makes no chips, even from a listed title, so it serves for text as typed by hand; `field` is the
// counterpart that does.
NamingFieldText typed(std::string_view text) {
    return plainNamingFieldText(text::utf16(text));
}

struct Outcome {
    std::string namingTemplate;
    std::size_t caret = 0;
    std::vector<std::string> chips;
};

// Carries out an edit without judging it, so a wrong range or replacement shows up in the
// resulting template. The caret is passed on from the edit as it is, and empty titles are left out
// of the chips.
Outcome applied(const NamingFieldText& before, const NamingEdit& edit) {
    const auto after = replacedNamingText(before, edit.location, edit.length, edit.replacement);
    std::vector<std::string> chips;
    for (const auto& title : after.chipTitles) {
        if (!title.empty()) {
            chips.push_back(title);
        }
    }
    return {namingTemplateText(after), edit.caret, chips};
}

TEST(NamingFieldModelTest, ATemplateBecomesTextAndChipsAndReadsBack) {
    const auto built = field("A_[counter]__[IMAGE NAME]_[COUNTER]_[BOGUS]");
    // The first occurrence of each title is a chip; a second one and unknown brackets stay text.
    EXPECT_EQ(built.text, u"A_\uFFFC_\uFFFC_[COUNTER]_[BOGUS]");
    EXPECT_EQ(built.chipTitles, (std::vector<std::string>{"[COUNTER]", "[IMAGE NAME]"}));
    EXPECT_EQ(namingTemplateText(built), "A_[COUNTER]_[IMAGE NAME]_[COUNTER]_[BOGUS]");
    // The arguments are a location and a length: from 2, three units cover the first chip, the "_"
    // and the second chip.
    EXPECT_EQ(namingTemplateText(built, 2, 3), "[COUNTER]_[IMAGE NAME]");
    // A plain U+FFFC is no chip and reads back as itself.
    EXPECT_EQ(namingTemplateText(typed("a\xEF\xBF\xBC")), "a\xEF\xBF\xBC");
    EXPECT_TRUE(field("").text.empty());
}

TEST(NamingFieldModelTest, EditsKeepOneSeparatorAndDeletedChipsTakeOneRunAlong) {
    struct Case {
        std::string before;
        // The key: "back", "delete" or text typed; at the caret, with nothing selected.
        std::string key;
        std::size_t caret;
        std::string after;
        std::size_t caretAfter;
    };
    // The chip in A_[COUNTER]_B is at 2, so Backspace from 3 and Delete from 2 take the same one
    // and end alike. A "_" typed at 1 in A_B merges with the one that follows, yet the caret steps
    // past it to 2, as if it had been inserted. Backspace at 0 has nothing to take.
    const std::vector<Case> cases = {
        {"A_[COUNTER]_B", "back", 3, "A_B", 1},
        {"A_[COUNTER]_B", "delete", 2, "A_B", 1},
        {"[COUNTER]_B", "back", 1, "B", 0},
        {"A_[COUNTER]", "back", 3, "A", 1},
        {"A_B", "_", 2, "A_B", 2},
        {"A_B", "-", 2, "A_-B", 3},
        {"A_B", "_", 1, "A_B", 2},
        {"AB", "x__y", 1, "Ax_yB", 4},
        {"A_B", "back", 2, "AB", 1},
        {"A", "back", 0, "A", 0},
    };
    for (const auto& [before, key, caret, after, caretAfter] : cases) {
        SCOPED_TRACE(before + " " + key);
        const auto shown = field(before);
        std::optional<NamingEdit> edit;
        if (key == "back" || key == "delete") {
            const auto range = key == "back" ? namingBackspaceRange(shown, caret)
                                             : namingDeleteRange(shown, caret);
            // No range means that the key has nothing to delete; the outcome is then the unchanged
            // template and caret.
            if (range) {
                edit = adjustedNamingEdit(shown, range->location, range->length, {});
            }
        } else {
            edit = adjustedNamingEdit(shown, caret, 0, typed(key));
        }
        const auto outcome = edit ? applied(shown, *edit) : Outcome{before, caret, {}};
        EXPECT_EQ(outcome.namingTemplate, after);
        EXPECT_EQ(outcome.caret, caretAfter);
    }
}

TEST(NamingFieldModelTest, AChangeTheTextViewMadeItselfIsCorrectedAfterwards) {
    struct Case {
        std::string before;
        // The change as the text view makes it: the range it replaces, by what, and where it
        // says the change began.
        std::size_t location;
        std::size_t length;
        std::string replacement;
        std::string after;
        std::size_t caretAfter;
    };
    const std::vector<Case> cases = {
        // A chip cut or deleted from the context menu leaves one separator run.
        {"SHOOT_[COUNTER]_LOOK", 6, 1, "", "SHOOT_LOOK", 5},
        {"[IMAGE NAME]-[COUNTER]-FINAL", 2, 1, "", "[IMAGE NAME]-FINAL", 1},
        {"[COUNTER]_B", 0, 1, "", "B", 0},
        {"A_[COUNTER]", 2, 1, "", "A", 1},
        {"A_[COUNTER]_B", 1, 2, "", "A_B", 1},
        // A chip of the field moved by a drag of the selection.
        {"A_[COUNTER]_B", 2, 1, "", "A_B", 1},
        // Text an input method commits beside a separator.
        {"A_B", 2, 0, "_", "A_B", 2},
        {"A_B", 1, 0, "x__y", "Ax_y_B", 4},
        // The second of two chips side by side, told apart by its title.
        {"[COUNTER][IMAGE NAME]_B", 1, 1, "", "[COUNTER]B", 1},
    };
    for (const auto& [before, location, length, replacement, after, caretAfter] : cases) {
        SCOPED_TRACE(before + " at " + std::to_string(location));
        const auto shown = field(before);
        // The raw change comes first and the correction is applied on top of it, not on the text
        // before. Taking the chip at 6 out of SHOOT_[COUNTER]_LOOK leaves SHOOT__LOOK, which the
        // correction turns into SHOOT_LOOK with the caret at 5.
        const auto changed = replacedNamingText(shown, location, length, typed(replacement));
        const auto correction = namingChangeCorrection(shown, changed, location);
        const auto outcome =
            correction ? applied(changed, *correction) : Outcome{namingTemplateText(changed)};
        EXPECT_EQ(outcome.namingTemplate, after);
        // Without a correction the outcome holds just the default caret of 0, which says nothing
        // about the text view.
        if (correction) {
            EXPECT_EQ(outcome.caret, caretAfter);
        }
    }
    // A change that keeps the rules stays as it was made.
    const auto shown = field("A_[COUNTER]");
    EXPECT_EQ(namingChangeCorrection(shown, field("AB_[COUNTER]"), 1), std::nullopt);
    EXPECT_EQ(namingChangeCorrection(shown, shown, 0), std::nullopt);
}

TEST(NamingFieldModelTest, AnEditOutsideTheTextIsLeftAsAsked) {
    const auto shown = field("AB");
    const auto edit = adjustedNamingEdit(shown, 5, 1, typed("_"));
    // AB is 2 long, so location 5 lies outside and the "_" is passed through unaltered, with the
    // caret at 5 + 1 = 6. Below, a range from 1 of length 2 would end at 3, one past the end, and
    // is left alone too.
    EXPECT_EQ(edit, (NamingEdit{5, 1, typed("_"), 6}));
    EXPECT_EQ(adjustedNamingEdit(shown, 1, 2, {}), (NamingEdit{1, 2, {}, 1}));
}

TEST(NamingFieldModelTest, BackspaceAndDeleteTakeASurrogatePairWhole) {
    // The literal is split because a "b" right after \xB7 would be read as another hex digit. In
    // UTF-16 the four bytes become two units, so the text is a, a pair at 1 and 2, and b at 3.
    // Half a pair is not valid text, hence a length of 2 from either side.
    const auto shown = typed(
        "a\xF0\x9F\x93\xB7"
        "b");
    EXPECT_EQ(namingBackspaceRange(shown, 3), (NamingRange{1, 2}));
    EXPECT_EQ(namingDeleteRange(shown, 1), (NamingRange{1, 2}));
    EXPECT_EQ(namingDeleteRange(shown, 4), std::nullopt);
}

TEST(NamingFieldModelTest, PastesFlattenLinesAndMakeChipsAtOnce) {
    struct Case {
        std::string pasted;
        std::string after;
        std::vector<std::string> chips;
    };
    const std::vector<Case> cases = {
        {"x__y", "x_y", {}},
        {"a\nb", "a b", {}},
        {"[capture one counter]", "[CAPTURE ONE COUNTER]", {"[CAPTURE ONE COUNTER]"}},
        {"Look_[counter]", "Look_[COUNTER]", {"[COUNTER]"}},
    };
    for (const auto& [pasted, after, chips] : cases) {
        SCOPED_TRACE(pasted);
        const auto shown = field("");
        const auto outcome =
            applied(shown, adjustedNamingEdit(shown, 0, 0, pastedNamingText(pasted, titles)));
        EXPECT_EQ(outcome.namingTemplate, after);
        EXPECT_EQ(outcome.chips, chips);
    }
}

TEST(NamingFieldModelTest, CopyWritesChipsAsTheirTitlesAndNothingForNoSelection) {
    const auto shown = field("A_[COUNTER]_B");
    EXPECT_EQ(copiedNamingText(shown, {1, 3}), "_[COUNTER]_");
    // An empty selection gives no text at all, as distinct from an empty string.
    EXPECT_EQ(copiedNamingText(shown, {2, 0}), std::nullopt);
}

TEST(NamingFieldModelTest, AnUpdateRebuildsOnlyForNewTitlesOrAnotherTemplate) {
    // A token title typed by hand stays plain text while the template reads the same.
    const auto handTyped = typed("A_[COUNTER]");
    EXPECT_EQ(namingFieldUpdate(handTyped, titles, "A_[COUNTER]", titles, {3, 0}), std::nullopt);
    EXPECT_EQ(namingFieldUpdate(handTyped, titles, "A_[counter]", titles, {3, 0}), std::nullopt)
        << "normalised alike";

    // New titles rebuild even the same text, and the chip appears.
    const auto rebuilt = namingFieldUpdate(handTyped, {}, "A_[COUNTER]", titles, {3, 2});
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->text, field("A_[COUNTER]"));
    EXPECT_EQ(rebuilt->selection, (NamingRange{3, 0}));

    // Another template from outside: the selection is clamped to the new text.
    const auto shorter = namingFieldUpdate(field("LONGER_TEXT"), titles, "AB", titles, {5, 3});
    ASSERT_TRUE(shorter);
    EXPECT_EQ(namingTemplateText(shorter->text), "AB");
    EXPECT_EQ(shorter->selection, (NamingRange{2, 0}));
    const auto inside = namingFieldUpdate(field("ABCDEF"), titles, "ABCD", titles, {1, 5});
    // The location is kept if it fits and the length is cut to what remains: in ABCD, from 1, that
    // is 4 - 1 = 3 of the 5 asked for.
    EXPECT_EQ(inside->selection, (NamingRange{1, 3}));
}

TEST(NamingFieldModelTest, AClickPutsTheCaretOnTheNearerSideOfTheChip) {
    EXPECT_EQ(caretBesideChip(4, 10, 20), 4u);
    // The equal case goes to the far side, so a click at 20 against 20 gives 5, one past the chip
    // at 4.
    EXPECT_EQ(caretBesideChip(4, 20, 20), 5u);
    EXPECT_EQ(caretBesideChip(4, 30, 20), 5u);
}

TEST(NamingFieldModelTest, AChipLandsOnlyOnAnotherChipOfTheSameEditableField) {
    const std::optional<std::string> counter = "[COUNTER]";
    const std::optional<std::string> image = "[IMAGE NAME]";
    EXPECT_EQ(namingDropTarget(true, true, counter, image),
              (NamingDrop{"[COUNTER]", "[IMAGE NAME]"}));
    EXPECT_EQ(namingDropTarget(true, true, counter, counter), std::nullopt) << "onto itself";
    EXPECT_EQ(namingDropTarget(true, false, counter, image), std::nullopt) << "another field";
    EXPECT_EQ(namingDropTarget(false, true, counter, image), std::nullopt) << "disabled";
    EXPECT_EQ(namingDropTarget(true, true, counter, std::nullopt), std::nullopt) << "on text";
    EXPECT_EQ(namingDropTarget(true, true, std::nullopt, image), std::nullopt) << "no title";

    const auto shown = field("[COUNTER]_A_[IMAGE NAME]");
    const auto edit = namingDropEdit(shown, {"[COUNTER]", "[IMAGE NAME]"}, titles);
    // The move is one edit over the whole text, since both the dragged token and its target can
    // change place.
    EXPECT_EQ(edit.location, 0u);
    EXPECT_EQ(edit.length, shown.length());
    const auto outcome = applied(shown, edit);
    EXPECT_EQ(outcome.namingTemplate,
              moveNamingToken("[COUNTER]", "[IMAGE NAME]", titles, "[COUNTER]_A_[IMAGE NAME]"));
    EXPECT_NE(outcome.namingTemplate, "[COUNTER]_A_[IMAGE NAME]");
    // Both tokens have to come out as chips again, not as plain text that happens to read the
    // same.
    EXPECT_EQ(outcome.chips.size(), 2u);
}

TEST(NamingFieldModelTest, TheDragTypeCarriesTheApplicationsPrefix) {
    EXPECT_EQ(namingTokenMimeType(), "application/x-app.lumora.naming-token");
}

}  // namespace
}  // namespace lumora

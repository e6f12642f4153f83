/*
 * Drives a ModeNamingTextView with key, menu, clipboard, input method and drop events and checks
 * the template that comes out. BoundNamingField plays the part of the card: an edit reaches its
 * callback, which stores the text in `bound`, counts it in `writes` and applies it back to the
 * field, so a test sees the full round trip. A chip counts as one character, U+FFFC, so positions
 * refer to the shown text and not to the template. Later tests measure drawn pixels, heights and
 * the clamping of the caret.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include "capture/CaptureModeNaming.h"
#include "platform/qt/QtText.h"
#include "ui/capture/ModeNamingTextView.h"
#include "ui/capture/NamingFieldModel.h"

namespace lumora::testing {
namespace {

const std::vector<std::string> titles = {"[COUNTER]", "[IMAGE NAME]", "[CAPTURE ONE COUNTER]"};

// The field as a naming card binds it, with drags that come from it when the test says so:
// the offscreen platform runs no real drag.
class BoundNamingField final : public ui::ModeNamingTextView {
public:
    // The callback is installed before the first applyNamingState, so a write made while the state
    // is taken in would be counted; the first test relies on this when it expects zero writes. The
    // size is set and the field shown because chipRect and cursorRect are used to aim the drops
    // and the menu.
    explicit BoundNamingField(std::string namingTemplate) : bound(std::move(namingTemplate)) {
        setOnEdit([this](const std::string& text) {
            bound = text;
            ++writes;
            // The field gets its own text back, as it does from a card. That must leave the caret
            // and the undo history alone, and the tests check both after edits.
            applyNamingState(bound, titles, enabled);
        });
        applyNamingState(bound, titles, enabled);
        resize(300, 36);
        show();
    }

    void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(this, &event);
    }
    // Sends one key press per UTF-16 unit, so "-x" arrives as two edits. Key code 0 leaves it to
    // the text to say what is inserted.
    void type(const QString& text) {
        for (const QChar character : text) {
            press(0, QString(character));
        }
    }
    void placeCaret(int position) { select(position, position); }
    void select(int from, int to) {
        QTextCursor cursor(document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    // Triggers an entry of the text view's own context menu, as a right-click on the
    // selection opens it ("edit-cut", "edit-delete", "edit-paste", "edit-undo", ...); false
    // when the menu has it disabled.
    bool chooseFromMenu(const QString& entry) {
        // Qt hands the menu over to the caller. It is made afresh for each call, since its entries
        // are enabled for the selection and the undo history of that moment.
        const std::unique_ptr<QMenu> menu(createStandardContextMenu(cursorRect().center()));
        for (auto* action : menu->actions()) {
            if (action->objectName() == entry) {
                // Read before the trigger, because the action can change what the state depends
                // on. Triggering a disabled action does nothing, so the result tells whether the
                // entry ran. This local hides the member of the same name.
                const bool enabled = action->isEnabled();
                action->trigger();
                return enabled;
            }
        }
        ADD_FAILURE() << "no " << entry.toStdString() << " in the context menu";
        return false;
    }
    void setEnabledState(bool on) {
        enabled = on;
        applyNamingState(bound, titles, enabled);
    }
    // A chip of this field dropped at the middle of the chip at `target`; false when refused.
    bool dropChip(const std::string& title, int target, bool fromHere) {
        dragFromHere = fromHere;
        QMimeData data;
        data.setData(qt(namingTokenMimeType()), QByteArray::fromStdString(title));
        const QPointF point = chipRect(target)->center();
        // An enter comes before the drop, in the order of a real drag. Both go to the viewport,
        // where a scroll area receives its drag events and passes them on to the text view.
        QDragEnterEvent enter(point.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &enter);
        QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &drop);
        return drop.isAccepted();
    }

    std::string bound;
    int writes = 0;
    bool enabled = true;
    bool dragFromHere = false;

protected:
    // An event made by hand has no source widget, so a test states through dragFromHere whether
    // the chip started in this field.
    const QObject* dragSource(const QDropEvent& event) const override {
        return dragFromHere ? this : ui::ModeNamingTextView::dragSource(event);
    }
};

TEST(ModeNamingTextViewTest, TokensBecomeChipsAndKeysEditThroughTheSeparatorRules) {
    BoundNamingField field("A_[counter]_B");
    EXPECT_EQ(field.fieldText().text, u"A_\uFFFC_B");
    EXPECT_EQ(field.templateText(), "A_[COUNTER]_B");
    EXPECT_EQ(field.writes, 0) << "taking the state in writes nothing back";

    // Backspace over the chip takes one separator run with it.
    field.placeCaret(3);
    // The chip is at 2, so a caret at 3 stands right behind it. Taking the chip alone would leave
    // A__B; one run goes with it, and the caret ends at 1, before the "_" that stays.
    field.press(Qt::Key_Backspace);
    EXPECT_EQ(field.bound, "A_B");
    EXPECT_EQ(field.textCursor().position(), 1);

    // A second "_" beside one stays one; "-" goes in.
    field.placeCaret(2);
    field.type("_");
    EXPECT_EQ(field.bound, "A_B");
    EXPECT_EQ(field.textCursor().position(), 2);
    field.type("-x");
    EXPECT_EQ(field.bound, "A_-xB");

    // Return inserts nothing.
    const int writes = field.writes;
    field.press(Qt::Key_Return, "\r");
    EXPECT_EQ(field.bound, "A_-xB");
    EXPECT_EQ(field.writes, writes);

    // Undo replays the edits unaltered, one step each.
    field.undo();
    // "-x" was typed as two steps, so one undo takes back the x and keeps the dash. `bound`
    // follows because an undo reaches the callback too.
    EXPECT_EQ(field.bound, "A_-B");
}

TEST(ModeNamingTextViewTest, EveryEditPathKeepsTheSeparatorRulesInOneUndoStep) {
    struct Case {
        std::string before;
        int selectFrom;
        int selectTo;
        // "menu delete", "menu cut", "menu paste", "cut key", "delete key", "input method"
        // (text it commits) or "drop".
        std::string path;
        std::string after;
    };
    // In SHOOT_[COUNTER]_LOOK the range 6 to 7 is the whole chip. Where the chip stood at an end,
    // the leftover separator goes as well: [COUNTER]_B becomes B. Equal ends are a caret for
    // inserting: at 2 in A_B, "__x" loses both its separators to the one already there and gives
    // A_xB.
    const std::vector<Case> cases = {
        {"SHOOT_[COUNTER]_LOOK", 6, 7, "menu delete", "SHOOT_LOOK"},
        {"[IMAGE NAME]-[COUNTER]-FINAL", 2, 3, "menu cut", "[IMAGE NAME]-FINAL"},
        {"[COUNTER]_B", 0, 1, "menu delete", "B"},
        {"A_[COUNTER]", 2, 3, "menu cut", "A"},
        {"A_[COUNTER]_B", 1, 3, "menu delete", "A_B"},
        {"A_B", 2, 2, "menu paste", "A_xB"},
        {"SHOOT_[COUNTER]_LOOK", 6, 7, "cut key", "SHOOT_LOOK"},
        {"SHOOT_[COUNTER]_LOOK", 6, 7, "delete key", "SHOOT_LOOK"},
        {"A_B", 2, 2, "input method", "A_xB"},
        {"A_B", 2, 2, "drop", "A_xB"},
    };
    for (const auto& [before, selectFrom, selectTo, path, after] : cases) {
        SCOPED_TRACE(before + " " + path);
        BoundNamingField field(before);
        field.select(selectFrom, selectTo);
        // Set for each case, so that a cut has to replace "__x" for its clipboard check to pass.
        QApplication::clipboard()->setText("__x");
        if (path == "menu delete") {
            EXPECT_TRUE(field.chooseFromMenu("edit-delete"));
        } else if (path == "menu cut") {
            EXPECT_TRUE(field.chooseFromMenu("edit-cut"));
            EXPECT_EQ(QApplication::clipboard()->text(), "[COUNTER]") << "cut as its title";
        } else if (path == "menu paste") {
            EXPECT_TRUE(field.chooseFromMenu("edit-paste"));
        } else if (path == "cut key") {
            field.press(Qt::Key_X, "\x18", Qt::ControlModifier);
        } else if (path == "delete key") {
            field.press(Qt::Key_Delete);
        } else if (path == "input method") {
            QInputMethodEvent commit;
            commit.setCommitString("__x");
            QApplication::sendEvent(&field, &commit);
        } else {
            QMimeData text;
            text.setText("__x");
            // A drop lands where the pointer is, so aiming at the caret puts the text at position
            // 2, just as the paste does.
            const QPointF point = field.cursorRect().center();
            QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
            QApplication::sendEvent(field.viewport(), &enter);
            QDropEvent drop(point, Qt::CopyAction, &text, Qt::LeftButton, {});
            QApplication::sendEvent(field.viewport(), &drop);
        }
        EXPECT_EQ(field.bound, after);
        EXPECT_EQ(field.templateText(), after);

        // One step back to the template as it was, and forward again.
        EXPECT_TRUE(field.chooseFromMenu("edit-undo"));
        EXPECT_EQ(field.bound, before);
        EXPECT_TRUE(field.chooseFromMenu("edit-redo"));
        EXPECT_EQ(field.bound, after);
        field.undo();
        EXPECT_EQ(field.bound, before);
    }
}

TEST(ModeNamingTextViewTest, PasteFlattensLinesAndMakesChipsAtOnceAndCopyWritesTitles) {
    BoundNamingField field("A");
    field.placeCaret(1);
    // Behind the A, the double "_" shrinks to one, the line break becomes a space and the
    // lower-case title becomes a chip in its listed spelling.
    QApplication::clipboard()->setText("_x__y\n[capture one counter]");
    field.paste();
    EXPECT_EQ(field.bound, "A_x_y [CAPTURE ONE COUNTER]");
    const auto shown = field.fieldText();
    EXPECT_EQ(shown.chipTitles, (std::vector<std::string>{"[CAPTURE ONE COUNTER]"}));

    field.selectAll();
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "A_x_y [CAPTURE ONE COUNTER]");
    field.undo();
    EXPECT_EQ(field.bound, "A");
}

TEST(ModeNamingTextViewTest, AChipDroppedOnAnotherOfTheFieldMovesItsTokenUndoably) {
    BoundNamingField field("[COUNTER]_A_[IMAGE NAME]");
    const std::string before = field.bound;
    // The chips stand at 0 and 4, where the drops below aim. dropChip dereferences the chip's
    // rectangle, so the test stops here if there is no chip at those places.
    ASSERT_EQ(field.fieldText().text, u"\uFFFC_A_\uFFFC");

    // From elsewhere, or onto itself: nothing happens.
    EXPECT_FALSE(field.dropChip("[COUNTER]", 4, false));
    EXPECT_FALSE(field.dropChip("[COUNTER]", 0, true));
    EXPECT_EQ(field.bound, before);

    EXPECT_TRUE(field.dropChip("[COUNTER]", 4, true));
    EXPECT_EQ(field.bound, moveNamingToken("[COUNTER]", "[IMAGE NAME]", titles, before));
    // The expected text comes from moveNamingToken itself, so this rules out a move that changes
    // nothing on both sides.
    EXPECT_NE(field.bound, before);
    field.undo();
    EXPECT_EQ(field.bound, before);
}

TEST(ModeNamingTextViewTest, ADisabledFieldIgnoresEditsAndDrags) {
    BoundNamingField field("A_[COUNTER]");
    field.setEnabledState(false);
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.textInteractionFlags(), Qt::NoTextInteraction);
    field.placeCaret(2);
    field.type("x");
    field.press(Qt::Key_Backspace);
    QApplication::clipboard()->setText("y");
    field.paste();
    EXPECT_FALSE(field.dropChip("[COUNTER]", 2, true));
    EXPECT_EQ(field.bound, "A_[COUNTER]");
    EXPECT_EQ(field.writes, 0);
}

// The first and last rows of the field's drawing that hold ink within a band of rows and
// columns.
std::pair<int, int> inkedRows(const ui::ModeNamingTextView& field, QRect band) {
    // Starting transparent, and leaving the window background out of the render, makes ink any
    // pixel with some alpha. A band without ink returns -1 for both rows.
    QImage drawing(field.viewport()->size(), QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    field.viewport()->render(&drawing, {}, {}, QWidget::DrawChildren);
    band &= drawing.rect();
    int top = -1;
    int bottom = -1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (qAlpha(drawing.pixel(x, y)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

TEST(ModeNamingTextViewTest, ChipsAreCentredOnTheirLineOfText) {
    // One line, and two lines.
    for (const int width : {400, 190}) {
        BoundNamingField field("HH_[COUNTER]_HH_[IMAGE NAME]_HH");
        // Sized to the height the field asks for at this width, so that its lines fit without
        // scrolling: the bands below use document positions as viewport rows.
        field.resize(width, field.namingTextHeight(width));
        const auto text = field.fieldText().text;
        const QTextBlock block = field.document()->begin();
        const auto lineOf = [&](std::size_t position) {
            return block.layout()->lineForTextPosition(static_cast<int>(position));
        };
        const auto caretX = [&](std::size_t position) {
            QTextCursor cursor(field.document());
            cursor.setPosition(static_cast<int>(position));
            return field.cursorRect(cursor).x();
        };
        int chips = 0;
        for (std::size_t chip = 0; chip < text.size(); ++chip) {
            if (text[chip] != namingChipCharacter) {
                continue;
            }
            ++chips;
            const QTextLine line = lineOf(chip);
            std::size_t capitals = 0;
            // Finds a pair of capitals on the chip's own line to compare it with. Such a pair must
            // exist, since substr throws once the search runs past the end.
            while (text.substr(capitals, 2) != u"HH" ||
                   lineOf(capitals).lineNumber() != line.lineNumber()) {
                ++capitals;
            }
            // The rows of this line only: the chip's and the capitals' ink, found between the
            // lines above and below.
            const int baseline =
                static_cast<int>(block.layout()->position().y() + line.y() + line.ascent());
            const auto rows = [&](int left, int right) {
                return inkedRows(field,
                                 QRect(QPoint(left, baseline - 18), QPoint(right, baseline + 9)));
            };
            // Clear of the separator after them, whose stroke may reach back a pixel.
            const auto [capitalsTop, capitalsBottom] =
                rows(caretX(capitals) + 2, caretX(capitals + 2) - 3);
            const QRect frame = *field.chipRect(static_cast<int>(chip));
            // Left of the title: only the chip's own fill and edge.
            const auto [chipTop, chipBottom] = rows(frame.x() + 2, frame.x() + 6);
            const std::string where =
                "width " + std::to_string(width) + ", line " + std::to_string(line.lineNumber());
            // Each sum is twice a centre, which avoids halves: a chip on rows 8 to 27 and capitals
            // on rows 12 to 23 both give 35. A tolerance of 2 therefore allows one pixel between
            // the centres.
            EXPECT_NEAR(chipTop + chipBottom, capitalsTop + capitalsBottom, 2) << where;
            EXPECT_NEAR(frame.top(), chipTop, 1) << where << ": where the field finds the chip";
            EXPECT_NEAR(frame.bottom(), chipBottom, 1) << where;
            if (width == 400) {
                // Compares the free rows above the chip with those below: in a field 36 high, a
                // chip on rows 7 to 28 leaves 7 on either side.
                EXPECT_NEAR(chipTop, field.height() - 1 - chipBottom, 1)
                    << "one line: in the middle of the field";
            }
        }
        EXPECT_EQ(chips, 2);
        if (width == 190) {
            // Line numbers start at 0, so 1 is the second line. Without the wrap, the narrow width
            // would repeat the first case.
            EXPECT_EQ(lineOf(text.size() - 1).lineNumber(), 1) << "the narrow field wraps";
        }
    }
}

TEST(ModeNamingTextViewTest, AnEmptyFieldIs36HighWhateverItsWidthAndALongOneGrows) {
    BoundNamingField field("");
    for (const int width : {60, 300, 900}) {
        EXPECT_EQ(field.namingTextHeight(width), 36) << width;
    }
    field.applyNamingState("[IMAGE NAME]_[COUNTER]_Look_Long_Name_Here", titles, true);
    // The width is an argument, so two widths are compared without resizing the field.
    EXPECT_GT(field.namingTextHeight(80), field.namingTextHeight(600));
    EXPECT_EQ(field.namingTextHeight(600), 36);
}

TEST(ModeNamingTextViewTest, ATitleChangeRebuildsAndKeepsTheSelectionClamped) {
    BoundNamingField field("A_[COUNTER]");
    field.placeCaret(3);
    // Without its title in the list, the chip turns from one character into the nine of [COUNTER].
    // The text grows from 3 to 11 and the caret at 3 stays valid; AB has a length of 2, so there
    // the caret is pulled back to 2.
    field.applyNamingState("A_[COUNTER]", {"[IMAGE NAME]"}, true);
    EXPECT_EQ(field.fieldText().text, u"A_[COUNTER]") << "no longer a chip";
    EXPECT_EQ(field.textCursor().position(), 3);
    field.applyNamingState("AB", {"[IMAGE NAME]"}, true);
    EXPECT_EQ(field.textCursor().position(), 2);
    EXPECT_EQ(field.writes, 0);
}

}  // namespace
}  // namespace lumora::testing

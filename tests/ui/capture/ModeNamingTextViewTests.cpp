#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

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
    explicit BoundNamingField(std::string namingTemplate) : bound(std::move(namingTemplate)) {
        setOnEdit([this](const std::string& text) {
            bound = text;
            ++writes;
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
    void type(const QString& text) {
        for (const QChar character : text) {
            press(0, QString(character));
        }
    }
    void placeCaret(int position) {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        setTextCursor(cursor);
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
    EXPECT_EQ(field.bound, "A_-B");
}

TEST(ModeNamingTextViewTest, PasteFlattensLinesAndMakesChipsAtOnceAndCopyWritesTitles) {
    BoundNamingField field("A");
    field.placeCaret(1);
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
    ASSERT_EQ(field.fieldText().text, u"\uFFFC_A_\uFFFC");

    // From elsewhere, or onto itself: nothing happens.
    EXPECT_FALSE(field.dropChip("[COUNTER]", 4, false));
    EXPECT_FALSE(field.dropChip("[COUNTER]", 0, true));
    EXPECT_EQ(field.bound, before);

    EXPECT_TRUE(field.dropChip("[COUNTER]", 4, true));
    EXPECT_EQ(field.bound, moveNamingToken("[COUNTER]", "[IMAGE NAME]", titles, before));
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

TEST(ModeNamingTextViewTest, AnEmptyFieldIs36HighWhateverItsWidthAndALongOneGrows) {
    BoundNamingField field("");
    for (const int width : {60, 300, 900}) {
        EXPECT_EQ(field.namingTextHeight(width), 36) << width;
    }
    field.applyNamingState("[IMAGE NAME]_[COUNTER]_Look_Long_Name_Here", titles, true);
    EXPECT_GT(field.namingTextHeight(80), field.namingTextHeight(600));
    EXPECT_EQ(field.namingTextHeight(600), 36);
}

TEST(ModeNamingTextViewTest, ATitleChangeRebuildsAndKeepsTheSelectionClamped) {
    BoundNamingField field("A_[COUNTER]");
    field.placeCaret(3);
    field.applyNamingState("A_[COUNTER]", {"[IMAGE NAME]"}, true);
    EXPECT_EQ(field.fieldText().text, u"A_[COUNTER]") << "no longer a chip";
    EXPECT_EQ(field.textCursor().position(), 3);
    field.applyNamingState("AB", {"[IMAGE NAME]"}, true);
    EXPECT_EQ(field.textCursor().position(), 2);
    EXPECT_EQ(field.writes, 0);
}

}  // namespace
}  // namespace lumora::testing

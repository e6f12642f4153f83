/*
 * Checks that the accessibility elements of a painted row list follow the line they stand for and
 * not its position. A small list subclass supplies keys, names and parts from plain strings, and
 * the tests swap those strings to imitate folders opening and closing. Elements are then compared
 * by pointer, by Qt's unique ID and by index, because a screen reader holds on to an element while
 * rows move around it.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPainter>

#include "ui/folders/PaintedRowList.h"

namespace lumora::ui {
namespace {

// Lines known by their text, each read as its text with one part.
class LineList final : public PaintedRowList {
public:
    // The text is replaced before the heights are set, so overrides called by the base from then
    // on read the new lines. The heights vector has one entry per line, which makes its size the
    // row count.
    void setLines(QStringList lines) {
        lines_ = std::move(lines);
        setRowHeights(std::vector<double>(lines_.size(), 20), 2, 0);
    }
    // The text doubles as the key, so two equal lines share one key. QStringList::value gives an
    // empty string for a row out of range.
    QString accessibleRowKey(int row) const override { return lines_.value(row); }
    bool keepsAccessibleRowKey(const QString& key) const override { return kept.contains(key); }
    // Lines that come back as they were, as a folder under a closed parent does.
    QStringList kept;
    PaintedRowAccessibility accessibleRow(int row) const override {
        return {.name = lines_.value(row),
                .parts = {{.name = QStringLiteral("size"), .rect = QRectF(0, 0, 40, 20)}}};
    }

protected:
    void paintRow(QPainter&, int, const QRectF&) override {}

private:
    QStringList lines_;
};

// Shows a list of three lines and asks Qt for its accessible interface. Qt's accessibility cache
// owns that interface, so the fixture keeps a plain pointer and must not delete it.
class PaintedRowListAccessibilityTest : public ::testing::Test {
protected:
    PaintedRowListAccessibilityTest() {
        list.resize(200, 300);
        list.setLines({"Day 1", "Day 2", "Day 3"});
        list.show();
        accessible = QAccessible::queryAccessibleInterface(&list);
    }

    QAccessibleInterface* row(int index) const { return accessible->child(index); }

    LineList list;
    QAccessibleInterface* accessible = nullptr;
};

TEST_F(PaintedRowListAccessibilityTest, LinesThatStayKeepTheirElementsAsRowsOpenAndClose) {
    QAccessibleInterface* day2 = row(1);
    QAccessibleInterface* day3 = row(2);
    QAccessibleInterface* day2Size = day2->child(0);
    const QAccessible::Id day2ID = QAccessible::uniqueId(day2);

    list.setLines({"Day 1", "Day 1/a.CR3", "Day 1/b.CR3", "Day 2", "Day 3"});
    // The ID is kept and not the pointer, because this element is expected to be gone after the
    // next setLines. An ID can still be looked up then, and gives null once it is no longer
    // registered.
    const QAccessible::Id openedID = QAccessible::uniqueId(row(1));
    // Two lines now stand before Day 2, so it moves from index 1 to 3 while its element stays the
    // same.
    EXPECT_EQ(row(3), day2) << "a reader on Day 2 keeps its place when Day 1 opens";
    EXPECT_EQ(row(4), day3);
    EXPECT_EQ(QAccessible::uniqueId(row(3)), day2ID);
    EXPECT_EQ(accessible->indexOfChild(day2), 3);
    EXPECT_EQ(day2->text(QAccessible::Name), QStringLiteral("Day 2"));
    EXPECT_EQ(day2->child(0), day2Size);
    EXPECT_EQ(row(1)->text(QAccessible::Name), QStringLiteral("Day 1/a.CR3"));

    list.setLines({"Day 1", "Day 2", "Day 3"});
    EXPECT_EQ(row(1), day2) << "and when it closes again";
    EXPECT_EQ(QAccessible::accessibleInterface(openedID), nullptr) << "a gone line is dropped";
    EXPECT_EQ(accessible->indexOfChild(day2), 1);

    list.setLines({"Day 1", "Day 3"});
    EXPECT_EQ(row(1), day3);
    EXPECT_EQ(QAccessible::accessibleInterface(day2ID), nullptr);
}

TEST_F(PaintedRowListAccessibilityTest, LinesWithTheSameKeyAreStillEachTheirOwnRow) {
    // The first two rows share a key, so a lookup by key alone could give one element for both or
    // report index 0 for the second.
    list.setLines({"Day 1", "Day 1", "Day 2"});
    EXPECT_NE(row(0), row(1));
    EXPECT_EQ(accessible->indexOfChild(row(1)), 1);
    EXPECT_EQ(accessible->indexOfChild(row(2)), 2);
}

TEST_F(PaintedRowListAccessibilityTest, AKeptLineIsTheSameElementWhenItComesBackAndIsAnnounced) {
    // Set before the lines change, since keepsAccessibleRowKey answers from this list when a.CR3
    // goes away. b.CR3 is left out to show the opposite outcome.
    list.kept = {"Day 1/a.CR3"};
    list.setLines({"Day 1", "Day 1/a.CR3", "Day 1/b.CR3", "Day 2"});
    QAccessibleInterface* kept = row(1);
    QAccessibleInterface* dropped = row(2);
    const QAccessible::Id droppedID = QAccessible::uniqueId(dropped);

    list.setLines({"Day 1", "Day 2"});
    EXPECT_TRUE(kept->isValid()) << "while hidden, a kept line stays what a reader holds";
    EXPECT_TRUE(kept->state().invisible);
    EXPECT_EQ(kept->text(QAccessible::Name), QStringLiteral("Day 1/a.CR3"));
    // A hidden element stays valid but has no place among the children: index -1, and a count of
    // the two visible lines only.
    EXPECT_EQ(accessible->indexOfChild(kept), -1);
    EXPECT_EQ(accessible->childCount(), 2);
    EXPECT_EQ(row(1)->text(QAccessible::Name), QStringLiteral("Day 2"));
    EXPECT_EQ(QAccessible::accessibleInterface(droppedID), nullptr) << "a line not kept goes";

    list.setLines({"Day 1", "Day 1/a.CR3", "Day 1/b.CR3", "Day 2"});
    EXPECT_EQ(row(1), kept) << "the line comes back as the element held";
    EXPECT_FALSE(kept->state().invisible);
    EXPECT_EQ(accessible->indexOfChild(kept), 1);
    EXPECT_NE(row(2), dropped);
}

}  // namespace
}  // namespace lumora::ui

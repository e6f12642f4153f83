#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

namespace lumora::ui {

class PaintedRowList;

// A painted list as assistive technology sees it: its drawn rows are its accessible children,
// each with the parts the list describes for it (PaintedRowList::accessibleRow), so a screen
// reader reads and acts on rows that have no widgets of their own. Rows and parts are made when
// first asked for; a row lives as long as its line is shown, wherever rows open and close.
class PaintedRowListAccessible final : public QAccessibleWidget {
public:
    explicit PaintedRowListAccessible(PaintedRowList* list);
    ~PaintedRowListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;

    // The rows changed (the keys are those read before the change): the rows a reader has met
    // that went are announced as removed, the ones that came into view as added, and a row that
    // opened or closed as that state's change. A list nobody has read announces nothing.
    void announceRowChanges(const QStringList& keysBefore);

private:
    PaintedRowList* list() const;
    void dropStaleRows() const;

    // By the key of the line each row stands for.
    mutable std::map<QString, QAccessible::Id> rows_;
    mutable std::uint64_t revision_ = 0;
};

// Lets Qt's accessibility find the interface above for every painted list; once per process.
void installPaintedRowListAccessibility();

}  // namespace lumora::ui

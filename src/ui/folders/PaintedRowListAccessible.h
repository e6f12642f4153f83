#pragma once

#include <QAccessibleWidget>
#include <QString>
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

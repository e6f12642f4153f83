/*
 * Gives a screen reader a tree of accessible objects for a list that is painted rather than built
 * from widgets: the list, its rows, and the parts inside a row. Rows and parts hold a key, not a
 * position or a pointer to data, and look their line up in the list again for each answer. A
 * parent makes a child when it is first asked for, registers it with Qt's accessibility registry
 * and remembers the id; it deletes those ids when it goes itself. Actions are passed to
 * performReaderAction and find their line once more when they run. The list's revision number
 * tells when the remembered rows have to be checked against the lines now shown.
 */
#include "ui/folders/PaintedRowListAccessible.h"

#include <QPointer>
#include <QWindow>

#include "ui/folders/PaintedRowList.h"
#include "ui/kit/AccessibleValueText.h"
#include "ui/kit/KitAccessibility.h"

namespace lumora::ui {

namespace {

// The rectangle of a part of a row, or of the row, on the screen.
QRect paintedRowScreenRect(const PaintedRowList& list, int row, const QRectF& inRow) {
    // The given rectangle has the row's top left corner as its origin, while rowRect is in
    // viewport coordinates. A part at (8, 4) in a row that starts at (0, 60) lies at (8, 64) in
    // the viewport, and that point is then mapped to the screen.
    const QRectF rect = inRow.translated(list.rowRect(row).topLeft());
    return {list.viewport()->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize()};
}

// What every row and part shares: the list it belongs to and the line it stands for, which
// keeps its place as rows open and close around it.
class PaintedRowElement {
public:
    PaintedRowElement(PaintedRowList* list, QString key) : list_(list), key_(std::move(key)) {}

    bool isCurrent() const { return row() >= 0; }
    // Null once the list has been destroyed, as a reader may hold a row or part for longer than
    // that.
    PaintedRowList* list() const { return list_.data(); }
    const QString& key() const { return key_; }
    // A destroyed list and a key without a shown line both give a negative row, so one test of the
    // sign covers both.
    int row() const { return list_.isNull() ? -1 : list_->rowOfAccessibleKey(key_); }
    PaintedRowAccessibility describe() const {
        const int at = row();
        // With no line to ask about, the answer is a default description, so callers can read its
        // fields without testing the row first.
        return at >= 0 ? list_->accessibleRow(at) : PaintedRowAccessibility{};
    }
    QWindow* windowOfList() const {
        // The handle belongs to the top-level window and is null until that window has a native
        // one.
        return list_.isNull() ? nullptr : list_->window()->windowHandle();
    }
    // Hidden with the list, off screen when scrolled out of the viewport.
    QAccessible::State visibility(const QRectF& inRow) const {
        QAccessible::State state;
        const int at = row();
        // The row is tested first: it is negative when the list is gone, which keeps the call to
        // isVisible from going through a null pointer.
        if (at < 0 || !list_->isVisible()) {
            state.invisible = true;
            return state;
        }
        const QRectF rect = inRow.translated(list_->rowRect(at).topLeft());
        // A row that is only partly scrolled out still intersects the viewport and counts as on
        // screen. An empty rectangle intersects nothing and is reported as off screen.
        state.offscreen = !QRectF(list_->viewport()->rect()).intersects(rect);
        return state;
    }

private:
    QPointer<PaintedRowList> list_;
    QString key_;
};

// One part of a row, known by the row's key and the part's index. The index is all that ties it to
// its content: if the list describes other parts for the row later, the same object answers for
// whatever then stands at that index.
class PaintedRowPartAccessible final : public QAccessibleInterface,
                                       public QAccessibleActionInterface,
                                       public AccessibleValueText {
public:
    // Known to its row by the row's id: a reader may still hold the part while the row goes.
    PaintedRowPartAccessible(PaintedRowList* list, QString key, int part, QAccessible::Id owner)
        : element_(list, std::move(key)), part_(part), owner_(owner) {}

    // When a row goes from three parts to two, the object for index 2 becomes invalid while those
    // for 0 and 1 carry on.
    bool isValid() const override {
        return element_.isCurrent() && part_ < static_cast<int>(element_.describe().parts.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return element_.windowOfList(); }
    QAccessibleInterface* parent() const override {
        // Looking up an id that is no longer registered gives null, so a part that outlives its
        // row has no parent instead of a dangling one.
        return QAccessible::accessibleInterface(owner_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const auto part = describe();
        switch (t) {
            case QAccessible::Name:
                return part.name;
            case QAccessible::Value:
                return part.value;
            case QAccessible::Description:
            // Both questions get the same help text, since readers differ in which of the two they
            // ask for.
            case QAccessible::Help:
                return part.help;
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return isValid() ? paintedRowScreenRect(*element_.list(), element_.row(), describe().rect)
                         : QRect();
    }
    QAccessible::Role role() const override { return describe().role; }
    QAccessible::State state() const override {
        const auto part = describe();
        QAccessible::State state = element_.visibility(part.rect);
        // An empty optional means the part cannot be checked at all; one that holds false means it
        // can be and is not. The same holds for the row's own isChecked.
        if (part.isChecked) {
            state.checkable = true;
            state.checked = *part.isChecked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The text interface is offered only while there is a value to read. The cast to the exact
        // interface type matters: the result travels as void*, and with several base classes a
        // plain this could point at the wrong one.
        if (type == QAccessible::TextInterface && !describe().value.isEmpty()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QString valueText() const override { return describe().value; }

    QStringList actionNames() const override {
        return isValid() && describe().isPressable ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // The same conditions as in actionNames(), tested again because a reader may act on names
        // it fetched earlier.
        if (name != pressAction() || !isValid() || !describe().isPressable) {
            return;
        }
        // The part is found again as the action runs: rows may have moved or gone meanwhile.
        performReaderAction(*element_.list(), [element = element_, part = part_] {
            // The lambda works on copies of the element and the index, not on this, so it does not
            // depend on the part still existing. A row that has lost parts since then fails the
            // bounds test.
            const auto parts = element.describe().parts;
            if (element.isCurrent() && part < static_cast<int>(parts.size()) &&
                parts[part].isPressable) {
                // The press lands in the middle of the part, in the row's own coordinates: a part
                // at (100, 4) of size 20 by 22 is pressed at (110, 15).
                element.list()->pressRow(element.row(), parts[part].rect.center());
            }
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PaintedRowAccessibility::Part describe() const {
        auto parts = element_.describe().parts;
        // Only the upper bound needs a test, because the row's child() makes no part for a
        // negative index.
        return part_ < static_cast<int>(parts.size()) ? parts[part_]
                                                      : PaintedRowAccessibility::Part{};
    }

    PaintedRowElement element_;
    int part_;
    QAccessible::Id owner_;
};

// One row, known by its key. It remembers the description it last read, so that it can still
// answer while its line is hidden or its removal is being announced, and it answers for the ids of
// the parts it has made.
class PaintedRowAccessible final : public QAccessibleInterface,
                                   public QAccessibleActionInterface,
                                   public AccessibleValueText {
public:
    // What it reads is taken at once, so a line hidden before anyone read it still has it.
    PaintedRowAccessible(PaintedRowList* list, QString key)
        : element_(list, std::move(key)), last_(element_.describe()) {}
    ~PaintedRowAccessible() override {
        for (const auto& [index, id] : parts_) {
            // The registry holds the part objects and this row only their ids; deleting by id both
            // unregisters and destroys a part.
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int row() const { return element_.row(); }
    const QString& key() const { return element_.key(); }
    PaintedRowList* list() const { return element_.list(); }

    // A kept line that is not shown stays valid, hidden, with what it last read.
    bool isValid() const override {
        // Being valid does not mean having a position: row() is negative for a line that is kept
        // but hidden, or one that is leaving.
        return element_.isCurrent() || isLeaving_ ||
               (element_.list() != nullptr && element_.list()->keepsAccessibleRowKey(key()));
    }
    // While its removal is announced, a line that went still answers for itself.
    void setLeaving(bool leaving) { isLeaving_ = leaving; }
    // Announces a change of its open state since it was last read.
    void announceStateChange() {
        // The old state has to be copied out before describe() is called, because that call
        // overwrites last_ with the present one.
        const bool wasExpandable = last_.toggleRect.has_value();
        const bool wasExpanded = last_.isExpanded;
        const auto row = describe();
        // Only a row that could open both before and now is announced. One that has just gained or
        // lost its toggle did not open or close.
        if (!wasExpandable || !row.toggleRect || row.isExpanded == wasExpanded) {
            return;
        }
        // The state in this event names the flags that changed, not their new values. Expanded and
        // collapsed are opposites, so both change together; the reader then asks state() for the
        // result.
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return element_.windowOfList(); }
    QAccessibleInterface* parent() const override {
        return element_.list() != nullptr ? QAccessible::queryAccessibleInterface(element_.list())
                                          : nullptr;
    }
    int childCount() const override { return static_cast<int>(describe().parts.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // A part that was made before is handed out again, so that a reader meets the same object
        // each time it walks the row.
        if (const auto known = parts_.find(index); known != parts_.end()) {
            return QAccessible::accessibleInterface(known->second);
        }
        // The part gets the row's id rather than a pointer. The cast is there because child() is
        // const in Qt's interface while uniqueId takes a plain pointer.
        auto* part = new PaintedRowPartAccessible(
            element_.list(), element_.key(), index,
            QAccessible::uniqueId(const_cast<PaintedRowAccessible*>(this)));
        // An entry stays here even when the row later has fewer parts; it is invalid for that time
        // and serves again if the index comes back.
        parts_[index] = QAccessible::registerAccessibleInterface(part);
        return part;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only parts already handed out are searched, since a reader cannot hold one that was
        // never made.
        for (const auto& [index, id] : parts_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return index;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point and the parts' rectangles are both in screen coordinates. Where parts overlap,
        // the one with the lowest index wins.
        for (int index = 0; index < childCount(); ++index) {
            if (auto* part = child(index); part != nullptr && part->rect().contains(x, y)) {
                return part;
            }
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        const auto row = describe();
        switch (t) {
            case QAccessible::Name:
                return row.name;
            case QAccessible::Value:
                return row.value;
            case QAccessible::Description:
            case QAccessible::Help:
                return row.help;
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRectF row = element_.list()->rowRect(element_.row());
        return paintedRowScreenRect(*element_.list(), element_.row(),
                                    QRectF(QPointF(), row.size()));
    }
    QAccessible::Role role() const override { return describe().role; }
    QAccessible::State state() const override {
        const auto row = describe();
        QAccessible::State state = element_.visibility(
            isValid() ? QRectF(QPointF(), element_.list()->rowRect(element_.row()).size())
                      : QRectF());
        // Selection and focus are asked of the list by position, so they are left unset for a line
        // that has none.
        if (element_.isCurrent()) {
            auto* list = element_.list();
            const bool isCurrentRow = list->currentRow() == element_.row();
            // Where the selection follows the current row, being current is being selected; in
            // other lists the row's own description decides.
            state.selected = list->selectionFollowsCurrentRow() ? isCurrentRow : row.isSelected;
            state.selectable = list->selectionFollowsCurrentRow();
            state.focusable = list->isRowFocusable(element_.row());
            // The keyboard focus belongs to the list widget, so a row counts as focused when the
            // list has the focus and the row is its current one.
            state.focused = list->hasFocus() && isCurrentRow;
        }
        if (row.isChecked) {
            state.checkable = true;
            state.checked = *row.isChecked;
        }
        // A row without a toggle gets none of these three flags, which tells a reader that it
        // cannot be opened, as opposed to being closed.
        if (row.toggleRect) {
            state.expandable = true;
            state.expanded = row.isExpanded;
            state.collapsed = !row.isExpanded;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !describe().value.isEmpty()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QString valueText() const override { return describe().value; }

    // Each name depends on one field of the description, and doAction() tests the same field, so a
    // new action has to be added in both places.
    QStringList actionNames() const override {
        const auto row = describe();
        QStringList names;
        if (row.pressRect) {
            names << pressAction();
        }
        if (row.toggleRect) {
            names << toggleAction();
        }
        if (row.hasContextMenu) {
            names << showMenuAction();
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The row is found again as the action runs: it may have moved or gone meanwhile.
        performReaderAction(*element_.list(), [element = element_, name] {
            const int at = element.row();
            // A kept but hidden line passes isValid() above, so the position is tested here as
            // well.
            if (at < 0) {
                return;
            }
            const auto row = element.describe();
            auto* list = element.list();
            if (name == pressAction() && row.pressRect) {
                list->pressRow(at, row.pressRect->center());
            } else if (name == toggleAction() && row.toggleRect) {
                // Pressing and toggling go through the same call and differ only in the point. A
                // toggle at (4, 6) of size 12 by 12 is pressed at (10, 12).
                list->pressRow(at, row.toggleRect->center());
            } else if (name == showMenuAction() && row.hasContextMenu) {
                const QRectF rect = list->rowRect(at);
                // There is no pointer position to open the menu at, so the middle of the row is
                // used: (150, 14) in a row of 300 by 28.
                list->openRowMenu(at, QPointF(rect.width() / 2, rect.height() / 2));
            }
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // What the row reads now, or what it read last while it is not shown.
    PaintedRowAccessibility describe() const {
        if (element_.isCurrent()) {
            // Each read of a shown row renews the memory, which is also what announceStateChange()
            // compares with: a row read again after it opened is not announced for that.
            last_ = element_.describe();
        }
        return last_;
    }

    PaintedRowElement element_;
    // The ids of the parts made so far, by index. Mutable because child() is const and fills it on
    // demand, as describe() does with last_.
    mutable std::map<int, QAccessible::Id> parts_;
    mutable PaintedRowAccessibility last_;
    bool isLeaving_ = false;
};

// Returning null for other objects lets Qt go on to its other factories. The cast also accepts
// classes derived from PaintedRowList.
QAccessibleInterface* paintedRowListAccessibleFactory(const QString&, QObject* object) {
    if (auto* list = qobject_cast<PaintedRowList*>(object)) {
        return new PaintedRowListAccessible(list);
    }
    return nullptr;
}

}  // namespace

// Starting from the list's present revision is right because no row is remembered yet, so none can
// be out of date.
PaintedRowListAccessible::PaintedRowListAccessible(PaintedRowList* list)
    : QAccessibleWidget(list, list->accessibleListRole()), revision_(list->rowsRevision()) {}

PaintedRowListAccessible::~PaintedRowListAccessible() {
    for (const auto& [row, id] : rows_) {
        // Deleting a row also deletes its parts, through the row's own destructor.
        QAccessible::deleteAccessibleInterface(id);
    }
}

PaintedRowList* PaintedRowListAccessible::list() const {
    return static_cast<PaintedRowList*>(widget());
}

void PaintedRowListAccessible::dropStaleRows() const {
    // child() comes through here for every row a reader asks for, so an unchanged revision has to
    // cost no more than this comparison.
    if (revision_ == list()->rowsRevision()) {
        return;
    }
    // Only the lines that went away: a reader on a line that stays keeps its place.
    for (auto known = rows_.begin(); known != rows_.end();) {
        // A row is dropped only if its line is neither shown nor kept by the list; a kept line may
        // come back and then finds its old object.
        if (list()->rowOfAccessibleKey(known->first) < 0 &&
            !list()->keepsAccessibleRowKey(known->first)) {
            QAccessible::deleteAccessibleInterface(known->second);
            known = rows_.erase(known);
        } else {
            ++known;
        }
    }
    revision_ = list()->rowsRevision();
}

// Has to run after the rows have changed but before a reader next asks for a child: child() calls
// dropStaleRows(), which deletes the rows that went without announcing them.
void PaintedRowListAccessible::announceRowChanges(const QStringList& keysBefore) {
    if (rows_.empty()) {
        revision_ = list()->rowsRevision();
        return;
    }
    for (auto known = rows_.begin(); known != rows_.end();) {
        // The cast holds because child() is the only place that adds to rows_, and it adds nothing
        // but PaintedRowAccessible objects.
        auto* row =
            static_cast<PaintedRowAccessible*>(QAccessible::accessibleInterface(known->second));
        const bool isShown = list()->rowOfAccessibleKey(known->first) >= 0;
        if (isShown) {
            row->announceStateChange();
        } else if (keysBefore.contains(known->first)) {
            // The line is already gone from the list, so without this flag the row could be
            // invalid just when a reader asks what was removed. A kept line hidden by an earlier
            // change is not in keysBefore and so is not announced twice.
            row->setLeaving(true);
            QAccessibleEvent event(row, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
            row->setLeaving(false);
        }
        if (isShown || list()->keepsAccessibleRowKey(known->first)) {
            ++known;
        } else {
            // Deleted only after the event has been sent, since the event refers to the row.
            QAccessible::deleteAccessibleInterface(known->second);
            known = rows_.erase(known);
        }
    }
    // Taken over before child() is called below, so that dropStaleRows() finds nothing left to do.
    revision_ = list()->rowsRevision();
    const QRectF view(list()->viewport()->rect());
    for (int index = 0; index < list()->rowCount(); ++index) {
        // Only new lines that touch the viewport are announced: if 200 lines come in and 12 of
        // them are in view, there are 12 events, not 200.
        if (view.intersects(list()->rowRect(index)) &&
            !keysBefore.contains(list()->uniqueAccessibleRowKey(index))) {
            // child() makes and registers the row here if needed, so the event has an object to
            // refer to.
            QAccessibleEvent event(child(index), QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&event);
        }
    }
}

int PaintedRowListAccessible::childCount() const {
    return list()->rowCount();
}

QAccessibleInterface* PaintedRowListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    dropStaleRows();
    // Rows are remembered by key because positions shift: when two lines open above row 3 it
    // becomes row 5, and the reader still gets the same object.
    QString key = list()->uniqueAccessibleRowKey(index);
    if (const auto known = rows_.find(key); known != rows_.end()) {
        return QAccessible::accessibleInterface(known->second);
    }
    // The row takes its own copy of the key before the original is moved into the map.
    auto* row = new PaintedRowAccessible(list(), key);
    rows_[std::move(key)] = QAccessible::registerAccessibleInterface(row);
    return row;
}

int PaintedRowListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const PaintedRowAccessible*>(child);
    // A foreign object, a null pointer, a row of another list and a line that is not shown all
    // give -1.
    return row != nullptr && row->list() == list() && row->isValid() ? row->row() : -1;
}

QAccessibleInterface* PaintedRowListAccessible::childAt(int x, int y) const {
    const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(point)) {
        return nullptr;
    }
    // No test of the row is needed, as child() answers null for an index out of range.
    return child(list()->rowAt(point));
}

QAccessible::Role PaintedRowListAccessible::role() const {
    return list()->accessibleListRole();
}

QString PaintedRowListAccessible::text(QAccessible::Text t) const {
    // The texts drawn in an empty list say why it is empty.
    if (t == QAccessible::Description && list()->rowCount() == 0) {
        const QStringList empty = list()->accessibleEmptyTexts();
        // With no such texts to give, the widget's ordinary description is used.
        if (!empty.isEmpty()) {
            return empty.join(QLatin1Char('\n'));
        }
    }
    return QAccessibleWidget::text(t);
}

void installPaintedRowListAccessibility() {
    // The initialiser of a local static runs on the first call alone, so calling this again does
    // nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(paintedRowListAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace lumora::ui

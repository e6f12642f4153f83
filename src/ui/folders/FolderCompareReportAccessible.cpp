/*
 * Presents the rows of the report view to Qt accessibility as children of a table. The factory at
 * the end answers for a FolderCompareFileOverviewView with a FolderCompareReportAccessible, whose
 * child() makes row elements on demand, registers them with QAccessible and keeps their ids in
 * rows_ by title. A row element stores just the view and its title and asks accessibleRows()
 * afresh at each query, so its position, value and rectangle follow the view. child() and the
 * destructor delete the registered elements.
 */
#include "ui/folders/FolderCompareReportAccessible.h"

#include <QPointer>
#include <QWindow>

#include "ui/folders/FolderCompareFileOverviewView.h"
#include "ui/kit/AccessibleValueText.h"

namespace lumora::ui {

namespace {

// Finds the first row with this title, or -1. The title is a row's whole identity here, so two
// rows with equal titles would share one element and report the first one's place.
int indexOfRow(const FolderCompareFileOverviewView& view, const QString& title) {
    const auto rows = view.accessibleRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].title == title) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// One row of the table, known by its title.
class ReportRowAccessible final : public QAccessibleInterface, public AccessibleValueText {
public:
    ReportRowAccessible(FolderCompareFileOverviewView* view, QString title)
        : view_(view), title_(std::move(title)) {}

    // Looked up on each call because rows can come and go, which would make a stored index point
    // at another row. A destroyed view gives -1 as well.
    int index() const { return view_.isNull() ? -1 : indexOfRow(*view_, title_); }
    const FolderCompareFileOverviewView* view() const { return view_.data(); }

    bool isValid() const override { return index() >= 0; }
    // A row has no QObject of its own, so Qt cannot find it by object; this is why child()
    // registers it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return view_.isNull() ? nullptr : view_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return view_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return isValid() ? title_ : QString();
            case QAccessible::Value:
                return valueText();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Row rectangles are in the view's coordinates, while accessibility wants screen coordinates,
    // hence the mapping of the top-left corner.
    QRect rect() const override {
        const int at = index();
        if (at < 0) {
            return {};
        }
        const QRectF rect = view_->accessibleRows()[at].rect;
        return {view_->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize()};
    }
    QAccessible::Role role() const override { return QAccessible::Row; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = view_.isNull() || !view_->isVisible() || !isValid();
        state.readOnly = true;
        return state;
    }
    // The result is a void pointer that the caller reads as a QAccessibleTextInterface, so the
    // cast must come first: with several base classes, a plain `this` could point at the wrong
    // one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }
    QString valueText() const override {
        const int at = index();
        return at >= 0 ? view_->accessibleRows()[at].value : QString();
    }

private:
    // Becomes null when the view is destroyed, so an element that is still held turns invalid
    // instead of reading a dead view.
    QPointer<FolderCompareFileOverviewView> view_;
    QString title_;
};

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* reportAccessibleFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<FolderCompareFileOverviewView*>(object)) {
        return new FolderCompareReportAccessible(view);
    }
    return nullptr;
}

}  // namespace

FolderCompareReportAccessible::FolderCompareReportAccessible(FolderCompareFileOverviewView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

FolderCompareReportAccessible::~FolderCompareReportAccessible() {
    // Registered interfaces belong to QAccessible's cache, so they are released there by id and
    // not with delete.
    for (const auto& [title, id] : rows_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

FolderCompareFileOverviewView* FolderCompareReportAccessible::view() const {
    return static_cast<FolderCompareFileOverviewView*>(widget());
}

int FolderCompareReportAccessible::childCount() const {
    return static_cast<int>(view()->accessibleRows().size());
}

QAccessibleInterface* FolderCompareReportAccessible::child(int index) const {
    const auto rows = view()->accessibleRows();
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return nullptr;
    }
    // A row that left the table (no size differences any more) is dropped.
    for (auto known = rows_.begin(); known != rows_.end();) {
        // Elements whose title is gone are swept out before the lookup, so rows_ does not grow
        // with titles once shown. Taking erase's result keeps the loop's iterator valid.
        if (indexOfRow(*view(), known->first) < 0) {
            QAccessible::deleteAccessibleInterface(known->second);
            known = rows_.erase(known);
        } else {
            ++known;
        }
    }
    // Refers into the local copy `rows`, which lives until the function returns.
    const QString& title = rows[index].title;
    if (const auto known = rows_.find(title); known != rows_.end()) {
        return QAccessible::accessibleInterface(known->second);
    }
    auto* row = new ReportRowAccessible(view(), title);
    // Registration hands the element to QAccessible's cache; the id is kept so the next request
    // for this title returns the same element.
    rows_[title] = QAccessible::registerAccessibleInterface(row);
    return row;
}

int FolderCompareReportAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // An element of another type, or a row of another report view, yields -1.
    const auto* row = dynamic_cast<const ReportRowAccessible*>(child);
    return row != nullptr && row->view() == view() ? row->index() : -1;
}

QAccessibleInterface* FolderCompareReportAccessible::childAt(int x, int y) const {
    // The point arrives in screen coordinates and is tested against rectangles in the view's. A
    // point between or outside rows gives null.
    const QPoint point = view()->mapFromGlobal(QPoint(x, y));
    const auto rows = view()->accessibleRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].rect.contains(point)) {
            return child(static_cast<int>(index));
        }
    }
    return nullptr;
}

void installFolderCompareReportAccessibility() {
    // A function's static is initialised once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(reportAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace lumora::ui

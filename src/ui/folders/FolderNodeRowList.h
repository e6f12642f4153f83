#pragma once

#include <QMenu>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/folders/FolderTreeRows.h"
#include "ui/folders/PaintedRowList.h"

namespace lumora::ui {

class Popover;

// The folder tree popover's rows, drawn: first the column headings, then one folder node row
// per visible folder (disclosure, name and formats, select count, size), indented by depth.
// The select count opens the folder's breakdown; the name and size pick the folder.
class FolderNodeRowList final : public PaintedRowList {
    Q_OBJECT

public:
    using PathAction = std::function<void(const std::string&)>;

    struct Actions {
        std::function<void(const std::string&)> toggleExpanded;
        PathAction select;
        PathAction showFolderInCaptureOne;
        PathAction reveal;
    };

    explicit FolderNodeRowList(QWidget* parent = nullptr);
    ~FolderNodeRowList() override;

    void setActions(Actions actions);
    // The header counts come from the whole folder's counts, "0" without them.
    void setRows(const std::vector<FolderTreeEntry>* entries, std::set<std::string> expanded,
                 std::optional<std::string> selectedPath, std::optional<FolderCount> headerCount);

    // Row 0 is the headings; folder rows follow.
    enum class Part { disclosure, name, selectCount, size };
    // The part's rectangle of a folder row (entry index), in viewport coordinates.
    QRectF partRect(int entryIndex, Part part) const;
    // "Show in File Manager" and "Show in Capture One" for a folder row.
    std::unique_ptr<QMenu> contextMenu(int entryIndex);
    // The open breakdown, if any, and the node it shows.
    Popover* breakdownPopover() const { return breakdown_; }
    std::optional<std::string> breakdownNodeID() const { return breakdownNodeID_; }
    bool isSelected(int entryIndex) const;
    // The headings, then per folder its name and formats, its select count (labelled for the
    // breakdown it opens, the count as its value) and its size; a folder with children opens
    // and closes.
    PaintedRowAccessibility accessibleRow(int row) const override;
    // The heading, and each folder by its node.
    QString accessibleRowKey(int row) const override;
    // Every folder of the tree, also one under a closed parent, keeps what a reader holds of it.
    bool keepsAccessibleRowKey(const QString& key) const override;
    // The keyboard passes over the headings.
    bool isRowFocusable(int row) const override;

protected:
    void paintRow(QPainter& painter, int row, const QRectF& rect) override;
    void rowPressed(int row, QPointF point, Qt::MouseButton button) override;
    void rowContextMenu(int row, QPointF point, QPoint globalPosition) override;
    QString rowToolTip(int row, QPointF point) const override;

private:
    struct HeadingColumns {
        QRectF folders;
        QRectF formats;
        QRectF selects;
        QRectF size;
    };
    HeadingColumns headingColumns(const QRectF& row) const;
    QRectF partIn(const QRectF& row, const FolderTreeEntry& entry, Part part) const;
    void toggleBreakdown(int entryIndex);

    const std::vector<FolderTreeEntry>* entries_ = nullptr;
    std::set<std::string> expanded_;
    QSet<QString> treeKeys_;
    std::optional<std::string> selectedPath_;
    std::optional<FolderCount> headerCount_;
    Actions actions_;
    QWidget* breakdownAnchor_;
    Popover* breakdown_ = nullptr;
    std::optional<std::string> breakdownNodeID_;
};

// The band under the tree listing the whole folder's formats with their images and a total.
class FolderRootFormatsSection final : public QWidget {
    Q_OBJECT

public:
    explicit FolderRootFormatsSection(QWidget* parent = nullptr);

    void setCount(const FolderCount& count);
    const std::vector<std::pair<std::string, int>>& rows() const { return rows_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<std::string, int>> rows_;
};

}  // namespace lumora::ui

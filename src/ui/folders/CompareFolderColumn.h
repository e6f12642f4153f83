#pragma once

#include <QMenu>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/FolderCount.h"
#include "model/FolderNode.h"
#include "ui/folders/CompareColumnFeeds.h"
#include "ui/folders/PaintedRowList.h"

class QLabel;

namespace lumora::ui {

class MiddleElidedLabel;
class PaintedButton;
class Popover;

// One drawn line of a compare column: a folder line, or a file line of an opened folder.
struct CompareColumnLine {
    enum class Kind { folder, file };

    Kind kind = Kind::folder;
    const FolderNode* node = nullptr;
    int depth = 0;
    // Folder lines.
    std::optional<FolderCompareVisualState> state;
    bool isExpanded = false;
    bool hasFileRows = false;
    bool isFileExpanded = false;
    std::optional<std::string> counterpartPath;
    CompareMetadataSummary summary;
    std::optional<CompareMetadataFilter> activeFilter;
    // File lines.
    CompareFolderFileDisplayRow file;
};

// What a column calls back with; the popover owns every state these change.
struct CompareColumnActions {
    std::function<void()> chooseFolder;
    std::function<void(const std::string&)> dropFolder;
    std::function<void(const std::string&)> toggleExpanded;
    std::function<void(const std::string&)> toggleFileRows;
    std::function<void(const std::string& nodeID, CompareMetadataFilter)> toggleMetadataFilter;
    std::function<void(const std::string&)> showFolderInCaptureOne;
    std::function<void(const std::string&)> showFileInCaptureOne;
    std::function<void(const std::string&)> reveal;
};

// The drawn lines of a column: folder lines with their chevron, name, badges, formats, size and
// state, and the file lines of opened folders. Only the lines in view are drawn.
class CompareFolderList final : public PaintedRowList {
    Q_OBJECT

public:
    explicit CompareFolderList(QWidget* parent = nullptr);

    void setLines(std::vector<CompareColumnLine> lines, bool hasRoot);
    void setActions(const CompareColumnActions* actions, QString counterpartLabel);
    const std::vector<CompareColumnLine>& lines() const { return lines_; }

    enum class Part { leading, body, badge, overflow };
    // Where a part of a folder line sits, in viewport coordinates; for badges the index of the
    // visible badge.
    QRectF partRect(int line, Part part, int badge = 0) const;
    std::unique_ptr<QMenu> contextMenu(int line);
    bool isShowingOverflow() const;
    // A folder line reads its name with its state, formats, size and badges, and opens and
    // closes; a file line reads its name with its status, rating, colour tag and size.
    PaintedRowAccessibility accessibleRow(int row) const override;
    // A folder line by its node, a file line by its file.
    QString accessibleRowKey(int row) const override;
    QStringList accessibleEmptyTexts() const override;

protected:
    void paintRow(QPainter& painter, int row, const QRectF& rect) override;
    void rowPressed(int row, QPointF point, Qt::MouseButton button) override;
    void rowContextMenu(int row, QPointF point, QPoint globalPosition) override;
    void paintEmpty(QPainter& painter, const QRectF& rect) override;

private:
    struct FolderLayout {
        QRectF leading;
        QRectF body;
        QRectF name;
        std::vector<QRectF> badges;
        std::optional<QRectF> overflow;
        QRectF formats;
        std::optional<QRectF> state;
    };
    FolderLayout layoutFolder(const CompareColumnLine& line, const QRectF& rect) const;
    struct FileLayout {
        QRectF frame;
        QRectF status;
        QRectF document;
        QRectF name;
        std::optional<QRectF> label;
        std::optional<QRectF> stars;
        std::optional<QRectF> dot;
        QRectF size;
    };
    FileLayout layoutFile(const CompareColumnLine& line, const QRectF& rect) const;
    void paintFolder(QPainter& painter, const CompareColumnLine& line, const QRectF& rect);
    void paintFile(QPainter& painter, const CompareColumnLine& line, const QRectF& rect);
    void showOverflow(int line);

    std::vector<CompareColumnLine> lines_;
    bool hasRoot_ = false;
    const CompareColumnActions* actions_ = nullptr;
    QString counterpartLabel_;
    QWidget* overflowAnchor_;
    Popover* overflow_ = nullptr;
};

// One side of the compare: its title, the chosen folder's name and path, "Choose folder", the
// caption with folder, size and file counts, and the folder lines. A folder dropped on it from
// the file manager becomes its root.
class CompareFolderColumn final : public QWidget {
    Q_OBJECT

public:
    struct Header {
        QString title;
        std::optional<std::string> rootPath;
        int totalFolderCount = 0;
        int visibleFolderCount = 0;
        std::optional<FolderCount> rootCount;
        // "Show in right folder" or "Show in left folder".
        QString counterpartFolderLabel;
    };

    explicit CompareFolderColumn(QWidget* parent = nullptr);

    void setActions(CompareColumnActions actions);
    void setHeader(const Header& header);
    void setLines(std::vector<CompareColumnLine> lines);

    CompareFolderList& list() const { return *list_; }
    PaintedButton& chooseButton() const { return *choose_; }
    QString pathText() const;
    QStringList captionTexts() const;
    bool isDropTargeted() const { return isDropTargeted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropTargeted(bool targeted);

    CompareColumnActions actions_;
    bool isDropTargeted_ = false;
    bool hasRoot_ = false;
    QLabel* title_;
    QLabel* name_;
    MiddleElidedLabel* path_;
    PaintedButton* choose_;
    QLabel* folders_;
    QLabel* size_;
    QLabel* files_;
    CompareFolderList* list_;
};

}  // namespace lumora::ui

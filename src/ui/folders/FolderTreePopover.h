#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/FolderCount.h"
#include "model/FolderNode.h"
#include "ui/folders/FolderTreeRows.h"

class QLabel;
class QMenu;

namespace lumora::ui {

class FolderNodeRowList;
class FolderRootFormatsSection;
class Popover;
class PopoverHeader;

// The folder tree of one session folder: expandable rows with each folder's formats, selects
// and size, a selects total in the header and the formats of the whole folder under the tree.
// Picking a folder is the caller's business. It keeps only which folders are expanded.
class FolderTreePopover final : public QWidget {
    Q_OBJECT

public:
    using PathAction = std::function<void(const std::string&)>;

    struct Inputs {
        std::string title;
        std::vector<FolderNode> nodes;
        std::optional<std::string> selectedPath;
        std::optional<FolderCount> formatCount;
        bool showsSelectsTotal = false;
        std::optional<int> selectsTotal;
        std::set<std::string> defaultOpenFolderNames;
        std::function<void()> reset;
        PathAction select;
        PathAction showFolderInCaptureOne;
        // Shows a folder in the file manager.
        PathAction reveal;
        // The keyboard's mark on the rows; the palette's highlight when not given.
        QColor accent;
    };

    explicit FolderTreePopover(QWidget* parent = nullptr);
    ~FolderTreePopover() override;

    // Updates in place: the expansion returns to the default only when the root folders or the
    // chosen folder changed.
    void setInputs(Inputs inputs);
    // The popover was shown: the default expansion returns.
    void resetExpansion();

    const std::vector<FolderTreeEntry>& visibleEntries() const { return entries_; }
    std::set<std::string> expandedNodeIDs() const;
    void toggleExpansion(const std::string& nodeID);
    // The "Selects total" block's number text, or none while it is hidden.
    std::optional<QString> selectsTotalText() const;
    bool showsFormatsSection() const;
    FolderNodeRowList& rowList() const { return *list_; }

private:
    void rebuild();

    Inputs inputs_;
    std::optional<std::set<std::string>> expandedNodeIDs_;
    std::vector<FolderTreeEntry> entries_;
    PopoverHeader* headerTitle_;
    QWidget* totalBlock_;
    QLabel* totalValue_;
    QLabel* emptyHint_;
    FolderNodeRowList* list_;
    FolderRootFormatsSection* formats_;
};

}  // namespace lumora::ui

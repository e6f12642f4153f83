#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "model/FolderCount.h"
#include "ui/folders/CompareMetadata.h"

namespace lumora::ui {

// "Selects Breakdown": how many images of one folder carry each star rating and each colour
// tag, all fourteen rows whatever their counts. With a select action every row is a button
// that hands its filter on; without one the rows take no clicks.
class MetadataBreakdownPopover final : public QWidget {
    Q_OBJECT

public:
    using Select = std::function<void(CompareMetadataFilter)>;

    MetadataBreakdownPopover(const QString& folderName, const std::map<int, int>& ratingCounts,
                             const std::map<int, int>& colorTagCounts,
                             std::optional<CompareMetadataFilter> activeFilter, Select onSelect,
                             QWidget* parent = nullptr);

    // The read-only breakdown of a folder tree row: the counts of `count`, nothing active.
    static MetadataBreakdownPopover* forFolderCount(const QString& folderName,
                                                    const FolderCount& count,
                                                    QWidget* parent = nullptr);

    // Rating rows first, then colour-tag rows.
    const std::vector<QAbstractButton*>& rows() const { return rows_; }

private:
    std::vector<QAbstractButton*> rows_;
};

}  // namespace lumora::ui

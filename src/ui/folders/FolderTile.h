#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>
#include <string>

#include "model/FolderCount.h"
#include "model/SelectFilter.h"

namespace lumora::ui {

// The numbers of one session folder as a strip tile: the title with a folder count or detail
// line, the folder's formats, and its images with their size. With a select filter the tile
// lists the filter's chosen ratings and colour tags with their images instead. The placing view
// decides what a click does; the tile offers only its tooltip.
class FolderTile final : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        std::string title;
        FolderCount count;
        std::optional<int> folderCount;
        std::optional<FolderCount> metadataCount;
        std::optional<SelectFilter> metadataFilter;
        std::optional<std::string> leftDetail;
        std::string helpText;
        bool isFiltered = false;
        QColor accent;
        double width = 100;
        std::optional<long long> formatSizingRowCount;
        bool usesCompactFormatTypography = false;
        double typographyScale = 1;

        bool operator==(const Content&) const = default;
    };

    explicit FolderTile(QWidget* parent = nullptr);

    // Redraws in place; the same content changes nothing.
    void setContent(Content content);
    const Content& content() const { return content_; }
    // What the middle column lists, one entry per line: the format lines, "No files", "No
    // matches", "No filter", or the shown metadata rows as their id and count.
    QStringList middleColumnTexts() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QFont responsive(double size, QFont::Weight weight) const;

    Content content_;
    bool hasContent_ = false;
};

}  // namespace lumora::ui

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
        // The strip's drawing scale: the tile is laid out in points, `width` among them, and
        // drawn this much larger or smaller.
        double scale = 1;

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
    // The least height that shows the tile's lines uncut, with the format lines as small as
    // they may shrink; a tile lower than the 46 points it would take fits its lines into it.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QFont responsive(double size, QFont::Weight weight) const;
    // The format lines' font for `lineCount` lines in a column `available` points high.
    QFont formatFont(std::size_t lineCount, double available) const;
    // The frame, in points, of a tile whose widget is `height` points high.
    QRectF frameIn(double width, double height) const;

    Content content_;
    bool hasContent_ = false;
};

}  // namespace lumora::ui

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>
#include <string>

#include "model/FolderCount.h"
#include "model/SelectFilter.h"
#include "ui/side/SideFolderTileRows.h"

namespace lumora::ui {

// A 74-high tile of the sidebar's Folder section (Filters, Capture, Output): a folder icon,
// the title and either the summary's first part or, for the filter tile, the chosen ratings
// and colour tags as chips with their images. Tinted while the filter chooses something. The
// session region decides what its click does.
class SideFolderTile final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 74;

    struct Content {
        std::string title;
        std::string summary;
        std::optional<SelectFilter> metadataFilter;
        std::optional<FolderCount> metadataCount;
        bool isFiltered = false;
        bool hidesIcon = false;
        QColor accent;
        double width = 100;

        bool operator==(const Content&) const = default;
    };

    explicit SideFolderTile(QWidget* parent = nullptr);

    // Redraws in place; the same content changes nothing.
    void setContent(Content content);
    const Content& content() const { return content_; }
    // The chips a filter tile shows; none without a filter.
    std::optional<SideFolderTileChips> chips() const;
    // The text under the title: the summary's first part, the chips' empty text, or nothing
    // while chips show.
    QString bodyText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintChips(QPainter& painter, const SideFolderTileChips& chips, const QRectF& area) const;

    Content content_;
    bool hasContent_ = false;
};

}  // namespace lumora::ui

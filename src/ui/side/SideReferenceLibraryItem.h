#pragma once

#include <QAbstractButton>
#include <filesystem>
#include <functional>

namespace lumora {
struct ReferenceThumbnailServices;
}

namespace lumora::ui {

class ReferenceFileThumbnail;
class RemoveBadgeButton;

// One tile of the sidebar's reference grid: the stored file's thumbnail and its name, 52 x 55
// (the widget reaches 3 further up and right for the remove badge, which overhangs the
// corner). It keeps nothing of its own: the column says whether it is hovered or selected and
// what a click (select), a double click (open), the badge (remove) and the pointer do.
class SideReferenceLibraryItem final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double tileWidth = 52;
    static constexpr double tileHeight = 55;
    static constexpr double badgeOverhang = 3;

    struct Content {
        QString title;
        std::filesystem::path url;
        bool isHovered = false;
        bool isSelected = false;
        std::function<void()> select;
        std::function<void()> open;
        std::function<void()> remove;
        // The pointer entered (true) or left (false) the tile.
        std::function<void(bool)> hover;
    };

    explicit SideReferenceLibraryItem(const ReferenceThumbnailServices& thumbnails,
                                      QWidget* parent = nullptr);
    ~SideReferenceLibraryItem() override;

    // Redraws in place; the thumbnail is asked for again only when the file changed.
    void setContent(Content content);
    const Content& content() const { return content_; }
    RemoveBadgeButton& removeBadge() const { return *badge_; }
    ReferenceFileThumbnail& thumbnail() const { return *thumbnail_; }
    // The tile inside the widget, without the badge's overhang.
    QRectF tileFrame() const;
    // The thumbnail inside the tile, above the name.
    QRectF pictureFrame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    Content content_;
    ReferenceFileThumbnail* thumbnail_;
    RemoveBadgeButton* badge_;
};

}  // namespace lumora::ui

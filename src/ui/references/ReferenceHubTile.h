#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/ThemePalette.h"

namespace lumora::ui {

// One tile of the reference hub strip: a glyph over a title and a subtitle on a rounded
// surface, tinted with its accent while a drop hovers over it (dashed outline) or while its
// operation runs (solid outline); a drop wins. A file tile also takes drops: it counts as
// targeted only while the drag carries local file URLs, and the drop reports its handler's
// answer.
class ReferenceHubTile final : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        QString title;
        QString subtitle;
        std::string systemImage;
        SrgbColor accent;
        bool isDropTargeted = false;
        bool isProminent = false;
        // None of the strip's tiles sets it.
        std::optional<QString> trailingText;
    };

    explicit ReferenceHubTile(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return content_; }
    void setScale(double scale);

    // Makes the tile a drop target: `targeted` follows the drag, `drop` gets the dropped URL
    // texts and answers whether it took them.
    void acceptFileDrops(std::function<void(bool)> targeted,
                         std::function<bool(const std::vector<std::string>&)> drop);

    // The height of the glyph, title and subtitle with a point to spare above and below.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
    double scale_ = 1;
};

}  // namespace lumora::ui

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <string>

namespace lumora::ui {

// A 54-high tile of the sidebar's References section (AirDrop, Call Sheet, Shot List): a
// glyph, its title and a subtitle, tinted with the accent while active (an AirDrop being
// prepared, a drag hovering over it). The session region decides what a click does.
class SideSessionActionTile final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 54;

    struct Content {
        QString title;
        QString subtitle;
        std::string systemImage;
        double width = 100;
        QColor accent;
        bool isActive = false;

        bool operator==(const Content&) const = default;
    };

    explicit SideSessionActionTile(QWidget* parent = nullptr);

    // Redraws in place; the same content changes nothing.
    void setContent(Content content);
    const Content& content() const { return content_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
    bool hasContent_ = false;
};

}  // namespace lumora::ui

#pragma once

#include <QWidget>

namespace lumora::ui {

// What a count badge counts: one and many.
struct HubCountNoun {
    QString one = QStringLiteral("file");
    QString many = QStringLiteral("files");
};

// A hub popover's file count: the number in 9 black at white 0.52 on a capsule of white 0.065,
// 20 high with 8 on either side. A screen reader hears the count with what it counts ("3 files").
class HubCountBadge final : public QWidget {
    Q_OBJECT

public:
    explicit HubCountBadge(HubCountNoun noun = {}, QWidget* parent = nullptr);

    void setCount(std::size_t count);
    QString text() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void name(std::size_t count);

    HubCountNoun noun_;
    QString text_ = QStringLiteral("0");
};

}  // namespace lumora::ui

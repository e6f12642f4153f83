#pragma once

#include <QWidget>

namespace lumora::ui {

// A hub popover's file count: the number in 9 black at white 0.52 on a capsule of white 0.065,
// 20 high with 8 on either side.
class HubCountBadge final : public QWidget {
    Q_OBJECT

public:
    explicit HubCountBadge(QWidget* parent = nullptr);

    void setCount(std::size_t count);
    QString text() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_ = QStringLiteral("0");
};

}  // namespace lumora::ui

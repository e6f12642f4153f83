#pragma once

#include <QLayout>
#include <QList>

namespace lumora::ui {

// Lays its items out left to right at their ideal sizes and wraps them into rows as wide as the
// layout, each row centred on its tallest item.
class NamingTokenFlowLayout final : public QLayout {
    Q_OBJECT

public:
    NamingTokenFlowLayout(double columnSpacing, double rowSpacing, QWidget* parent = nullptr);
    ~NamingTokenFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    double columnSpacing_;
    double rowSpacing_;
    QList<QLayoutItem*> items_;
};

}  // namespace lumora::ui

#pragma once

#include <QWidget>

class QVBoxLayout;

namespace lumora::ui {

// An open section's contents, indented behind a thin rail: the children stand 5 apart in a column
// of `innerWidth()` (the width less 14, never below 42), centred in it, and the rail runs their
// height, stopping 4 short at both ends. The block is exactly `width` wide.
class SideAccordionChildren final : public QWidget {
    Q_OBJECT

public:
    explicit SideAccordionChildren(int width, QWidget* parent = nullptr);

    // Places a child under the ones added before.
    void addChild(QWidget* child);
    int innerWidth() const { return innerWidth_; }
    // Where the rail is drawn, for the gallery and the tests.
    QRect railRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int innerWidth_;
    QVBoxLayout* column_;
};

}  // namespace lumora::ui

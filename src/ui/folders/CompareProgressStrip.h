#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace lumora::ui {

class SmallSpinner;

// The busy banner under the compare popover's header: a spinner, the caption and a decorative
// bar that always shows 62 %, in the theme's accent.
class CompareProgressStrip final : public QWidget {
    Q_OBJECT

public:
    explicit CompareProgressStrip(QWidget* parent = nullptr);

    void setContent(const QString& title, const QColor& accent);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    SmallSpinner* spinner_;
    QLabel* title_;
    QWidget* bar_;
};

}  // namespace lumora::ui

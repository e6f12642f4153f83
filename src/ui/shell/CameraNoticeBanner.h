#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace lumora::ui {

// The dismissible notice at the bottom of the strip when recalling a Set could not complete.
class CameraNoticeBanner final : public QWidget {
    Q_OBJECT

public:
    explicit CameraNoticeBanner(std::function<void()> dismiss, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QToolButton* dismissButton() const { return dismissButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QToolButton* dismissButton_;
};

}  // namespace lumora::ui

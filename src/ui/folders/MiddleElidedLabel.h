#pragma once

#include <QLabel>

namespace lumora::ui {

// A one-line text cut in the middle to the width the label has now, so the start and the end
// of a long path stay visible. It is cut again from the whole text at every resize, so a label
// that widens shows more of it; the whole text stays its tooltip and its accessible name.
class MiddleElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit MiddleElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitted();

    QString full_;
};

}  // namespace lumora::ui

#pragma once

#include <QAbstractButton>
#include <functional>
#include <string>

namespace lumora::ui {

class FittedLabel;

// A tile-shaped action button 66 high that takes the width it is given: the symbol over the
// title, white at 88 %, on white at 7.5 % in a rounded rectangle of radius 10 under a white 8 %
// border. A title too long for its width shrinks to 82 % before it is cut.
class SettingsFooterButton final : public QAbstractButton {
    Q_OBJECT

public:
    SettingsFooterButton(const QString& title, std::string systemImage,
                         std::function<void()> action, QWidget* parent = nullptr);

    const std::string& systemImage() const { return systemImage_; }
    FittedLabel* titleLabel() const { return title_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string systemImage_;
    FittedLabel* title_;
};

}  // namespace lumora::ui

#pragma once

#include <QWidget>
#include <string>

namespace lumora::ui {

class FittedLabel;

// The tiny caption inside a sidebar region ("TOOLS"): upper-cased, faint, on one line across the
// whole width, shrinking before it is cut.
class SideSectionLabel final : public QWidget {
    Q_OBJECT

public:
    explicit SideSectionLabel(const std::string& title, QWidget* parent = nullptr);

    const FittedLabel& label() const { return *label_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FittedLabel* label_;
};

}  // namespace lumora::ui

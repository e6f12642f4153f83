#pragma once

#include <QWidget>

#include "app/welcome/WelcomePage.h"
#include "ui/ThemePalette.h"

namespace lumora {

namespace ui {
class FittedLabel;
}

// One highlight of a page: its symbol on an accent tile, its title, and a detail of at most two
// lines, on a faint rounded row that spans the text column.
class WelcomeHighlightRow final : public QWidget {
    Q_OBJECT

public:
    WelcomeHighlightRow(const WelcomeHighlight& highlight, const SrgbColor& accent,
                        QWidget* parent = nullptr);

    ui::FittedLabel* detailLabel() const { return detail_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string symbol_;
    QString detailText_;
    SrgbColor accent_;
    ui::FittedLabel* detail_ = nullptr;
};

}  // namespace lumora

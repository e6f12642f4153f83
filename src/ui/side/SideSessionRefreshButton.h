#pragma once

#include <QAbstractButton>
#include <optional>
#include <utility>

#include "ui/ThemePalette.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class SmallSpinner;

// The first tile of the sidebar's Folder section, 48 high: scans the session folders again
// now. While a scan runs it shows a spinner in place of its arrow, dims to 0.72 and cannot be
// clicked.
class SideSessionRefreshButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 48;

    SideSessionRefreshButton(DockViewModel& viewModel, double width, QWidget* parent = nullptr);

    void setTileWidth(double width);
    bool showsSpinner() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double width_;
    SmallSpinner* spinner_;
    // What the button was drawn for: whether a scan runs, and the accent.
    std::optional<std::pair<bool, SrgbColor>> shownState_;
};

}  // namespace lumora::ui

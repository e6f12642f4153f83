#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>
#include <string>

#include "ui/ThemePalette.h"

namespace lumora::ui {

class DockTileSymbol;
class FittedLabel;

// The button that names a sidebar section and opens or closes it: a 56-high rounded tile with a
// bar on its leading edge, the section's symbol above its upper-cased title and an optional
// subtitle, and a chevron in the top corner. It keeps no state: the region that owns the open
// section sets `isExpanded` and runs its toggle in `action`. Every colour switches with the
// expanded state at once.
class SideAccordionSectionHeader final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int headerHeight = 56;

    struct Fields {
        std::string title;
        // Absent or empty: no second line.
        std::optional<std::string> subtitle;
        std::string systemImage;
        bool isExpanded = false;
        int width = 0;
        SrgbColor accent = whiteAt(1);
        bool showsChevron = true;
    };

    SideAccordionSectionHeader(Fields fields, std::function<void()> action,
                               QWidget* parent = nullptr);

    void setExpanded(bool isExpanded);
    void setAccent(SrgbColor accent);
    void setSubtitle(const std::optional<std::string>& subtitle);
    void setHeaderWidth(int width);

    const Fields& fields() const { return fields_; }
    bool isExpanded() const { return fields_.isExpanded; }
    const FittedLabel& titleLabel() const { return *title_; }
    const FittedLabel& subtitleLabel() const { return *subtitle_; }
    const DockTileSymbol& icon() const { return *icon_; }
    // Null while the header draws no chevron.
    const DockTileSymbol* chevron() const { return showsChevron() ? chevron_ : nullptr; }
    // The gap between the icon and the titles.
    int contentSpacing() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool showsChevron() const { return fields_.showsChevron; }
    void restyle();
    void layoutContent();

    Fields fields_;
    DockTileSymbol* icon_;
    FittedLabel* title_;
    FittedLabel* subtitle_;
    DockTileSymbol* chevron_;
};

}  // namespace lumora::ui

#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "ui/SessionRegionLayout.h"

class QAbstractButton;

namespace lumora::ui {

// The row of section titles, Folder | Compare | References: the chosen one brighter, the
// hovered one full size and brightest. A click chooses through `choose`.
class SessionPanelTitleSelector final : public QWidget {
    Q_OBJECT

public:
    explicit SessionPanelTitleSelector(std::function<void(MacSessionSection)> choose,
                                       QWidget* parent = nullptr);

    void setSelectedSection(MacSessionSection section);
    void setScales(double stripScale, double typographyScale);
    std::optional<MacSessionSection> hoveredPanel() const { return hoveredPanel_; }
    // Entering a title hovers it; leaving un-hovers it only while it is still the hovered one.
    void pointerEntered(MacSessionSection section);
    void pointerLeft(MacSessionSection section);
    QAbstractButton& titleButton(MacSessionSection section) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::array<QAbstractButton*, 3> titles_{};
    std::array<QWidget*, 2> separators_{};
    MacSessionSection selected_ = MacSessionSection::folders;
    std::optional<MacSessionSection> hoveredPanel_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
};

}  // namespace lumora::ui

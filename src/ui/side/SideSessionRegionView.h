#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "ui/SessionRegionLayout.h"
#include "ui/kit/OnScreenRefresh.h"

class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FolderCompareSection;
class SideAccordionChildren;
class SideAccordionSectionHeader;
class SideSessionFolderPanel;
class SideSessionReferencesPanel;

// The last region of the upright sidebar, `width` wide: an accordion of Folder (refresh and
// the folder tiles), Compare (the folder compare section) and References (the reference
// column and the AirDrop, call-sheet and shot-list tiles). At most one section is open; a new
// region opens Folder. Opening Folder or References stores that session panel, so the strip
// shows it after a switch back; Compare and closing store nothing. A section's contents exist
// only while it is open and update in place over the view model's changes.
class SideSessionRegionView final : public QWidget {
    Q_OBJECT

public:
    SideSessionRegionView(DockViewModel& viewModel, double width, QWidget* parent = nullptr);
    ~SideSessionRegionView() override;

    double regionWidth() const { return width_; }
    // max(width - 14, 42): the width of everything inside an open section.
    double innerWidth() const;

    const std::optional<MacSessionSection>& expandedSection() const { return expandedSection_; }
    SideAccordionSectionHeader& header(MacSessionSection section) const;
    // The open section's contents; none while another section (or none) is open.
    SideSessionFolderPanel* folderPanel() const { return folderPanel_; }
    FolderCompareSection* compareSection() const { return compareSection_; }
    SideSessionReferencesPanel* referencesPanel() const { return referencesPanel_; }

    void toggle(MacSessionSection section);

private:
    void refreshHeaders();
    void buildOpenSection();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double width_;
    std::optional<MacSessionSection> expandedSection_ = MacSessionSection::folders;
    QVBoxLayout* layout_;
    std::array<SideAccordionSectionHeader*, 3> headers_{};
    SideAccordionChildren* children_ = nullptr;
    SideSessionFolderPanel* folderPanel_ = nullptr;
    FolderCompareSection* compareSection_ = nullptr;
    SideSessionReferencesPanel* referencesPanel_ = nullptr;
};

}  // namespace lumora::ui

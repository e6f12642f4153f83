/*
 * Runs the accordion: three permanent headers in a column, and at most one block of contents
 * inserted below the header it belongs to. A header click goes to toggle(), which takes the new
 * state from toggledSideSessionSection(), stores the panel if told to, then updates the headers
 * and rebuilds the contents. View model changes reach only refreshHeaders() from here, so an open
 * section is not rebuilt by them and keeps its popovers.
 */
#include "ui/side/SideSessionRegionView.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/side/FolderCompareSection.h"
#include "ui/side/SideAccordionChildren.h"
#include "ui/side/SideAccordionLook.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideSessionFolderPanel.h"
#include "ui/side/SideSessionReferencesPanel.h"
#include "ui/side/SideSessionRules.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Serves both as the index into headers_ and as the header's place in the layout, so
// macSessionSections has to list the sections in the order of their enum values.
std::size_t sideSessionRegionIndex(MacSessionSection section) {
    return static_cast<std::size_t>(section);
}

int sideSessionRegionRounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

SideSessionRegionView::SideSessionRegionView(DockViewModel& viewModel, double width,
                                             QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), width_(width), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SideSessionRegionView"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    // Ties the widget's size to the layout's size hint, so the region grows and shrinks by itself
    // as a section opens or closes.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    for (const auto section : macSessionSections) {
        auto* header = new SideAccordionSectionHeader(
            {.title = std::string(sessionSectionTitle(section)),
             .systemImage = std::string(sideSessionSectionSymbol(section)),
             .isExpanded = expandedSection_ == section,
             .width = sideSessionRegionRounded(width_),
             .showsChevron = true},
            [this, section] { toggle(section); }, this);
        headers_[sideSessionRegionIndex(section)] = header;
        layout_->addWidget(header, 0, Qt::AlignHCenter);
    }
    onScreenRefresh_ =
        OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refreshHeaders(); });
    refreshHeaders();
    // Builds the contents of the section that is open by default; no click is needed for the first
    // one.
    buildOpenSection();
}

SideSessionRegionView::~SideSessionRegionView() = default;

double SideSessionRegionView::innerWidth() const {
    return sideAccordionInnerWidth(width_);
}

SideAccordionSectionHeader& SideSessionRegionView::header(MacSessionSection section) const {
    return *headers_[sideSessionRegionIndex(section)];
}

// Runs from inside a header's click callback. That works because only the contents are deleted and
// rebuilt, while the headers stay alive.
void SideSessionRegionView::toggle(MacSessionSection section) {
    const auto toggle = toggledSideSessionSection(expandedSection_, section);
    // The new section is set before the preference is stored, so a header refresh during that call
    // already reads the right state.
    expandedSection_ = toggle.expandedSection;
    if (toggle.storedPanel) {
        viewModel_.preferences().selectSessionPanel(*toggle.storedPanel);
    }
    refreshHeaders();
    buildOpenSection();
}

// Pushes the open state, accent and width into every header. It is called after each toggle as
// well, because expandedSection_ is local and changing it sends no notice.
void SideSessionRegionView::refreshHeaders() {
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    for (const auto section : macSessionSections) {
        auto& shown = header(section);
        shown.setExpanded(expandedSection_ == section);
        shown.setAccent(accent);
        shown.setHeaderWidth(sideSessionRegionRounded(width_));
        // Only Folder has a second line: the session's images and size.
        if (section == MacSessionSection::folders) {
            shown.setSubtitle(viewModel_.folders().state().sessionSummary.compactTotalsText());
        }
        // The region's own help in place of the header's Expand or Collapse.
        shown.setToolTip(qt(sessionSectionHelp(section)));
    }
}

void SideSessionRegionView::buildOpenSection() {
    // The old contents leave the layout before deletion, and the three section pointers are
    // cleared with them because they point inside children_. The accessors therefore return null
    // instead of a dangling pointer.
    if (children_ != nullptr) {
        layout_->removeWidget(children_);
        delete children_;
        children_ = nullptr;
        folderPanel_ = nullptr;
        compareSection_ = nullptr;
        referencesPanel_ = nullptr;
    }
    if (!expandedSection_) {
        return;
    }
    QWidget* content = nullptr;
    // Exactly one of the section pointers is set here, together with content, so the other two
    // stay null while this section is open.
    switch (*expandedSection_) {
        case MacSessionSection::folders:
            content = folderPanel_ = new SideSessionFolderPanel(viewModel_, innerWidth());
            break;
        case MacSessionSection::compare:
            content = compareSection_ = new FolderCompareSection(
                viewModel_, FolderCompareSectionLayout::side(innerWidth()));
            // The compare section is pinned to its own size hint; the two panels are added without
            // a size being set here.
            compareSection_->setFixedSize(compareSection_->sizeHint());
            break;
        case MacSessionSection::references:
            content = referencesPanel_ = new SideSessionReferencesPanel(viewModel_, innerWidth());
            break;
    }
    children_ = new SideAccordionChildren(sideSessionRegionRounded(width_), this);
    children_->addChild(content);
    // With the old contents gone, the layout holds just the headers at 0, 1 and 2, so index + 1 is
    // the place right below the open one. For Compare that is 1 + 1 = 2, between its header and
    // the References header.
    layout_->insertWidget(static_cast<int>(sideSessionRegionIndex(*expandedSection_)) + 1,
                          children_, 0, Qt::AlignHCenter);
    // A child created after its parent is on screen starts hidden, so it is shown explicitly.
    children_->show();
}

}  // namespace lumora::ui

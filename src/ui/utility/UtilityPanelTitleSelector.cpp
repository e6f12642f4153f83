/*
 * Lays out the panel titles and the selected panel's accessory, and redraws both from the view
 * model's state. A click on a title only writes the selection, and the light-table button only
 * flips the open flag; the visible result comes when the view model's changes lead to refresh.
 * Hovering is the exception: it is kept here and restyles the titles directly. refresh replaces
 * the accessory when the selection differs from accessoryPanel_, then brings the popover in line
 * with the flag.
 */
#include "ui/utility/UtilityPanelTitleSelector.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/scripter/ScripterPresetMenu.h"
#include "ui/utility/LightSettingsPopover.h"
#include "ui/utility/UtilityPanelTitleButton.h"
#include "ui/utility/UtilityPanelTitles.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

UtilityPanelTitleSelector::UtilityPanelTitleSelector(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("UtilityPanelTitleSelector"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
    // The titles sit in a row of their own, which a reader reads as the page tab list, apart
    // from the panel's own button beside them.
    auto* tabs = new QWidget(this);
    tabs->setObjectName(QStringLiteral("UtilityPanelTabs"));
    markAsPageTabList(*tabs, QStringLiteral("Utility panels"));
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(4);
    for (const auto panel : utilityPanelDisplayOrder()) {
        // Puts a separator before each title except the first, so four titles get three.
        if (!titles_.empty()) {
            auto* separator = new QLabel(QStringLiteral("|"), tabs);
            separator->setObjectName(QStringLiteral("UtilityPanelTitleSeparator"));
            setTextColour(*separator, white(0.22));
            separators_.push_back(separator);
            tabRow->addWidget(separator, 0, Qt::AlignVCenter);
        }
        auto* title = new UtilityPanelTitleButton(
            panel, [this](UtilityPanel hovered, bool entered) { hover(hovered, entered); }, tabs);
        connect(title, &QAbstractButton::clicked, this,
                [this, panel] { viewModel_.preferences().selectUtilityPanel(panel); });
        markAsPageTab(*title);
        titles_.push_back(title);
        tabRow->addWidget(title, 0, Qt::AlignVCenter);
    }
    std::vector<FittedLabel*> labels;
    for (auto* title : titles_) {
        labels.push_back(title->label());
    }
    // Takes the labels as one set, hence the separate loop once the titles exist.
    FittedLabel::fitTogether(labels);
    row_->addWidget(tabs, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    restyleTitles();
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // accessoryPanel_ is still empty here, so the first call sets up the accessory for the current
    // selection.
    refresh();
}

// Gives null for a panel that is not in the display order.
UtilityPanelTitleButton* UtilityPanelTitleSelector::titleButton(UtilityPanel panel) const {
    for (auto* title : titles_) {
        if (title->panel() == panel) {
            return title;
        }
    }
    return nullptr;
}

void UtilityPanelTitleSelector::setCompact(bool compact) {
    if (compact_ != compact) {
        compact_ = compact;
        restyleTitles();
    }
}

void UtilityPanelTitleSelector::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        const int spacing = stripScaledLength(4, stripScale);
        row_->setSpacing(spacing);
        // The tab row is not kept as a member and is found by the object name given in the
        // constructor. The two names must stay equal, or the titles' spacing would no longer
        // follow the scale.
        if (auto* tabs = findChild<QWidget*>(QStringLiteral("UtilityPanelTabs")); tabs != nullptr) {
            tabs->layout()->setSpacing(spacing);
        }
        restyleTitles();
    }
}

void UtilityPanelTitleSelector::hover(UtilityPanel panel, bool entered) {
    // Entering a title replaces the hovered panel at once. Leaving does not simply clear it: the
    // helper is given both the current hovered panel and the one just left, and settles what
    // remains.
    hoveredPanel_ = entered ? std::optional(panel) : hoveredPanelAfterLeaving(hoveredPanel_, panel);
    restyleTitles();
}

// Applies scales, look and selected state to the titles in one pass, so each caller can change a
// single input and leave the rest to this method.
void UtilityPanelTitleSelector::restyleTitles() {
    const auto selected = viewModel_.settings().state().orvoSettings.selectedUtilityPanel;
    for (auto* title : titles_) {
        title->setTypography(stripScale_, typographyScale_, compact_);
        // An empty hoveredPanel_ equals no panel, so without a hover each title gets false here.
        title->setLook(
            utilityPanelTitleLook(hoveredPanel_ == title->panel(), selected == title->panel()));
        setAccessibleSelected(*title, selected == title->panel());
    }
    for (auto* separator : separators_) {
        separator->setFont(
            stripScaledFont(dockResponsiveFont(6.5, QFont::Bold, typographyScale_), stripScale_));
    }
}

void UtilityPanelTitleSelector::refresh() {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    restyleTitles();
    // Must come before the null check below, because rebuilding is what sets or clears
    // lightTableButton_.
    if (accessoryPanel_ != settings.selectedUtilityPanel) {
        rebuildAccessory(settings.selectedUtilityPanel);
    }
    if (lightTableButton_ == nullptr) {
        return;
    }
    const bool open = viewModel_.lightTable().state().isLightSettingsPopoverOpen;
    lightTableButton_->setAccent(toQColor(accentColor(settings.themeColor)));
    lightTableButton_->setActive(open);
    // A popover already on screen keeps its content, so a refresh caused by typing in it does not
    // throw away the cell being edited.
    if (open && !lightTablePopover_->isPresented()) {
        // Each opening edits with a fresh popover: no column picker, no focused cell.
        lightTablePopover_->setContent(new LightSettingsPopover(viewModel_));
        lightTablePopover_->setPresented(true);
    } else if (!open) {
        lightTablePopover_->setPresented(false);
    }
}

// Records the panel even when it has no accessory, so later refreshes do not rebuild for the same
// selection.
void UtilityPanelTitleSelector::rebuildAccessory(UtilityPanel panel) {
    accessoryPanel_ = panel;
    delete accessory_;
    accessory_ = nullptr;
    // This pointed at the accessory just deleted. It is cleared for every panel, since refresh
    // takes a non-null button to mean that the popover exists too.
    lightTableButton_ = nullptr;
    lightTablePopover_ = nullptr;
    if (panel == UtilityPanel::lightSettings) {
        auto& lightTable = viewModel_.lightTable();
        // The callback flips the flag and does not touch the popover; refresh presents or hides
        // it. Starting from false, one tap stores true and the next stores false.
        lightTableButton_ = new UtilityPanelHamburgerButton(
            QColor(), true, QStringLiteral("Open Light Table"),
            [&lightTable] {
                lightTable.setLightSettingsPopoverOpen(
                    !lightTable.state().isLightSettingsPopoverOpen);
            },
            this);
        lightTablePopover_ = new Popover(lightTableButton_, PopoverEdge::bottom);
        lightTablePopover_->setObjectName(QStringLiteral("LightSettingsPopoverWindow"));
        // The click outside that closes the popover ends there: handed on to the button or
        // the panel, which toggle the same flag, it would open the popover again at once.
        lightTablePopover_->setAttribute(Qt::WA_NoMouseReplay);
        // Lets the popover write the same flag. Were the flag still true once the popover had
        // gone, the next refresh would present it again.
        lightTablePopover_->setOpenFlagWriter(
            [&lightTable](bool open) { lightTable.setLightSettingsPopoverOpen(open); });
        accessory_ = lightTableButton_;
    } else if (panel == UtilityPanel::scripter) {
        // This accessory needs nothing further from refresh, which returns early while
        // lightTableButton_ is null.
        accessory_ = new ScripterPresetMenu(viewModel_, true, this);
    }
    if (accessory_ != nullptr) {
        // Added after the stretch, so it sits at the row's far end. Deleting the previous
        // accessory removed its layout item, so at most one is there.
        row_->addWidget(accessory_, 0, Qt::AlignVCenter);
        // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
        accessory_->show();
    }
}

}  // namespace lumora::ui

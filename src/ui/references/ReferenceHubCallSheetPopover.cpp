/*
 * Lays out the call-sheet header and file browser and drives the contact analysis. Files, contacts
 * and the running flag live in the view model: the buttons call into it, and its changes come back
 * through the observer to `refresh`, which sets every control from the current state. The contacts
 * found appear in a second popover anchored to the Analyze button, and `analyze` decides between
 * opening that and starting a run.
 */
#include "ui/references/ReferenceHubCallSheetPopover.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/references/CallSheetAnalysisPopover.h"
#include "ui/references/HubAddFileButton.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/ReferenceHubFileBrowser.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

// Members are initialised in the order the header declares them, so `analyzeButton_` has to stay
// declared before `analysisPopover_`, which is anchored to it.
ReferenceHubCallSheetPopover::ReferenceHubCallSheetPopover(DockViewModel& viewModel,
                                                           QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      countBadge_(new HubCountBadge({QStringLiteral("call sheet"), QStringLiteral("call sheets")})),
      buttonRow_(new QWidget),
      analyzeButton_(new HubCapsuleButton(
          {.text = QStringLiteral("Analyze"), .foreground = QColor::fromRgbF(0, 0, 0, 0.84F)})),
      clearButton_(new HubCapsuleButton({.text = QStringLiteral("Clear"),
                                         .foreground = white(0.78),
                                         .fill = white(0.08),
                                         .hairlineOpacity = 0.1})),
      browser_(new ReferenceHubFileBrowser(
          referenceHubLibrary(viewModel, ReferenceLibraryKind::callSheets))),
      analysisPopover_(new Popover(analyzeButton_, PopoverEdge::bottom)) {
    setObjectName(QStringLiteral("ReferenceHubCallSheetPopover"));
    auto* layout = hubPopoverColumn(*this, 310, 8);
    auto* header = hubPopoverHeaderRow(QStringLiteral("Call Sheet"));
    // The row's width is fixed, and equal stretch splits what the spacing leaves: 168 - 7 = 161,
    // so about 80 for each button.
    buttonRow_->setFixedWidth(168);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(7);
    for (auto* button : {analyzeButton_, clearButton_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    // Beside the tile's drop, for the keyboard and a screen reader.
    header->addWidget(makeHubAddFileButton(viewModel_, ReferenceLibraryKind::callSheets));
    header->addWidget(buttonRow_);
    // Clear empties the list at once: the focus never starts there.
    keepFromFirstFocus(*clearButton_);
    header->addWidget(countBadge_);
    layout->addLayout(header);
    layout->addWidget(browser_);

    // The popover reports its own opening and closing here, so the flag does not depend on
    // `setShowingAnalysis` alone.
    analysisPopover_->setOpenFlagWriter([this](bool open) { isShowingAnalysis_ = open; });
    connect(analyzeButton_, &QAbstractButton::clicked, this, [this] { analyze(); });
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        viewModel_.references().clearLibraryFiles(ReferenceLibraryKind::callSheets);
    });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

// One click does one of three things: nothing while a run is on, show the contacts when there are
// some, else start a run. A run started here does not open the list when it ends; with contacts
// found, the next click does.
void ReferenceHubCallSheetPopover::analyze() {
    const auto& contacts = viewModel_.callSheetContacts().state();
    if (contacts.isAnalyzingCallSheet) {
        return;
    }
    if (!contacts.callSheetContacts.empty()) {
        setShowingAnalysis(true);
        return;
    }
    viewModel_.callSheetContacts().analyzeCallSheets();
}

// The content is built anew before the popover is presented, so it opens on the fresh view.
// Closing builds nothing and leaves the last content in place.
void ReferenceHubCallSheetPopover::setShowingAnalysis(bool showing) {
    isShowingAnalysis_ = showing;
    if (showing) {
        // Its filter, order and edit start afresh each time it opens.
        analysisPopover_->setContent(new CallSheetAnalysisPopover(viewModel_));
    }
    analysisPopover_->setPresented(showing);
}

// A run that found no contacts leaves the list empty, so the next showing starts another. The
// running check keeps a reopened popover from asking for a second run beside the first.
void ReferenceHubCallSheetPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const auto& contacts = viewModel_.callSheetContacts().state();
    if (!viewModel_.references().state().callSheetFiles.empty() &&
        contacts.callSheetContacts.empty() && !contacts.isAnalyzingCallSheet) {
        viewModel_.callSheetContacts().analyzeCallSheets();
    }
}

void ReferenceHubCallSheetPopover::refresh() {
    const auto& files = viewModel_.references().state().callSheetFiles;
    const bool analyzing = viewModel_.callSheetContacts().state().isAnalyzingCallSheet;
    // Starts from the present look so that only the fill changes. The accent is read on each
    // refresh, which lets a changed theme reach the button.
    auto look = analyzeButton_->look();
    look.fill = hubThemeAccent(viewModel_);
    analyzeButton_->setLook(look);
    analyzeButton_->setBusy(analyzing);
    // Blocks clicks during a run; the check in `analyze` covers callers that do not go through the
    // button.
    analyzeButton_->setEnabled(!analyzing);
    buttonRow_->setVisible(!files.empty());
    countBadge_->setCount(files.size());
    browser_->refresh();
    // Comes last, because the row's visibility and the browser's height, both set above, change
    // the size the content needs.
    refitHubPopoverContent(*this);
}

}  // namespace lumora::ui

/*
 * Shows the Device Control switch and the approved devices' cards, and keeps them in step with the
 * view model. Each change notice or show event leads to refresh(), which computes a fresh row
 * model, compares it with the shown one and, if they differ, updates the header and has
 * rebuildCards() replace the cards. Clicks go the other way, through callbacks to the helper
 * service and the folder approval, and do not touch the row's widgets directly.
 */
#include "ui/preferences/MobileHelperSettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/preferences/PreferencesText.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

MobileHelperSettingsRow::MobileHelperSettingsRow(DockViewModel& viewModel, QWidget* parent)
    : PreferenceRowFrame(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("MobileHelperSettingsRow"));
    // Both are references to objects the view model hands out. The lambdas below capture those
    // objects by reference, not the local names, so they stay usable after the constructor ends
    // but need the service and the approval to outlive the row.
    auto& helper = viewModel_.helperService();
    auto& folders = viewModel_.helperFolderApproval();
    // Kept in a member because rebuildCards() passes the same actions to each new set of cards.
    actions_ = {
        .setControl = [&helper](
                          const std::string& deviceID,
                          bool canControl) { helper.setHelperDeviceControl(deviceID, canControl); },
        .chooseFolders =
            [&folders](const HelperDeviceAuthorization& device) {
                folders.chooseHelperFolders(helperClientDevice(device));
            },
        .removeFolderAccess =
            [&folders](const std::string& deviceID) { folders.removeHelperFolderAccess(deviceID); },
        .forget = [&helper](const std::string& deviceID) { helper.forgetHelperDevice(deviceID); },
    };

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(preferenceRowPadding);
    stack->setSpacing(7);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(9);
    auto* symbol = new QLabel(this);
    symbol->setFixedWidth(18);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(symbolPixmap("ipad.and.iphone", 14, white(0.64), devicePixelRatioF()));
    titleLine->addWidget(symbol);
    titleLine->addWidget(preferencesLabel(QStringLiteral("Enable Device Control"), 11.5,
                                          QFont::DemiBold, white(0.88), this),
                         1);
    titleBlock->addLayout(titleLine);
    stateLine_ = preferencesWrappedLabel({}, 9.4, QFont::Medium, white(0.38), 2, this);
    // 27 is the symbol's width of 18 plus the title line's spacing of 9, so the text starts right
    // under the title.
    stateLine_->setContentsMargins(27, 0, 0, 0);
    titleBlock->addWidget(stateLine_);
    header->addLayout(titleBlock, 1);
    switch_ =
        new ToggleSwitch([&helper](bool on) { helper.setAllowMobileHelperChanges(on); }, this);
    switch_->setAccessibleName(QStringLiteral("Enable Device Control"));
    header->addWidget(switch_);
    stack->addLayout(header);

    emptyNote_ = preferencesWrappedLabel(
        QStringLiteral("Open Sync on an iPhone or iPad to request access, then choose View Only or "
                       "Control on this computer."),
        9.4, QFont::Medium, white(0.38), 0, this);
    emptyNote_->setContentsMargins(27, 0, 0, 0);
    stack->addWidget(emptyNote_);
    // The cards have a container of their own, so that they can be hidden together and the notes
    // around them keep their places in the outer layout.
    cardBox_ = new QWidget(this);
    cardStack_ = new QVBoxLayout(cardBox_);
    cardStack_->setContentsMargins(0, 0, 0, 0);
    cardStack_->setSpacing(7);
    stack->addWidget(cardBox_);
    explanation_ = preferencesWrappedLabel(
        QStringLiteral(
            "View Only prevents changes. Control allows settings changes and actions. "
            "Use Choose Folders on this computer to approve folders for each device. Apple "
            "Watch uses its paired iPhone's permissions."),
        8.8, QFont::Medium, white(0.34), 0, this);
    explanation_->setContentsMargins(27, 0, 0, 0);
    stack->addWidget(explanation_);

    // Subscribed last because refresh() uses the switch, labels and card layout, whose pointers
    // have no value until the code above has set them.
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    // Built with its cards, so that the first layout holds them.
    refresh();
}

// Catches up on changes that were skipped while hidden. Qt already counts the widget as visible
// when this event arrives, so refresh() does not return early.
void MobileHelperSettingsRow::showEvent(QShowEvent* event) {
    PreferenceRowFrame::showEvent(event);
    refresh();
}

void MobileHelperSettingsRow::refresh() {
    // Off screen it reads nothing after its first look: each grant check reads the grant file.
    if (hasShown_ && !isVisible()) {
        return;
    }
    const auto& settings = viewModel_.settings().state().orvoSettings;
    auto& grants = viewModel_.helperFolderGrants();
    // The authorization is turned into a client device for the grant check, as for choosing
    // folders above. The checks all run while the model is built, before it is known whether
    // anything changed.
    auto next = mobileHelperRowModel(viewModel_.helperService().state().helperDeviceAuthorizations,
                                     settings.allowMobileHelperChanges, settings.themeColor,
                                     [&grants](const HelperDeviceAuthorization& device) {
                                         return grants.hasValidGrant(helperClientDevice(device));
                                     });
    // A change that leaves the row model equal ends here, so the existing card widgets survive it.
    if (hasShown_ && next == shown_) {
        return;
    }
    hasShown_ = true;
    // `next` is moved from here on; the code below and rebuildCards() read shown_, which therefore
    // has to be set first.
    shown_ = std::move(next);
    const QColor accent = toQColor(shown_.accent);
    setBorderColour(toQColor(shown_.border));
    switch_->setTint(accent);
    switch_->setOn(shown_.deviceControlOn);
    stateLine_->setText(qtText(shown_.stateLine));
    rebuildCards();
}

// Replaces all cards, even if only one device changed. Pointers taken earlier from cards() must
// not be used after this.
void MobileHelperSettingsRow::rebuildCards() {
    for (auto* card : cards_) {
        cardStack_->removeWidget(card);
        // A click on one of its buttons may be what changed the list.
        card->hide();
        // Deletion waits for the event loop. A click on Forget can lead through the service and
        // refresh() to this line while that button's signal is still being handled; deleting the
        // card at once would destroy the button under it.
        card->deleteLater();
    }
    cards_.clear();
    const QColor accent = toQColor(shown_.accent);
    for (const auto& model : shown_.cards) {
        auto* card = new HelperDeviceCard(model, accent, actions_, cardBox_);
        cardStack_->addWidget(card);
        // A child created under a parent already on screen starts hidden; showing it here lets the
        // layout count it straight away.
        card->show();
        cards_.push_back(card);
    }
    // With no devices only the note on requesting access shows; with one or more, the cards and
    // the explanation take its place.
    const bool empty = cards_.empty();
    emptyNote_->setVisible(empty);
    cardBox_->setVisible(!empty);
    explanation_->setVisible(!empty);
}

}  // namespace lumora::ui

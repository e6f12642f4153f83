/*
 * Lays out the exposure bracket's cards and connects them to the capture-modes controller. Simple
 * options go through edit, which changes a copy of the stored options and hands the whole set
 * back; presets, the naming template, its tokens and the bracket's start use the controller's own
 * operations. The handlers do not update the cards themselves: refresh reads the controller's
 * state and fills them all, once at construction and then when the observer calls it.
 */
#include "ui/capture/ExposureBracketPopoverContent.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/capture/CaptureModePopoverParts.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeMenuCard.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModeNumberCard.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/kit/OnScreenRefresh.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

ExposureBracketPopoverContent::ExposureBracketPopoverContent(DockViewModel& viewModel,
                                                             std::function<void()> close,
                                                             QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("ExposureBracketPopoverContent"));
    // Callbacks below capture this controller by reference, so it must outlive the content.
    auto& modes = viewModel_.captureModes();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    header_ =
        new ModePresetHeader(modePresetHeaderActions(modes, CaptureMode::exposureBracket), this);
    stack->addWidget(header_);

    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    // Neither number card's callbacks check a range. The limits come from exposureShotsCard and
    // exposureIncrementCard, which refresh passes to the cards; steps of two keep an odd shot
    // count odd.
    shots_ = new ModeNumberCard(
        QStringLiteral("Shots"), [this] { edit([](auto& options) { options.shotCount += 2; }); },
        [this] { edit([](auto& options) { options.shotCount -= 2; }); }, this);
    increment_ = new ModeNumberCard(
        QStringLiteral("Increment"),
        [this] { edit([](auto& options) { options.incrementClicks += 1; }); },
        [this] { edit([](auto& options) { options.incrementClicks -= 1; }); }, this);
    numbers->addWidget(shots_);
    numbers->addWidget(increment_);
    stack->addLayout(numbers);

    auto* menus = new QHBoxLayout;
    menus->setSpacing(8);
    driver_ = new ModeMenuCard(QStringLiteral("Driver"), this);
    for (const auto driver : {ExposureBracketDriver::iso, ExposureBracketDriver::shutter}) {
        auto* entry = driver_->menu()->addAction(qt(exposureDriverText(driver)));
        // The entry also carries the raw value as its data, but the handler writes the captured
        // driver and does not read that data back.
        entry->setData(qt(toRawValue(driver)));
        connect(entry, &QAction::triggered, this,
                [this, driver] { edit([driver](auto& options) { options.driver = driver; }); });
    }
    order_ = new ModeMenuCard(QStringLiteral("Order"), this);
    for (const auto order :
         {ExposureBracketOrder::lowNeutralHigh, ExposureBracketOrder::neutralLowHigh,
          ExposureBracketOrder::lowHighNeutral}) {
        auto* entry = order_->menu()->addAction(qt(exposureOrderMenuText(order)));
        entry->setData(qt(toRawValue(order)));
        connect(entry, &QAction::triggered, this,
                [this, order] { edit([order](auto& options) { options.order = order; }); });
    }
    colorTag_ = new ModeColorTagMenuCard(
        [this](std::optional<int> tag) { edit([tag](auto& options) { options.colorTag = tag; }); },
        this);
    menus->addWidget(driver_);
    menus->addWidget(order_);
    menus->addWidget(colorTag_);
    stack->addLayout(menus);

    // Typed text has its own setter, while the switch changes just useAffixNaming, leaving the
    // template in the options as it was when naming goes off.
    naming_ = new ModeNamingCard(
        "",
        {.writeText = [&modes](const std::string& text) { modes.setExposureNamingTemplate(text); },
         .writeEnabled =
             [this](bool on) { edit([on](auto& options) { options.useAffixNaming = on; }); },
         .toggleNamingToken = namingTokenToggle(modes, CaptureMode::exposureBracket)},
        false, this);
    stack->addWidget(naming_);

    // close is moved away here, so nothing below may use it.
    actions_ = new ModeActionRow(
        cancelAndClose(modes, std::move(close)), [&modes] { modes.startBracket(true); }, this);
    actions_->setStartTitle(QStringLiteral("Start"));
    stack->addWidget(actions_);

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // The first fill has to come after the last card is built: refresh dereferences all the card
    // pointers, and they have no value before their assignment above.
    refresh();
}

ExposureBracketPopoverContent::~ExposureBracketPopoverContent() {
    // Ends the observation first, so its callback cannot reach a half-destroyed widget.
    onScreenRefresh_.reset();
}

void ExposureBracketPopoverContent::edit(
    const std::function<void(ExposureBracketOptions&)>& change) {
    auto& modes = viewModel_.captureModes();
    // This is a copy, so the stored options change only through the setter, and the fields that
    // the change leaves alone go back as they were read.
    auto options = modes.state().exposureBracketOptions;
    change(options);
    modes.setExposureBracketOptions(std::move(options));
}

void ExposureBracketPopoverContent::refresh() {
    auto& modes = viewModel_.captureModes();
    const auto& state = modes.state();
    const auto& options = state.exposureBracketOptions;
    const QColor accent = captureModeAccent(viewModel_);
    showModePresets(*header_, modes, CaptureMode::exposureBracket);
    shots_->setValue(exposureShotsCard(options));
    increment_->setValue(exposureIncrementCard(options));
    driver_->setValue(qt(exposureDriverText(options.driver)));
    // The card shows the order and, as its second text, the resulting exposures, so a change of
    // shots or increment alters this card too.
    order_->setValue(qt(exposureOrderCardText(options.order)),
                     qt(exposureBracketPreviewText(options)));
    colorTag_->setColorTag(options.colorTag);
    // With naming off, no token is shown as active, even if the template still holds it. The EV
    // indicator follows a flag in the options, whereas the two bracket tokens are looked up in the
    // template.
    const bool naming = options.useAffixNaming;
    naming_->setState({.text = options.namingTemplate,
                       .enabled = naming,
                       .accent = accent,
                       .tokens = {{.title = "[EV INDICATOR]",
                                   .isActive = naming && options.includeExposureIndicator,
                                   .action = [&modes] { modes.toggleExposureIndicatorToken(); }},
                                  {.title = "[BRKT]",
                                   .isActive = naming && modes.exposureTemplateHasBracketToken(),
                                   .action = [&modes] { modes.toggleExposureBracketToken(); }},
                                  {.title = "[EV BRKT]",
                                   .isActive = naming && modes.exposureTemplateHasEVBracketToken(),
                                   .action = [&modes] { modes.toggleExposureEVBracketToken(); }}}});
    actions_->setAccent(accent);
    // A running workflow or an active plate protocol blocks a new start. Cancel is not disabled
    // here, since it is the way to stop a running bracket.
    actions_->setStartDisabled(state.workflowRunning || state.plateProtocolActive);
}

}  // namespace lumora::ui

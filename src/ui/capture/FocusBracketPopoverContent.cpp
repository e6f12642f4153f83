/*
 * Builds the focus bracket form as one vertical stack and keeps it in step with the view model.
 * Data moves in a circle: a control's callback writes through captureModes(), and refresh() reads
 * the state back and pushes it into the cards. Plain option fields go through edit(), while the
 * focus step, the naming template, the counter switch and the tokens use operations of their own
 * on the modes object. The child widgets must exist before refresh() runs, because it dereferences
 * them without checks.
 */
#include "ui/capture/FocusBracketPopoverContent.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/capture/CaptureModePopoverParts.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/capture/FocusBracketSpacing.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeMenuCard.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModeNumberCard.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/kit/OnScreenRefresh.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

FocusBracketPopoverContent::FocusBracketPopoverContent(DockViewModel& viewModel,
                                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("FocusBracketPopoverContent"));
    auto& modes = viewModel_.captureModes();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    header_ = new ModePresetHeader(modePresetHeaderActions(modes, CaptureMode::focusBracket), this);
    stack->addWidget(header_);

    // Every option write is followed by the counter rule (the controller applies it).
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    // The card only asks for one more or one less. The count lives in the options, and the number
    // on the card is set by refresh().
    shots_ = new ModeNumberCard(
        QStringLiteral("Shots"), [this] { edit([](auto& options) { options.shotCount += 1; }); },
        [this] { edit([](auto& options) { options.shotCount -= 1; }); }, this);
    // The current step is read at the click, not when the card is built: at 2, plus asks for 3 and
    // minus for 1. The lambdas hold a reference to the modes object itself, so it must outlive
    // these controls.
    step_ = new FocusStepNumberCard(
        [&modes] { modes.setFocusStep(modes.state().focusBracketOptions.focusStep + 1); },
        [&modes] { modes.setFocusStep(modes.state().focusBracketOptions.focusStep - 1); },
        [this](bool on) { edit([on](auto& options) { options.doubleTapStepTwo = on; }); }, this);
    counter_ = new ModeNumberCard(
        QStringLiteral("Counter"),
        [this] { edit([](auto& options) { options.focusCounterValue += 1; }); },
        [this] { edit([](auto& options) { options.focusCounterValue -= 1; }); }, this);
    numbers->addWidget(shots_);
    numbers->addWidget(step_);
    numbers->addWidget(counter_);
    stack->addLayout(numbers);

    // Writes through the same setFocusStep() as the step card, so both controls show one shared
    // value. The 24 is the least height of a segment.
    spacing_ =
        new FocusBracketSpacingControl([&modes](int step) { modes.setFocusStep(step); }, 24, this);
    stack->addWidget(spacing_);

    colorTag_ = new ModeColorTagMenuCard(
        [this](std::optional<int> tag) { edit([tag](auto& options) { options.colorTag = tag; }); },
        this);
    stack->addWidget(colorTag_);

    // Both behaviour writers and the counter writer are given, so the card builds all its optional
    // switches. The last true puts the behaviour section above the naming section.
    naming_ = new ModeNamingCard(
        "",
        {.writeText = [&modes](const std::string& text) { modes.setFocusNamingTemplate(text); },
         .writeEnabled =
             [this](bool on) { edit([on](auto& options) { options.useAffixNaming = on; }); },
         .writeOpenLiveView =
             [this](bool on) { edit([on](auto& options) { options.openLiveView = on; }); },
         .writeResetFocusWhenComplete =
             [this](bool on) {
                 edit([on](auto& options) { options.resetFocusWhenComplete = on; });
             },
         .writeCounterEnabled = [&modes](bool on) { modes.setFocusCounterEnabled(on); },
         .toggleNamingToken = namingTokenToggle(modes, CaptureMode::focusBracket)},
        true, this);
    stack->addWidget(naming_);

    // The close callback is moved away here, so nothing later in the constructor may use it.
    actions_ = new ModeActionRow(
        cancelAndClose(modes, std::move(close)), [&modes] { modes.startBracket(false); }, this);
    actions_->setStartTitle(QStringLiteral("Start"));
    stack->addWidget(actions_);

    // Registered only after the cards exist, since the callback reaches into them. The direct
    // refresh() below fills the form at once instead of waiting for the first change.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

FocusBracketPopoverContent::~FocusBracketPopoverContent() {
    // The callback uses this object and its cards, so it is dropped while they are still alive;
    // the QWidget destructor deletes the children afterwards.
    onScreenRefresh_.reset();
}

// Changes a copy and hands the whole set back in one call, so the fields that the change leaves
// alone keep their current values. With shotCount at 5, the plus callback submits the same options
// with 6.
void FocusBracketPopoverContent::edit(const std::function<void(FocusBracketOptions&)>& change) {
    auto& modes = viewModel_.captureModes();
    auto options = modes.state().focusBracketOptions;
    change(options);
    modes.setFocusBracketOptions(std::move(options));
}

void FocusBracketPopoverContent::refresh() {
    auto& modes = viewModel_.captureModes();
    const auto& state = modes.state();
    const auto& options = state.focusBracketOptions;
    const QColor accent = captureModeAccent(viewModel_);
    showModePresets(*header_, modes, CaptureMode::focusBracket);
    shots_->setValue(focusShotsCard(options));
    step_->setState(focusStepCard(options), options.doubleTapStepTwo, accent);
    counter_->setValue(focusCounterCard(options));
    spacing_->setState(options.focusStep, accent);
    // The switch is locked by a running workflow alone, while Start below is also blocked by an
    // active plate protocol.
    spacing_->setEnabled(!state.workflowRunning);
    colorTag_->setColorTag(options.colorTag);
    const bool naming = options.useAffixNaming;
    // The card gets the normalized template, so its own token checks work on that text and not on
    // the stored one. The mode's tokens light up only while naming is on: with the counter enabled
    // but naming off, "[COUNTER]" stays unlit. Mind the similar names:
    // toggleFocusFocusBracketToken() belongs to "[FOCUS BRKT]" and toggleFocusBracketToken() to
    // "[BRKT]".
    naming_->setState({.text = normalizeNamingTemplate(options.namingTemplate),
                       .enabled = naming,
                       .openLiveView = options.openLiveView,
                       .resetFocusWhenComplete = options.resetFocusWhenComplete,
                       .counterEnabled = options.useTwoDigitCounter,
                       .accent = accent,
                       .tokens = {{.title = "[COUNTER]",
                                   .isActive = naming && options.useTwoDigitCounter,
                                   .action = [&modes] { modes.toggleFocusCounterToken(); }},
                                  {.title = "[FOCUS BRKT]",
                                   .isActive = naming && modes.focusTemplateHasFocusBracketToken(),
                                   .action = [&modes] { modes.toggleFocusFocusBracketToken(); }},
                                  {.title = "[BRKT]",
                                   .isActive = naming && modes.focusTemplateHasBracketToken(),
                                   .action = [&modes] { modes.toggleFocusBracketToken(); }}}});
    actions_->setAccent(accent);
    actions_->setStartDisabled(state.workflowRunning || state.plateProtocolActive);
}

}  // namespace lumora::ui

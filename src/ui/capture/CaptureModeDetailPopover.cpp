/*
 * Frames one capture mode's settings with a title row, an optional back button, a close button and
 * a message line. The mode picks the content widget once, at construction, and stays fixed. After
 * that, each change in the view model runs refresh, which touches only the message: the live
 * status while this mode runs, otherwise the outcome of its own last run. The height follows from
 * the content at a fixed width, so a message that appears or wraps makes the popover taller.
 */
#include "ui/capture/CaptureModeDetailPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/capture/ExposureBracketPopoverContent.h"
#include "ui/capture/FocusBracketPopoverContent.h"
#include "ui/capture/PlateProtocolPopoverContent.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Plates leave the switch and share the final return, so each path yields a widget. Just one
// branch runs, so moving close in each of them is fine; the parent owns the result.
QWidget* captureModeDetailContent(DockViewModel& viewModel, CaptureMode mode,
                                  std::function<void()> close, QWidget* parent) {
    switch (mode) {
        case CaptureMode::focusBracket:
            return new FocusBracketPopoverContent(viewModel, std::move(close), parent);
        case CaptureMode::exposureBracket:
            return new ExposureBracketPopoverContent(viewModel, std::move(close), parent);
        case CaptureMode::plates:
            break;
    }
    return new PlateProtocolPopoverContent(viewModel, std::move(close), parent);
}

}  // namespace

CaptureModeDetailPopover::CaptureModeDetailPopover(DockViewModel& viewModel, CaptureMode mode,
                                                   std::function<void()> back,
                                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), mode_(mode) {
    setObjectName(QStringLiteral("CaptureModeDetailPopover"));
    setFixedWidth(popoverWidth);
    fillWithPopoverBackground(*this);
    // It takes the keyboard focus itself when it opens, so that no field starts in editing; it
    // is no stop of its own when the keyboard moves on.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(qt(captureModeTexts(mode).title));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(7, 7, 7, 7);
    stack->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // An empty function means there is nowhere to go back to, and the row then starts with the
    // title. The test has to come before the move below, which may leave back empty.
    if (back) {
        back_ = new IconButton(
            {.symbol = "chevron.left", .symbolSize = 11, .colour = white(0.72), .frame = {24, 24}},
            this);
        back_->setObjectName(QStringLiteral("CaptureModeBackButton"));
        back_->setFocusPolicy(Qt::TabFocus);
        runOnClick(*back_, std::move(back));
        titleRow->addWidget(back_);
    }
    const auto texts = captureModeTexts(mode);
    titleRow->addWidget(new PopoverHeader(qt(texts.title), this));
    titleRow->addStretch(1);
    close_ = new IconButton(
        {.symbol = "xmark", .symbolSize = 10, .colour = white(0.72), .frame = {24, 24}}, this);
    close_->setObjectName(QStringLiteral("CaptureModeCloseButton"));
    close_->setFocusPolicy(Qt::TabFocus);
    keepFromFirstFocus(*close_);
    // Passed as a copy, because the content further down needs close as well.
    runOnClick(*close_, close);
    titleRow->addWidget(close_);
    stack->addLayout(titleRow);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("CaptureModeMessage"));
    // Shows the message literally; by default a label would treat text that looks like markup as
    // rich text.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setFont(systemFont(11, QFont::Medium));
    stack->addWidget(message_);

    // The last use of close, so it can be moved now. Moving it any earlier would leave the close
    // button with nothing to call.
    content_ = captureModeDetailContent(viewModel_, mode, std::move(close), this);
    stack->addWidget(content_);

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

CaptureModeDetailPopover::~CaptureModeDetailPopover() {
    // The callback captures this and writes to the message label, so it is dropped before any
    // member is destroyed.
    onScreenRefresh_.reset();
}

void CaptureModeDetailPopover::refresh() {
    const auto& state = viewModel_.captureModes().state();
    // The state names the running mode by its label, so it is matched against this mode's title
    // with both sides in lower case. A label left over from a finished run doesn't count, as
    // workflowRunning must hold too.
    const bool runningThis =
        state.workflowRunning &&
        text::lowercased(state.runningModeLabel) == text::lowercased(captureModeTexts(mode_).title);
    // Another mode's outcome is not this one's: each popover tells only what its own mode did.
    const auto& outcome = state.lastOutcome(mode_);
    const std::string& message = runningThis ? viewModel_.state().statusMessage : outcome.message;
    // A failure from an earlier run doesn't turn the status of the present one red; the colour
    // returns to white as soon as this mode runs again.
    showsFailure_ = !runningThis && outcome.failed;
    message_->setText(qt(message));
    // A hidden label takes no room in the layout, so without a message the content moves up under
    // the title.
    message_->setVisible(!message.empty());
    setTextColour(*message_, showsFailure_ ? QColor(Qt::red) : white(0.75));
}

// As high as its content at its fixed width.
QSize CaptureModeDetailPopover::sizeHint() const {
    const auto* stack = layout();
    // The wrapping message makes the height depend on the width. The layout's plain size hint is
    // worked out without knowing popoverWidth, so it is used only if nothing in the stack wraps.
    const int height = stack->hasHeightForWidth() ? stack->heightForWidth(popoverWidth)
                                                  : stack->sizeHint().height();
    return {popoverWidth, height};
}

void CaptureModeDetailPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on every show, so a popover that is opened again also starts with no field in editing.
    setFocus(Qt::PopupFocusReason);
}

}  // namespace lumora::ui

/*
 * Assembles the naming controls from the write callbacks a mode supplies and shows the state it is
 * given. The constructor decides once which optional switches exist; setState() then skips the
 * rows that were not built. User input leaves through the bindings, and setState() is the way back
 * in. There it also adds the built-in tokens and gives one token list to both the editor and the
 * button row.
 */
#include "ui/capture/ModeNamingCard.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/capture/ModeNamingTemplateEditor.h"
#include "ui/capture/ModeOptionsSection.h"
#include "ui/capture/ModeToggleRow.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

// Both arguments are moved into members, so the body must read bindings_ and not the emptied
// parameter.
ModeNamingCard::ModeNamingCard(std::string placeholder, Bindings bindings,
                               bool captureBehaviorBeforeNaming, QWidget* parent)
    : QWidget(parent), placeholder_(std::move(placeholder)), bindings_(std::move(bindings)) {
    setObjectName(QStringLiteral("ModeNamingCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(5);

    // The section exists if at least one of the two behaviour writers is set; otherwise
    // behaviorSection_ stays null.
    if (bindings_.writeOpenLiveView || bindings_.writeResetFocusWhenComplete) {
        behaviorSection_ = new ModeOptionsSection(QStringLiteral("Capture Behavior"), this);
        if (bindings_.writeOpenLiveView) {
            openLiveViewRow_ = new ModeToggleRow(QStringLiteral("Open Live View"), "camera",
                                                 bindings_.writeOpenLiveView, this);
            behaviorSection_->addRow(openLiveViewRow_);
        }
        // The divider separates two rows, so a mode with just one of the switches gets none.
        if (bindings_.writeOpenLiveView && bindings_.writeResetFocusWhenComplete) {
            behaviorSection_->addRow(new ModeOptionsDivider(this));
        }
        if (bindings_.writeResetFocusWhenComplete) {
            resetFocusRow_ = new ModeToggleRow(QStringLiteral("Reset focus position when complete"),
                                               "arrow.counterclockwise",
                                               bindings_.writeResetFocusWhenComplete, this);
            behaviorSection_->addRow(resetFocusRow_);
        }
    }
    // This test and the one at the end of the constructor are opposites, so an existing section
    // enters the layout exactly once, above or below the naming controls.
    if (behaviorSection_ != nullptr && captureBehaviorBeforeNaming) {
        stack->addWidget(behaviorSection_);
    }

    auto* naming = new ModeOptionsSection(QStringLiteral("Naming"), this);
    namingRow_ =
        new ModeToggleRow(QStringLiteral("Enable naming"), "tag", bindings_.writeEnabled, this);
    naming->addRow(namingRow_);
    // Without a counter writer counterRow_ stays null, and the naming section holds only its first
    // switch.
    if (bindings_.writeCounterEnabled) {
        naming->addRow(new ModeOptionsDivider(this));
        counterRow_ = new ModeToggleRow(QStringLiteral("Enable counter"), "number",
                                        bindings_.writeCounterEnabled, this);
        naming->addRow(counterRow_);
    }
    stack->addWidget(naming);

    editor_ = new ModeNamingTemplateEditor(bindings_.writeText, this);
    stack->addWidget(editor_);
    tokenRow_ = new ModeNamingTokenRow(this);
    stack->addWidget(tokenRow_);
    help_ = new QLabel(QString::fromUtf8(helpText), this);
    help_->setObjectName(QStringLiteral("ModeNamingHelp"));
    help_->setWordWrap(true);
    help_->setFont(systemFont(10, QFont::Normal));
    setTextColour(*help_, white(0.62));
    stack->addWidget(help_);

    if (behaviorSection_ != nullptr && !captureBehaviorBeforeNaming) {
        stack->addWidget(behaviorSection_);
    }
}

void ModeNamingCard::setState(const State& state) {
    namingRow_->setOn(state.enabled);
    if (counterRow_ != nullptr) {
        counterRow_->setOn(state.counterEnabled);
    }
    if (openLiveViewRow_ != nullptr) {
        openLiveViewRow_->setOn(state.openLiveView);
    }
    if (resetFocusRow_ != nullptr) {
        resetFocusRow_->setOn(state.resetFocusWhenComplete);
    }
    // The list is copied because the state is const and the built-in tokens are appended. The
    // mode's own tokens keep their place in front: three of them make a list of five.
    auto tokens = state.tokens;
    for (const auto token :
         {CaptureModeNamingToken::imageName, CaptureModeNamingToken::captureOneCounter}) {
        // The active flag here says only whether the template contains the token; whether naming
        // is on is passed to the row separately. The action holds a copy of the toggle callback,
        // and an empty one makes the button do nothing.
        tokens.push_back({.title = std::string(canonicalText(token)),
                          .isActive = namingTemplateContainsToken(token, state.text),
                          .action = [toggle = bindings_.toggleNamingToken, token] {
                              if (toggle) {
                                  toggle(token);
                              }
                          }});
    }
    // The editor needs only the titles, taken in button order from the complete list, built-in
    // tokens included.
    std::vector<std::string> titles;
    for (const auto& token : tokens) {
        titles.push_back(token.title);
    }
    editor_->setState(placeholder_, state.text, state.enabled, state.accent, titles);
    tokenRow_->setTokens(tokens, state.enabled, state.accent);
}

void ModeNamingCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same fill and radius as paintModeCard(), but without its hairline border.
    painter.fillPath(roundedShape(QRectF(rect()), 9), toQColor(dockControlFill));
}

}  // namespace lumora::ui

/*
 * Shows one button per Adjust tool and opens that tool's popover under it. The constructor builds
 * the buttons and registers a factory for each popover's content; refresh() then takes preset
 * state and accent from the view model, restyles the buttons and ends in placeButtons(), which
 * does the geometry by hand. Resizing repeats only the placement, while new scales go through the
 * whole refresh. Clicks and the popovers' close callbacks both end in setSelectedTool(), so the
 * choice of open popover is kept in popovers_ alone.
 */
#include "ui/adjust/CaptureOneAdjustPanelView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/QtText.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr double horizontalPadding = 12;
// The least the label keeps from the surface's sides when the button is too narrow for its
// full padding: the padding gives way before the label shrinks and is cut.
constexpr double narrowToolPadding = 4;
constexpr int toolSymbolSide = 14;
constexpr int toolSymbolSpacing = 5;

// The enumerator's value is the index into tools_, so the tools must run from 0 to 3.
// placeButtons() walks the same array, which makes that value the left-to-right position too.
std::size_t indexOf(CaptureOneAdjustTool tool) {
    return static_cast<std::size_t>(tool);
}

}  // namespace

CaptureOneAdjustPanelView::CaptureOneAdjustPanelView(DockViewModel& viewModel, bool compact,
                                                     QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), compact_(compact) {
    setObjectName(QStringLiteral("CaptureOneAdjustPanelView"));
    // 46 high where the region has room, lower where it has not, so the buttons' borders stay
    // inside it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setMaximumHeight(buttonHeight);
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        const auto texts = captureOneAdjustToolTexts(tool);
        auto& entry = slot(tool);
        entry.button = new DockButton(QString(), this);
        entry.button->setObjectName(QStringLiteral("AdjustToolButton-") + qt(toRawValue(tool)));
        entry.button->setToolTip(qt(texts.helpText));
        entry.button->setAccessibleName(qt(texts.panelLabel));
        entry.button->setFocusPolicy(Qt::TabFocus);

        // The label fills the button's surface; the popover's arrow points at that surface,
        // not at the margin the button keeps for its glows.
        entry.surface = new QWidget(entry.button);
        // The surface covers the button, so without this it would take the clicks meant for the
        // button beneath.
        entry.surface->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* label = new QHBoxLayout(entry.surface);
        label->setContentsMargins(static_cast<int>(horizontalPadding), 0,
                                  static_cast<int>(horizontalPadding), 0);
        label->setSpacing(toolSymbolSpacing);
        // Equal stretches here and after the label keep symbol and text centred together when the
        // surface has width to spare.
        label->addStretch(1);
        entry.symbol = new QLabel(entry.surface);
        entry.symbol->setFixedSize(toolSymbolSide, toolSymbolSide);
        entry.symbol->setAlignment(Qt::AlignCenter);
        label->addWidget(entry.symbol);
        entry.label = new FittedLabel(entry.surface);
        entry.label->setObjectName(QStringLiteral("AdjustToolLabel"));
        entry.label->setText(qt(texts.panelLabel));
        entry.label->setColour(white(0.64));
        entry.label->setMinimumScale(0.72);
        label->addWidget(entry.label);
        label->addStretch(1);

        connect(entry.button, &QAbstractButton::clicked, this,
                [this, tool] { setSelectedTool(tool); });

        auto* popover = new Popover(entry.surface, PopoverEdge::bottom);
        popover->setObjectName(QStringLiteral("AdjustToolPopover-") + qt(toRawValue(tool)));
        // The content is built by this factory rather than here. It closes itself by choosing no
        // tool, through the same path as a click on a button.
        popovers_.add(tool, popover, [this, tool]() -> QWidget* {
            return new CaptureOneAdjustPopover(viewModel_, tool,
                                               [this] { setSelectedTool(std::nullopt); });
        });
    }
    // The labels are handed over together, so this has to wait until the loop has created them
    // all.
    std::vector<FittedLabel*> labels;
    for (const auto& entry : tools_) {
        labels.push_back(entry.label);
    }
    FittedLabel::fitTogether(labels);
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Fonts, button styles and symbols are set only in refresh(), so the panel needs this first
    // run to be complete.
    refresh();
}

CaptureOneAdjustPanelView::~CaptureOneAdjustPanelView() {
    // The observer's callback runs refresh() on this view, so it is ended here while the buttons
    // and labels still exist.
    onScreenRefresh_.reset();
}

CaptureOneAdjustPanelView::ToolButton& CaptureOneAdjustPanelView::slot(CaptureOneAdjustTool tool) {
    return tools_[indexOf(tool)];
}

const CaptureOneAdjustPanelView::ToolButton& CaptureOneAdjustPanelView::slot(
    CaptureOneAdjustTool tool) const {
    return tools_[indexOf(tool)];
}

DockButton* CaptureOneAdjustPanelView::button(CaptureOneAdjustTool tool) const {
    return slot(tool).button;
}

FittedLabel* CaptureOneAdjustPanelView::label(CaptureOneAdjustTool tool) const {
    return slot(tool).label;
}

QColor CaptureOneAdjustPanelView::symbolColour(CaptureOneAdjustTool tool) const {
    return slot(tool).symbolColour;
}

Popover* CaptureOneAdjustPanelView::popover(CaptureOneAdjustTool tool) const {
    return popovers_.popover(tool);
}

CaptureOneAdjustPopover* CaptureOneAdjustPanelView::popoverContent(
    CaptureOneAdjustTool tool) const {
    return popovers_.content<CaptureOneAdjustPopover>(tool);
}

QSize CaptureOneAdjustPanelView::sizeHint() const {
    return {180, buttonHeight};
}

void CaptureOneAdjustPanelView::setScales(double stripScale, double typographyScale) {
    // Equal scales return without work, so a caller may pass them on every layout pass.
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        setMaximumHeight(stripScaledLength(buttonHeight, stripScale));
        for (auto& entry : tools_) {
            const int side = stripScaledLength(toolSymbolSide, stripScale);
            entry.symbol->setFixedSize(side, side);
            // An invalid colour differs from the accent and from the grey, which makes refresh()
            // redraw the symbol. The colour itself does not change with the scale, so the pixmap
            // would otherwise keep its old size.
            entry.symbolColour = QColor();
            entry.surface->layout()->setSpacing(stripScaledLength(toolSymbolSpacing, stripScale));
        }
        refresh();
    }
}

void CaptureOneAdjustPanelView::refresh() {
    const auto& state = viewModel_.adjust().state().captureOneAdjustState;
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    const auto font = adjustPanelLabelFont(compact_);
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        auto& entry = slot(tool);
        const bool selected = hasSelectedPreset(tool, state);
        // hasRefreshed_ is still false during the constructor's call, and true for each later one.
        entry.button->setStyle({.isActive = selected,
                                .activeGlow = false,
                                .horizontalPadding = horizontalPadding * stripScale_,
                                .height = stripScaledLength(buttonHeight, stripScale_),
                                .activeTint = accent},
                               hasRefreshed_);
        const QColor colour = selected ? accent : white(0.62);
        // The pixmap is drawn again only when its colour changed or setScales() reset it, as
        // refresh() runs for view model changes that may not touch this tool.
        if (colour != entry.symbolColour) {
            entry.symbolColour = colour;
            entry.symbol->setPixmap(symbolPixmap(captureOneAdjustToolTexts(tool).symbolName,
                                                 12 * stripScale_, colour, devicePixelRatioF()));
        }
        // The typography scale goes into the base font first and the strip scale is applied to the
        // result, so text grows with both while the symbol follows the strip alone.
        entry.label->setFont(
            stripScaledFont(dockResponsiveFont(font.size, font.bold ? QFont::Bold : QFont::Normal,
                                               typographyScale_),
                            stripScale_));
    }
    hasRefreshed_ = true;
    // Comes after the fonts are set, because the padding is worked out from each label's size
    // hint.
    placeButtons();
}

// The four surfaces share the width equally, 6 apart; a surface too narrow for its label at
// the full side padding gives up padding first. Each button reaches its glow margin past
// the surface, so the margins of neighbours overlap and the panel's edges clip them; the
// buttons never glow here.
void CaptureOneAdjustPanelView::placeButtons() {
    const int margin = DockButton::glowMargin;
    const double spacing = buttonSpacing * stripScale_;
    // The 3 gaps and 4 surfaces match the size of tools_; another tool means changing both
    // numbers.
    const double surfaceWidth = (width() - spacing * 3.0) / 4;
    for (std::size_t index = 0; index < tools_.size(); ++index) {
        // Each edge is cut to a whole pixel from its exact position, so rounding does not add up.
        // At width 180 and scale 1 a surface is 40.5 wide: the lefts are 0, 46, 93 and 139, the
        // rights 40, 87, 133 and 180, and the last one ends at the panel's edge.
        const int left = static_cast<int>(index * (surfaceWidth + spacing));
        const int right = static_cast<int>((index + 1) * surfaceWidth + index * spacing);
        auto& entry = tools_[index];
        entry.button->setGeometry(left - margin, -margin, right - left + 2 * margin,
                                  height() + 2 * margin);
        // Offsetting the surface by the margin inside its button cancels the button's own shift,
        // so it lies exactly between left and right in the panel.
        entry.surface->setGeometry(margin, margin, right - left, height());
        const double natural =
            (toolSymbolSide + toolSymbolSpacing) * stripScale_ + entry.label->sizeHint().width();
        // At scale 1 with a label 60 wide the natural width is 14 + 5 + 60 = 79. A surface of 120
        // leaves 20 a side and is held to 12, one of 90 gets 5, and one of 70 would get -5 and is
        // held to 4, after which the label has to shrink.
        const int padding = static_cast<int>(std::clamp(std::floor((right - left - natural) / 2),
                                                        narrowToolPadding * stripScale_,
                                                        horizontalPadding * stripScale_));
        entry.surface->layout()->setContentsMargins(padding, 0, padding, 0);
    }
}

void CaptureOneAdjustPanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void CaptureOneAdjustPanelView::setSelectedTool(std::optional<CaptureOneAdjustTool> tool) {
    popovers_.choose(tool);
}

}  // namespace lumora::ui

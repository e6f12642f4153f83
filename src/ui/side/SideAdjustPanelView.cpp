/*
 * Builds a column of tool tiles, each with its own popover, above the Clear row. Clicks and a
 * popover's request to close both go through setSelectedTool() to `popovers_`, which holds the one
 * chosen tool. Separately, view model changes reach refresh(), which relights the tiles and leaves
 * the choice of popover alone. The Clear row observes the view model by itself.
 */
#include "ui/side/SideAdjustPanelView.h"

#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideAdjustActionRow.h"
#include "ui/side/SideTileLook.h"
#include "ui/side/SideToolTile.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Used unchecked as an index into `tiles_`, so the enumerators must have the values 0 to 3. A
// fifth tool needs a larger array.
std::size_t sideAdjustPanelIndex(CaptureOneAdjustTool tool) {
    return static_cast<std::size_t>(tool);
}

}  // namespace

SideAdjustPanelView::SideAdjustPanelView(DockViewModel& viewModel, int width,
                                         std::optional<CaptureOneAdjustTool> selectedTool,
                                         QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("SideAdjustPanelView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        const auto texts = captureOneAdjustToolTexts(tool);
        auto* tile =
            new SideToolTile(std::string(texts.symbolName), qt(texts.panelLabel), width, this);
        // refresh() looks up a tile for each tool in this same list and dereferences it, so the
        // whole loop has to finish before the first refresh.
        tiles_[sideAdjustPanelIndex(tool)] = tile;
        tile->setObjectName(QStringLiteral("SideAdjustTile-") + qt(toRawValue(tool)));
        tile->setToolTip(qt(texts.helpText));
        connect(tile, &QAbstractButton::clicked, this, [this, tool] { setSelectedTool(tool); });
        column->addWidget(tile, 0, Qt::AlignHCenter);

        // Beside the sidebar: the arrow on the tile's trailing edge.
        auto* popover = new Popover(tile, PopoverEdge::right);
        popover->setObjectName(QStringLiteral("SideAdjustPopover-") + qt(toRawValue(tool)));
        // Registers a function that builds the content instead of the content itself. The content
        // gets a callback that clears the choice, which is how it closes its own popover.
        popovers_.add(tool, popover, [this, tool]() -> QWidget* {
            return new CaptureOneAdjustPopover(viewModel_, tool,
                                               [this] { setSelectedTool(std::nullopt); });
        });
    }
    actionRow_ = new SideAdjustActionRow(viewModel_, width, this);
    column->addWidget(actionRow_, 0, Qt::AlignHCenter);
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
    // Comes last because a tool can be chosen only after its popover has been added above.
    setSelectedTool(selectedTool);
}

SideAdjustPanelView::~SideAdjustPanelView() {
    // Stops refresh() from being called while the tiles it writes to are being destroyed.
    onScreenRefresh_.reset();
}

SideToolTile* SideAdjustPanelView::tile(CaptureOneAdjustTool tool) const {
    return tiles_[sideAdjustPanelIndex(tool)];
}

Popover* SideAdjustPanelView::popover(CaptureOneAdjustTool tool) const {
    return popovers_.popover(tool);
}

CaptureOneAdjustPopover* SideAdjustPanelView::popoverContent(CaptureOneAdjustTool tool) const {
    return popovers_.content<CaptureOneAdjustPopover>(tool);
}

void SideAdjustPanelView::refresh() {
    const auto& state = viewModel_.adjust().state().captureOneAdjustState;
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        // Lit by whether the tool has a selected preset, not by whether its popover is open.
        tile(tool)->setLook(sideAdjustToolTileLook(hasSelectedPreset(tool, state), accent));
    }
}

void SideAdjustPanelView::setSelectedTool(std::optional<CaptureOneAdjustTool> tool) {
    popovers_.choose(tool);
}

}  // namespace lumora::ui

/*
 * Builds a button whose face is a control surface holding a symbol, a count and a compact grid,
 * and keeps that face in step with the view model. Reported changes and new scales both end in
 * refresh(), which compares against the colour and groups it last showed and rebuilds the symbol
 * or grid only on a difference. A click goes the other way: it flips the popover flag in the light
 * table's state and touches nothing in the panel itself.
 */
#include "ui/utility/LightSettingsPanelView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/utility/LightSettingsCompactGrid.h"
#include "ui/utility/LightSettingsGridLayout.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

LightSettingsPanelView::LightSettingsPanelView(DockViewModel& viewModel, QWidget* parent)
    : QAbstractButton(parent),
      viewModel_(viewModel),
      symbol_(new QLabel),
      count_(new QLabel),
      stack_(new QVBoxLayout) {
    setObjectName(QStringLiteral("LightSettingsPanelView"));
    setToolTip(QStringLiteral("Light Settings Table"));
    // Named by what it opens: read from its cells it would say every empty cell's dash.
    setAccessibleName(QStringLiteral("Light Settings Table"));
    // 46 high where the region has room, lower where it has not: the surface keeps its border
    // and corners and the grid's rows shrink to stay on it.
    setMaximumHeight(panelHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->setContentsMargins(0, 0, 0, 0);
    symbol_->setFixedSize(13, 13);
    symbol_->setAlignment(Qt::AlignCenter);
    header->addWidget(symbol_);
    count_->setObjectName(QStringLiteral("LightSettingsGroupCount"));
    header->addWidget(count_);
    header->addStretch(1);

    auto* content = new QWidget;
    content->setLayout(stack_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(2);
    stack_->addStretch(1);
    stack_->addLayout(header);
    stack_->addStretch(1);

    auto* surface = new ControlSurface(content, this);
    // Without this the surface and its children would take the mouse events, and the button
    // underneath would not see the click.
    surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(surface);

    runOnClick(*this, [this] {
        auto& table = viewModel_.lightTable();
        // Reads the flag at the click and writes its opposite, so the panel keeps no open state of
        // its own.
        table.setLightSettingsPopoverOpen(!table.state().isLightSettingsPopoverOpen);
    });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

void LightSettingsPanelView::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        setMaximumHeight(stripScaledLength(panelHeight, stripScale));
        const int symbol = stripScaledLength(13, stripScale);
        symbol_->setFixedSize(symbol, symbol);
        // Forgetting the shown colour and groups makes refresh() redraw both at the new scale;
        // with neither changed it would otherwise keep the old pixmap and grid.
        symbolColour_ = QColor();
        shownGroups_.reset();
        refresh();
    }
}

QString LightSettingsPanelView::countText() const {
    return count_->text();
}

void LightSettingsPanelView::refresh() {
    const auto& table = viewModel_.lightTable().state().lightSettingsTable;
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    if (accent != symbolColour_) {
        symbolColour_ = accent;
        symbol_->setPixmap(
            symbolPixmap("tablecells", 11 * stripScale_, accent, devicePixelRatioF()));
    }
    // The count is the table's own, not the length of the shortened list below, so it can exceed
    // the number of cells.
    count_->setText(qt(lightGroupCountText(table.groupCount)));
    updateAccessibleDescription(*this, count_->text());
    count_->setFont(
        stripScaledFont(dockResponsiveFont(10.2, QFont::Bold, typographyScale_), stripScale_));
    setTextColour(*count_, white(0.72));

    auto groups = viewModel_.lightTable().visibleLightGroups();
    // The check keeps resize() from lengthening a shorter list with default groups.
    if (groups.size() > static_cast<std::size_t>(compactGridGroupLimit)) {
        groups.resize(compactGridGroupLimit);
    }
    // An empty optional equals no list, not even an empty one, so the first refresh and the one
    // after setScales() get past this check.
    if (shownGroups_ == groups) {
        return;
    }
    // Copied before the list is moved into the new grid below.
    shownGroups_ = groups;
    // The grid is small and redrawn only when its groups change.
    if (grid_ != nullptr) {
        stack_->removeWidget(grid_);
        delete grid_;
    }
    grid_ = new LightSettingsCompactGrid(std::move(groups), typographyScale_, stripScale_);
    // Position 2 lies between the header at 1 and the closing stretch; the old grid has to be out
    // of the stack first.
    stack_->insertWidget(2, grid_);
    // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
    grid_->show();
}

QSize LightSettingsPanelView::sizeHint() const {
    return {180, stripScaledLength(panelHeight, stripScale_)};
}

// QAbstractButton leaves painting to its subclasses; here the child surface draws the whole face.
void LightSettingsPanelView::paintEvent(QPaintEvent*) {}

}  // namespace lumora::ui

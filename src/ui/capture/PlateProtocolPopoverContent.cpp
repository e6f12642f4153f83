/*
 * Builds the plate protocol popover once and then keeps its cards in step with the capture mode
 * state. Data runs in a circle: a card's callback writes to the capture modes, the view model's
 * change notice calls refresh, and refresh reads the state back into the cards. The cards'
 * callbacks do not update other cards directly. Callbacks hold references to the view model's
 * capture modes, so the view model has to outlive the widget.
 */
#include "ui/capture/PlateProtocolPopoverContent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/capture/CaptureModePopoverParts.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/capture/ModeActionRow.h"
#include "ui/capture/ModeMenuCard.h"
#include "ui/capture/ModeNamingCard.h"
#include "ui/capture/ModePresetHeader.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// "Plate protocol is active" beside a green dot, on the control fill.
class PlateProtocolActiveBanner final : public QWidget {
public:
    explicit PlateProtocolActiveBanner(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("PlateProtocolActiveBanner"));
        setFixedHeight(30);
        auto* row = new QHBoxLayout(this);
        // The left margin leaves room for the painted dot: 9 before it, 8 for its width and 7
        // after it, so the text starts at 24.
        row->setContentsMargins(9 + 8 + 7, 0, 9, 0);
        auto* text = new QLabel(QStringLiteral("Plate protocol is active"), this);
        text->setFont(systemFont(11, QFont::DemiBold));
        setTextColour(*text, white(0.72));
        row->addWidget(text);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), 8), toQColor(dockControlFill));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.18f, 0.82f, 0.50f));
        // The dot is centred vertically; at the fixed height of 30 its top is at 11. Its left edge
        // and size have to match the layout margin set in the constructor.
        painter.drawEllipse(QRectF(9, (height() - 8) / 2.0, 8, 8));
    }
};

}  // namespace

PlateProtocolPopoverContent::PlateProtocolPopoverContent(DockViewModel& viewModel,
                                                         std::function<void()> close,
                                                         QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("PlateProtocolPopoverContent"));
    auto& modes = viewModel_.captureModes();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    header_ = new ModePresetHeader(modePresetHeaderActions(modes, CaptureMode::plates), this);
    stack->addWidget(header_);
    banner_ = new PlateProtocolActiveBanner(this);
    stack->addWidget(banner_);

    auto* menus = new QHBoxLayout;
    menus->setSpacing(8);
    position_ = new ModeMenuCard(QStringLiteral("Position"), this);
    for (const auto position : {PlateAffixPosition::prefix, PlateAffixPosition::suffix}) {
        auto* entry = position_->menu()->addAction(qt(plateAffixPositionText(position)));
        // The raw value identifies the entry independently of its displayed text.
        entry->setData(qt(toRawValue(position)));
        // Passing this widget as the context drops the connection when the widget is destroyed.
        // The position is captured by value because the loop variable is gone by the time the
        // entry is chosen.
        connect(entry, &QAction::triggered, this,
                [&modes, position] { modes.setPlateAffixPosition(position); });
    }
    colorTag_ = new ModeColorTagMenuCard(
        [this](std::optional<int> tag) { edit([tag](auto& options) { options.colorTag = tag; }); },
        this);
    menus->addWidget(position_);
    menus->addWidget(colorTag_);
    stack->addLayout(menus);

    naming_ = new ModeNamingCard(
        "",
        {.writeText =
             [this](const std::string& text) {
                 // Capturing the text by reference is fine here, because edit runs the change
                 // before it returns.
                 edit([&text](auto& options) { options.affixText = text; });
             },
         .writeEnabled =
             [this](bool on) { edit([on](auto& options) { options.useAffixNaming = on; }); },
         .toggleNamingToken = namingTokenToggle(modes, CaptureMode::plates)},
        false, this);
    stack->addWidget(naming_);

    // Cancel never stops the protocol.
    actions_ = new ModeActionRow(
        std::move(close), [&modes] { modes.togglePlateProtocol(); }, this);
    stack->addWidget(actions_);

    // Set up after all the cards exist, because refresh uses every one of them. The direct call
    // that follows fills them for the first time.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

PlateProtocolPopoverContent::~PlateProtocolPopoverContent() {
    // Ends the observation while the cards still exist. Qt deletes child widgets later, in the
    // base class destructor, and a refresh in between would reach a partly destroyed widget.
    onScreenRefresh_.reset();
}

void PlateProtocolPopoverContent::edit(const std::function<void(PlateCaptureOptions&)>& change) {
    // Works on a copy and hands the whole set back, so a change to one option carries the others
    // over unchanged and the stored state is written only through the setter.
    auto options = viewModel_.captureModes().state().plateCaptureOptions;
    change(options);
    viewModel_.captureModes().setPlateCaptureOptions(std::move(options));
}

void PlateProtocolPopoverContent::refresh() {
    auto& modes = viewModel_.captureModes();
    const auto& state = modes.state();
    const auto& options = state.plateCaptureOptions;
    const QColor accent = captureModeAccent(viewModel_);
    showModePresets(*header_, modes, CaptureMode::plates);
    // The banner stays in the layout and is only hidden, so the cards below it move up while the
    // protocol is off.
    banner_->setVisible(state.plateProtocolActive);
    position_->setValue(qt(plateAffixPositionText(options.affixPosition)));
    colorTag_->setColorTag(options.colorTag);
    const bool naming = options.useAffixNaming;
    // A token shows as active only when naming is switched on and the template contains it. With
    // naming off both show as inactive, even if the text still holds them.
    naming_->setState({.text = options.affixText,
                       .enabled = naming,
                       .accent = accent,
                       .tokens = {{.title = "[PLATE]",
                                   .isActive = naming && modes.plateTemplateHasPlateToken(),
                                   .action = [&modes] { modes.togglePlateToken(); }},
                                  {.title = "[COUNTER]",
                                   .isActive = naming && modes.plateTemplateHasCounterToken(),
                                   .action = [&modes] { modes.togglePlateCounterToken(); }}}});
    actions_->setAccent(accent);
    actions_->setStartTitle(state.plateProtocolActive ? QStringLiteral("Stop")
                                                      : QStringLiteral("Start"));
    // Depends only on whether a workflow is running, whichever title the button has.
    actions_->setStartDisabled(state.workflowRunning);
}

}  // namespace lumora::ui

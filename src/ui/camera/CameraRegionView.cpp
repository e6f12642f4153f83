/*
 * Draws the camera summary as one large button and opens the assignment popover from it. The view
 * keeps no camera data: refresh() reads the view model again and rewrites the labels, both on the
 * model's changes, through OnScreenRefresh, and after a change of scale. applyScales() sets the
 * lengths and refresh() the fonts, so a new scale needs both. The open state is held in
 * isShowingCameraPopover_, which this view and the popover's open flag writer both set.
 */
#include "ui/camera/CameraRegionView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopover.h"
#include "ui/camera/CameraPopoverRefresh.h"
#include "ui/camera/CameraPopoverTexts.h"
#include "ui/camera/LinkHealthPressureGauge.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockRegion.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr double disabledOpacity = 0.38;
constexpr int labelHeight = 46;

// The region's button draws no chrome of its own: its label is the whole of it.
class PlainButton final : public QAbstractButton {
public:
    explicit PlainButton(QWidget* parent) : QAbstractButton(parent) {}
    // The size follows the label's layout. Without a layout it is an invalid size, which Qt takes
    // as no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    // QAbstractButton leaves paintEvent() pure virtual, so it has to be defined; the child widgets
    // paint themselves.
    void paintEvent(QPaintEvent*) override {}
};

FittedLabel* fittedLabel(double opacity, double minimumScale, QWidget* parent) {
    auto* label = new FittedLabel(parent);
    label->setColour(white(opacity));
    label->setMinimumScale(minimumScale);
    // Leaves the label out of mouse handling, so a press on the text lands on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QHBoxLayout* row() {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

}  // namespace

// button_ is made before the parts that take it as their parent. chevron_ and the layouts get
// their values in the body, and region_ is null until the button's label is complete, so
// applyScales() must not run before then.
CameraRegionView::CameraRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                                   QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      region_(nullptr),
      button_(new PlainButton(nullptr)),
      dimming_(new QGraphicsOpacityEffect(button_)),
      nameLine_(fittedLabel(0.78, 0.72, button_)),
      addressLine_(fittedLabel(0.42, 0.68, button_)),
      assignHint_(fittedLabel(0.44, 0.76, button_)),
      connectionDot_(new ConnectionDot(button_)),
      statusWord_(fittedLabel(0.52, 0.82, button_)),
      meter_(new CameraLinkHealthMeter(CameraLinkHealthMeter::Size::mini, button_)),
      popover_(new Popover(button_, PopoverEdge::bottom)),
      popoverContent_(new CameraPopover(viewModel)) {
    setObjectName(QStringLiteral("CameraRegionView"));
    button_->setObjectName(QStringLiteral("CameraRegionButton"));
    // The effect covers the button's children too, so a single opacity dims the whole label.
    button_->setGraphicsEffect(dimming_);
    button_->setFixedHeight(labelHeight);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameLine_->setObjectName(QStringLiteral("CameraNameLine"));
    addressLine_->setObjectName(QStringLiteral("CameraAddressLine"));
    assignHint_->setObjectName(QStringLiteral("CameraAssignHint"));
    assignHint_->setText(QStringLiteral("Assign Camera"));
    statusWord_->setObjectName(QStringLiteral("CameraStatusWord"));
    meter_->setAccessibleLabel(QStringLiteral("Camera link health"));

    names_ = new QVBoxLayout;
    names_->setContentsMargins(0, 0, 0, 0);
    names_->addWidget(nameLine_);
    names_->addWidget(addressLine_);
    chevron_ = new QLabel(button_);
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    firstRow_ = row();
    firstRow_->addLayout(names_, 1);
    firstRow_->addWidget(chevron_);

    secondRow_ = row();
    secondRow_->addWidget(assignHint_);
    secondRow_->addWidget(connectionDot_);
    secondRow_->addWidget(statusWord_, 1);
    secondRow_->addStretch(0);
    secondRow_->addWidget(meter_);

    label_ = new QVBoxLayout(button_);
    // Room for the focus mark along the button's edges, clear of the camera's name.
    label_->setContentsMargins(4, 0, 4, 0);
    // This stretch and the equal one at the end centre the two rows in the button's fixed height.
    label_->addStretch(1);
    label_->addLayout(firstRow_);
    label_->addLayout(secondRow_);
    label_->addStretch(1);

    region_ = new DockRegion(QStringLiteral("Camera"), button_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(region_);

    popover_->setContent(popoverContent_);
    // togglePopover() flips this flag, so it has to follow the popover's own open state; with a
    // stale value the next press would ask for the state the popover is already in.
    popover_->setOpenFlagWriter([this](bool open) { isShowingCameraPopover_ = open; });
    connect(popoverContent_, &CameraPopover::contentResized, popover_, [this] {
        if (popover_->isPresented()) {
            popover_->adjustSize();
        }
    });
    connect(button_, &QAbstractButton::clicked, this, [this] { togglePopover(); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Called once by hand because setScales() ignores values equal to the ones held: a first call
    // with 1 and 1 would leave the spacings, the chevron and the meter's size unset.
    applyScales();
    refresh();
}

// Ends the observation before the child widgets go, which QWidget's destructor deletes later, so
// no refresh() can reach them in between.
CameraRegionView::~CameraRegionView() {
    onScreenRefresh_.reset();
}

void CameraRegionView::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        applyScales();
        refresh();
    }
}

// Each length is worked out from its base value, not from the current one, so repeated calls do
// not add up. The typography scale is only handed on to the region here.
void CameraRegionView::applyScales() {
    const double s = stripScale_;
    region_->setScales(s, typographyScale_);
    button_->setFixedHeight(stripScaledLength(labelHeight, s));
    names_->setSpacing(stripScaledLength(1, s));
    firstRow_->setSpacing(stripScaledLength(10, s));
    secondRow_->setSpacing(stripScaledLength(6, s));
    label_->setSpacing(stripScaledLength(4, s));
    // The symbol is a pixmap and has to be drawn again for each scale, at 9 for scale 1 and 18 for
    // scale 2, and for the screen's pixel ratio so that it stays sharp.
    chevron_->setPixmap(symbolPixmap("chevron.down", 9 * s, white(0.36), devicePixelRatioF()));
    meter_->setFixedSize(stripScaledLength(28, s), stripScaledLength(16, s));
}

void CameraRegionView::refresh() {
    const auto& camera = viewModel_.camera();
    const bool hasSession = viewModel_.sessions().currentSessionAssignment().has_value();
    const auto descriptor = camera.currentCameraDescriptor();
    const auto address = camera.currentCameraNetworkDetail();
    const auto status = camera.currentCameraStatus();
    const auto statusWord = cameraRegionStatusWord(status);
    const auto health = camera.currentCameraConnectionHealth();
    const double t = typographyScale_;
    // The typography scale goes into the font first, then the strip's scale is applied to the
    // result. The address line repeats these steps because it is bold, not semi-bold.
    const auto font = [this, t](double size) {
        return stripScaledFont(dockResponsiveFont(size, QFont::DemiBold, t), stripScale_);
    };

    // A disabled button emits no clicked signal, which is what keeps the popover from being opened
    // without a session.
    button_->setEnabled(hasSession);
    dimming_->setOpacity(hasSession ? 1 : disabledOpacity);
    button_->setToolTip(qt(cameraRegionHelpText(hasSession)));

    nameLine_->setText(qt(cameraRegionNameLine(descriptor)));
    // The name gives up a little size, 12.2 instead of 13, when the address line shares the
    // height.
    nameLine_->setFont(font(address ? 12.2 : 13));
    addressLine_->setVisible(address.has_value());
    addressLine_->setText(qt(address.value_or("")));
    addressLine_->setFont(stripScaledFont(dockResponsiveFont(7.6, QFont::Bold, t), stripScale_));
    // Follows the assignment, not the descriptor that the name line is made from.
    assignHint_->setVisible(!camera.hasCurrentCameraAssignment());
    assignHint_->setFont(font(10));
    connectionDot_->setStatus(status);
    statusWord_->setVisible(statusWord.has_value());
    statusWord_->setText(qt(statusWord.value_or("")));
    statusWord_->setFont(font(10));
    meter_->setVisible(health.has_value());
    // Without a health value the hidden meter keeps its last reading.
    if (health) {
        meter_->setHealth(*health);
    }
}

// The flag is read again after the change, as the popover can write it too. The function passed at
// the end is asked later, so it answers with the state at that moment and not with the one at the
// press.
void CameraRegionView::togglePopover() {
    setShowingCameraPopover(!isShowingCameraPopover_);
    if (!isShowingCameraPopover_) {
        return;
    }
    refreshDetectedCamerasAfterOpening(runLoop_, viewModel_, this,
                                       [this] { return isShowingCameraPopover_; });
}

// The flag is set first, so code that setPresented() runs already sees the new state.
void CameraRegionView::setShowingCameraPopover(bool showing) {
    isShowingCameraPopover_ = showing;
    popover_->setPresented(showing);
}

}  // namespace lumora::ui

/*
 * Shows the current camera as one tile and opens the camera popover from it. View model changes
 * run refresh(), which condenses the session and camera state into a single description, copies it
 * into the labels and then lays them out by hand. Clicks take another path: togglePopover() flips
 * `isShowingCameraPopover_`, presents the popover to match and, on opening, starts a refresh of
 * the detected cameras. The popover writes to the same flag, so the view and the popover share one
 * record of being open.
 */
#include "ui/side/SideCameraRegionView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopover.h"
#include "ui/camera/CameraPopoverRefresh.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideRegionTexts.h"
#include "ui/side/SideTextLines.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int sideCameraTileHeight = 62;
constexpr double sideCameraLineSpacing = 3;
constexpr double sideCameraPadding = 4;

// The tile's surface: the control fill under a hairline border; its lines are child labels.
class SideCameraTile final : public QAbstractButton {
public:
    SideCameraTile(int width, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SideCameraTile"));
        setFocusPolicy(Qt::TabFocus);
        // With the size fixed, the lines need a new layout only when their content changes, so
        // refresh() is where layoutContent() gets called.
        setFixedSize(width, sideCameraTileHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintControlSurface(painter, rect());
    }
};

// Creates a line with the settings the tile's texts share. Position and size are left to
// layoutContent(), and the text to the caller.
FittedLabel* sideCameraLine(const QString& objectName, const QFont& font, double opacity,
                            double minimumScale, QWidget* parent) {
    auto* label = new FittedLabel(parent);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setColour(white(opacity));
    label->setMinimumScale(minimumScale);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

// The effect, the dot, the lines and the popover are all built on `tile_`, so it must be declared
// ahead of them: members are initialised in declaration order. `header_` starts null and is
// created in the body, where its letter-spaced font is prepared.
SideCameraRegionView::SideCameraRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                                           int width, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      tile_(new SideCameraTile(width, this)),
      dimming_(new QGraphicsOpacityEffect(tile_)),
      header_(nullptr),
      connectionDot_(new ConnectionDot(tile_)),
      nameLine_(sideCameraLine(QStringLiteral("SideCameraName"), systemFont(8.8, QFont::Bold), 0.82,
                               0.58, tile_)),
      networkLine_(sideCameraLine(QStringLiteral("SideCameraNetwork"), systemFont(6.6, QFont::Bold),
                                  0.42, 0.55, tile_)),
      assignmentLine_(sideCameraLine(QStringLiteral("SideCameraAssignment"),
                                     systemFont(7.5, QFont::DemiBold), 0.44, 1, tile_)),
      popover_(new Popover(tile_, PopoverEdge::right)),
      popoverContent_(new CameraPopover(viewModel)) {
    setObjectName(QStringLiteral("SideCameraRegionView"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tile_, 0, Qt::AlignHCenter);
    // An effect on the tile also covers its child widgets, so one opacity dims the surface, the
    // lines and the dot together.
    tile_->setGraphicsEffect(dimming_);

    auto headerFont = systemFont(8, QFont::Bold);
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    // The caption reads upper-case whatever the translation's letter case.
    header_ = sideCameraLine(QStringLiteral("SideCameraHeader"), headerFont, 0.48, 1, tile_);
    header_->setText(QStringLiteral("Cam").toUpper());
    nameLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    popover_->setObjectName(QStringLiteral("SideCameraPopover"));
    popover_->setContent(popoverContent_);
    // Lets the popover record its own opening and closing. togglePopover() flips this flag, so if
    // it stayed true after the popover had closed, the next click would close instead of open.
    popover_->setOpenFlagWriter([this](bool open) { isShowingCameraPopover_ = open; });
    connect(popoverContent_, &CameraPopover::contentResized, popover_, [this] {
        // Content may change size while the popover is closed; the frame is adjusted only while it
        // is presented.
        if (popover_->isPresented()) {
            popover_->adjustSize();
        }
    });
    connect(tile_, &QAbstractButton::clicked, this, [this] { togglePopover(); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Fills the lines at once, as they have no text and no geometry before the first refresh.
    refresh();
}

SideCameraRegionView::~SideCameraRegionView() {
    // The callback writes to the labels and the dot, so it is cut off before they are destroyed.
    onScreenRefresh_.reset();
}

double SideCameraRegionView::tileOpacity() const {
    // Read back from the effect, so it cannot differ from what is drawn.
    return dimming_->opacity();
}

void SideCameraRegionView::refresh() {
    const auto& camera = viewModel_.camera();
    const auto shown = sideCameraTile(
        {.hasSessionAssignment = viewModel_.sessions().currentSessionAssignment().has_value(),
         .camera = camera.currentCameraDescriptor(),
         .networkDetail = camera.currentCameraNetworkDetail(),
         .hasCameraAssignment = camera.hasCurrentCameraAssignment()});
    tile_->setEnabled(shown.isEnabled);
    dimming_->setOpacity(shown.opacity);
    tile_->setToolTip(qt(shown.helpText));
    nameLine_->setText(qt(shown.name));
    nameLine_->setMaximumLines(shown.nameMaximumLines);
    // Both the visibility and the texts must be set before layoutContent(), which measures the
    // texts and tests whether this line is hidden.
    networkLine_->setVisible(shown.networkDetail.has_value());
    networkLine_->setText(qt(shown.networkDetail.value_or("")));
    assignmentLine_->setText(qt(shown.assignmentLine));
    connectionDot_->setStatus(camera.currentCameraStatus());
    layoutContent();
}

// The header row, the name, the address and the assignment line stand 3 apart as one block
// centred in the tile.
void SideCameraRegionView::layoutContent() {
    // A tile 70 wide gives lines of 62; a tile narrower than 8 gives 0, not a negative width.
    const double lineWidth = std::max(0.0, tile_->width() - 2 * sideCameraPadding);
    const auto heightOf = [lineWidth](FittedLabel& label, int maximumLines) {
        // The fitted font follows the width alone; the height is placed below.
        label.resize(static_cast<int>(lineWidth), label.height());
        const QFont font = label.fittedFont();
        return sideLinesHeight(font,
                               sideWrappedLineCount(label.text(), font, lineWidth, maximumLines));
    };
    const int headerHeight = sideLinesHeight(header_->fittedFont(), 1);
    // The name may wrap to two lines only when no network line needs the room. This limit is
    // worked out apart from the `nameMaximumLines` that refresh() gives the label, so the two have
    // to agree.
    const int nameHeight = heightOf(*nameLine_, networkLine_->isHidden() ? 2 : 1);
    const int networkHeight = networkLine_->isHidden() ? 0 : heightOf(*networkLine_, 1);
    const int assignmentHeight = sideLinesHeight(assignmentLine_->fittedFont(), 1);
    double block = headerHeight + sideCameraLineSpacing + nameHeight + sideCameraLineSpacing +
                   assignmentHeight;
    if (networkHeight > 0) {
        block += networkHeight + sideCameraLineSpacing;
    }
    double y = (tile_->height() - block) / 2;

    // "CAM" and the dot, 4 apart, centred together.
    const QSize dot = connectionDot_->sizeHint();
    const double headerWidth = header_->sizeHint().width();
    const double rowWidth = headerWidth + 4 + dot.width();
    // In a tile 70 wide, a caption of 20 and a dot of 6 make a row of 30, which starts at 20 and
    // puts the dot at 44.
    const double rowLeft = (tile_->width() - rowWidth) / 2;
    header_->setGeometry(QRectF(rowLeft, y, headerWidth, headerHeight).toRect());
    connectionDot_->setGeometry(QRectF(rowLeft + headerWidth + 4,
                                       y + (headerHeight - dot.height()) / 2.0, dot.width(),
                                       dot.height())
                                    .toRect());
    y += headerHeight + sideCameraLineSpacing;
    // Advances `y` past the label and the gap, so the calls must run from top to bottom. The gap
    // added after the last line is not used.
    const auto place = [&](FittedLabel& label, int height) {
        label.setGeometry(QRectF(sideCameraPadding, y, lineWidth, height).toRect());
        y += height + sideCameraLineSpacing;
    };
    place(*nameLine_, nameHeight);
    // The same test as for the block's height above; if they differed, the column would no longer
    // be centred.
    if (networkHeight > 0) {
        place(*networkLine_, networkHeight);
    }
    place(*assignmentLine_, assignmentHeight);
}

void SideCameraRegionView::togglePopover() {
    // The flag changes first, then the popover is made to match it.
    isShowingCameraPopover_ = !isShowingCameraPopover_;
    popover_->setPresented(isShowingCameraPopover_);
    if (isShowingCameraPopover_) {
        // Runs on opening only. The function passed in reads the flag at the time it is called, so
        // it reports a popover that has closed in the meantime.
        refreshDetectedCamerasAfterOpening(runLoop_, viewModel_, this,
                                           [this] { return isShowingCameraPopover_; });
    }
}

}  // namespace lumora::ui

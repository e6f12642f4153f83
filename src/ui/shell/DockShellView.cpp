/*
 * Shows the five regions of the dock either as one scaled row or as a scrolling column, and lays
 * the launch overlay, the camera notice and the status line over or beside them. A change in the
 * view model, a resize and the end of the sidebar's shape wait each run refresh(), which reads the
 * dock edge, shows the matching layout and then brings overlay, notice, status line and focus up
 * to date, in that order. Sidebar regions are mostly made and dropped with their layout, while the
 * strip's live as long as the view. Work handed to the run loop holds alive_ weakly and does
 * nothing once the view is being destroyed.
 */
#include "ui/shell/DockShellView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/QtLiteralText.h"
#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/camera/CameraRegionView.h"
#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/kit/DockDivider.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/MenuKeyboardFocus.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/ReturnActivatesButtons.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/WindowDragHandle.h"
#include "ui/session/SessionRegionView.h"
#include "ui/sets/SetRegionView.h"
#include "ui/shell/CameraNoticeBanner.h"
#include "ui/shell/DockBannerBackground.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/shell/SidebarScrollIndicator.h"
#include "ui/shell/StatusLineView.h"
#include "ui/shell/StripRegionPlace.h"
#include "ui/shell/WindowBehaviorMenuModel.h"
#include "ui/side/SideCameraRegionView.h"
#include "ui/side/SideSessionRegionView.h"
#include "ui/side/SideSetRegionView.h"
#include "ui/side/SideUtilityPanelRegionView.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Gives the name a screen reader is told, which is what the two layouts have in common. A control
// without an accessible face or name yields an empty string, and placeRedockFocus() takes an empty
// name to mean that no focus is waiting.
QString redockControlName(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// The two layouts name some of the same controls in other capitals (the strip's "CAPTURE MODE"
// tab, the sidebar's "Capture Mode" section).
QWidget* controlNamed(QWidget& view, const QString& name) {
    // When several controls share the name, the first in reading order takes it.
    for (QWidget* control : inReadingOrder(view, takesTabFocus)) {
        if (redockControlName(*control).compare(name, Qt::CaseInsensitive) == 0) {
            return control;
        }
    }
    return nullptr;
}

// Regions made anew show their controls over a few passes of the loop.
constexpr int redockFocusPasses = 4;

constexpr double noticeLifetime = 6;
// How long a sidebar waits for its window to take the upright shape before it makes its regions
// in whatever shape the window has.
constexpr double sidebarShapeWait = 0.25;
constexpr int overlayFadeMilliseconds = 180;
constexpr double stripVerticalPadding = 8;
constexpr double dividerHeight = 50;

struct RegionName {
    const char* objectName;
    const char* caption;
    // Height of the empty place in the sidebar column until the region draws itself.
    int sidebarHeight;
};

// The position in this table is the region's index everywhere: in both region arrays, in the
// widths of layoutStrip() and in the literal indexes 0 to 4 used below. Moving an entry means
// changing all of those together.
constexpr RegionName regionNames[] = {
    {"SetRegion", "Set", 150},
    {"CameraRegion", "Camera", 130},
    {"CameraSettingsRegion", "Camera Settings", 230},
    {"UtilityPanelRegion", "Utility", 260},
    {"SessionRegion", "Session", 300},
};

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// A ticked choice is told to a screen reader as checked, the others as checkable; the symbol
// still shows which is ticked.
void markAsChoice(QAction& action, bool isCurrent) {
    action.setCheckable(true);
    action.setChecked(isCurrent);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order of this list. The
// indicator needs sidebar_, the opacity effect needs overlay_, the fade needs the effect and the
// utility region needs strip_, so those declarations must stay ahead of their users.
DockShellView::DockShellView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                             platform::NotificationCenter& notificationCenter,
                             std::function<void()> requestQuit, double dockHeight, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      notificationCenter_(notificationCenter),
      requestQuit_(std::move(requestQuit)),
      dockHeight_(dockHeight),
      background_(new DockBannerBackground(this)),
      strip_(new QWidget(this)),
      sidebar_(new QScrollArea(this)),
      sidebarColumn_(new QWidget),
      sidebarIndicator_(new SidebarScrollIndicator(*sidebar_, this)),
      overlay_(new LaunchEstablishmentOverlay(this)),
      overlayOpacity_(new QGraphicsOpacityEffect(overlay_)),
      overlayFade_(new QPropertyAnimation(overlayOpacity_, "opacity", this)),
      notice_(
          new CameraNoticeBanner([this] { viewModel_.recall().clearSetRecallWarning(); }, this)),
      statusLine_(new StatusLineView(runLoop, *this)),
      cameraRegion_(new CameraRegionView(viewModel, runLoop)),
      utilityRegion_(new UtilityPanelRegionView(viewModel_, strip_)) {
    setObjectName(QStringLiteral("DockShellView"));
    markAsWindowDragHandle(*this);
    pressFocusedButtonOnReturn(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    strip_->setObjectName(QStringLiteral("DockStrip"));
    markAsWindowDragHandle(*strip_);
    strip_->setAttribute(Qt::WA_TranslucentBackground);
    // The places of both layouts are made once and stay; only the views inside most of the
    // sidebar's places come and go.
    for (std::size_t index = 0; index < stripRegions_.size(); ++index) {
        const auto& name = regionNames[index];
        stripRegions_[index] = new StripRegionPlace(name.objectName, name.caption, strip_);
        sidebarRegions_[index] =
            new StripRegionPlace(name.objectName, name.caption, sidebarColumn_);
        // A region that grows or shrinks (an accordion section opening) asks for a new layout.
        sidebarRegions_[index]->installEventFilter(this);
    }
    // Drawn over its place, which stays hidden: a reader entering it hears the region's name
    // from the region itself.
    markAsGroup(*utilityRegion_, QString::fromLatin1(regionNames[3].caption));
    stripRegions_[1]->setView(cameraRegion_);
    stripRegions_[0]->setView(new SetRegionView(viewModel_, runLoop_));
    stripRegions_[4]->setView(new SessionRegionView(viewModel_));
    stripRegions_[2]->setView(
        new CameraSettingsRegionView(viewModel_, runLoop_, CameraSettingsRegionLayout::horizontal));
    // The only sidebar view made here. It is kept through every re-dock, so makeSidebarRegions()
    // and dropSidebarRegions() both pass over index 2.
    sidebarRegions_[2]->setView(
        new CameraSettingsRegionView(viewModel_, runLoop_, CameraSettingsRegionLayout::sideStrip));
    for (std::size_t index = 0; index < stripDividers_.size(); ++index) {
        stripDividers_[index] = new DockDivider(strip_);
        sidebarDividers_[index] = new SideDockDivider(sidebarColumn_);
    }
    sidebar_->setObjectName(QStringLiteral("DockSidebar"));
    sidebar_->setFrameShape(QFrame::NoFrame);
    // The sidebar's controls take the keyboard; the area that scrolls them is no stop of its own.
    sidebar_->setFocusPolicy(Qt::NoFocus);
    sidebar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column was made without a parent; the scroll area becomes its owner here.
    sidebar_->setWidget(sidebarColumn_);
    // A scroll area makes its widget fill its own background, which would hide the panel that
    // background_ draws behind the sidebar.
    sidebar_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: transparent; }"));
    markAsWindowDragHandle(*sidebarColumn_);

    // Full opacity matches overlayWanted_, which starts as true. If no launch is running at the
    // first refresh, the overlay therefore fades out from 1 like any other time.
    overlay_->setGraphicsEffect(overlayOpacity_);
    overlayOpacity_->setOpacity(1);
    overlayFade_->setDuration(overlayFadeMilliseconds);
    overlayFade_->setEasingCurve(QEasingCurve::OutCubic);
    // The same animation fades in and out, so its end hides the overlay only when it is no longer
    // wanted.
    connect(overlayFade_, &QPropertyAnimation::finished, this, [this] {
        if (!overlayWanted_) {
            overlay_->hide();
        }
    });
    // Without an explicit hide the banner would appear together with its parent, and
    // isNoticeShown() would answer true before there was any notice.
    notice_->hide();

    // This comes last because refresh() touches the regions, dividers, overlay, notice and status
    // line made above.
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

// The flag goes down first, so a callback that still manages to lock alive_ while the members are
// being torn down finds it false. Later ones fail to lock it at all.
DockShellView::~DockShellView() {
    *alive_ = false;
    noticeTimer_.cancel();
    sidebarShapeTimer_.cancel();
}

// Answers false from the moment the fade-out begins, although the overlay can still be seen for up
// to 180 milliseconds, and also while the window itself is hidden.
bool DockShellView::isOverlayShown() const {
    return overlayWanted_ && overlay_->isVisible();
}

// Asks whether the banner was explicitly hidden, not whether it is on screen, so the answer is the
// same while the window is hidden. refresh() relies on this when it runs before the first show.
bool DockShellView::isNoticeShown() const {
    return !notice_->isHidden();
}

void DockShellView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A focus that could not be placed while the view was hidden gets its chance now.
    placeRedockFocus(redockFocusPasses);
    if (hasStartedLaunch_) {
        return;
    }
    // Set before posting, so hiding and showing the window again never starts a second launch. The
    // start is posted so that it runs after this show event has been dealt with.
    hasStartedLaunch_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto* model = &viewModel_;
    runLoop_.post([alive, model] {
        if (auto live = alive.lock(); live && *live) {
            model->launch().startLaunchEstablishment();
        }
    });
}

// A new size can change the strip's scale, the sidebar's column width and the places of overlay
// and notice, so everything is laid out again.
void DockShellView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void DockShellView::refresh() {
    const auto edge = viewModel_.settings().state().orvoSettings.dockEdge;
    background_->setEdge(edge);
    background_->setGeometry(rect());
    const bool vertical = isVertical(edge);
    // The strip being visible while the edge is vertical, or hidden while it is horizontal, means
    // the layout shown is the wrong one. With the strip showing and the edge just set to left,
    // both sides are true and the switch begins. isVisibleTo() leaves the window's own visibility
    // out of it, so this also works before the first show.
    if (strip_->isVisibleTo(this) == vertical) {
        // The focus has to be read before the calls below hide the control that holds it.
        if (isVisible()) {
            takeRedockFocus();
        }
        // What the change says comes after the flood of the new layout's controls.
        statusLine_->waitForLayout();
    }
    strip_->setVisible(!vertical);
    sidebar_->setVisible(vertical);
    sidebarIndicator_->setVisible(vertical);
    if (vertical) {
        makeSidebarRegions(rounded(sidebarContentWidth(width())));
        layoutSidebar();
    } else {
        dropSidebarRegions();
        layoutStrip();
    }
    updateOverlay();
    updateNotice();
    // Follows updateOverlay() and updateNotice() because it passes on what those two have just
    // decided.
    statusLine_->follow(viewModel_, overlayWanted_ || isNoticeShown(), edge);
    placeRedockFocus(redockFocusPasses);
}

// Remembers the name and region of the focused control before its layout is hidden. If nothing in
// this view has the focus, a name still waiting from an earlier switch is kept, so two quick edge
// changes do not lose it.
void DockShellView::takeRedockFocus() {
    QWidget* focused = window()->focusWidget();
    if (focused == nullptr || !isAncestorOf(focused)) {
        return;
    }
    redockFocus_ = redockControlName(*focused);
    redockRegion_.reset();
    for (std::size_t index = 0; index < stripRegions_.size(); ++index) {
        // Both layouts are searched, since the switch can go either way. A control outside all
        // regions leaves redockRegion_ empty.
        if (regionPlace(index, false)->isAncestorOf(focused) ||
            regionPlace(index, true)->isAncestorOf(focused)) {
            redockRegion_ = index;
        }
    }
    // Hidden with the layout it belongs to, the control would hand the focus on to a neighbour,
    // and a reader would hear it land there before it reaches the control of the same name.
    focused->clearFocus();
}

// Looks for the remembered control, trying again on later turns of the run loop. Starting with 4
// passes it searches at most five times (4, 3, 2, 1, 0) before it settles for another control.
// Each refresh may start a chain of its own; the first to finish clears the name, and the others
// then stop at the check for an empty one.
void DockShellView::placeRedockFocus(int passesLeft) {
    // The new layout's controls take the focus once they are made and shown: an edge change
    // hides the whole strip while its window changes shape.
    if (redockFocus_.isEmpty() || !isVisible() || sidebarShapeTimer_.isActive()) {
        return;
    }
    QWidget* control = controlNamed(*this, redockFocus_);
    if (control == nullptr && passesLeft > 0) {
        std::weak_ptr<bool> alive = alive_;
        runLoop_.post([this, alive, passesLeft] {
            if (auto live = alive.lock(); live && *live) {
                placeRedockFocus(passesLeft - 1);
            }
        });
        return;
    }
    // A control the other layout has not (the camera button, a tile of the sidebar's own): the
    // keyboard stays in the same region, else goes to the strip's first control.
    const bool vertical = isVertical(viewModel_.settings().state().orvoSettings.dockEdge);
    if (control == nullptr && redockRegion_) {
        control = firstControl(*regionPlace(*redockRegion_, vertical));
    }
    if (control == nullptr) {
        control = firstControl(*this);
    }
    // Cleared even when no control was found, so later refreshes do not pull the focus away from
    // wherever the user has moved it.
    redockFocus_.clear();
    if (control != nullptr && window()->focusWidget() != control) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

// Maps an index to the widget that holds the region's controls. The strip's place 3 is hidden and
// has no controls, so the region drawn over it stands in for it. An index above 4 throws from
// at().
QWidget* DockShellView::regionPlace(std::size_t index, bool sidebar) const {
    if (sidebar) {
        return sidebarRegions_.at(index);
    }
    // The utility region is drawn over its place.
    return index == 3 ? static_cast<QWidget*>(utilityRegion_) : stripRegions_.at(index);
}

void DockShellView::layoutStrip() {
    // The namespace is spelled out because the member function stripGeometry() would otherwise
    // hide the free function of that name.
    geometry_ =
        lumora::stripGeometry(width(), height(), dockHeight_, viewModel_.state().dockVisualScale);
    const auto& widths = geometry_.widths;
    const double s = geometry_.stripScale;
    const double stripWidth = widths.requiredWidth * s;
    const double stripHeight = dockHeight_ * s;
    // Centres the scaled row in the window. With a dock height of 82 and a scale of 0.5 the row is
    // 41 high, and in a window 82 high its top is 20.5, rounded to 21.
    strip_->setGeometry(rounded((width() - stripWidth) / 2), rounded((height() - stripHeight) / 2),
                        rounded(stripWidth), rounded(stripHeight));

    // From here x and all sizes are unscaled and are multiplied by s only when a widget is placed.
    // A dock height of 82 leaves 66 for the regions.
    const double regionHeight = dockHeight_ - 2 * stripVerticalPadding;
    const double regionWidths[] = {widths.setWidth, widths.cameraWidth, widths.cameraSettingsWidth,
                                   widths.utilityWidth, widths.sessionWidth};
    double x = widths.horizontalPadding;
    for (std::size_t index = 0; index < stripRegions_.size(); ++index) {
        auto* place = stripRegions_[index];
        // The width is the difference of two rounded edges, not a rounded width, so a region ends
        // exactly where its divider starts. At scale 0.5 with x 11 and width 101 the edges are 6
        // and 56, giving 50; rounding 50.5 by itself would give 51 and run one pixel over the
        // divider.
        place->setGeometry(rounded(x * s), rounded(stripVerticalPadding * s),
                           rounded((x + regionWidths[index]) * s) - rounded(x * s),
                           rounded(regionHeight * s));
        place->setScales(s, geometry_.typographyScale);
        x += regionWidths[index];
        if (index < stripDividers_.size()) {
            // Centred in the dock height: (82 - 50) / 2 puts it at 16 before scaling. Its
            // thickness is kept at 1 or more, since a scale of 0.4 would round to 0 and the line
            // would vanish.
            stripDividers_[index]->setGeometry(rounded(x * s),
                                               rounded((dockHeight_ - dividerHeight) / 2 * s),
                                               std::max(1, rounded(s)), rounded(dividerHeight * s));
            x += 1;
        }
    }
    // The values the regions are built with.
    const double L = geometry_.logicalWidth;
    cameraRegion_->setScales(s, geometry_.typographyScale);
    stripRegions_[2]->setProperty("fieldWidth", widths.fieldWidth);
    stripRegions_[3]->setProperty("compact", usesCompactUtilityPanel(L));
    stripRegions_[3]->hide();
    // Place and region are both children of strip_, so the geometry can be copied without
    // converting coordinates. The place has to be laid out first, even though it is hidden.
    utilityRegion_->setGeometry(stripRegions_[3]->geometry());
    utilityRegion_->setCompact(usesCompactUtilityPanel(L));
    utilityRegion_->setScales(s, geometry_.typographyScale);
    stripRegions_[4]->setProperty("tileWidth", widths.sessionTileWidth);
    stripRegions_[4]->setProperty("cardSpacing", 3.0);
    stripRegions_[4]->setProperty("usesCompactFormatTypography", usesCompactFormatTypography(L));
    // The casts below give null for a place without a view or with a view of another type, and the
    // values are then not passed on.
    if (auto* settings = qobject_cast<CameraSettingsRegionView*>(stripRegions_[2]->view())) {
        settings->setFieldWidth(widths.fieldWidth);
        settings->setScales(s, geometry_.typographyScale);
    }
    if (auto* set = qobject_cast<SetRegionView*>(stripRegions_[0]->view())) {
        set->setScales(s, geometry_.typographyScale);
    }
    if (auto* session = qobject_cast<SessionRegionView*>(stripRegions_[4]->view())) {
        session->setScales(s, geometry_.typographyScale);
        session->setUsesCompactFormatTypography(usesCompactFormatTypography(L));
    }
}

// Stacks the regions and dividers from the top and sizes the column to fit. Runs from refresh()
// and again whenever a sidebar region asks for a new layout, so it must not depend on what
// changed.
void DockShellView::layoutSidebar() {
    const double columnWidth = sidebarContentWidth(width());
    // Leaves 10 free above and below; a window less than 20 high gets an area of height 0 instead
    // of a negative one.
    sidebar_->setGeometry(0, 10, width(), std::max(0, height() - 20));
    const int left = std::max(0, rounded((width() - columnWidth) / 2));
    sidebarIndicator_->place(rect(), left + rounded(columnWidth), background_->panelRect());
    // The width goes in before the loop reads the view's size hint, so a hint that depends on it
    // is up to date.
    if (auto* settings = qobject_cast<CameraSettingsRegionView*>(sidebarRegions_[2]->view())) {
        settings->setFieldWidth(columnWidth);
    }
    // The running top edge. An undrawn first region of height 150 sits at 10, its divider at 167
    // and the next region at 175.
    int y = 10;
    for (std::size_t index = 0; index < sidebarRegions_.size(); ++index) {
        auto* place = sidebarRegions_[index];
        // A region that draws itself takes the height it needs.
        const int height = place->view() != nullptr ? place->view()->sizeHint().height()
                                                    : regionNames[index].sidebarHeight;
        place->setGeometry(left, y, rounded(columnWidth), height);
        place->setScales(1, 1);
        y += height + 7;
        if (index < sidebarDividers_.size()) {
            sidebarDividers_[index]->setGeometry(left, y, rounded(columnWidth), 1);
            y += 1 + 7;
        }
    }
    sidebarRegions_[2]->setProperty("fieldWidth", columnWidth);
    // y already holds the 7 added after the last region, so 3 more make the bottom margin 10,
    // equal to the top one. The fixed size is what the scroll area takes its scrolling range from.
    sidebarColumn_->setFixedSize(std::max(width(), rounded(columnWidth) + 6), y + 3);
}

void DockShellView::makeSidebarRegions(int columnWidth) {
    // refresh() comes here on every change of the view model. Returning for an unchanged width
    // keeps the regions, and with them the sections the user has opened.
    if (sidebarRegionsWidth_ == columnWidth) {
        return;
    }
    // Docked upright from the strip, the window keeps the strip's shape until its controller
    // gives it the sidebar's a moment later: regions made for the strip's width would be made
    // again for the sidebar's, and a reader told of every control of both.
    if (width() > height() && !sidebarRegionsWidth_ && !sidebarShapeWaited_) {
        // Refreshes during the wait leave the running timer alone, so they cannot put off its end.
        if (!sidebarShapeTimer_.isActive()) {
            std::weak_ptr<bool> alive = alive_;
            sidebarShapeTimer_ = runLoop_.schedule(sidebarShapeWait, 0, false, [this, alive] {
                if (auto live = alive.lock(); live && *live) {
                    sidebarShapeTimer_ = {};
                    // Must be set before refresh(), which would otherwise find the same wide
                    // window and begin another wait.
                    sidebarShapeWaited_ = true;
                    refresh();
                }
            });
        }
        // layoutSidebar() still runs after this and gives the places without a view their heights
        // from regionNames.
        return;
    }
    stopSidebarShapeWait();
    // Noted before the views are made, so a refresh arriving while they are being built returns at
    // the first check.
    sidebarRegionsWidth_ = columnWidth;
    sidebarRegions_[0]->setView(new SideSetRegionView(viewModel_, runLoop_, columnWidth));
    sidebarRegions_[1]->setView(new SideCameraRegionView(viewModel_, runLoop_, columnWidth));
    // A fresh sidebar opens the Capture section.
    sidebarRegions_[3]->setView(
        new SideUtilityPanelRegionView(viewModel_, columnWidth, UtilityPanel::captureMode));
    // A fresh session region opens the Folder section.
    sidebarRegions_[4]->setView(new SideSessionRegionView(viewModel_, columnWidth));
}

// Clearing the flag as well as the timer lets the next turn to an upright edge wait again.
void DockShellView::stopSidebarShapeWait() {
    sidebarShapeTimer_.cancel();
    sidebarShapeWaited_ = false;
}

void DockShellView::dropSidebarRegions() {
    // Done ahead of the check below, because a dock sent back to a horizontal edge during the wait
    // has a timer running but no regions yet.
    stopSidebarShapeWait();
    if (!sidebarRegionsWidth_) {
        return;
    }
    sidebarRegionsWidth_.reset();
    // Index 2 is left out: its view is set only in the constructor and nothing would make it
    // again.
    for (const std::size_t index : {0, 1, 3, 4}) {
        sidebarRegions_[index]->setView(nullptr);
    }
}

// Lays the column out again when one of its regions wants another height. The event is only
// observed and still reaches the region.
bool DockShellView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && sidebar_->isVisibleTo(this) &&
        std::ranges::find(sidebarRegions_, watched) != sidebarRegions_.end()) {
        layoutSidebar();
    }
    return QWidget::eventFilter(watched, event);
}

void DockShellView::updateOverlay() {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const auto& launch = viewModel_.launch().state();
    const bool wanted = launch.isEstablishingAfterLaunch;
    overlay_->setGeometry(rect());
    overlay_->setVertical(isVertical(settings.dockEdge));
    const QColor accent = toQColor(accentColor(settings.themeColor));
    overlay_->setAccent(accent);
    // The focus mark takes its colour here too, so a new theme colour reaches both on the same
    // refresh.
    setFocusMarkAccent(accent);
    overlay_->setMessage(qt(launch.launchEstablishmentMessage));
    overlay_->setProgress(launch.launchEstablishmentProgress);
    overlay_->raise();
    // Nothing has changed, so a fade already under way is left to run; restarting it on each
    // refresh would stretch it out.
    if (wanted == overlayWanted_) {
        if (wanted) {
            overlay_->show();
        }
        return;
    }
    overlayWanted_ = wanted;
    overlayFade_->stop();
    // Starts from the opacity reached so far. If the overlay is wanted again when it has faded to
    // 0.4, it goes from 0.4 back to 1 without a jump.
    overlayFade_->setStartValue(overlayOpacity_->opacity());
    overlayFade_->setEndValue(wanted ? 1.0 : 0.0);
    if (wanted) {
        overlay_->show();
    }
    overlayFade_->start();
}

void DockShellView::updateNotice() {
    // The notice waits in the view model while the overlay covers the strip.
    const std::optional<std::string> visibleNotice =
        viewModel_.launch().state().isEstablishingAfterLaunch
            ? std::nullopt
            : viewModel_.recall().state().setRecallWarning;
    // The timer starts only when the text changes, so refreshes for other reasons do not lengthen
    // the notice's time. A warning held back by the overlay counts as none, so it gets its full 6
    // seconds once the overlay is no longer wanted.
    if (visibleNotice != shownNotice_) {
        shownNotice_ = visibleNotice;
        noticeTimer_.cancel();
        if (visibleNotice) {
            std::weak_ptr<bool> alive = alive_;
            auto* model = &viewModel_;
            noticeTimer_ = runLoop_.schedule(noticeLifetime, 0, false, [alive, model] {
                if (auto live = alive.lock(); live && *live) {
                    // Clears the warning in the model instead of hiding the banner; the banner
                    // goes at the next refresh that finds no warning.
                    model->recall().clearSetRecallWarning();
                }
            });
        }
    }
    if (!visibleNotice) {
        notice_->hide();
        return;
    }
    notice_->setText(qt(*visibleNotice));
    // Keeps 6 free on each side up to a width of 520: a view 300 wide gives 288, one 1200 wide
    // gives 520, and one below 12 gives 0.
    const int noticeWidth = std::min(std::max(0, width() - 12), 520);
    notice_->setFixedWidth(noticeWidth);
    // The height follows from the fixed width and the text, and the move below needs it to keep
    // the banner 6 above the bottom edge.
    notice_->adjustSize();
    notice_->move((width() - notice_->width()) / 2, height() - 6 - notice_->height());
    notice_->show();
    // updateOverlay() raises the overlay on each refresh, so the notice has to be raised after it.
    notice_->raise();
}

QMenu* DockShellView::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto settings = viewModel_.settings().state().orvoSettings;
    const auto model = windowBehaviorMenu(settings.dockEdge, settings.windowStackingMode);
    auto* positions = menu->addMenu(platform::literalTitle(model.dockPositionTitle));
    for (const auto& entry : model.dockPositions) {
        auto* action =
            positions->addAction(symbolIcon(entry.symbol), platform::literalTitle(entry.title));
        markAsChoice(*action, entry.isCurrent);
        // Copied for the handler, because the menu model is local to this function while the menu
        // lives on.
        const auto edge = entry.value;
        connect(action, &QAction::triggered, this,
                [this, edge] { viewModel_.preferences().setDockEdge(edge); });
    }
    menu->addSeparator();
    for (const auto& entry : model.windowBehaviors) {
        auto* action =
            menu->addAction(symbolIcon(entry.symbol), platform::literalTitle(entry.title));
        markAsChoice(*action, entry.isCurrent);
        const auto mode = entry.value;
        connect(action, &QAction::triggered, this,
                [this, mode] { viewModel_.preferences().setWindowStackingMode(mode); });
    }
    menu->addSeparator();
    // Closing and quitting run once the menu is done with the choice: the quit question runs a
    // loop of its own, which inside a reader's press of the item would keep the reader without an
    // answer.
    connect(
        menu->addAction(QStringLiteral("Close Window")), &QAction::triggered, this,
        [this] { notificationCenter_.post(std::string(notifications::closeMainWindowRequested)); },
        Qt::QueuedConnection);
    connect(
        menu->addAction(QStringLiteral("Quit Lumora")), &QAction::triggered, this,
        [this] {
            // Calling an empty std::function throws, so a view made without a quit handler ignores
            // the choice.
            if (requestQuit_) {
                requestQuit_();
            }
        },
        Qt::QueuedConnection);
    if (extendContextMenu_) {
        extendContextMenu_(*menu);
    }
    return menu;
}

void DockShellView::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = makeContextMenu(this);
    // popup() returns while the menu is still open, so the menu deletes itself when closed. The
    // queued choices are delivered to this view, not to the menu, and still arrive after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // Opened from the keyboard, the menu starts on its first item; opened with the mouse, it
    // starts with none chosen.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        activateFirstItem(*menu);
    }
}

void DockShellView::keyPressEvent(QKeyEvent* event) {
    // Shift must be the only modifier; every other combination takes the normal path.
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QWidget* focused = focusWidget();
    // A control of 40 by 20 whose corner is at (100, 30) in this view gives (119, 39). Without a
    // focused control inside the view, the menu opens at the view's centre.
    const QPoint local = focused != nullptr && isAncestorOf(focused)
                             ? focused->mapTo(this, focused->rect().center())
                             : rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, local, mapToGlobal(local));
    contextMenuEvent(&menuEvent);
    event->accept();
}

bool DockShellView::focusNextPrevChild(bool next) {
    return moveFocusInReadingOrder(*this, next);
}

}  // namespace lumora::ui

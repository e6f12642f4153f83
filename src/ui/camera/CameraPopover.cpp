/*
 * Builds the popover's column once, then keeps its two lists in step with the view model.
 * refresh() derives a new content value and compares it with the one in shown_: when the rows
 * would read the same, at most the link health is updated in place, otherwise the old rows are
 * retired and new ones built. A row's command goes to the view model's camera assignments and does
 * not touch the lists itself; they change only through a later refresh().
 */
#include "ui/camera/CameraPopover.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/camera/CameraLinkHealthStrip.h"
#include "ui/camera/CameraPopoverRows.h"
#include "ui/camera/CameraPopoverTexts.h"
#include "ui/camera/LinkHealth.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FocusPlace.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Puts the title in capitals itself, so refresh(), which replaces the text of one of these labels
// later, has to do the same.
QLabel* sectionLabel(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title.toUpper(), parent);
    label->setObjectName(QStringLiteral("CameraPopoverSection"));
    QFont font = systemFont(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    setTextColour(*label, white(0.36));
    label->setContentsMargins(2, 0, 2, 0);
    return label;
}

class PopoverDivider final : public QWidget {
public:
    explicit PopoverDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), white(0.1)); }
};

// Both the rebuild and showHealth() name the row through here, so a name updated in place reads
// like a newly built one.
std::string nameWithHealth(const std::string& title, const CameraConnectionHealth& health) {
    return title + ", link health " + linkHealthAccessibilityValue(linkHealthScore(health));
}

// New rows show at once, so the popover's size counts them before the event loop turns.
void append(QVBoxLayout& list, QWidget* row) {
    list.addWidget(row);
    row->show();
}

}  // namespace

CameraPopover::CameraPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      assignedList_(new QVBoxLayout),
      sectionTitle_(nullptr),
      unassignedList_(new QVBoxLayout) {
    setObjectName(QStringLiteral("CameraPopover"));
    setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(7);
    column->addWidget(new PopoverHeader(QStringLiteral("Camera Assignment"), this));
    // Empty until refresh() fills it, since the wording depends on the session workflow mode.
    sectionTitle_ = sectionLabel(QString(), this);
    column->addWidget(sectionTitle_);
    // The initialiser list made both layouts without a parent; the addLayout() calls below hand
    // them to the column.
    for (auto* list : {assignedList_, unassignedList_}) {
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(7);
    }
    column->addLayout(assignedList_);
    column->addWidget(new PopoverDivider(this));
    column->addWidget(sectionLabel(QStringLiteral("Unassigned Cameras"), this));
    column->addLayout(unassignedList_);

    // Closed, it waits: opening it rebuilds the lists.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // With shown_ still empty, refresh() skips its comparison and builds the lists, so the popover
    // has its size before it is first opened.
    refresh();
}

void CameraPopover::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), toQColor(dockPopoverBackground));
}

void CameraPopover::refresh() {
    const auto& camera = viewModel_.camera();
    const auto health = camera.currentCameraConnectionHealth();
    const auto content = cameraPopoverContent({
        .dualSession = viewModel_.settings().state().orvoSettings.sessionWorkflowMode ==
                       SessionWorkflowMode::multi,
        .currentCamera = camera.currentCameraDescriptor(),
        .assignedCameraDisplays = camera.assignedCameraDisplays(),
        .unassignedCameras = camera.unassignedCameras(),
        .hasDetectedCameras = !camera.state().detectedCameras.empty(),
        .hasCurrentCameraHealth = health.has_value(),
    });
    // The lists are made again only when what they show changes: a rebuild takes the focus
    // from the row the user is on, and a reader says the row again. The link health changes
    // with every sample, so it is shown on the rows in place.
    if (shown_ && showsTheSameRows(shown_->content, content)) {
        // A reading that vanishes under a visible strip does not end here: it turns the row's
        // showsHealth off, the rows differ, and the lists are rebuilt without the strip.
        if (shown_->health != health && health) {
            shown_->health = health;
            // The hint is compared around the update so that a sample which leaves the size alone
            // resizes nothing and emits nothing.
            const QSize before = sizeHint();
            showHealth(*health);
            if (sizeHint() != before) {
                adjustSize();
                emit contentResized();
            }
        }
        return;
    }
    shown_ = ShownLists{content, health};
    // Taken while the old rows still exist; it is restored at the end, when the new rows are in
    // place to receive it.
    const FocusPlace focus = FocusPlace::in(*this);
    sectionTitle_->setText(qt(content.assignedSectionTitle).toUpper());

    // Rows are rebuilt, so a click's own row may go while its signal runs: it goes later.
    auto* model = &viewModel_;
    // The row commands outlive this call, so they capture the slot number, the model pointer and
    // the camera by value.
    const int ownSlot = camera.cameraSlot();
    // takeAt() gives up the layout item, which is deleted at once. The widget remains a child of
    // the popover until deleteLater() takes effect, so it is hidden to keep it out of sight until
    // then.
    const auto retire = [](QVBoxLayout& list) {
        while (auto* item = list.takeAt(0)) {
            if (auto* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    };
    retire(*assignedList_);
    retire(*unassignedList_);
    // The retired widgets live until the event loop turns, so the QPointers would not clear
    // themselves in time, and showHealth() could still write to a row on its way out.
    healthRow_ = nullptr;
    healthStrip_ = nullptr;
    for (const auto& row : content.assigned) {
        // Left empty, a function tells the row to make no button for that command.
        std::function<void()> clearOwn;
        std::function<void()> reassign;
        if (row.canClear) {
            clearOwn = [model, ownSlot] {
                model->cameraAssignments().clearCameraAssignment(ownSlot);
            };
        }
        if (row.canReassign) {
            reassign = [model, camera = row.camera] {
                model->cameraAssignments().assignCamera(camera);
            };
        }
        auto* assigned =
            new CameraAssignedPopoverRow(row.camera, row.setLabel, row.isCurrentSet,
                                         std::move(clearOwn), std::move(reassign), this);
        // A reader says the camera, and how its link holds, where the focus starts: once, on
        // the row's summary, not again as the row around it.
        const std::string title = assignedCameraRowTitle(row.camera, row.setLabel);
        const bool showsHealth = row.showsHealth && health;
        markAsGroup(assigned->summary(), qt(showsHealth ? nameWithHealth(title, *health) : title));
        append(*assignedList_, assigned);
        if (showsHealth) {
            healthRow_ = &assigned->summary();
            // Kept without the health: showHealth() appends the new value to this title each time,
            // and a stored full name would gather one suffix per sample.
            healthRowTitle_ = title;
            healthStrip_ = new CameraLinkHealthStrip(*health, this);
            append(*assignedList_, healthStrip_);
        }
    }
    if (content.assignedEmpty) {
        append(*assignedList_, new CameraEmptyPopoverRow(qt(content.assignedEmpty->title),
                                                         qt(content.assignedEmpty->detail), this));
    }
    for (const auto& unassigned : content.unassigned) {
        append(*unassignedList_,
               new CameraUnassignedPopoverRow(
                   unassigned,
                   [model, unassigned] { model->cameraAssignments().assignCamera(unassigned); },
                   this));
    }
    if (content.unassignedEmpty) {
        append(*unassignedList_,
               new CameraEmptyPopoverRow(qt(content.unassignedEmpty->title),
                                         qt(content.unassignedEmpty->detail), this));
    }
    // The size is settled before the signal, so that a listener reads the new one.
    adjustSize();
    emit contentResized();
    focus.restore(*this);
}

// Either pointer may be null, when no row shows a health or its widget has been destroyed; the
// other is still served.
void CameraPopover::showHealth(const CameraConnectionHealth& health) {
    if (healthStrip_) {
        healthStrip_->setHealth(health);
    }
    if (healthRow_) {
        updateAccessibleName(*healthRow_, qt(nameWithHealth(healthRowTitle_, health)));
    }
}

}  // namespace lumora::ui

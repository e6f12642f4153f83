/*
 * Shows one slot of the scripter store as a button and sends the user's actions back to that
 * store. Store changes and drag enter, leave or drop lead to refresh(), which derives a complete
 * look from the slot, the running slot, the drop state and the theme accent. That look is kept in
 * look_ and pushed to the name, spinner, tooltip, clear action and opacity effect, while
 * paintEvent() draws the face and border from it. Sizes take a separate path: setStripScale()
 * calls applyScale(), which recomputes them from the unscaled metrics.
 */
#include "ui/scripter/ScripterSlotButton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr double scripterSlotButtonCornerRadius = 8;

}  // namespace

ScripterSlotButton::ScripterSlotButton(DockViewModel& viewModel, int slotIndex,
                                       ScripterSlotButtonForm form, QWidget* parent)
    : QAbstractButton(parent),
      viewModel_(viewModel),
      slotIndex_(slotIndex),
      metrics_(scripterSlotButtonMetrics(form)),
      name_(new FittedLabel(this)),
      spinner_(new SmallSpinner(this)),
      clearAction_(new QAction(QStringLiteral("Clear Script"), this)) {
    setObjectName(QStringLiteral("ScripterSlotButton"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // refresh() casts graphicsEffect() to this type without a check, so the effect has to be
    // installed before the first refresh and must not be replaced by one of another kind.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));

    auto* row = new QHBoxLayout(this);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    // applyScale() reads layout(), so it can run only once the row exists.
    applyScale();
    name_->setMaximumLines(metrics_.nameLines);
    name_->setMinimumScale(scripterSlotNameMinimumScale);
    name_->setAlignment(Qt::AlignCenter);
    // Without this the label would take the mouse events meant for the button beneath it.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ignored width keeps a long name from widening the button; the label gets whatever the
    // spinner and margins leave.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name_, 1, Qt::AlignVCenter);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);

    clearAction_->setObjectName(QStringLiteral("ScripterClearScriptAction"));
    auto& scripter = viewModel_.scripter();
    connect(clearAction_, &QAction::triggered, this,
            [&scripter, slotIndex] { scripter.clearSlot(slotIndex); });
    runOnClick(*this, [&scripter, slotIndex] { scripter.runSlot(slotIndex); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

void ScripterSlotButton::refresh() {
    auto& scripter = viewModel_.scripter();
    const auto& storeSlots = scripter.slotList();
    // A slot index outside the store's list leaves the last look in place.
    if (slotIndex_ < 0 || slotIndex_ >= static_cast<int>(storeSlots.size())) {
        return;
    }
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    auto look = scripterSlotButtonLook(storeSlots[static_cast<std::size_t>(slotIndex_)],
                                       scripter.runningSlotID(), isDropTarget_, accent);
    // Equal looks skip the widget updates and the repaint. The first call still applies
    // everything, since a derived look has a help text and the default one has none.
    if (look == look_) {
        return;
    }
    look_ = std::move(look);
    name_->setText(qt(look_.name));
    name_->setColour(white(look_.nameOpacity));
    spinner_->setVisible(look_.showsSpinner);
    setToolTip(qt(look_.helpText));
    setAccessibleName(qt(look_.accessibilityLabel));
    clearAction_->setEnabled(look_.canClear);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(look_.opacity);
    update();
}

void ScripterSlotButton::setDropTarget(bool isDropTarget) {
    if (isDropTarget_ != isDropTarget) {
        isDropTarget_ = isDropTarget;
        refresh();
    }
}

void ScripterSlotButton::setStripScale(double stripScale) {
    if (stripScale_ != stripScale) {
        stripScale_ = stripScale;
        applyScale();
    }
}

void ScripterSlotButton::applyScale() {
    const double s = stripScale_;
    // Fractions are cut, not rounded: a height of 21 at scale 0.9 is 18.9 and becomes 18.
    setFixedHeight(static_cast<int>(metrics_.height * s));
    const int padding = static_cast<int>(metrics_.horizontalPadding * s);
    layout()->setContentsMargins(padding, 0, padding, 0);
    layout()->setSpacing(static_cast<int>(metrics_.spinnerSpacing * s));
    name_->setFont(systemFont(metrics_.nameFontSize * s, QFont::Bold));
}

QSize ScripterSlotButton::sizeHint() const {
    return {60, static_cast<int>(metrics_.height * stripScale_)};
}

void ScripterSlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the path moves in by half the border: 0.75 for a width of 1.5,
    // which keeps the whole stroke inside the widget.
    const double inset = look_.borderWidth / 2;
    const QRectF face = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const auto shape = roundedShape(face, scripterSlotButtonCornerRadius);
    painter.fillPath(shape, toQColor(look_.fill));
    painter.setPen(QPen(toQColor(look_.border), look_.borderWidth));
    painter.drawPath(shape);
}

void ScripterSlotButton::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(clearAction_);
    menu.exec(event->globalPos());
}

void ScripterSlotButton::dragEnterEvent(QDragEnterEvent* event) {
    // Text and other data without URLs are refused here, before the drop look is switched on.
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(true);
}

void ScripterSlotButton::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTarget(false);
    event->accept();
}

void ScripterSlotButton::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the drop look has to end here, also when the drop
    // is then refused.
    setDropTarget(false);
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first file of a drop of several is taken.
    event->acceptProposedAction();
    viewModel_.scripter().dropOnSlot(
        slotIndex_, DroppedItem{.kind = DroppedItem::Kind::url,
                                .value = urls.front().toString(QUrl::FullyEncoded).toStdString()});
}

}  // namespace lumora::ui

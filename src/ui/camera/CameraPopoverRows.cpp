/*
 * Builds the rows that the camera popover stacks in its lists. Each constructor lays out its
 * labels from the wording functions or the given texts and keeps no camera afterwards, so
 * different texts need a new row. Commands come in as functions and are moved into a click: of the
 * whole row for an unassigned camera, of a small button beside the summary for an assigned one.
 */
#include "ui/camera/CameraPopoverRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "camera/values/CameraDisplayNames.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopoverTexts.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

QColor assignedGreen() {
    return toQColor(makeSRGBColor(0.18, 0.82, 0.5));
}

QLabel* textLabel(const QString& text, double size, QFont::Weight weight, double opacity,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(systemFont(size, weight));
    setTextColour(*label, white(opacity));
    return label;
}

// A symbol the size of `pointSize` text in a frame 16 wide.
QLabel* symbolLabel(std::string_view name, double pointSize, const QColor& colour,
                    QWidget* parent) {
    // Both callers pass 10, so the symbol is asked for at 12. The fixed width lines up the texts
    // beside it whatever the symbol's own width, and the pixmap is made for the pixel ratio the
    // label has now.
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(name, pointSize + 2, colour, label->devicePixelRatioF()));
    label->setFixedWidth(16);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The layout has no parent yet: the caller must pass it to addLayout() or setLayout(), which takes
// ownership.
QVBoxLayout* column(int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

CameraAssignedPopoverRow::CameraAssignedPopoverRow(
    const CameraDescriptor& camera, const std::optional<std::string>& assignmentSetLabel,
    bool isCurrentSet, std::function<void()> clear, std::function<void()> reassign, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CameraAssignedPopoverRow"));
    const auto address = cameraAddressLine(camera);
    auto* row = new QHBoxLayout(this);
    const int vertical = address ? 7 : 5;
    // The summary's focus mark runs along its edge: its texts keep clear of it by this much,
    // taken from the row's own margins so that they stay where they were.
    constexpr int markRoom = 4;
    // The summary gives the 4 back inside itself. With an address, 3 here and 4 there keep 7 above
    // the texts; without one, 1 and 4 keep 5; on the left, 5 and 4 keep 9.
    row->setContentsMargins(9 - markRoom, vertical - markRoom, 9, vertical - markRoom);
    row->setSpacing(6);

    summary_ = new QWidget(this);
    summary_->setObjectName(QStringLiteral("CameraRowSummary"));
    // Tab reaches the summary, but a click on it does not move the focus there.
    summary_->setFocusPolicy(Qt::TabFocus);
    auto* content = new QHBoxLayout(summary_);
    content->setContentsMargins(markRoom, markRoom, markRoom, markRoom);
    content->setSpacing(9);
    content->addWidget(symbolLabel("camera.fill", 10, assignedGreen(), summary_));
    auto* texts = column(2);
    auto* title = new FittedLabel(summary_);
    title->setObjectName(QStringLiteral("CameraRowTitle"));
    title->setText(qt(assignedCameraRowTitle(camera, assignmentSetLabel)));
    title->setFont(systemFont(12, QFont::DemiBold));
    title->setColour(white(0.88));
    title->setMinimumScale(0.78);
    texts->addWidget(title);
    if (address) {
        texts->addWidget(textLabel(qt(*address), 8, QFont::Bold, 0.44, summary_));
    }
    auto* status = textLabel(qt(assignedCameraStatusLine(assignmentSetLabel, isCurrentSet)), 9.2,
                             QFont::Medium, 0.42, summary_);
    status->setObjectName(QStringLiteral("CameraRowStatus"));
    texts->addWidget(status);
    // The stretch here, and that of the summary in the row, gives spare width to the texts, which
    // holds the button at the right edge.
    content->addLayout(texts, 1);
    row->addWidget(summary_, 1);

    // The clear command wins if both are given. The popover's content offers them on opposite
    // values of isCurrentSet when it lists several workspaces, so a row there has one or the
    // other. With neither, the summary fills the row.
    if (clear) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("ClearAssignedCameraButton"));
        button->setAutoRaise(true);
        button->setIcon(symbolIcon("xmark.circle", white(0.58)));
        button->setIconSize(QSize(14, 14));
        button->setFixedSize(32, 28);
        button->setToolTip(QStringLiteral("Clear assigned camera"));
        // The opening focus belongs on the summary, not on a button that would clear the camera.
        keepFromFirstFocus(*button);
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        runOnClick(*button, std::move(clear));
        row->addWidget(button);
    } else if (reassign) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("ReassignCameraButton"));
        button->setText(QStringLiteral("Reassign"));
        button->setFont(systemFont(9.5, QFont::Bold));
        button->setToolTip(QStringLiteral("Move this camera to the current session"));
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; color: "
                           "rgba(255, 255, 255, 163); }"));
        runOnClick(*button, std::move(reassign));
        row->addWidget(button);
    }
}

CameraUnassignedPopoverRow::CameraUnassignedPopoverRow(const CameraDescriptor& camera,
                                                       std::function<void()> assign,
                                                       QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("CameraUnassignedPopoverRow"));
    setToolTip(qt(unassignedCameraHelpText(camera)));
    // The taller row is for a camera with an address. sizeHint() reads this height back, so it
    // must be fixed here and not left to the layout.
    setFixedHeight(networkAddress(camera) ? 42 : 36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(9);
    row->addWidget(symbolLabel("camera", 10, white(0.46), this));
    auto* texts = column(2);
    auto* title = textLabel(qt(displayTitle(camera)), 12, QFont::DemiBold, 0.86, this);
    title->setObjectName(QStringLiteral("CameraRowTitle"));
    texts->addWidget(title);
    auto* detail =
        textLabel(qt(unassignedCameraDetailLine(camera)), 9.5, QFont::Medium, 0.42, this);
    detail->setObjectName(QStringLiteral("CameraRowDetail"));
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    row->addWidget(textLabel(QStringLiteral("Assign"), 9.5, QFont::Bold, 0.58, this));
    // Lets the mouse through to the button, so that a press on a text or the symbol is a press on
    // the row. The loop has to follow the last label: findChildren() sees only those already made,
    // and one added below it would be missed.
    for (auto* child : findChildren<QLabel*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    runOnClick(*this, std::move(assign));
}

// The width comes from the layout, the height from the widget, which the constructor pinned to 42
// or 36; the layout's own height does not count.
QSize CameraUnassignedPopoverRow::sizeHint() const {
    return {layout()->sizeHint().width(), height()};
}

// QAbstractButton leaves its painting to the subclass. Only the rounded plate is drawn here, since
// the labels are child widgets that paint themselves on top of it.
void CameraUnassignedPopoverRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, white(0.035));
}

CameraEmptyPopoverRow::CameraEmptyPopoverRow(const QString& title, const QString& detail,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CameraEmptyPopoverRow"));
    auto* texts = column(3);
    // Padding and minimum height are those of PopoverRow, so that an empty list's row lines up
    // with rows built on it.
    texts->setContentsMargins(PopoverRow::horizontalPadding, 0, PopoverRow::horizontalPadding, 0);
    auto* titleLabel = textLabel(title, 12, QFont::DemiBold, 0.56, this);
    titleLabel->setObjectName(QStringLiteral("CameraRowTitle"));
    texts->addWidget(titleLabel);
    auto* detailLabel = textLabel(detail, 9.5, QFont::Medium, 0.34, this);
    detailLabel->setObjectName(QStringLiteral("CameraRowDetail"));
    // The hint may need a second line in the narrow popover. The row's height is therefore a
    // minimum and not fixed, which lets it grow with the wrapped text.
    detailLabel->setWordWrap(true);
    texts->addWidget(detailLabel);
    setLayout(texts);
    setMinimumHeight(PopoverRow::rowHeight);
}

}  // namespace lumora::ui

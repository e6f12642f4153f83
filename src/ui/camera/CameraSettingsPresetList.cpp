/*
 * Shows the camera presets as clickable rows, followed by one row to create a preset and one to
 * delete presets. setContent() is the way in for data: it rebuilds the preset rows when the list
 * differs from the shown one, and applies the enabled state and the accent on every call. Clicks
 * and Escape go out through the Actions callbacks, any of which may be empty. The rows measure,
 * highlight and dim themselves.
 */
#include "ui/camera/CameraSettingsPresetList.h"

#include <QEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopoverStyle.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr int rowHorizontalPadding = 8;
constexpr int rowVerticalPadding = 2;
// The least height of the text alone; with the padding of 2 above and below, a row is at least 22
// high.
constexpr int rowMinimumHeight = 18;
// The panel's grey.

}  // namespace

// The button's own text is not painted, as paintEvent() draws just the highlight. The visible
// title is the child label, which can wrap.
CameraPresetDropdownRow::CameraPresetDropdownRow(const QString& title, QWidget* parent)
    : QAbstractButton(parent), label_(new QLabel(title, this)) {
    setObjectName(QStringLiteral("CameraPresetDropdownRow"));
    setText(title);
    setToolTip(title);
    setAttribute(Qt::WA_Hover);
    label_->setFont(systemFont(12, QFont::Normal));
    label_->setWordWrap(true);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColour(*label_, Qt::white);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CameraPresetDropdownRow::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

// A width of 252 leaves 236 for the label: text 15 high gives max(18, 15) + 4 = 22, text 30 high
// gives 34. Widths of 16 or less would leave the label nothing, so it is measured at 1 instead.
int CameraPresetDropdownRow::heightForWidth(int width) const {
    const int labelWidth = std::max(1, width - 2 * rowHorizontalPadding);
    return std::max(rowMinimumHeight, label_->heightForWidth(labelWidth)) + 2 * rowVerticalPadding;
}

// The 8 is the list's margin of 4 on both sides, so a row asks for 260 - 8 = 252.
QSize CameraPresetDropdownRow::sizeHint() const {
    const int width = CameraSettingsPresetList::contentWidth - 8;
    return {width, heightForWidth(width)};
}

// The label is in no layout and has to be placed by hand. The insets must match those in
// heightForWidth(), or the text would be measured for one width and wrapped at another.
void CameraPresetDropdownRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    label_->setGeometry(rect().adjusted(rowHorizontalPadding, rowVerticalPadding,
                                        -rowHorizontalPadding, -rowVerticalPadding));
}

void CameraPresetDropdownRow::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabled rows read as unavailable.
        setTextColour(*label_, white(isEnabled() ? 1.0 : 0.35));
    }
}

void CameraPresetDropdownRow::paintEvent(QPaintEvent*) {
    if (!showsHighlight()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The alpha goes on a copy, so accent_ keeps the colour it was given.
    QColor fill = accent_;
    fill.setAlphaF(0.3f);
    painter.fillPath(roundedShape(QRectF(rect()), 4), fill);
}

// The flag is set on a disabled row too, and showsHighlight() adds the test for enabled. A row
// that becomes enabled under a resting pointer therefore lights up without being entered again.
void CameraPresetDropdownRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    isHovered_ = true;
    update();
}

void CameraPresetDropdownRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    isHovered_ = false;
    update();
}

// rowsWidget_ starts without a parent and passes to the scroll area in setWidget(); directRows_
// gets its place when it is added to the column.
CameraSettingsPresetList::CameraSettingsPresetList(Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      emptyNote_(new QLabel(QStringLiteral("No camera presets yet"), this)),
      rowsWidget_(new QWidget(nullptr)),
      rowsLayout_(new QVBoxLayout(rowsWidget_)),
      directRows_(new QVBoxLayout),
      scrollArea_(new QScrollArea(this)),
      newRow_(new CameraPresetDropdownRow(QStringLiteral("New Preset..."), this)),
      deleteRow_(new CameraPresetDropdownRow(QStringLiteral("Delete Preset..."), this)) {
    setObjectName(QStringLiteral("CameraSettingsPresetList"));
    setAccessibleName(QStringLiteral("Camera presets"));
    setFixedWidth(contentWidth);
    // Lets the panel hold the keyboard focus itself, so Escape arrives even when none of its rows
    // has the focus.
    setFocusPolicy(Qt::StrongFocus);
    fillWithPresetPanelGrey(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    emptyNote_->setObjectName(QStringLiteral("CameraPresetsEmptyNote"));
    emptyNote_->setFont(systemFont(12, QFont::Normal));
    emptyNote_->setContentsMargins(rowHorizontalPadding, rowVerticalPadding, rowHorizontalPadding,
                                   rowVerticalPadding);
    setTextColour(*emptyNote_, white(0.55));
    column->addWidget(emptyNote_);

    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    rowsLayout_->setAlignment(Qt::AlignTop);
    directRows_->setContentsMargins(0, 0, 0, 0);
    directRows_->setSpacing(0);
    // Both homes for the preset rows have a fixed place above the divider; setContent() fills one
    // of them at a time.
    column->addLayout(directRows_);
    scrollArea_->setObjectName(QStringLiteral("CameraPresetsScrollArea"));
    stylePopoverScrollArea(*scrollArea_);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_->setFixedHeight(static_cast<int>(cameraPresetListScrollHeight));
    scrollArea_->setWidget(rowsWidget_);
    column->addWidget(scrollArea_);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,38); border: none;"));
    column->addSpacing(3);
    column->addWidget(divider);
    column->addSpacing(3);
    newRow_->setObjectName(QStringLiteral("NewCameraPresetRow"));
    deleteRow_->setObjectName(QStringLiteral("DeleteCameraPresetRow"));
    column->addWidget(newRow_);
    column->addWidget(deleteRow_);

    connect(newRow_, &QAbstractButton::clicked, this, [this] {
        if (actions_.create) {
            actions_.create();
        }
    });
    connect(deleteRow_, &QAbstractButton::clicked, this, [this] {
        if (actions_.remove) {
            actions_.remove();
        }
    });
}

// isHidden() tells what setVisible() last asked for. isVisible() would also be false while the
// panel itself is not on screen.
bool CameraSettingsPresetList::showsEmptyNote() const {
    return !emptyNote_->isHidden();
}

void CameraSettingsPresetList::setContent(
    const std::vector<OrvoHelperCameraSettingsPreset>& presets, bool canLoad, bool canCreate,
    const QColor& accent) {
    // hasContent_ lets the first call through even for an empty list, which equals the initial
    // shownPresets_; otherwise the empty scroll area would keep its full height. An unchanged list
    // keeps its row objects, and with them their hover state.
    if (!hasContent_ || presets != shownPresets_) {
        hasContent_ = true;
        shownPresets_ = presets;
        for (auto* row : presetRows_) {
            // deleteLater() lets this run from within a row's own click; hiding takes the old row
            // out of sight until it is deleted.
            row->hide();
            row->deleteLater();
        }
        presetRows_.clear();
        // Above ten the rows scroll; up to ten they stand in the list itself.
        const bool scrolls = cameraPresetListScrolls(presets.size());
        // All rows are made anew, so a list that shrinks from 11 to 10 moves out of the scroll
        // area as a whole.
        QVBoxLayout* target = scrolls ? rowsLayout_ : directRows_;
        QWidget* parent = scrolls ? rowsWidget_ : this;
        for (const auto& preset : presets) {
            auto* row = new CameraPresetDropdownRow(qt(cameraPresetRowTitle(preset)), parent);
            // Copied so that the click handler does not refer to the caller's list, which may be
            // gone by then.
            const Uuid id = preset.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] {
                if (actions_.load) {
                    actions_.load(id);
                }
            });
            target->addWidget(row);
            presetRows_.push_back(row);
        }
        scrollArea_->setVisible(scrolls);
        emptyNote_->setVisible(presets.empty());
    }
    // Outside the rebuild because canLoad and the accent can change while the presets stay the
    // same.
    for (auto* row : presetRows_) {
        row->setEnabled(canLoad);
        row->setAccent(accent);
    }
    newRow_->setEnabled(canCreate);
    newRow_->setAccent(accent);
    // Deleting needs a preset to delete, whatever canLoad and canCreate say.
    deleteRow_->setEnabled(!presets.empty());
    deleteRow_->setAccent(accent);
    // The width is fixed, so it is the height that follows the rows.
    adjustSize();
}

void CameraSettingsPresetList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (actions_.close) {
            actions_.close();
        }
        // Escape stops here even without a close action; other keys go on to QWidget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lumora::ui

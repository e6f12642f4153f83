/*
 * Builds, scales and paints one camera value cell and runs its value picker. setValues turns the
 * two texts and the state into a FieldCellLook, which feeds the labels, the saved symbol and
 * paintEvent alike. setScales stores the two scales and has applyScales derive fonts, spacings and
 * pixmaps from them. A click goes through togglePopover to setShowingPopover, which builds a new
 * picker for that opening; a picked value is handed to onSelect_ before the popover closes.
 * isShowingPopover_ is written both here and by the popover's callback, so that the two agree.
 */
#include "ui/camera/FieldCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/camera/ValuePickerPopover.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Lengths at a strip scale of 1; paintEvent multiplies both by stripScale_.
constexpr double cornerRadius = 8;
constexpr double leadingBarWidth = 3;

// Runs in the constructor's initialiser list, when the button base exists but later members do
// not, so the parent serves just as a QWidget. As its child, the label is deleted with the cell.
FittedLabel* cellLabel(const char* name, double opacity, double minimumScale, QWidget* parent) {
    auto* label = new FittedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setColour(white(opacity));
    label->setMinimumScale(minimumScale);
    return label;
}

}  // namespace

// Members are initialised in the order the class declares them, so look_ is ready before the body
// reads its title. The header and saved rows start without a parent; adding them to column_ hands
// them over to it.
FieldCell::FieldCell(DockViewModel& viewModel, platform::RunLoop& runLoop, FieldKey key,
                     std::function<void(const std::string&)> onSelect, QWidget* parent)
    : QAbstractButton(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      key_(key),
      onSelect_(std::move(onSelect)),
      look_(fieldCellLook(key, "", "", FieldVisualState::unknown)),
      title_(cellLabel("FieldCellTitle", 0.34, 0.75, this)),
      liveValue_(cellLabel("FieldCellLiveValue", 0.92, 0.65, this)),
      savedSymbol_(new QLabel(this)),
      savedValue_(cellLabel("FieldCellSavedValue", 0.44, 0.7, this)),
      popover_(new Popover(this, PopoverEdge::bottom)),
      column_(new QVBoxLayout(this)),
      header_(new QHBoxLayout),
      saved_(new QHBoxLayout) {
    setObjectName(QStringLiteral("FieldCell"));
    // The region sets the cell's frame: 46 high, lower in a strip drawn at a smaller scale.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    title_->setText(qt(look_.title).toUpper());
    QStringList shortTitles;
    for (const auto& title : fieldCellShortTitles(key)) {
        shortTitles << qt(title).toUpper();
    }
    title_->setShortForms(shortTitles);
    setAccessibleName(qt(look_.title));
    markAsPicker(*this);
    savedSymbol_->setObjectName(QStringLiteral("FieldCellSavedSymbol"));
    // Mouse events pass through the symbol, so a press on it is a press on the cell.
    savedSymbol_->setAttribute(Qt::WA_TransparentForMouseEvents);

    header_->setContentsMargins(0, 0, 0, 0);
    header_->addWidget(title_, 1);
    // In a lens cell chevron_ stays null, which applyScales has to check.
    if (key != FieldKey::lens) {
        chevron_ = new QLabel(this);
        chevron_->setObjectName(QStringLiteral("FieldCellChevron"));
        chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
        header_->addWidget(chevron_);
    }
    saved_->setContentsMargins(0, 0, 0, 0);
    saved_->addWidget(savedSymbol_);
    saved_->addWidget(savedValue_, 1);

    // The three lines need nearly the whole height; the insets give way above and below.
    column_->addStretch(1);
    column_->addLayout(header_);
    column_->addWidget(liveValue_);
    column_->addLayout(saved_);
    column_->addStretch(1);

    // The lens is shown for reference; the camera's lens is not chosen here.
    setEnabled(key != FieldKey::lens);
    if (key != FieldKey::lens) {
        setAccessibleExpanded(*this, false);
    }
    // Whatever open state the popover reports lands in the flag that togglePopover inverts. With a
    // stale flag, the click after a dismissal would ask to close again instead of opening.
    popover_->setOpenFlagWriter([this](bool open) {
        isShowingPopover_ = open;
        setAccessibleExpanded(*this, open);
    });
    // Reads picker_ when called, not now: it is null before the first opening and replaced by each
    // later one.
    popover_->setStartingControl(
        [this]() -> QWidget* { return picker_ != nullptr ? picker_->currentRow() : nullptr; });
    connect(this, &QAbstractButton::clicked, this, [this] { togglePopover(); });
    applyScales();
    // look_ and state_ already hold this very look and state, so it is hasValues_ being false that
    // lets this first call past the early return.
    setValues("", "", FieldVisualState::unknown);
}

void FieldCell::setValues(const std::string& liveValue, const std::string& savedValue,
                          FieldVisualState state) {
    // The region passes every cell's values on each of its refreshes; most change nothing.
    const FieldCellLook look = fieldCellLook(key_, liveValue, savedValue, state);
    if (hasValues_ && state == state_ && look == look_) {
        return;
    }
    // Worked out before look_ is overwritten, because it compares the old look with the new one.
    const bool symbolChanged = !hasValues_ || look.savedSymbol != look_.savedSymbol ||
                               look.savedIndicator != look_.savedIndicator;
    hasValues_ = true;
    state_ = state;
    look_ = look;
    liveValue_->setText(qt(look_.liveText));
    savedValue_->setText(qt(look_.savedText));
    setAccessibleValue(*this, qt(look_.liveText));
    if (symbolChanged) {
        paintSavedSymbol();
    }
    setToolTip(qt(look_.helpText));
    // A reader keeps the description it was told: the change is announced with the value's.
    updateAccessibleDescription(*this, qt(look_.accessibleDescription));
    // Fill, bar and border come from paintEvent, so they need a repaint besides the label updates.
    update();
}

void FieldCell::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        applyScales();
    }
}

// 92 by 46 at a strip scale of 1. The typography scale enlarges the texts but not the cell.
QSize FieldCell::sizeHint() const {
    return {stripScaledLength(92, stripScale_), stripScaledLength(cellHeight, stripScale_)};
}

void FieldCell::applyScales() {
    const double s = stripScale_;
    const double t = typographyScale_;
    QFont title = dockResponsiveFont(8, QFont::Bold, t);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    title_->setFont(stripScaledFont(title, s));
    liveValue_->setFont(stripScaledFont(dockResponsiveFont(16, QFont::DemiBold, t), s));
    savedValue_->setFont(stripScaledFont(dockResponsiveFont(9, QFont::Medium, t), s));
    const auto scaled = [s](double points) { return stripScaledLength(points, s); };
    // Left, top, right, bottom. The left inset of 8 clears the leading bar, which is 3 wide at the
    // same scale.
    column_->setContentsMargins(scaled(8), scaled(2), scaled(7), scaled(2));
    column_->setSpacing(scaled(1));
    header_->setSpacing(scaled(4));
    saved_->setSpacing(scaled(4));
    if (chevron_ != nullptr) {
        chevron_->setPixmap(symbolPixmap("chevron.down", 7 * s, white(0.3), devicePixelRatioF()));
    }
    savedSymbol_->setFixedSize(scaled(9), scaled(9));
    // The look is unchanged here, but the pixmap was rendered for the old scale.
    paintSavedSymbol();
    updateGeometry();
    update();
}

// Reads look_ and stripScale_, so callers store the new values before calling.
void FieldCell::paintSavedSymbol() {
    savedSymbol_->setPixmap(symbolPixmap(look_.savedSymbol, 9 * stripScale_,
                                         toQColor(look_.savedIndicator), devicePixelRatioF()));
}

void FieldCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the half-unit inset keeps the border inside the
    // widget: at 46 high the path runs from 0.5 to 45.5 and the stroke from 0 to 46.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedShape(bounds, cornerRadius * stripScale_);
    painter.fillPath(shape, toQColor(look_.fill));
    // The clip rounds the bar's corners with the cell's shape. It is undone before the border is
    // drawn, or it would cut off the stroke's outer half.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, leadingBarWidth * stripScale_, height()),
                     toQColor(look_.leadingBar));
    painter.restore();
    painter.setPen(QPen(toQColor(look_.border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void FieldCell::togglePopover() {
    if (key_ == FieldKey::lens) {
        return;
    }
    viewModel_.cameraSettings().loadCameraSettingValues(key_, true);
    setShowingPopover(!isShowingPopover_);
}

void FieldCell::setShowingPopover(bool showing) {
    isShowingPopover_ = showing;
    if (showing) {
        // Each opening lists afresh and scrolls to the current value once.
        picker_ = new ValuePickerPopover(viewModel_, runLoop_, key_, [this](const std::string& v) {
            // An empty std::function throws when called, so a cell made without a handler just
            // closes.
            if (onSelect_) {
                onSelect_(v);
            }
            setShowingPopover(false);
        });
        connect(picker_, &ValuePickerPopover::contentResized, popover_, &Popover::refit);
        popover_->setContent(picker_);
    }
    popover_->setPresented(showing);
    if (key_ != FieldKey::lens) {
        // Reads the flag rather than the argument, as the popover's callback can write it during
        // setPresented.
        setAccessibleExpanded(*this, isShowingPopover_);
    }
}

}  // namespace lumora::ui

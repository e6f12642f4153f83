/*
 * Builds the region's widgets once, then keeps three things apart: place() sets geometry,
 * applyScales() sets fonts and drawing scales, and refresh() brings in values and colours from the
 * view model. Geometry comes from cameraSettingsRegionFrames() for either arrangement; a resize, a
 * new field width or a new scale leads to place(). Input goes the other way, from the cells, Save
 * and Clear through callbacks to the view model. These callbacks do not touch the widgets, which
 * follow when the view model's changes reach refresh().
 */
#include "ui/camera/CameraSettingsRegionView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/camera/CameraActionButton.h"
#include "ui/camera/CameraLockButton.h"
#include "ui/camera/CameraSettingsPresetMenu.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/camera/FieldCell.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The order has to match the cells in CameraSettingsRegionFrames, as place() pairs the two by
// index.
constexpr FieldKey fieldOrder[] = {FieldKey::iso, FieldKey::shutter, FieldKey::aperture,
                                   FieldKey::lens};

// Rounds the edges, not the size, so two rectangles that share an edge share it in whole pixels
// too. With x = 8.4 and width 67.3 the edges are 8 and 76, so the width is 68; rounding the width
// by itself would give 67 and leave a column uncovered.
QRect toQRect(const RegionRect& rect) {
    const int left = static_cast<int>(std::lround(rect.x));
    const int top = static_cast<int>(std::lround(rect.y));
    return {left, top, static_cast<int>(std::lround(rect.x + rect.width)) - left,
            static_cast<int>(std::lround(rect.y + rect.height)) - top};
}

// Clear: in the strip the word on an accent capsule, in the sidebar a cross on an accent disc.
class ClearSavedSettingsButton final : public QAbstractButton {
public:
    ClearSavedSettingsButton(bool sidebar, QWidget* parent)
        : QAbstractButton(parent), sidebar_(sidebar) {
        setObjectName(QStringLiteral("ClearSavedCameraSettingsButton"));
        // The text has to be set before setScale(), which measures it for the width of the
        // capsule.
        setText(QStringLiteral("Clear"));
        setToolTip(qt(std::string(clearSavedSettingsHelpText)));
        setScale(1);
    }

    // The strip's drawing scale; the sidebar's cross stays 16 x 16.
    void setScale(double scale) {
        QFont font = systemFont(7.5, QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        font = stripScaledFont(font, scale);
        setFont(font);
        if (sidebar_) {
            setFixedSize(16, 16);
        } else {
            // Measured in capitals because paintEvent draws it in capitals, and with the letter
            // spacing already in the font. The width is rounded up so the word is not cut.
            setFixedSize(
                static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text().toUpper()) +
                                           12 * scale + 1)),
                stripScaledLength(14, scale));
        }
    }

    void setAccent(const QColor& accent) {
        if (accent != accent_) {
            accent_ = accent;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The sidebar's disc returns early; everything below draws the strip's capsule, first its
        // surface, then the word, then the outline.
        if (sidebar_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(accent_, 0.1));
            painter.drawEllipse(bounds);
            const QPixmap cross =
                symbolPixmap("xmark", 7, withAlpha(accent_, 0.82), devicePixelRatioF());
            painter.drawPixmap(QPointF((width() - 7) / 2.0, (height() - 7) / 2.0), cross);
            return;
        }
        const QPainterPath capsule = roundedShape(bounds, bounds.height() / 2);
        painter.fillPath(capsule, withAlpha(accent_, 0.1));
        painter.setPen(withAlpha(accent_, 0.92));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text().toUpper());
        painter.setPen(QPen(withAlpha(accent_, 0.32), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(capsule);
    }

private:
    bool sidebar_;
    QColor accent_ = Qt::white;
};

}  // namespace

CameraSettingsRegionView::CameraSettingsRegionView(DockViewModel& viewModel,
                                                   platform::RunLoop& runLoop,
                                                   CameraSettingsRegionLayout layout,
                                                   QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      layout_(layout),
      fieldWidth_(layout == CameraSettingsRegionLayout::horizontal ? 92 : 120),
      header_(new QWidget(this)),
      title_(new FittedLabel(header_)),
      clear_(
          new ClearSavedSettingsButton(layout == CameraSettingsRegionLayout::sideStrip, header_)),
      presetMenu_(new CameraSettingsPresetMenu(viewModel, runLoop, true, header_)),
      save_(nullptr),
      lock_(nullptr) {
    // save_ and lock_ are still null here and the cells are too. place() and refresh() use them
    // unchecked, so neither may run before all of them are made further down.
    const bool strip = layout == CameraSettingsRegionLayout::horizontal;
    setObjectName(QStringLiteral("CameraSettingsRegionView"));
    title_->setObjectName(QStringLiteral("CameraSettingsTitle"));
    title_->setText(strip ? QStringLiteral("CAMERA SETTINGS") : QStringLiteral("SETTINGS"));
    // The sidebar's header is narrow beside its two controls: "VALUES" says the same in less
    // room, and where even that does not fit the caption gives way rather than show a cut word.
    if (!strip) {
        title_->setShortForms({QStringLiteral("VALUES"), QString()});
    }
    title_->setColour(white(strip ? 0.42 : 0.34));
    title_->setMinimumScale(strip ? 0.72 : 0.62);

    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(strip ? 6 : 3);
    header->addWidget(title_, 0);
    // The stretch decides where Clear stands: in the strip right after the title, with the preset
    // menu alone at the far end; in the sidebar at the far end beside the menu.
    if (strip) {
        header->addWidget(clear_);
        header->addStretch(1);
    } else {
        header->addStretch(1);
        header->addWidget(clear_);
    }
    header->addWidget(presetMenu_);
    // The title gives way before the controls.
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const FieldKey key = fieldOrder[index];
        // Each cell carries its own key in the callback, so an edited value reaches the right
        // setting. Capturing this is fine for a child widget, which goes with its parent.
        cells_[index] = new FieldCell(
            viewModel_, runLoop, key,
            [this, key](const std::string& value) {
                viewModel_.cameraSettings().setCameraSetting(key, value);
            },
            this);
    }
    // Save stores the live settings through the lock model, the same one that Clear below empties.
    save_ = new CameraActionButton(
        {.arrangement = strip ? CameraActionButton::Arrangement::strip
                              : CameraActionButton::Arrangement::sidebar,
         .systemName = "square.and.arrow.down",
         .title = QStringLiteral("Save"),
         .flashOnPress = true,
         .compactHorizontal = true},
        runLoop, [this] { viewModel_.lock().saveLiveCameraSettings(); }, this);
    save_->setObjectName(strip ? QStringLiteral("CameraSaveButton")
                               : QStringLiteral("SideCameraSaveButton"));
    lock_ = new CameraLockButton(
        strip ? CameraLockButton::Arrangement::strip : CameraLockButton::Arrangement::sidebar,
        viewModel_, runLoop, this);
    // The buttons' glow margins reach under the header; its controls stay on top.
    header_->raise();

    connect(clear_, &QAbstractButton::clicked, this,
            [this] { viewModel_.lock().clearSavedCameraSettings(); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Sets the first fonts and scales and ends in place(), so it comes after the last widget is
    // made.
    applyScales();
    refresh();
}

CameraSettingsRegionView::~CameraSettingsRegionView() {
    // Stops the observation first, since its callback reaches into the cells and buttons.
    onScreenRefresh_.reset();
}

// The size hint depends on the field width, so the parent layout is told. place() runs as well,
// because the region's own size may stay as it is and then no resize event would follow.
void CameraSettingsRegionView::setFieldWidth(double fieldWidth) {
    if (fieldWidth_ != fieldWidth) {
        fieldWidth_ = fieldWidth;
        updateGeometry();
        place();
    }
}

void CameraSettingsRegionView::setScales(double stripScale, double typographyScale) {
    // The strip lays its regions out again on every change it hears of; most change no scale.
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        applyScales();
    }
}

// The sidebar's title keeps its fixed font, but header spacing, cells and buttons take the scales
// in both arrangements, so the sidebar has to be given a strip scale of 1. Clear and the preset
// menu change their own size here, and place() comes last to lay out the rest.
void CameraSettingsRegionView::applyScales() {
    const double s = stripScale_;
    const double typographyScale = typographyScale_;
    if (layout_ == CameraSettingsRegionLayout::horizontal) {
        QFont font = dockResponsiveFont(8, QFont::Bold, typographyScale);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
        title_->setFont(stripScaledFont(font, s));
    } else {
        QFont font = systemFont(7, QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        title_->setFont(font);
    }
    static_cast<ClearSavedSettingsButton*>(clear_)->setScale(s);
    header_->layout()->setSpacing(
        stripScaledLength(layout_ == CameraSettingsRegionLayout::horizontal ? 6 : 3, s));
    presetMenu_->setScale(s);
    for (auto* cell : cells_) {
        cell->setScales(s, typographyScale);
    }
    save_->setScales(s, typographyScale);
    lock_->setScales(s, typographyScale);
    place();
}

QSize CameraSettingsRegionView::sizeHint() const {
    // Only contentHeight is read, and it does not depend on the size passed in, so a height of 0
    // will do.
    const auto frames = cameraSettingsRegionFrames(layout_, fieldWidth_, 0, fieldWidth_);
    if (layout_ == CameraSettingsRegionLayout::sideStrip) {
        return {static_cast<int>(std::ceil(fieldWidth_)),
                static_cast<int>(std::ceil(frames.contentHeight))};
    }
    // The width at which the cells are just at full size at scale 1: four cells, three spacings
    // (24), the space before the buttons (8), the least button group (125) and the padding on both
    // sides (16). Fields of 92 give 541. The terms repeat the constants of the strip's frames and
    // have to change with them.
    return {static_cast<int>(std::ceil(4 * fieldWidth_ + 24 + 8 + 125 + 16)),
            static_cast<int>(std::ceil(frames.contentHeight))};
}

void CameraSettingsRegionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void CameraSettingsRegionView::place() {
    const auto frames =
        cameraSettingsRegionFrames(layout_, width(), height(), fieldWidth_, stripScale_);
    header_->setGeometry(toQRect(frames.header));
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        cells_[index]->setGeometry(toQRect(frames.cells[index]));
    }
    // The frames describe the visible surface of a button. Its widget also needs room for the glow
    // around it, so setGeometry() would be the wrong call here.
    save_->setSurfaceGeometry(toQRect(frames.save));
    lock_->setSurfaceGeometry(toQRect(frames.lock));
}

// Pulls everything anew on each call and keeps no copy. lock_ gets nothing here, as it was handed
// the view model itself.
void CameraSettingsRegionView::refresh() {
    const auto accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    static_cast<ClearSavedSettingsButton*>(clear_)->setAccent(accent);
    save_->setAccent(accent);
    const auto& settings = viewModel_.cameraSettings();
    for (auto* cell : cells_) {
        const FieldKey key = cell->key();
        cell->setValues(settings.liveSettingValue(key), settings.savedSettingValue(key),
                        settings.lockFieldState(key));
    }
}

}  // namespace lumora::ui

/*
 * Puts a small button in a header and hangs a popover from it that holds two pages, a preset list
 * and an editor, of which one is visible at a time. showingPanel_ says whether the popover is up
 * and showingEditor_ which page it carries; showPage() turns the latter into visibility and size.
 * The pages report back through the callbacks given to them in the constructor, and from there the
 * work goes on to the view model. Changes in the view model come in through refresh(), which hands
 * accent, presets and permissions to the button and the pages.
 */
#include "ui/camera/CameraSettingsPresetMenu.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopoverStyle.h"
#include "ui/camera/CameraPresetEditor.h"
#include "ui/camera/CameraSettingsPresetList.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The 32 x 20 button: three lines on a faint rounded surface outlined in the accent.
class PresetMenuButton final : public QAbstractButton {
public:
    PresetMenuButton(double symbolSize, QWidget* parent)
        : QAbstractButton(parent), symbolSize_(symbolSize) {
        setObjectName(QStringLiteral("CameraPresetMenuButton"));
        setScale(1);
        setToolTip(qt(std::string(cameraPresetMenuHelpText)));
        setAccessibleName(QStringLiteral("Camera presets"));
    }

    // The cached picture needs no reset here: paintEvent compares pictureAccent_ with accent_ and
    // draws it anew.
    void setAccent(const QColor& accent) {
        if (accent != accent_) {
            accent_ = accent;
            update();
        }
    }

    // Drops the picture even when the rounded size comes out the same, because the corner radius
    // and the symbol size follow the unrounded scale. The constructor calls this too, so the
    // button has its size from the start.
    void setScale(double scale) {
        scale_ = scale;
        setFixedSize(stripScaledLength(32, scale), stripScaledLength(20, scale));
        picture_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Drawn once per accent and pixel ratio: the Lock's pulse next to it repaints the edge
        // it shares with the button many times a second.
        const qreal ratio = devicePixelRatioF();
        // The picture is held in device pixels: a 32 x 20 button at ratio 2 keeps a 64 x 40
        // pixmap. Moving to a screen with another ratio therefore makes it stale, as a new accent
        // or size does.
        if (picture_.isNull() || pictureAccent_ != accent_ ||
            picture_.devicePixelRatio() != ratio || picture_.size() != size() * ratio) {
            picture_ = QPixmap(size() * ratio);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QPainter painter(&picture_);
            painter.setRenderHint(QPainter::Antialiasing);
            // Half a pixel inwards, so the outline of width 1 lies wholly inside the button
            // instead of losing its outer half at the edge.
            const QPainterPath shape =
                roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5 * scale_);
            painter.fillPath(shape, white(0.08));
            painter.setPen(QPen(withAlpha(accent_, 0.4), 1));
            painter.drawPath(shape);
            const QPixmap symbol =
                symbolPixmap("line.3.horizontal", symbolSize_ * scale_, Qt::white, ratio);
            // Back from device pixels to the painter's units before centring: a symbol 30 pixels
            // wide at ratio 2 counts as 15 and starts at (32 - 15) / 2 = 8.5.
            const QSizeF size = QSizeF(symbol.size()) / symbol.devicePixelRatio();
            painter.drawPixmap(
                QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), symbol);
            pictureAccent_ = accent_;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }

private:
    double symbolSize_;
    double scale_ = 1;
    QColor accent_ = Qt::white;
    QPixmap picture_;
    QColor pictureAccent_;
};

}  // namespace

CameraSettingsPresetMenu::CameraSettingsPresetMenu(DockViewModel& viewModel,
                                                   platform::RunLoop& runLoop, bool compact,
                                                   QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      button_(new PresetMenuButton(compact ? 13 : 15, this)),
      popover_(new Popover(button_, PopoverEdge::bottom)),
      panel_(new QWidget),
      list_(new CameraSettingsPresetList({
          .load = [this](const Uuid& id) { loadPreset(id); },
          .create = [this] { openEditor(false); },
          .remove = [this] { openEditor(true); },
          .close = [this] { setShowingPanel(false); },
      })),
      editor_(new CameraPresetEditor({
          .cancel = [this] { setShowingPanel(false); },
          .submit = [this] { submitEditor(); },
          .nameEdited = [this] { refreshPreview(); },
      })) {
    setObjectName(QStringLiteral("CameraSettingsPresetMenu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    // The button sized itself in its constructor; the menu takes exactly that size, and setScale()
    // has to repeat this after each change.
    setFixedSize(button_->size());

    auto* pages = new QVBoxLayout(panel_);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    // The panel takes the size its layout asks for. A hidden page has no part in that, so the
    // panel is as large as the page on show.
    pages->setSizeConstraint(QLayout::SetFixedSize);
    pages->addWidget(list_);
    pages->addWidget(editor_);
    // The panel's grey is the whole popover's, up to its rounded edges and its arrow.
    popover_->setFill(presetPanelGrey());
    list_->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    popover_->setContent(panel_);
    // The popover reports its open state here. togglePanel() inverts this flag, so a stale value
    // would make the next click do the opposite of what it should.
    popover_->setOpenFlagWriter([this](bool open) { showingPanel_ = open; });
    connect(button_, &QAbstractButton::clicked, this, [this] { togglePanel(); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Filled once by hand, so accent and presets are there without waiting for a first change.
    refresh();
    showPage();
}

void CameraSettingsPresetMenu::setScale(double scale) {
    // The cast holds because the constructor puts nothing but a PresetMenuButton into button_; the
    // header knows just the base class, as the type is local to this file.
    static_cast<PresetMenuButton*>(button_)->setScale(scale);
    setFixedSize(button_->size());
}

CameraSettingsPresetMenu::~CameraSettingsPresetMenu() {
    // Ends the observation before anything else goes, since its callback runs refresh() on the
    // popover and both pages.
    onScreenRefresh_.reset();
}

void CameraSettingsPresetMenu::togglePanel() {
    // Back to the list before the flag is turned, so the panel opens on it even if it was last
    // closed from the editor.
    showingEditor_ = false;
    showPage();
    setShowingPanel(!showingPanel_);
}

// Only swaps the page inside the panel; it does not present the popover. The name field gets the
// focus last, once its page is visible.
void CameraSettingsPresetMenu::openEditor(bool deleting) {
    editor_->open(deleting);
    refreshPreview();
    showingEditor_ = true;
    showPage();
    editor_->nameField().setFocus();
}

void CameraSettingsPresetMenu::loadPreset(const Uuid& id) {
    setShowingPanel(false);
    // The panel is gone before the load starts; the status line tells how it went.
    auto* model = &viewModel_;
    // The task holds the view model and its own copy of the id, not this menu, so it can still run
    // after the menu is gone. The view model itself has to outlive it.
    runLoop_.post(
        [model, id] { model->cameraPresets().loadCameraSettingsPreset(id, std::nullopt); });
}

void CameraSettingsPresetMenu::submitEditor() {
    auto& presets = viewModel_.cameraPresets();
    // Both operations answer whether they succeeded. Success closes the panel; after a failure the
    // editor stays open and shows the reason.
    const bool done = editor_->isDeleting()
                          ? presets.deleteCameraSettingsPresets(editor_->selectedIDs())
                          : presets.saveCameraSettingsPreset(editor_->name(), std::nullopt);
    if (done) {
        setShowingPanel(false);
        return;
    }
    // The failed operation has just put its reason on the status line.
    editor_->setError(viewModel_.state().statusMessage);
    popover_->refit();
}

void CameraSettingsPresetMenu::refresh() {
    const auto& lock = viewModel_.lock().state();
    accent_ = toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    static_cast<PresetMenuButton*>(button_)->setAccent(accent_);
    const auto& presets = viewModel_.cameraPresets();
    // While a preset is loading the third argument is false, whatever canCreateCameraPreset()
    // says.
    list_->setContent(lock.cameraSettingsPresets, presets.canLoadCameraPreset(),
                      !lock.isLoadingCameraSettingsPreset && presets.canCreateCameraPreset(),
                      accent_);
    editor_->setPresets(lock.cameraSettingsPresets);
    refreshPreview();
    popover_->refit();
}

// Runs on each edit of the name, when the editor opens and on each refresh, as the title depends
// on both the typed name and the saved settings. Without saved settings the title is empty
// (nullopt).
void CameraSettingsPresetMenu::refreshPreview() {
    editor_->setPreviewTitle(
        cameraPresetPreviewTitle(editor_->name(), viewModel_.lock().state().savedPreset));
    popover_->refit();
}

void CameraSettingsPresetMenu::setShowingPanel(bool showing) {
    showingPanel_ = showing;
    popover_->setPresented(showing);
    // The list takes the focus only when it is the page on show; the editor's focus is set in
    // openEditor().
    if (showing && !showingEditor_) {
        list_->setFocus();
    }
}

void CameraSettingsPresetMenu::showPage() {
    list_->setVisible(!showingEditor_);
    editor_->setVisible(showingEditor_);
    panel_->adjustSize();
    popover_->refit();
}

}  // namespace lumora::ui

/*
 * Puts a menu button in place whose popover lists a save action and one row per stored preset.
 * Choosing a preset loads it and closes the popover; choosing save closes the popover first and
 * opens a dialog on a later turn of the event loop. The typed name is mirrored in presetName_,
 * which is what gets saved when the dialog is accepted. refresh() and setShowingPresetActions()
 * both go through rebuildList(), which compares the presets with listedPresets_ and does nothing
 * while they are equal.
 */
#include "ui/scripter/ScripterPresetMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/LineField.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SheetPlacement.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/scripter/ScripterAlertLayout.h"
#include "ui/scripter/ScripterSlotButtonLook.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int scripterPresetPopoverWidth = 190;
constexpr int scripterPresetPopoverPadding = 7;

// Side margins of 7 line the caption up with the symbol column of the action rows. Only a bold
// caption gets letter spacing, which sets the heading apart from the plain note.
QLabel* scripterPresetCaption(const QString& text, double size, QFont::Weight weight,
                              double opacity, int top, int bottom, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("ScripterPresetCaption"));
    auto font = systemFont(size, weight);
    if (weight == QFont::Bold) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    }
    label->setFont(font);
    setTextColour(*label, white(opacity));
    label->setContentsMargins(7, top, 7, bottom);
    return label;
}

}  // namespace

ScripterPresetActionLabel::ScripterPresetActionLabel(const QString& title,
                                                     const QString& systemImage, QWidget* parent)
    : QAbstractButton(parent), systemImage_(systemImage) {
    setObjectName(QStringLiteral("ScripterPresetActionLabel"));
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(26);
}

QSize ScripterPresetActionLabel::sizeHint() const {
    // The width is what the popover's column offers: 190 - 2 * 7 = 176.
    return {176, 26};
}

void ScripterPresetActionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto colour = white(0.76);
    // A 9-point symbol centred in its 14-point column.
    painter.drawPixmap(QPointF(7 + (14 - 9) / 2.0, (height() - 9) / 2.0),
                       symbolPixmap(systemImage_.toStdString(), 9, colour, devicePixelRatioF()));
    painter.setPen(colour);
    painter.setFont(systemFont(10, QFont::DemiBold));
    // The title starts after a margin of 7, the symbol column of 14 and a gap of 7, so at 28, and
    // ends 7 before the right edge. A row of 176 leaves it 176 - 35 = 141, and a longer name is
    // elided.
    const QRect title(7 + 14 + 7, 0, width() - 7 - 14 - 7 - 7, height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
}

ScripterSavePresetDialog::ScripterSavePresetDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      name_(new LineField(this)),
      save_(new QPushButton(QStringLiteral("Save"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("ScripterSavePresetDialog"));
    setWindowTitle(QStringLiteral("Save Scripter Preset"));
    const auto layout = layOutScripterAlert(*this);
    layout.title->setText(QStringLiteral("Save Scripter Preset"));
    layout.message->setText(QStringLiteral("Save the current six script slots as a preset."));
    name_->setPlaceholderText(QStringLiteral("Preset Name"));
    // The field goes between the message and the buttons.
    layout.column->insertWidget(2, name_);
    // Added before Save, which puts Save at the far right.
    layout.buttons->addWidget(cancel_);
    save_->setDefault(true);
    layout.buttons->addWidget(save_);
    // Keeps Save in step with the name, so that a name the check refuses cannot be accepted
    // through the button.
    const auto updateSave = [this] {
        save_->setEnabled(scripterPresetNameCanBeSaved(name_->text().toStdString()));
    };
    connect(name_, &QLineEdit::textChanged, this, updateSave);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    // No textChanged has arrived yet, so the button's first state has to be set by hand.
    updateSave();
}

ScripterPresetMenu::ScripterPresetMenu(DockViewModel& viewModel, bool compact, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("ScripterPresetMenu"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new UtilityPanelHamburgerButton(
        QColor(), compact, QStringLiteral("Save or load Scripter presets."),
        [this] { setShowingPresetActions(!isShowingPresetActions()); }, this);
    // Named by what it opens; its help sentence is the description.
    button_->setAccessibleName(QStringLiteral("Scripter presets"));
    button_->setAccessibleDescription(button_->toolTip());
    row->addWidget(button_);

    popover_ = new Popover(button_, PopoverEdge::bottom);
    popover_->setObjectName(QStringLiteral("ScripterPresetPopover"));
    // The click outside that closes the popover ends there: handed on to the button, it would
    // open the popover again at once.
    popover_->setAttribute(Qt::WA_NoMouseReplay);
    // Covers closings that do not come through setShowingPresetActions(), which would otherwise
    // leave the button drawn as active.
    popover_->setOpenFlagWriter([this](bool open) {
        if (!open) {
            button_->setActive(false);
        }
    });
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("ScripterPresetList"));
    list_->setFixedWidth(scripterPresetPopoverWidth);
    fillWithPopoverBackground(*list_);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(scripterPresetPopoverPadding, scripterPresetPopoverPadding,
                                    scripterPresetPopoverPadding, scripterPresetPopoverPadding);
    listLayout_->setSpacing(4);
    popover_->setContent(list_);

    saveDialog_ = new ScripterSavePresetDialog(this);
    // However the sheet is answered, the keyboard goes back to the menu button it came from.
    platform::QtFocusReturn::returnAcross(*saveDialog_, button_);
    // Every edit is copied here, including the setText() in showSaveDialog(), so presetName_
    // matches the field by the time the dialog is accepted.
    connect(saveDialog_->nameField(), &QLineEdit::textChanged, this,
            [this](const QString& text) { presetName_ = text; });
    // Connected to accepted alone: Cancel and Escape reject the dialog and save nothing.
    connect(saveDialog_, &QDialog::accepted, this,
            [this] { viewModel_.scripter().savePreset(presetName_.toStdString()); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Sets the first accent in place of the empty colour given to the button, and builds the list,
    // since listBuilt_ is still false.
    refresh();
}

bool ScripterPresetMenu::isShowingPresetActions() const {
    return popover_->isPresented();
}

bool ScripterPresetMenu::isShowingSavePreset() const {
    return saveDialog_->isVisible();
}

void ScripterPresetMenu::setShowingPresetActions(bool showing) {
    if (showing) {
        // Brings the rows up to date before the popover appears, in case presets changed since the
        // last refresh().
        rebuildList();
    }
    popover_->setPresented(showing);
    button_->setActive(showing);
}

void ScripterPresetMenu::refresh() {
    button_->setAccent(
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor)));
    if (viewModel_.scripter().presets() != listedPresets_ || !listBuilt_) {
        rebuildList();
        // An open popover has to be placed again around the list's new size; a closed one needs
        // nothing.
        if (popover_->isPresented()) {
            popover_->refit();
        }
    }
}

void ScripterPresetMenu::rebuildList() {
    const auto& presets = viewModel_.scripter().presets();
    // listBuilt_ is checked too because an empty preset list equals the initial listedPresets_,
    // and the save action and captions would then never be built.
    if (listBuilt_ && presets == listedPresets_) {
        return;
    }
    listBuilt_ = true;
    listedPresets_ = presets;
    // A row may be the one whose click led here: it goes once that click is over.
    while (auto* item = listLayout_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            // Taken out of the list at once, though deletion comes later, so captionTexts() cannot
            // find captions of the previous build among the children.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    // The old rows are about to be deleted, so their pointers must not stay here.
    presetRows_.clear();

    saveRow_ = new ScripterPresetActionLabel(QStringLiteral("Save Current Preset..."),
                                             QStringLiteral("square.and.arrow.down"), list_);
    runOnClick(*saveRow_, [this] { chooseSave(); });
    listLayout_->addWidget(saveRow_);
    auto* divider = new QWidget(list_);
    divider->setObjectName(QStringLiteral("ScripterPresetDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    auto palette = divider->palette();
    palette.setColor(QPalette::Window, white(0.10));
    divider->setPalette(palette);
    listLayout_->addWidget(divider);
    listLayout_->addWidget(
        scripterPresetCaption(QStringLiteral("LOAD PRESET"), 7.5, QFont::Bold, 0.38, 2, 0, list_));
    if (presets.empty()) {
        listLayout_->addWidget(scripterPresetCaption(QStringLiteral("No saved presets"), 9.5,
                                                     QFont::Medium, 0.36, 5, 5, list_));
    }
    for (const auto& preset : presets) {
        auto* row =
            new ScripterPresetActionLabel(qt(preset.name), QStringLiteral("arrow.down.doc"), list_);
        // The name is copied into the handler because the click comes long after this loop, when
        // the preset it refers to may have been replaced.
        runOnClick(*row, [this, name = preset.name] {
            viewModel_.scripter().loadPreset(name);
            setShowingPresetActions(false);
        });
        listLayout_->addWidget(row);
        presetRows_.push_back(row);
    }
    // Nothing outside resizes the list for its new rows, so it takes its new height here, before
    // the popover is shown or refitted.
    list_->adjustSize();
}

QStringList ScripterPresetMenu::captionTexts() const {
    QStringList texts;
    // Finds captions by object name, so the action rows are left out. With no presets stored the
    // result is "LOAD PRESET" and "No saved presets".
    for (auto* label : list_->findChildren<QLabel*>(QStringLiteral("ScripterPresetCaption"))) {
        texts << label->text();
    }
    return texts;
}

void ScripterPresetMenu::chooseSave() {
    setShowingPresetActions(false);
    // Each save starts with an empty name. The dialog object is reused, and showSaveDialog()
    // writes this value over the text left from last time.
    presetName_.clear();
    // The alert opens once the popover has gone, on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { showSaveDialog(); });
}

void ScripterPresetMenu::showSaveDialog() {
    saveDialog_->nameField()->setText(presetName_);
    // The sheet opens on the strip beside the menu button it belongs to.
    saveDialog_->adjustSize();
    // Placed after sizing and before show(), so that the dialog appears in its final spot instead
    // of jumping there.
    placeSheetBeside(*saveDialog_, *button_);
    saveDialog_->show();
    saveDialog_->raise();
    saveDialog_->nameField()->setFocus();
}

}  // namespace lumora::ui

/*
 * Builds the popover of one Adjust tool once and afterwards refills the same widgets. View model
 * changes and clicks on the saved row lead to refresh(), which turns the tool's preset bank into
 * content through adjustPopoverContent, pushes it into the widgets and lets fitHeight() resize the
 * popover and its host. Rows and action buttons send their requests to the view model's adjust
 * part instead of editing the bank. The popover itself keeps the typed name, whether the list is
 * open, and the Set slot last shown, which tells refresh() when to drop the other two.
 */
#include "ui/adjust/CaptureOneAdjustPopover.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/adjust/AdjustPresetListRow.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/adjust/CompactAdjustButton.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/LineField.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int fieldRowHeight = 24;
constexpr double surfaceRadius = 5;

// A rounded surface of one fill behind its content: the saved-preset row, the name row and the
// preset list.
class Surface final : public QWidget {
public:
    Surface(const QColor& fill, QWidget* parent = nullptr) : QWidget(parent), fill_(fill) {}

protected:
    // Child widgets paint after their parent, so the content appears on top of this fill.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), surfaceRadius), fill_);
    }

private:
    QColor fill_;
};

// The saved-preset row: clickable over its whole surface.
class SurfaceButton final : public QAbstractButton {
public:
    explicit SurfaceButton(QWidget* parent = nullptr) : QAbstractButton(parent) {}

protected:
    // QAbstractButton leaves paintEvent pure virtual, so the button has to draw itself. It draws
    // only the surface; the texts and the chevron are child widgets.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), surfaceRadius), white(0.07));
    }
};

QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour,
                  QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setTextColour(*label, colour);
    // A label inside a clickable row must not take the mouse, or a click on the text would miss
    // the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFont trackedFont(double size, double tracking) {
    QFont font = systemFont(size, QFont::Bold);
    // Absolute spacing adds the tracking in pixels between letters, whatever the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QHBoxLayout* fieldRowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(5);
    return layout;
}

}  // namespace

CaptureOneAdjustPopover::CaptureOneAdjustPopover(DockViewModel& viewModel,
                                                 CaptureOneAdjustTool tool,
                                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), tool_(tool), close_(std::move(close)) {
    const auto texts = captureOneAdjustToolTexts(tool);
    setObjectName(QStringLiteral("CaptureOneAdjustPopover"));
    setFixedWidth(popoverWidth);
    fillWithPopoverBackground(*this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(7, 7, 7, 7);
    stack->setSpacing(5);

    // Header: symbol, title, close.
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    symbol_ = new QLabel(this);
    symbol_->setFixedSize(12, 12);
    symbol_->setAlignment(Qt::AlignCenter);
    header->addWidget(symbol_);
    auto* title =
        textLabel(qt(texts.popoverTitle).toUpper(), trackedFont(9.5, 0.6), white(0.66), this);
    title->setObjectName(QStringLiteral("AdjustPopoverTitle"));
    header->addWidget(title);
    header->addStretch(1);
    closeButton_ = new IconButton(
        {.symbol = "xmark", .symbolSize = 8, .colour = white(0.52), .frame = {16, 16}}, this);
    closeButton_->setObjectName(QStringLiteral("AdjustPopoverCloseButton"));
    closeButton_->setFocusPolicy(Qt::TabFocus);
    keepFromFirstFocus(*closeButton_);
    connect(closeButton_, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a popover built without a close callback
        // ignores the click.
        if (close_) {
            close_();
        }
    });
    header->addWidget(closeButton_);
    stack->addLayout(header);

    // The selected preset; a click opens or closes the list.
    auto* savedRow = new SurfaceButton(this);
    savedRow_ = savedRow;
    savedRow_->setObjectName(QStringLiteral("AdjustSavedPresetRow"));
    savedRow_->setFixedHeight(fieldRowHeight);
    savedRow_->setFocusPolicy(Qt::TabFocus);
    savedRow_->setAccessibleName(QStringLiteral("Saved ") + qt(texts.popoverTitle) +
                                 QStringLiteral(" presets"));
    auto* savedLayout = fieldRowLayout(savedRow_);
    // The label is created without a parent; adding it to the row's layout gives it to savedRow_,
    // which then owns it.
    savedLayout->addWidget(textLabel(QStringLiteral("SAVED"), trackedFont(7.4, 0.6), white(0.52)));
    savedValue_ = new FittedLabel(savedRow_);
    savedValue_->setObjectName(QStringLiteral("AdjustSavedPresetValue"));
    savedValue_->setFont(systemFont(10.5, QFont::DemiBold));
    savedValue_->setColour(white(0.88));
    savedLayout->addWidget(savedValue_, 1);
    chevron_ = new QLabel(savedRow_);
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    savedLayout->addWidget(chevron_);
    // The new state is worked out at the click, so the same row both opens and closes the list.
    connect(savedRow_, &QAbstractButton::clicked, this,
            [this] { setShowsPresets(!showsPresets_); });
    stack->addWidget(savedRow_);

    // The list, newest first, or a line saying there is none.
    auto* listSurface = new Surface(QColor::fromRgbF(0, 0, 0, 0.25f), this);
    listSurface->setObjectName(QStringLiteral("AdjustPresetListSurface"));
    auto* listLayout = new QVBoxLayout(listSurface);
    listLayout->setContentsMargins(0, 0, 0, 0);
    presetList_ = new QScrollArea(listSurface);
    presetList_->setObjectName(QStringLiteral("AdjustPresetList"));
    presetList_->setFrameShape(QFrame::NoFrame);
    presetList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    presetList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the scroll area stretch the rows' host to the viewport's width, which the rows then
    // fill.
    presetList_->setWidgetResizable(true);
    presetList_->setAutoFillBackground(false);
    presetList_->viewport()->setAutoFillBackground(false);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    rowStack_ = new QVBoxLayout(rowsHost);
    rowStack_->setContentsMargins(0, 0, 0, 0);
    rowStack_->setSpacing(0);
    // The stretch stays last in the stack. It takes up spare height so the rows keep to the top,
    // and refreshRows() inserts new rows in front of it.
    rowStack_->addStretch(1);
    presetList_->setWidget(rowsHost);
    listLayout->addWidget(presetList_);
    // List and empty text both start hidden; refresh() shows at most one of them, and only while
    // the list is open.
    listSurface->hide();
    stack->addWidget(listSurface);
    emptyListText_ = textLabel(QStringLiteral("No saved presets yet."),
                               systemFont(10, QFont::Normal), white(0.72), this);
    emptyListText_->setObjectName(QStringLiteral("AdjustPresetListEmpty"));
    emptyListText_->setContentsMargins(6, 6, 6, 6);
    emptyListText_->hide();
    stack->addWidget(emptyListText_);

    // The name of the next save.
    if (tool_ != CaptureOneAdjustTool::styles) {
        auto* nameRow = new Surface(white(0.07), this);
        nameRow->setObjectName(QStringLiteral("AdjustPresetNameRow"));
        nameRow->setFixedHeight(fieldRowHeight);
        auto* nameLayout = fieldRowLayout(nameRow);
        nameLayout->addWidget(
            textLabel(QStringLiteral("NAME"), trackedFont(7.4, 0.6), white(0.58), nameRow));
        nameField_ = new LineField(nameRow);
        nameField_->setObjectName(QStringLiteral("AdjustPresetNameField"));
        nameField_->setFrame(false);
        nameField_->setPlaceholderText(QStringLiteral("Name for this save"));
        nameField_->setAccessibleName(QStringLiteral("Preset name"));
        nameField_->setFont(systemFont(11, QFont::Normal));
        // A transparent base lets the row's rounded surface show through the field.
        QPalette fieldColours = nameField_->palette();
        fieldColours.setColor(QPalette::Base, Qt::transparent);
        fieldColours.setColor(QPalette::Text, Qt::white);
        fieldColours.setColor(QPalette::PlaceholderText, white(0.35));
        nameField_->setPalette(fieldColours);
        // Typing and Return start nothing; only Save saves.
        connect(nameField_, &QLineEdit::textChanged, this,
                [this](const QString& text) { presetName_ = text.toStdString(); });
        nameLayout->addWidget(nameField_, 1);
        stack->addWidget(nameRow);
    }

    // Save, Apply, Clear.
    actionRow_ = new QWidget(this);
    actionRow_->setObjectName(QStringLiteral("AdjustActionRow"));
    auto* actions = new QHBoxLayout(actionRow_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(5);
    saveButton_ =
        new CompactAdjustButton("square.and.arrow.down", QStringLiteral("Save"), false, actionRow_);
    applyButton_ =
        new CompactAdjustButton("arrow.right", QStringLiteral("Apply"), true, actionRow_);
    clearButton_ = new CompactAdjustButton("xmark", QStringLiteral("Clear"), false, actionRow_);
    clearButton_->setToolTip(
        QStringLiteral("Clear the selection without removing presets or changing Capture One."));
    for (auto* button : {saveButton_, applyButton_, clearButton_}) {
        actions->addWidget(button, 1);
    }
    connect(saveButton_, &QAbstractButton::clicked, this, [this] { save(); });
    // The first argument tells applying (true) from saving (false). Applying needs no name and
    // leaves the Set open, where save() passes both.
    connect(applyButton_, &QAbstractButton::clicked, this, [this] {
        // The view model applies to whichever Set is selected when it runs.
        viewModel_.adjust().runAdjustment(true, tool_, std::string(), std::nullopt);
    });
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // No id clears the selection; the false marks this as a selection and not a removal.
        viewModel_.adjust().selectAdjustmentPreset(tool_, std::nullopt, false, std::nullopt);
    });
    stack->addWidget(actionRow_);

    // Progress and the last result of this tool for the selected Set.
    feedbackRow_ = new QWidget(this);
    feedbackRow_->setObjectName(QStringLiteral("AdjustFeedbackRow"));
    auto* feedback = new QHBoxLayout(feedbackRow_);
    feedback->setContentsMargins(0, 2, 0, 2);
    feedback->setSpacing(5);
    progress_ = new SmallSpinner(feedbackRow_);
    feedback->addWidget(progress_, 0, Qt::AlignTop);
    feedbackText_ = textLabel(QString(), systemFont(9, QFont::Medium), white(0.78), feedbackRow_);
    feedbackText_->setObjectName(QStringLiteral("AdjustFeedbackText"));
    feedbackText_->setWordWrap(true);
    feedback->addWidget(feedbackText_, 1, Qt::AlignTop);
    feedbackRow_->hide();
    stack->addWidget(feedbackRow_);

    // Set up after the widgets exist, because its callback runs refresh(), which touches nearly
    // all of them.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

CaptureOneAdjustPopover::~CaptureOneAdjustPopover() {
    // Ends the observation first, so no change can call refresh() on a popover that is being taken
    // apart.
    onScreenRefresh_.reset();
}

QAbstractButton* CaptureOneAdjustPopover::closeButton() const {
    return closeButton_;
}

QString CaptureOneAdjustPopover::savedValueText() const {
    return savedValue_->text();
}

void CaptureOneAdjustPopover::refresh() {
    const auto& adjust = viewModel_.adjust().state();
    const int selectedSetSlot = viewModel_.sets().selectedSetSlot();
    // Another Set: the list closes and the typed name goes with the Set it was typed for.
    if (shownSetSlot_ && *shownSetSlot_ != selectedSetSlot) {
        // Set directly and not through setShowsPresets(), which would start a second refresh
        // inside this one.
        showsPresets_ = false;
        presetName_.clear();
        if (nameField_ != nullptr) {
            nameField_->clear();
        }
    }
    // Empty until the first refresh, so opening the popover does not count as a change of Set.
    shownSetSlot_ = selectedSetSlot;

    const auto content =
        adjustPopoverContent(tool_, helperPresetBank(adjust.captureOneAdjustState, tool_));
    // True while an adjustment of any tool runs, so the list and the actions are locked here even
    // when another tool is at work. The spinner below tests for this tool.
    const bool working = adjust.activeAdjustment.has_value();
    const SrgbColor accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);

    symbol_->setPixmap(symbolPixmap(captureOneAdjustToolTexts(tool_).symbolName, 10,
                                    toQColor(accent), devicePixelRatioF()));
    savedValue_->setText(qt(content.savedValue));
    savedRow_->setAccessibleDescription(qt(content.savedValue));
    chevron_->setPixmap(symbolPixmap(showsPresets_ ? "chevron.up" : "chevron.down", 9, white(0.75),
                                     devicePixelRatioF()));

    auto* listSurface = presetList_->parentWidget();
    // An open list with no presets shows the empty text instead, so the two are never visible
    // together.
    listSurface->setVisible(showsPresets_ && content.hasPresets);
    listSurface->setFixedHeight(static_cast<int>(content.listHeight));
    listSurface->setEnabled(!working);
    emptyListText_->setVisible(showsPresets_ && !content.hasPresets);
    refreshRows(content.rows);

    // Disabling the row disables its buttons whatever their own setting. Apply and Clear still get
    // theirs below, and it takes effect once the row is enabled again.
    actionRow_->setEnabled(!working);
    for (auto* button : {saveButton_, applyButton_, clearButton_}) {
        button->setActiveTint(accent);
    }
    // Save is left out because it needs no selected preset.
    for (auto* button : {applyButton_, clearButton_}) {
        button->setEnabled(content.hasSelection);
        button->setContentOpacity(content.selectionActionOpacity);
    }

    const auto& feedback = adjust.adjustmentFeedback;
    // The test for feedback comes first because the value is optional and is read only when
    // present.
    const bool showsFeedback =
        feedback && showsAdjustFeedback(tool_, feedback->tool, feedback->setSlot, selectedSetSlot);
    feedbackRow_->setVisible(showsFeedback);
    if (showsFeedback) {
        // A finished adjustment keeps its message but loses the spinner, since activeAdjustment no
        // longer equals this tool.
        progress_->setVisible(adjust.activeAdjustment == tool_);
        feedbackText_->setText(qt(feedback->message));
        setTextColour(*feedbackText_, toQColor(adjustFeedbackColour(feedback->failed)));
        // The message wraps, so its row is laid out with the new text before fitHeight() measures
        // the whole.
        feedbackRow_->layout()->activate();
    }
    // Comes last, when each part has its final visibility and text.
    fitHeight();
}

// Rows are kept and refilled in place, so a click that changes the bank never deletes the
// row whose button it came from while that button still handles it.
void CaptureOneAdjustPopover::refreshRows(const std::vector<AdjustPresetRow>& rows) {
    while (rows_.size() < rows.size()) {
        auto* row = new AdjustPresetListRow(
            [this](const Uuid& id) {
                // The list closes only when the view model reports that the selection was made;
                // otherwise it stays open for another try.
                if (viewModel_.adjust().selectAdjustmentPreset(tool_, id, false, std::nullopt)) {
                    setShowsPresets(false);
                }
            },
            [this](const Uuid& id) {
                // The true asks for removal of the preset. The list stays open, so several can be
                // removed in turn.
                viewModel_.adjust().selectAdjustmentPreset(tool_, id, true, std::nullopt);
            },
            presetList_->widget());
        // The number of rows is also the index of the trailing stretch: with two rows the stretch
        // is at 2, and inserting there puts the third row before it.
        rowStack_->insertWidget(static_cast<int>(rows_.size()), row);
        // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
        row->show();
        rows_.push_back(row);
    }
    // Surplus rows go from the end, whichever preset was removed. Removing the second of three
    // drops the third widget and refills the first two with the presets that remain.
    while (rows_.size() > rows.size()) {
        auto* row = rows_.back();
        rows_.pop_back();
        rowStack_->removeWidget(row);
        row->hide();
        // The dropped row may be the one whose button is still handling the click, so its deletion
        // waits until control is back in Qt's event loop.
        row->deleteLater();
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        rows_[index]->setRow(rows[index]);
    }
}

void CaptureOneAdjustPopover::setShowsPresets(bool shows) {
    showsPresets_ = shows;
    // A full refresh updates the chevron, the list's visibility and the popover's height together.
    refresh();
}

void CaptureOneAdjustPopover::save() {
    // The name exactly as typed and the Set selected at the click.
    const std::string name = presetName_;
    // Fixed at the click and captured below, so the callback can tell whether the user has moved
    // to another Set since.
    const int setSlot = viewModel_.sets().selectedSetSlot();
    // The save may end after the popover has closed. A QPointer turns null when its widget is
    // destroyed, where a captured `this` would dangle.
    const QPointer<CaptureOneAdjustPopover> view(this);
    viewModel_.adjust().runAdjustment(
        false, tool_, name, setSlot, [view, name, setSlot](bool succeeded) {
            if (!view) {
                return;
            }
            // Read again when the save ends, to be compared with the Set captured at the click.
            // The name is compared the same way, so text typed meanwhile is kept.
            const int selected = view->viewModel_.sets().selectedSetSlot();
            if (clearsNameAfterSave(succeeded, setSlot, selected, name, view->presetName_)) {
                view->presetName_.clear();
                if (view->nameField_ != nullptr) {
                    view->nameField_->clear();
                }
            }
        });
}

// The width is fixed; the height follows the content, and the popover around it follows.
void CaptureOneAdjustPopover::fitHeight() {
    // Rows shown or hidden take their places now, not on a later pass of Qt's loop.
    layout()->activate();
    const int height = layout()->sizeHint().height();
    // Both are tested because a widget can happen to have the right height without being fixed to
    // it. Returning early spares the host a new placement on refreshes that change no height.
    if (height == this->height() && minimumHeight() == height) {
        return;
    }
    setFixedHeight(height);
    // Outside a Popover, as during construction without a parent, window() is some other widget,
    // the cast gives null and only the own height is set.
    if (auto* host = qobject_cast<Popover*>(window()); host != nullptr) {
        // The host's own minimum follows its content before it is placed again, so it can shrink.
        host->layout()->invalidate();
        host->layout()->activate();
        // Must follow the layout pass above, which brings the host's size limits up to date with
        // the new height.
        host->refit();
    }
}

}  // namespace lumora::ui

/*
 * Lists the values of one camera setting and keeps the list in step with the view model. Each
 * refresh takes a new snapshot through contentOf, rebuilds the rows only if the values differ,
 * then updates texts, highlight, focus and size in that order. rowButtons_, rowLabels_ and
 * shownValues_ run in parallel, one entry per row in the snapshot's order, and currentIndex_
 * points into them. Showing the picker requests the values again, and the first show also posts a
 * single scroll to the current one. A click only calls select_; the highlight moves when a later
 * refresh finds another row current.
 */
#include "ui/camera/ValuePickerPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "camera/values/CameraSettingValues.h"
#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopoverStyle.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

// The column of rows; it paints the current row's accent behind it.
class ValuePickerRows final : public QWidget {
public:
    explicit ValuePickerRows(QWidget* parent) : QWidget(parent) {}

    // Repaints only on a real change, since each refresh calls this even when the highlight stays
    // put.
    void setHighlight(std::optional<std::size_t> row, const QColor& colour) {
        if (row != highlight_ || colour != colour_) {
            highlight_ = row;
            colour_ = colour;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!highlight_) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The position is worked out from the index alone: row 3 starts at 3 * rowHeight. This
        // holds only while the rows are stacked from the top without margins or spacing, as the
        // picker's constructor sets up rowsLayout_.
        const QRectF row(0, static_cast<double>(*highlight_) * PopoverRow::rowHeight, width(),
                         PopoverRow::rowHeight);
        painter.fillPath(roundedShape(row, 6), colour_);
    }

private:
    std::optional<std::size_t> highlight_;
    QColor colour_;
};

namespace {

// Builds the snapshot anew from the model's present state on each call. Callers keep the result
// while they use it, so that all they read belongs to one state.
ValuePickerContent contentOf(const DockViewModel& model, FieldKey key) {
    const auto& settings = model.cameraSettings();
    return valuePickerContent(key, settings.cameraSettingValues(key),
                              settings.state().loadingCameraSettingValueFields.contains(key),
                              settings.liveSettingValue(key), settings.savedSettingValue(key));
}

}  // namespace

ValuePickerPopover::ValuePickerPopover(DockViewModel& viewModel, platform::RunLoop& runLoop,
                                       FieldKey key, std::function<void(const std::string&)> select,
                                       QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      key_(key),
      select_(std::move(select)),
      scrollArea_(new QScrollArea(this)),
      rowsWidget_(new ValuePickerRows(nullptr)),
      rowsLayout_(new QVBoxLayout(rowsWidget_)),
      emptyFrame_(new QWidget(this)),
      emptyLabel_(new QLabel(emptyFrame_)) {
    setObjectName(QStringLiteral("ValuePickerPopover"));
    setFixedWidth(contentWidth);
    fillWithPopoverBackground(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(4);
    column->addWidget(new PopoverHeader(qt(std::string(fieldTitle(key))), this));

    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    rowsLayout_->setAlignment(Qt::AlignTop);
    scrollArea_->setObjectName(QStringLiteral("ValuePickerList"));
    stylePopoverScrollArea(*scrollArea_);
    // The scroll area takes ownership of the rows widget here, which is why it was made without a
    // parent.
    scrollArea_->setWidget(rowsWidget_);
    markAsList(*rowsWidget_, qt(std::string(fieldTitle(key))));
    column->addWidget(scrollArea_);

    emptyLabel_->setObjectName(QStringLiteral("ValuePickerEmptyNote"));
    emptyLabel_->setFont(systemFont(12, QFont::DemiBold));
    setTextColour(*emptyLabel_, white(0.42));
    emptyLabel_->setFixedHeight(PopoverRow::rowHeight);
    emptyLabel_->setContentsMargins(PopoverRow::horizontalPadding, 0, PopoverRow::horizontalPadding,
                                    0);
    auto* emptyLayout = new QVBoxLayout(emptyFrame_);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(emptyLabel_, 0, Qt::AlignCenter);
    emptyFrame_->setFixedHeight(72);
    column->addWidget(emptyFrame_);

    // The observer only reports later changes, so the call after it fills the picker for the first
    // time.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

// The callback captures this and works on the row vectors. Those are declared after the observer
// and would be destroyed before it, so it is dropped while they still exist.
ValuePickerPopover::~ValuePickerPopover() {
    onScreenRefresh_.reset();
}

QStringList ValuePickerPopover::rowTexts() const {
    QStringList texts;
    for (const auto* label : rowLabels_) {
        texts.push_back(label->text());
    }
    return texts;
}

// Reads the model, not the labels, so it can be ahead of rowTexts() and currentRow() until the
// next refresh.
QString ValuePickerPopover::highlightedText() const {
    const auto content = contentOf(viewModel_, key_);
    for (const auto& row : content.rows) {
        if (row.isCurrent) {
            return qt(row.text);
        }
    }
    return {};
}

// The bounds check covers an index left from a longer list: index 5 with 3 rows gives null.
PopoverRow* ValuePickerPopover::currentRow() const {
    return currentIndex_ && *currentIndex_ < rowButtons_.size() ? rowButtons_[*currentIndex_]
                                                                : nullptr;
}

// isHidden() reports the explicit hide made in refresh, so this also answers correctly before the
// picker is on screen, when isVisible() would be false either way.
QString ValuePickerPopover::emptyNote() const {
    return emptyFrame_->isHidden() ? QString() : emptyLabel_->text();
}

void ValuePickerPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Requested on every show, whereas the scroll below happens on the first one only, so
    // reopening keeps the position the user left.
    viewModel_.cameraSettings().loadCameraSettingValues(key_, true);
    if (hasBeenShown_) {
        return;
    }
    hasBeenShown_ = true;
    // The picker may be destroyed before the posted call runs; the guarded pointer is then null
    // and the call does nothing.
    const QPointer<ValuePickerPopover> picker(this);
    runLoop_.post([picker] {
        if (picker) {
            picker->scrollToCurrentValue();
        }
    });
}

// Brings the widgets in line with the model. It can run at any time, also while a row has the
// focus or is handling its click, which is why replaced rows outlive the rebuild and go only near
// the end.
void ValuePickerPopover::refresh() {
    const auto content = contentOf(viewModel_, key_);
    std::vector<std::string> values;
    for (const auto& row : content.rows) {
        values.push_back(row.value);
    }
    // Rows made again while one has the focus hand it to the current value's row, not down the
    // old rows as they go.
    QWidget* focused = window()->focusWidget();
    const bool rowHadFocus = std::ranges::find(rowButtons_, focused) != rowButtons_.end();
    std::vector<PopoverRow*> oldRows;
    // Only the values decide whether rows are made again; a changed text or current mark reuses
    // them. After this block there is one label per content row, which the loop below relies on.
    if (values != shownValues_) {
        // rebuildRows appends to rowButtons_, so the vector is emptied here and the old rows are
        // kept aside for the focus check and their removal.
        oldRows = std::exchange(rowButtons_, {});
        rebuildRows(values);
    }
    for (std::size_t index = 0; index < content.rows.size(); ++index) {
        rowLabels_[index]->setText(qt(content.rows[index].text));
    }
    const bool empty = content.rows.empty();
    scrollArea_->setHidden(empty);
    emptyFrame_->setHidden(!empty);
    emptyLabel_->setText(qt(content.emptyNote.value_or("")));
    scrollArea_->setFixedHeight(static_cast<int>(content.listHeight));

    std::optional<std::size_t> highlight;
    // The first current row wins: if rows 2 and 4 were both marked, only 2 would be highlighted.
    for (std::size_t index = 0; index < content.rows.size() && !highlight; ++index) {
        if (content.rows[index].isCurrent) {
            highlight = index;
        }
    }
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    rowsWidget_->setHighlight(highlight, toQColor(accent, 0.88));
    for (std::size_t index = 0; index < rowButtons_.size(); ++index) {
        // With no current row the empty optional equals no index, so each row is cleared.
        setAccessibleSelected(*rowButtons_[index], highlight == index);
        setAccessibleCurrentItem(*rowButtons_[index], highlight == index);
    }
    // Set before the focus moves, because currentRow() reads it.
    currentIndex_ = highlight;
    if (rowHadFocus && !oldRows.empty() && !rowButtons_.empty()) {
        (currentRow() != nullptr ? currentRow() : rowButtons_.front())
            ->setFocus(Qt::OtherFocusReason);
    }
    for (auto* row : oldRows) {
        row->hide();
        // Deferred deletion keeps a row alive until control is back in the event loop, so a click
        // that leads here through select_ doesn't destroy its sender mid-signal.
        row->deleteLater();
    }
    // The rows arrive after the picker opens: the keyboard starts on the current value's.
    if (auto* popover = qobject_cast<Popover*>(window())) {
        popover->focusFirstControlIfNone();
    }
    // Rows and notes come and go before the picker is first shown; measure afresh.
    layout()->invalidate();
    adjustSize();
    // Announced only when the size differs from the last one, so changes of text or highlight
    // alone don't make the popover move.
    if (sizeHint() != shownSize_) {
        shownSize_ = sizeHint();
        emit contentResized();
    }
}

// Expects rowButtons_ to be empty already. The old labels are children of the old rows and are
// deleted with them, so only the pointers are cleared here.
void ValuePickerPopover::rebuildRows(const std::vector<std::string>& values) {
    // The old rows leave the layout here and go once the focus is off them.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // Deletes the layout's item, not the row widget it refers to.
        delete item;
    }
    rowLabels_.clear();
    shownValues_ = values;
    for (const auto& value : values) {
        auto* row = new PopoverRow(rowsWidget_);
        row->setObjectName(QStringLiteral("ValuePickerRow"));
        markAsListItem(*row);
        auto* label = new QLabel(row);
        label->setFont(systemFont(12.5, QFont::DemiBold));
        setTextColour(*label, PopoverRow::defaultTextColour());
        // Lets the mouse through, so a click on the text reaches the row.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->contentLayout().addWidget(label);
        row->contentLayout().addStretch(1);
        // The value is captured by copy, so a row still hands over its own value after
        // shownValues_ has been replaced.
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            if (select_) {
                select_(value);
            }
        });
        rowsLayout_->addWidget(row);
        // Shown now, not on the layout's next turn, so that it can take the focus at once.
        row->show();
        rowButtons_.push_back(row);
        rowLabels_.push_back(label);
    }
    // This full height is what the scroll area moves over; its own height is set from listHeight
    // in refresh.
    rowsWidget_->setFixedHeight(static_cast<int>(values.size()) * PopoverRow::rowHeight);
}

void ValuePickerPopover::scrollToCurrentValue() {
    const auto content = contentOf(viewModel_, key_);
    if (!content.scrollTarget) {
        return;
    }
    // The scroll bar clamps to its range, so a layout still pending has to be applied first, or
    // the offset could be cut short. The offset is then rounded to whole pixels: 40.6 becomes 41.
    layout()->activate();
    scrollArea_->verticalScrollBar()->setValue(static_cast<int>(std::lround(
        valuePickerScrollOffset(*content.scrollTarget, content.rows.size(), content.listHeight))));
}

}  // namespace lumora::ui

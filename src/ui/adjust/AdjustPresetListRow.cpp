/*
 * Lays out one preset row as a wide select button beside a square remove button, and refills both
 * from an AdjustPresetRow. The constructor wires the clicks once; setRow() then changes which
 * preset they act on, so the owner can reuse a row for another preset.
 */
#include "ui/adjust/AdjustPresetListRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

// The shared height is a double, while Qt's widget sizes are whole pixels.
constexpr int rowHeight = static_cast<int>(adjustPresetRowHeight);

}  // namespace

AdjustPresetListRow::AdjustPresetListRow(std::function<void(const Uuid&)> select,
                                         std::function<void(const Uuid&)> remove, QWidget* parent)
    : QWidget(parent),
      selectButton_(new PopoverRow(this)),
      checkmark_(new QLabel),
      name_(new QLabel),
      removeButton_(new IconButton({.symbol = "minus",
                                    .symbolSize = 10,
                                    .colour = Qt::white,
                                    .frame = {rowHeight, rowHeight}},
                                   this)) {
    setObjectName(QStringLiteral("AdjustPresetListRow"));
    setFixedHeight(rowHeight);
    const QFont font = systemFont(11, QFont::Medium);

    selectButton_->setObjectName(QStringLiteral("AdjustPresetSelectButton"));
    selectButton_->setFixedHeight(rowHeight);
    selectButton_->setFocusPolicy(Qt::TabFocus);
    auto& label = selectButton_->contentLayout();
    label.setContentsMargins(6, 0, 0, 0);
    label.setSpacing(5);
    checkmark_->setFixedWidth(10);
    checkmark_->setAlignment(Qt::AlignCenter);
    label.addWidget(checkmark_);
    name_->setObjectName(QStringLiteral("AdjustPresetName"));
    name_->setFont(font);
    setTextColour(*name_, Qt::white);
    // Ignored drops the text's width from the layout's demands, so a long name cannot widen the
    // row or push the remove button out.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label.addWidget(name_, 1);
    // The id is read from row_ at the click, not captured here, so a refilled row selects the
    // preset it shows now. The remove button works the same way.
    connect(selectButton_, &QAbstractButton::clicked, this,
            [this, select = std::move(select)] { select(row_.id); });

    removeButton_->setObjectName(QStringLiteral("AdjustPresetRemoveButton"));
    removeButton_->setFocusPolicy(Qt::TabFocus);
    connect(removeButton_, &QAbstractButton::clicked, this,
            [this, remove = std::move(remove)] { remove(row_.id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(selectButton_, 1);
    layout->addWidget(removeButton_);
}

void AdjustPresetListRow::setRow(const AdjustPresetRow& row) {
    // An unchanged row skips redrawing its checkmark. The test for empty text lets the first call
    // through even when the row equals the default row_, because the labels have not been filled
    // yet.
    if (row == row_ && !name_->text().isEmpty()) {
        return;
    }
    row_ = row;
    const QString name = qt(row.name);
    // A long name is cut at the row's end.
    name_->setText(name);
    selectButton_->setToolTip(name);
    removeButton_->setToolTip(QStringLiteral("Remove ") + name);
    removeButton_->setAccessibleName(QStringLiteral("Remove ") + name);
    // An unselected row gets the same symbol at opacity 0. The label keeps its fixed width of 10
    // either way, so names stay aligned when the selection moves.
    checkmark_->setPixmap(
        symbolPixmap("checkmark", 10, white(row.isSelected ? 1 : 0), devicePixelRatioF()));
}

QString AdjustPresetListRow::nameText() const {
    return name_->text();
}

QAbstractButton* AdjustPresetListRow::selectButton() const {
    return selectButton_;
}

QAbstractButton* AdjustPresetListRow::removeButton() const {
    return removeButton_;
}

}  // namespace lumora::ui

/*
 * Shows the Clear button and keeps its look in step with the view model. refresh() reads the
 * adjust state and the theme colour, turns them into one look and hands it to the button, which
 * paints from it. The click only asks the view model to clear; the button's new look comes through
 * the observer on changes(), not from the click handler.
 */
#include "ui/side/SideAdjustActionRow.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int sideAdjustClearHeight = 24;
constexpr double sideAdjustClearCornerRadius = 7;

// The Clear button: its label on a rounded rectangle whose colours and opacity the row sets.
class SideAdjustClearButton final : public QAbstractButton {
public:
    SideAdjustClearButton(int width, QWidget* parent)
        : QAbstractButton(parent), label_(new FittedLabel(this)) {
        setObjectName(QStringLiteral("SideAdjustClearButton"));
        setText(QStringLiteral("Clear"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(width, sideAdjustClearHeight);
        label_->setText(text());
        label_->setFont(systemFont(7, QFont::Black));
        label_->setColour(white(0.84));
        label_->setMinimumScale(0.58);
        label_->setAlignment(Qt::AlignCenter);
        // Laid out once, since the button's size was fixed above; a width of 60 leaves the label
        // 52.
        label_->setGeometry(rect().adjusted(4, 0, -4, 0));
    }

    void setLook(const SideAdjustClearLook& look) {
        // refresh() can run for changes that have nothing to do with this button, so an equal look
        // causes no repaint.
        if (look != look_) {
            look_ = look;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(look_.opacity);
        const QRectF frame(rect());
        painter.fillPath(roundedShape(frame, sideAdjustClearCornerRadius), toQColor(look_.fill));
        painter.setPen(QPen(toQColor(look_.border), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            roundedShape(frame.adjusted(0.5, 0.5, -0.5, -0.5), sideAdjustClearCornerRadius));
    }

private:
    FittedLabel* label_;
    SideAdjustClearLook look_;
};

}  // namespace

SideAdjustActionRow::SideAdjustActionRow(DockViewModel& viewModel, int width, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), clear_(new SideAdjustClearButton(width, this)) {
    setObjectName(QStringLiteral("SideAdjustActionRow"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(clear_);
    clear_->setToolTip(
        QStringLiteral("Clear this set's saved style, guides, overlay, and export recipes."));
    connect(clear_, &QAbstractButton::clicked, this,
            [this] { viewModel_.adjust().clearAdjustmentSelections(); });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Sets the initial state directly, so that the row does not have to wait for a first change.
    refresh();
}

SideAdjustActionRow::~SideAdjustActionRow() {
    // The observer's callback uses this object, so it is dropped before the members and child
    // widgets go.
    onScreenRefresh_.reset();
}

void SideAdjustActionRow::refresh() {
    const bool hasSelection =
        hasAnySelectedPreset(viewModel_.adjust().state().captureOneAdjustState);
    // Kept in `look_` as well, so clearLook() reports what the button was last given.
    look_ = sideAdjustClearLook(hasSelection,
                                accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    clear_->setEnabled(look_.isEnabled);
    // The cast holds because the constructor always creates this type. The header knows only the
    // base class, as the button's class is local to this source file.
    static_cast<SideAdjustClearButton*>(clear_)->setLook(look_);
}

}  // namespace lumora::ui

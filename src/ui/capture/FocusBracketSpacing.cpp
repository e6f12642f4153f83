/*
 * Draws a two-segment switch and translates between its segments and focus step numbers. A click
 * passes the segment's enum value, 1 or 3, to the callback and lights nothing by itself; the
 * highlight moves when the owner calls setState() with the step now in force. The segments and the
 * list of cases share one index order, which the lookups in both directions depend on.
 */
#include "ui/capture/FocusBracketSpacing.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// The order matters: index 0 is fine and 1 is coarse, and segment() has these indexes written in.
// A further case would also need a larger segments_ array.
constexpr std::array<FocusBracketSpacing, 2> focusBracketSpacingCases{FocusBracketSpacing::fine,
                                                                      FocusBracketSpacing::coarse};

// The button is not checkable and keeps its own selected flag, so a click alone cannot make the
// switch disagree with the real step.
class FocusBracketSpacingSegment final : public QAbstractButton {
public:
    FocusBracketSpacingSegment(FocusBracketSpacing spacing, int minimumHeight, QWidget* parent)
        : QAbstractButton(parent) {
        setText(focusBracketSpacingLabel(spacing));
        setFont(systemFont(12, QFont::DemiBold));
        setFocusPolicy(Qt::TabFocus);
        setMinimumHeight(minimumHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolTip(focusBracketSpacingHelp(spacing));
        setAccessibleDescription(focusBracketSpacingHelp(spacing));
    }
    void setState(bool selected, const QColor& accent) {
        // Repaints only on a real change, so repeated refreshes with the same step and accent cost
        // no drawing. The accessible state is set on each call.
        if (selected_ != selected || accent_ != accent) {
            selected_ = selected;
            accent_ = accent;
            update();
        }
        setAccessibleSelected(*this, selected);
    }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override {
        // The 16 leaves 8 on each side of the centred text: a label 30 wide asks for 46. The
        // height is the minimum set in the constructor.
        return {fontMetrics().horizontalAdvance(text()) + 16, minimumHeight()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            // A pen of width 1 is centred on its path, so the half-pixel inset keeps the outline
            // sharp and inside the widget. A segment 60 wide gets its outline from 0.5 to 59.5.
            const QRectF segment = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.fillPath(roundedShape(segment, 7), withAlpha(accent_, 0.28));
            painter.setPen(QPen(withAlpha(accent_, 0.8), 1));
            painter.drawPath(roundedShape(segment, 7));
        }
        painter.setPen(white(selected_ ? 1.0 : 0.85));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool selected_ = false;
    QColor accent_ = Qt::white;
};

// The dark strip behind the two segments.
class FocusBracketSpacingStrip final : public QWidget {
public:
    explicit FocusBracketSpacingStrip(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), 10), QColor::fromRgbF(0, 0, 0, 0.2f));
    }
};

}  // namespace

// Compares with the enum's own numbers, so there is no second table to keep in step. For 3 the
// fine case fails and coarse matches; for 2 both fail and the result is empty.
std::optional<FocusBracketSpacing> focusBracketSpacing(int step) {
    for (const auto spacing : focusBracketSpacingCases) {
        if (static_cast<int>(spacing) == step) {
            return spacing;
        }
    }
    return std::nullopt;
}

// Whatever is not fine is named coarse, here and in the help text, so a third case would need its
// own branch in both.
QString focusBracketSpacingLabel(FocusBracketSpacing spacing) {
    return spacing == FocusBracketSpacing::fine ? QStringLiteral("Fine") : QStringLiteral("Coarse");
}

QString focusBracketSpacingHelp(FocusBracketSpacing spacing) {
    return spacing == FocusBracketSpacing::fine
               ? QStringLiteral("Use a smaller movement between shots.")
               : QStringLiteral("Use a larger movement between shots.");
}

FocusBracketSpacingControl::FocusBracketSpacingControl(std::function<void(int)> setStep,
                                                       int minimumHeight, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("FocusBracketSpacingControl"));
    setAccessibleName(QStringLiteral("Focus bracket spacing"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(10);
    auto* caption = new QLabel(QStringLiteral("Spacing"), this);
    caption->setFont(systemFont(12, QFont::DemiBold));
    setTextColour(*caption, white(0.8));
    row->addWidget(caption);
    auto* strip = new FocusBracketSpacingStrip(this);
    auto* segments = new QHBoxLayout(strip);
    segments->setContentsMargins(3, 3, 3, 3);
    segments->setSpacing(3);
    for (std::size_t index = 0; index < focusBracketSpacingCases.size(); ++index) {
        const auto spacing = focusBracketSpacingCases[index];
        // The segments are children of the strip, not of the control, so they are drawn on top of
        // its dark background.
        auto* segment = new FocusBracketSpacingSegment(spacing, minimumHeight, strip);
        segment->setObjectName(QStringLiteral("FocusBracketSpacing-") +
                               focusBracketSpacingLabel(spacing));
        // Each connection keeps its own copy of the callback, because the parameter is gone once
        // the constructor ends. An empty callback is allowed and makes the click do nothing.
        connect(segment, &QAbstractButton::clicked, this, [this, setStep, spacing] {
            if (setStep) {
                setStep(static_cast<int>(spacing));
            }
        });
        segments->addWidget(segment);
        segments_[index] = segment;
    }
    // The stretch gives the strip all the width left beside the caption.
    row->addWidget(strip, 1);
}

QAbstractButton* FocusBracketSpacingControl::segment(FocusBracketSpacing spacing) const {
    return segments_[spacing == FocusBracketSpacing::fine ? 0 : 1];
}

std::optional<FocusBracketSpacing> FocusBracketSpacingControl::selected() const {
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        // The cast is valid because the constructor puts nothing but FocusBracketSpacingSegment
        // objects into the array. The header declares the base class since the segment type exists
        // only in this source file.
        if (static_cast<FocusBracketSpacingSegment*>(segments_[index])->isSelected()) {
            return focusBracketSpacingCases[index];
        }
    }
    // Reached before the first matching setState(), and whenever the current step belongs to
    // neither segment.
    return std::nullopt;
}

// Updates both segments each time, so lighting one clears the other. Step 3 gives false for fine
// and true for coarse; step 2 gives false for both.
void FocusBracketSpacingControl::setState(int step, const QColor& accent) {
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        static_cast<FocusBracketSpacingSegment*>(segments_[index])
            ->setState(static_cast<int>(focusBracketSpacingCases[index]) == step, accent);
    }
}

void FocusBracketSpacingControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), 10), white(0.06));
}

}  // namespace lumora::ui

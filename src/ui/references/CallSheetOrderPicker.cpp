/*
 * Shows the contact orders as a captioned strip of segments with one of them highlighted. A click
 * passes the segment's mode to choose_ and changes nothing here; the highlight moves when
 * setSelection is called. Segments and modes are paired by index, and the constructor,
 * setSelection and segment all rely on that pairing.
 */
#include "ui/references/CallSheetOrderPicker.h"

#include <QHBoxLayout>
#include <QPainter>

#include "platform/qt/QtText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/references/ReferenceHubStyle.h"

namespace lumora::ui {

namespace {

// One segment of the strip. It paints from chosen_ rather than the button's checked state, so a
// click alone does not alter its look.
class CallSheetOrderSegment final : public QAbstractButton {
public:
    CallSheetOrderSegment(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(false);
        setFixedSize(50, 18);
        setFont(systemFont(9.2, QFont::Black));
        setCursor(Qt::ArrowCursor);
    }

    void setChosen(bool chosen) {
        if (chosen_ != chosen) {
            chosen_ = chosen;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.fillPath(roundedShape(frame, 5),
                         chosen_ ? QColor::fromRgbF(0, 0, 0, 0.86F) : white(0.08));
        painter.setPen(chosen_ ? white(1) : white(0.72));
        painter.drawText(frame, Qt::AlignCenter, text());
    }

private:
    bool chosen_ = false;
};

// Paints only the darker strip behind the segments, which are its children and so are drawn on
// top.
class CallSheetOrderTrack final : public QWidget {
public:
    explicit CallSheetOrderTrack(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), 7), QColor::fromRgbF(0, 0, 0, 0.18F));
    }
};

}  // namespace

CallSheetOrderPicker::CallSheetOrderPicker(std::function<void(Mode)> choose, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)), track_(new CallSheetOrderTrack(this)) {
    setObjectName(QStringLiteral("CallSheetOrderPicker"));
    setFixedHeight(26);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(hubCaptionLabel(QStringLiteral("Order"), 7.5, QFont::Black, 0.4, 1.2));
    auto* segments = new QHBoxLayout(track_);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        const Mode mode = references::callSheetContactOrderModes[index];
        auto* segment = new CallSheetOrderSegment(qt(references::rawValue(mode)), track_);
        segments_[index] = segment;
        segments->addWidget(segment);
        // The mode is captured by value, since it is local to the loop. A click on the segment
        // already chosen calls choose_ too.
        connect(segment, &QAbstractButton::clicked, this, [this, mode] { choose_(mode); });
    }
    layout->addWidget(track_);
    // Comes after the loop because setSelection uses each pointer in segments_.
    setSelection(Mode::name);
}

// Does not call choose_, so a host can call it in answer to a choice without starting a loop. Only
// segments whose state changes are repainted.
void CallSheetOrderPicker::setSelection(Mode mode) {
    selection_ = mode;
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        // The cast holds because the constructor puts nothing but CallSheetOrderSegment objects
        // into segments_.
        static_cast<CallSheetOrderSegment*>(segments_[index])
            ->setChosen(references::callSheetContactOrderModes[index] == mode);
    }
}

QAbstractButton& CallSheetOrderPicker::segment(Mode mode) const {
    // Relies on callSheetContactOrderModes having name first; another mode gets the segment at
    // index 1.
    return *segments_[mode == Mode::name ? 0 : 1];
}

void CallSheetOrderPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintHubCapsule(painter, QRectF(rect()), 0.055, 0.075);
}

}  // namespace lumora::ui

/*
 * Builds and paints the busy banner: a spinner beside a column holding the caption and a small
 * bar. The constructor creates the children and lays them out, and setContent later supplies
 * caption and accent. The accent is kept twice, once for the strip's own outline and once in the
 * bar, so both have to be set together and repainted.
 */
#include "ui/folders/CompareProgressStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"

namespace lumora::ui {

namespace {

// The 210-point bar, filled to its fixed 62 % in the accent.
class CompareProgressBar final : public QWidget {
public:
    explicit CompareProgressBar(QWidget* parent) : QWidget(parent) { setFixedSize(210, 4); }

    QColor accent;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        // Without a pen, both rounded rectangles are pure fills and the 4-pixel height isn't eaten
        // by an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.12));
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(accent);
        // Drawn over the track from its left edge: 210 * 0.62 gives a filled width of 130.2.
        painter.drawRoundedRect(QRectF(0, 0, track.width() * 0.62, track.height()), 2, 2);
    }
};

}  // namespace

CompareProgressStrip::CompareProgressStrip(QWidget* parent)
    : QWidget(parent),
      spinner_(new SmallSpinner(this)),
      title_(new QLabel(this)),
      bar_(new CompareProgressBar(this)) {
    setObjectName(QStringLiteral("CompareProgressStrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(spinner_);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    title_->setFont(systemFont(11, QFont::Black));
    // Plain text keeps Qt from reading markup into a caption that contains angle brackets.
    title_->setTextFormat(Qt::PlainText);
    setTextColour(*title_, white(0.76));
    column->addWidget(title_);
    column->addWidget(bar_);
    layout->addLayout(column);
    layout->addStretch(1);
}

void CompareProgressStrip::setContent(const QString& title, const QColor& accent) {
    title_->setText(title);
    accent_ = accent;
    // The bar's class is local to this source file, so the header holds it as a QWidget. The cast
    // is valid because the constructor puts nothing else in bar_.
    static_cast<CompareProgressBar*>(bar_)->accent = accent;
    bar_->update();
    update();
}

QString CompareProgressStrip::title() const {
    return title_->text();
}

void CompareProgressStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel centres the 1-pixel outline on whole pixels, so it stays crisp and
    // isn't clipped at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto shape = roundedShape(frame, 10);
    painter.fillPath(shape, white(0.06));
    painter.setPen(QPen(withAlpha(accent_, 0.22), 1));
    painter.drawPath(shape);
}

}  // namespace lumora::ui

#include "ui/shell/StatusLineView.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/SystemColors.h"
#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/shell/NoticeSurface.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// In the strip the sign stands before the one line; in the narrow sidebar above the lines.
constexpr int iconSide = 14;
constexpr int iconSpacing = 8;
constexpr int stripWidth = 520;
constexpr int uprightLines = 12;

struct Spacing {
    int horizontalPadding;
    int verticalPadding;
    // Distance from the window's edges.
    int margin;
};
// The strip's as the camera notice keeps them; the sidebar's column is 82 points wide.
constexpr Spacing stripSpacing{10, 7, 6};
constexpr Spacing uprightSpacing{6, 7, 4};

QTextOption wrapping() {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

StatusLineView::StatusLineView(platform::RunLoop& runLoop, QWidget* parent)
    : QWidget(parent), runLoop_(runLoop) {
    setObjectName(QStringLiteral("StatusLine"));
    setFont(noticeFont());
    // Never in the way of a click, so it covers nothing for longer than it shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleStatus(*this, {});
    hide();
}

StatusLineView::~StatusLineView() {
    lifeTimer_.cancel();
}

void StatusLineView::follow(const DockViewModel& viewModel, bool heldBack, const QRect& area,
                            bool upright) {
    const std::string& text = viewModel.state().statusMessage;
    // A capture mode says itself whether its message is a failure.
    const auto& modes = viewModel.captureModes().state();
    const std::optional<bool> writerReportsFailure =
        !modes.lastCaptureModeMessage.empty() && modes.lastCaptureModeMessage == text
            ? std::optional(modes.lastCaptureModeFailed)
            : std::nullopt;
    take(qt(text), statusLineTone(text, writerReportsFailure));
    setHeldBack(heldBack);
    place(area, upright);
}

void StatusLineView::take(const QString& text, StatusLineTone tone) {
    if (taken_ && text == text_) {
        // Its writer may say whether it failed only after the text came (a capture mode does).
        if (tone != tone_) {
            tone_ = tone;
            update();
        }
        return;
    }
    taken_ = true;
    text_ = text;
    tone_ = tone;
    lifeTimer_.cancel();
    live_ = statusLineShows(text.toStdString());
    if (live_) {
        lifeTimer_ = runLoop_.schedule(statusLineLifetime, 0, false, [this] {
            live_ = false;
            updateVisibility();
        });
    }
    setAccessibleStatus(*this, text);
    updateGeometry();
    update();
    updateVisibility();
}

void StatusLineView::setHeldBack(bool heldBack) {
    heldBack_ = heldBack;
    updateVisibility();
}

void StatusLineView::place(const QRect& area, bool upright) {
    upright_ = upright;
    const int margin = upright ? uprightSpacing.margin : stripSpacing.margin;
    maximumWidth_ = std::max(
        0, upright ? area.width() - 2 * margin : std::min(area.width() - 2 * margin, stripWidth));
    const QSize size = sizeHint();
    // Made after the strip and the sidebar, it lies over them; the overlay and the notice lie
    // over it.
    setGeometry(area.x() + (area.width() - size.width()) / 2,
                area.y() + area.height() - margin - size.height(), size.width(), size.height());
}

QSize StatusLineView::sizeHint() const {
    const auto& spacing = upright_ ? uprightSpacing : stripSpacing;
    if (upright_) {
        // The sidebar's line takes the column's width.
        return {maximumWidth_,
                2 * spacing.verticalPadding + iconRoom() +
                    textHeight(std::max(1, maximumWidth_ - 2 * spacing.horizontalPadding))};
    }
    // The strip's is as wide as its text.
    const int natural = 2 * spacing.horizontalPadding + iconRoom() +
                        static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
    return {std::min(natural, maximumWidth_), 2 * spacing.verticalPadding + textHeight(0)};
}

int StatusLineView::iconRoom() const {
    return tone_ == StatusLineTone::failure ? iconSide + (upright_ ? 4 : iconSpacing) : 0;
}

int StatusLineView::textHeight(int width) const {
    const QFontMetricsF metrics(font());
    if (!upright_) {
        return static_cast<int>(std::ceil(metrics.height()));
    }
    QTextLayout layout(text_, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    int lines = 0;
    while (lines < uprightLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(std::max(1, lines) * metrics.lineSpacing()));
}

QRect StatusLineView::textArea() const {
    const auto& spacing = upright_ ? uprightSpacing : stripSpacing;
    return rect().adjusted(spacing.horizontalPadding + (upright_ ? 0 : iconRoom()),
                           spacing.verticalPadding + (upright_ ? iconRoom() : 0),
                           -spacing.horizontalPadding, -spacing.verticalPadding);
}

void StatusLineView::updateVisibility() {
    const bool shown = live_ && !heldBack_;
    if (shown == isVisible()) {
        return;
    }
    setVisible(shown);
}

void StatusLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool failure = tone_ == StatusLineTone::failure;
    paintNoticeSurface(painter, rect(), failure ? toQColor(systemOrange, 0.7) : noticeHairline());
    const QRect area = textArea();
    if (failure) {
        const auto& spacing = upright_ ? uprightSpacing : stripSpacing;
        const QPoint corner =
            upright_
                ? QPoint((width() - iconSide) / 2, spacing.verticalPadding)
                : QPoint(spacing.horizontalPadding,
                         spacing.verticalPadding +
                             (static_cast<int>(QFontMetricsF(font()).height()) - iconSide) / 2);
        painter.drawPixmap(corner, symbolPixmap("exclamationmark.triangle.fill", iconSide,
                                                toQColor(systemOrange), devicePixelRatioF()));
    }
    painter.setPen(toQColor(whiteColour, 0.94));
    painter.setFont(font());
    if (upright_) {
        painter.setClipRect(area);
        painter.drawText(QRectF(area), text_, wrapping());
    } else {
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font()).elidedText(text_, Qt::ElideRight, area.width()));
    }
}

}  // namespace lumora::ui

#include "ui/shell/StatusLineView.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/qt/QtText.h"
#include "ui/SystemColors.h"
#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/shell/NoticeSurface.h"
#include "ui/shell/StatusLineClearance.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The sign stands before the text's first line.
constexpr int iconSide = 14;
constexpr int iconSpacing = 8;
// Wide enough for the longest refusals on two lines; wider only where the screen is not.
constexpr int statusLineWidth = 640;
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 7;
// Distance from the strip and from the screen's sides.
constexpr int statusLineMargin = 6;
// Beside an open popover the line may be narrower, not narrower than this.
constexpr int minimumTextWidth = 180;
// How long the notification a reader speaks stays in the tree, seconds.
constexpr double announcementShowing = 0.05;
// How long a strip that shows or switches layouts is left to settle before a message is spoken:
// it sends a reader an event for every control it hides and shows (some five hundred as it turns
// upright) and then the focus, and Orca drops a notification that comes while it still works
// through them, over a second later on a busy machine.
constexpr double stripSettling = 1.5;

QTextOption wrapping() {
    QTextOption option(Qt::AlignLeft);
    // Between words; inside a word only when the word alone is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

StatusLineStanding standingOf(StatusKind kind) {
    switch (kind) {
        case StatusKind::reading:
            return StatusLineStanding::reading;
        case StatusKind::note:
            return StatusLineStanding::note;
        case StatusKind::outcome:
        case StatusKind::confirmation:
        case StatusKind::failure:
            return StatusLineStanding::outcome;
    }
    return StatusLineStanding::outcome;
}

std::optional<bool> reportsFailure(StatusKind kind) {
    switch (kind) {
        case StatusKind::confirmation:
            return false;
        case StatusKind::failure:
            return true;
        default:
            return std::nullopt;
    }
}

// A widget a reader finds, that draws nothing and takes no click.
QWidget* makeReaderOnly(QWidget& strip) {
    auto* widget = new QWidget(&strip);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(0, 0, 1, 1);
    return widget;
}

// Tells its owner when the watched widget hides and shows again.
class VisibilityWatch final : public QObject {
public:
    VisibilityWatch(QWidget& watched, std::function<void()> hidden, std::function<void()> shown)
        : QObject(&watched), hidden_(std::move(hidden)), shown_(std::move(shown)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            hidden_();
        } else if (event->type() == QEvent::Show) {
            shown_();
        }
        return false;
    }

private:
    std::function<void()> hidden_;
    std::function<void()> shown_;
};

}  // namespace

StatusLineView::StatusLineView(platform::RunLoop& runLoop, QWidget& strip)
    : QWidget(&strip, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput),
      runLoop_(runLoop),
      strip_(strip),
      stripWatch_(new VisibilityWatch(
          strip, [this] { stripHidden(); }, [this] { stripShown(); })),
      status_(makeReaderOnly(strip)),
      announcement_(makeReaderNotice(strip, {})) {
    setObjectName(QStringLiteral("StatusLine"));
    setFont(noticeFont());
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    status_->setObjectName(QStringLiteral("StatusLineStatus"));
    setAccessibleStatus(*status_, {});
    hide();
}

StatusLineView::~StatusLineView() {
    lifeTimer_.cancel();
    announcementTimer_.cancel();
    settleTimer_.cancel();
    delete stripWatch_;
}

void StatusLineView::follow(const DockViewModel& viewModel, bool heldBack, DockEdge edge) {
    const auto& state = viewModel.state();
    // The view model changes several times per live read; the line is written far less often.
    if (state.statusStamp.serial != serial_) {
        take(qt(state.statusMessage),
             statusLineTone(state.statusMessage, reportsFailure(state.statusStamp.kind)),
             standingOf(state.statusStamp.kind), state.statusStamp.serial);
    }
    place(edge);
    setHeldBack(heldBack);
}

void StatusLineView::take(const QString& text, StatusLineTone tone, StatusLineStanding standing,
                          std::uint64_t serial) {
    if (serial_ == serial) {
        return;
    }
    serial_ = serial;
    const bool repeatsLastReading =
        standing == StatusLineStanding::reading && text == lastShownReading_;
    if (standing == StatusLineStanding::reading) {
        lastReading_ = text;
    }
    const auto showing = live_ ? std::optional(standing_) : std::nullopt;
    if (statusLineJoins(standing, showing)) {
        // The Lock corrected the camera while a verdict is on the line: the line says both, and
        // a reader is told of the correction.
        text_ = qt(statusLineReaderText(lastOutcome_.toStdString(), text.toStdString()));
        lastEvent_ = text_;
        spoken_ = text;
        restartLife();
        return;
    }
    if (!statusLineTakes(standing, showing, repeatsLastReading)) {
        updateAccessibleStatus();
        return;
    }
    if (standing == StatusLineStanding::reading) {
        lastShownReading_ = text;
    } else if (standing == StatusLineStanding::outcome) {
        lastOutcome_ = text;
        lastEvent_ = text;
    }
    text_ = text;
    spoken_ = text;
    tone_ = tone;
    standing_ = standing;
    restartLife();
}

void StatusLineView::restartLife() {
    lifeTimer_.cancel();
    lifeStarted_ = false;
    live_ = statusLineShows(text_.toStdString());
    hideAnnouncement();
    updateAccessibleStatus();
    update();
    updateVisibility();
}

void StatusLineView::setHeldBack(bool heldBack) {
    heldBack_ = heldBack;
    updateVisibility();
}

void StatusLineView::place(DockEdge edge) {
    edge_ = edge;
    const QRect stripOnScreen(strip_.mapToGlobal(QPoint(0, 0)), strip_.size());
    const QScreen* screen = strip_.screen();
    const QRect screenArea = screen != nullptr ? screen->geometry() : stripOnScreen;
    // Only a line that shows keeps clear of other windows; it looks again as it comes.
    Placement placement{text_,      tone_,
                        edge,       stripOnScreen,
                        screenArea, live_ && !heldBack_ ? openWindows() : std::vector<QRect>()};
    if (placedFor_ == placement) {
        return;
    }
    placedFor_ = std::move(placement);
    const QRect room = screenArea.adjusted(statusLineMargin, statusLineMargin, -statusLineMargin,
                                           -statusLineMargin);
    const bool upright = isVertical(edge);
    // Beside the sidebar only the screen's width past the sidebar is free.
    const int free = !upright ? room.width()
                     : edge == DockEdge::left
                         ? room.right() - stripOnScreen.right() - statusLineMargin
                         : stripOnScreen.left() - statusLineMargin - room.left();
    maximumWidth_ = std::max(iconRoom() + 2 * horizontalPadding + 40,
                             std::min(statusLineWidth, std::max(free, room.width() / 3)));
    const QSize size = sizeHint();
    QPoint corner;
    switch (edge) {
        case DockEdge::top:
            corner = {stripOnScreen.center().x() - size.width() / 2,
                      stripOnScreen.bottom() + 1 + statusLineMargin};
            break;
        case DockEdge::bottom:
            corner = {stripOnScreen.center().x() - size.width() / 2,
                      stripOnScreen.top() - statusLineMargin - size.height()};
            break;
        case DockEdge::left:
            corner = {stripOnScreen.right() + 1 + statusLineMargin,
                      stripOnScreen.bottom() - statusLineMargin - size.height()};
            break;
        case DockEdge::right:
            corner = {stripOnScreen.left() - statusLineMargin - size.width(),
                      stripOnScreen.bottom() - statusLineMargin - size.height()};
            break;
    }
    // On the screen, whatever the strip's place.
    corner.setX(std::clamp(corner.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - size.width())));
    corner.setY(std::clamp(corner.y(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - size.height())));
    // Clear of the popovers and panels open beside the strip: the line neither hides what they
    // show nor goes under them.
    auto covered = placedFor_->openWindows;
    covered.push_back(stripOnScreen);
    const int chrome = 2 * horizontalPadding + iconRoom();
    setGeometry(statusLineClearOf(
        QRect(corner, size), covered, room, chrome + minimumTextWidth, [this, chrome](int width) {
            return 2 * verticalPadding + textHeight(std::max(1, width - chrome));
        }));
}

std::vector<QRect> StatusLineView::openWindows() const {
    std::vector<QRect> windows;
    const QWidget* stripWindow = strip_.window();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // Tooltips, the other strip's status line among them, come and go over anything.
        if (window != this && window != stripWindow && window->isVisible() &&
            window->windowType() != Qt::ToolTip) {
            windows.push_back(window->frameGeometry());
        }
    }
    return windows;
}

bool StatusLineView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (watched != this && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow() && !placeQueued_) {
                // Once the window has settled where it shows.
                placeQueued_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        placeQueued_ = false;
                        place(edge_);
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return false;
}

QSize StatusLineView::sizeHint() const {
    const int chrome = 2 * horizontalPadding + iconRoom();
    const int width = std::min(chrome + naturalTextWidth(), maximumWidth_);
    return {width, 2 * verticalPadding + textHeight(std::max(1, width - chrome))};
}

int StatusLineView::naturalTextWidth() const {
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_)));
}

int StatusLineView::iconRoom() const {
    return tone_ == StatusLineTone::failure ? iconSide + iconSpacing : 0;
}

void StatusLineView::layOut(QTextLayout& layout, int width) const {
    layout.setText(text_);
    layout.setFont(font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += QFontMetricsF(font()).lineSpacing();
    }
    layout.endLayout();
}

int StatusLineView::textHeight(int width) const {
    QTextLayout layout;
    layOut(layout, width);
    return static_cast<int>(
        std::ceil(std::max(1, layout.lineCount()) * QFontMetricsF(font()).lineSpacing()));
}

QStringList StatusLineView::shownLines() const {
    QTextLayout layout;
    layOut(layout, textArea().width());
    QStringList lines;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        lines << text_.mid(line.textStart(), line.textLength());
    }
    return lines;
}

QRect StatusLineView::textArea() const {
    return rect().adjusted(horizontalPadding + iconRoom(), verticalPadding, -horizontalPadding,
                           -verticalPadding);
}

void StatusLineView::updateVisibility() {
    const bool shown = live_ && !heldBack_;
    if (shown && !lifeStarted_) {
        // Its life runs from the moment it is first drawn: a message that came under the
        // launch overlay is shown whole once the overlay leaves.
        lifeStarted_ = true;
        lifeTimer_ =
            runLoop_.schedule(statusLineLifetimeFor(tone_), 0, false, [this] { endLife(); });
        if (standing_ != StatusLineStanding::reading) {
            speak(spoken_);
        }
    }
    if (shown != isVisible()) {
        if (shown) {
            // The strip may have moved since the text came.
            place(edge_);
            // A popover or panel that opens, moves or closes while the line shows moves it; the
            // watch lasts only while it shows.
            QApplication::instance()->installEventFilter(this);
        } else {
            QApplication::instance()->removeEventFilter(this);
        }
        setVisible(shown);
    }
}

void StatusLineView::speak(const QString& text) {
    hideAnnouncement();
    if (!strip_.isVisible() || settleTimer_.isActive()) {
        waitingAnnouncement_ = text;
        return;
    }
    announcement_ = makeReaderNotice(strip_, text);
    announcement_->show();
    // Orca 43 speaks a Qt notification when it goes again, not when it comes: it comes and goes
    // at once, so the message is spoken as it appears.
    announcementTimer_ =
        runLoop_.schedule(announcementShowing, 0, false, [this] { hideAnnouncement(); });
}

void StatusLineView::hideAnnouncement() {
    announcementTimer_.cancel();
    if (announcement_ != nullptr) {
        announcement_->hide();
    }
}

void StatusLineView::waitForLayout() {
    settleTimer_.cancel();
    settleTimer_ = runLoop_.schedule(stripSettling, 0, false, [this] {
        settleTimer_ = {};
        if (!waitingAnnouncement_.isEmpty()) {
            speak(std::exchange(waitingAnnouncement_, QString()));
        }
    });
}

void StatusLineView::stripHidden() {
    settleTimer_.cancel();
}

void StatusLineView::stripShown() {
    waitForLayout();
}

void StatusLineView::endLife() {
    live_ = false;
    // A message the strip was hidden for all its life is not spoken long after.
    waitingAnnouncement_.clear();
    hideAnnouncement();
    updateAccessibleStatus();
    updateVisibility();
}

void StatusLineView::updateAccessibleStatus() {
    // A reader asking for the status hears what last happened until something newer happens,
    // long after the line itself went, and then the routine reading of the camera.
    const QString event = live_ && standing_ != StatusLineStanding::reading ? text_ : lastEvent_;
    setAccessibleStatus(*status_,
                        qt(statusLineReaderText(event.toStdString(), lastReading_.toStdString())));
}

void StatusLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool failure = tone_ == StatusLineTone::failure;
    paintNoticeSurface(painter, rect(), failure ? toQColor(systemOrange, 0.7) : noticeHairline());
    const QRect area = textArea();
    if (failure) {
        const int firstLine = static_cast<int>(QFontMetricsF(font()).height());
        painter.drawPixmap(QPoint(horizontalPadding, verticalPadding + (firstLine - iconSide) / 2),
                           symbolPixmap("exclamationmark.triangle.fill", iconSide,
                                        toQColor(systemOrange), devicePixelRatioF()));
    }
    painter.setPen(toQColor(whiteColour, 0.94));
    QTextLayout layout;
    layOut(layout, area.width());
    layout.draw(&painter, area.topLeft());
}

}  // namespace lumora::ui

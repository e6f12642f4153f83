/*
 * Draws the session caption, the notes button and the session button of the region and keeps them
 * in step with the view model. Its changes lead to refresh(), which recomputes colours, fonts and
 * texts, lays out the children and at the end presents the notes popover from the shared flag. The
 * Set popover instead follows a flag of the view itself, changed by showSetPopover(). Base sizes
 * are multiplied by the strip scale, so setScales() ends in the same refresh.
 */
#include "ui/sets/SetRegionView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/WindowDragHandle.h"
#include "ui/sets/SetNotesPopover.h"
#include "ui/sets/SetPopover.h"
#include "ui/sets/SetPopoverBinding.h"
#include "ui/sets/SetRegionTexts.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Sizes at strip scale 1. Header, gap and session button make a column 15 + 5 + 46 = 66 high,
// which layoutContent() centres.
constexpr double sidePadding = 8;
constexpr double rowSpacing = 5;
constexpr double headerHeight = 15;
constexpr double sessionButtonHeight = 46;

// "SESSION" above the session button, drawn tracked; as a label of the button it is what a
// reader hears the button called by.
class RegionCaption final : public QLabel {
public:
    explicit RegionCaption(QWidget* parent) : QLabel(QStringLiteral("SESSION"), parent) {
        // Presses on the caption pass through to the region beneath it, which is a window drag
        // handle.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Hides QWidget::setFont() and keeps the font in font_, the one paintEvent() draws with. The
    // comparison comes after the tracking is applied, so a change of tracking alone still
    // repaints.
    void setFont(const QFont& font, double tracking) {
        QFont tracked = font;
        tracked.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        if (tracked != font_) {
            font_ = tracked;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(white(0.42));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QFont font_;
};

// "Notes" with its symbol on a faint capsule; accent-coloured while the Set has notes.
class NotesButton final : public QAbstractButton {
public:
    explicit NotesButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SetRegionNotesButton"));
        setText(QStringLiteral("Notes"));
        setToolTip(QStringLiteral("Open notes for the current set"));
        setFixedSize(sizeHint());
    }

    // The scale changes the fixed size as well as the drawing, so both are renewed together; an
    // unchanged look costs neither.
    void setLook(const QColor& colour, double scale) {
        if (colour == colour_ && scale == scale_) {
            return;
        }
        colour_ = colour;
        scale_ = scale;
        setFixedSize(sizeHint());
        update();
    }
    QColor colour() const { return colour_; }

    QSize sizeHint() const override {
        // The scale multiplies only paddings, symbol and gap, 23.5 at scale 1, because font() is
        // scaled already and its advance includes it. Rounding the width up keeps the last letter
        // from being cut.
        const QFontMetricsF metrics(font());
        const double width = (2 * 6 + 8.5 + 3) * scale_ + metrics.horizontalAdvance(text());
        return {static_cast<int>(std::ceil(width)),
                static_cast<int>(std::lround(headerHeight * scale_))};
    }

    // Replaces QWidget::font() within the class, so that sizeHint() measures with the same font
    // paintEvent() draws with.
    QFont font() const { return systemFont(8.5 * scale_, QFont::Bold); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.055));
        painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
        const double symbol = 8.5 * scale_;
        // At scale 1 the symbol spans 6 to 14.5 and the text starts at 17.5. These offsets repeat
        // the sums in sizeHint() and must change along with them.
        const QRectF symbolRect(6 * scale_, (frame.height() - symbol) / 2, symbol, symbol);
        painter.drawPixmap(
            symbolRect, symbolPixmap("note.text", symbol, colour_, devicePixelRatioF()), QRectF());
        painter.setFont(font());
        painter.setPen(colour_);
        painter.drawText(frame.adjusted(symbolRect.right() + 3 * scale_, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QColor colour_ = white(0.46);
    double scale_ = 1;
};

// The large button on the control surface: the accent diamond, the session's name and a
// chevron. The name is a child label so that it can shrink and wrap on its own.
class SessionButton final : public QAbstractButton {
public:
    explicit SessionButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SetRegionSessionButton"));
    }

    void setLook(const QColor& accent, double scale) {
        if (accent != accent_ || scale != scale_) {
            accent_ = accent;
            scale_ = scale;
            update();
        }
    }

    // Where the label goes: after the diamond, before the chevron.
    QRect labelRect() const {
        // At scale 1 the label starts at 29 and leaves 24 free on the right, so a button 200 wide
        // gives it 147. A button narrower than 53 gives it no width instead of a negative one.
        const double s = scale_;
        const double left = (10 + 14 + 5) * s;
        const double right = (10 + 9 + 5) * s;
        return QRectF(left, 0, std::max(0.0, width() - left - right), height()).toRect();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double s = scale_;
        // Half a unit in from each side leaves room for the border stroked around the edge.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(roundedShape(frame, 8 * s), toQColor(dockControlFill));
        paintDockHairlineRoundedBorder(painter, frame, 8 * s, 0.7);

        // The diamond: a 10-point rounded square turned by 45 degrees in a 14-point frame.
        painter.save();
        // Moves the origin to the middle of the diamond's frame, 10 of padding plus half of 14, so
        // that the rotation turns the square about its own centre.
        painter.translate((10 + 7) * s, height() / 2.0);
        painter.rotate(45);
        const QRectF square(-5 * s, -5 * s, 10 * s, 10 * s);
        QColor glow = accent_;
        glow.setAlphaF(0.65f);
        // Ring 3 is 16 wide with opacity 0.351, ring 1 is 12 wide with 0.117. The smaller rings
        // lie on top of the larger ones, so the tint builds up towards the diamond. The corner
        // radius grows with the ring to keep the corners parallel.
        for (int ring = 3; ring >= 1; --ring) {
            QColor halo = glow;
            halo.setAlphaF(static_cast<float>(0.65 * 0.18 * ring));
            painter.fillPath(roundedShape(square.adjusted(-ring * s, -ring * s, ring * s, ring * s),
                                          (3 + ring) * s),
                             halo);
        }
        // The painter is turned by 45 degrees, so the square's top left corner points up and this
        // diagonal gradient appears as a vertical one, faint at the top and full at the bottom.
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        QColor faded = accent_;
        faded.setAlphaF(0.78f);
        gradient.setColorAt(0, faded);
        gradient.setColorAt(1, accent_);
        painter.fillPath(roundedShape(square, 3 * s), gradient);
        // The chevron below is placed in the button's own coordinates, so the shift and rotation
        // must be undone first.
        painter.restore();

        const double chevron = 8 * s;
        // Centres the 8-wide symbol in a 9-wide slot ending 10 from the right edge: in a button
        // 200 wide it starts at 181.5.
        const QRectF chevronRect(width() - (10 + 9) * s + (9 * s - chevron) / 2,
                                 (height() - chevron) / 2.0, chevron, chevron);
        painter.drawPixmap(chevronRect,
                           symbolPixmap("chevron.down", chevron, white(0.36), devicePixelRatioF()),
                           QRectF());
    }

private:
    QColor accent_ = Qt::white;
    double scale_ = 1;
};

}  // namespace

// Members are initialised in the order the header declares them. The session label and both
// popovers are built on the buttons, so the buttons must stay declared before them.
SetRegionView::SetRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      caption_(new RegionCaption(this)),
      notesButton_(new NotesButton(this)),
      sessionButton_(new SessionButton(this)),
      sessionLabel_(new FittedLabel(sessionButton_)),
      setPopover_(new Popover(sessionButton_, PopoverEdge::bottom)),
      notesPopover_(new Popover(notesButton_, PopoverEdge::bottom)) {
    setObjectName(QStringLiteral("SetRegionView"));
    markAsWindowDragHandle(*this);
    static_cast<QLabel*>(caption_)->setBuddy(sessionButton_);
    sessionLabel_->setObjectName(QStringLiteral("SetRegionSessionLabel"));
    sessionLabel_->setMaximumLines(2);
    sessionLabel_->setMinimumScale(0.64);
    sessionLabel_->setColour(white(0.92));
    sessionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    bindSetNotesPopover(*notesPopover_, *notesButton_, viewModel_);
    // The click toggles by the view's own flag, so the same button opens and closes the popover.
    connect(sessionButton_, &QAbstractButton::clicked, this,
            [this] { showSetPopover(!isShowingSetPopover_); });
    // Only a close that the view has not recorded yet is acted on. showSetPopover() clears the
    // flag before it hides the popover, so a report caused by that hiding ends here instead of
    // calling back into it.
    setPopover_->setOpenFlagWriter([this](bool open) {
        if (!open && isShowingSetPopover_) {
            showSetPopover(false);
        }
    });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // Gives the children their first looks, texts and places without waiting for a change.
    refresh();
}

SetRegionView::~SetRegionView() = default;

SetPopover* SetRegionView::setPopover() const {
    // presentSetPopover() does not clear the content when it hides the popover, so the flag
    // decides whether a content that may still be there is handed out.
    return isShowingSetPopover_ ? setPopover_->findChild<SetPopover*>() : nullptr;
}

SetNotesPopover* SetRegionView::notesPopover() const {
    return notesPopover_->findChild<SetNotesPopover*>();
}

void SetRegionView::setScales(double stripScale, double typographyScale) {
    if (stripScale == stripScale_ && typographyScale == typographyScale_) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    refresh();
}

void SetRegionView::showSetPopover(bool shown) {
    // The flag is set before the popover is touched, because the open flag writer reads it and may
    // run during the call.
    isShowingSetPopover_ = shown;
    presentSetPopover(*setPopover_, viewModel_, runLoop_, shown, [this] { showSetPopover(false); });
}

void SetRegionView::refresh() {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const QColor accent = toQColor(accentColor(settings.themeColor));
    const double s = stripScale_;

    // The notes looked at are those of the selected Set, so selecting another Set can change the
    // button's colour without any edit.
    const bool hasNotes =
        setHasNotes(viewModel_.setTexts().state().setNotes, viewModel_.sets().selectedSetSlot());
    // The header holds the children by their base types, as the concrete classes are local to this
    // source. The casts hold because the constructor creates exactly these classes.
    static_cast<NotesButton*>(notesButton_)->setLook(hasNotes ? accent : white(0.46), s);
    // The typography scale goes into the font first and the strip scale on top; the tracking is an
    // absolute distance, so it takes the strip scale separately.
    static_cast<RegionCaption*>(caption_)->setFont(
        stripScaledFont(dockResponsiveFont(8, QFont::Bold, typographyScale_), s), 1.3 * s);
    static_cast<SessionButton*>(sessionButton_)->setLook(accent, s);
    sessionLabel_->setFont(
        stripScaledFont(dockResponsiveFont(13, QFont::Bold, typographyScale_), s));
    const auto& sessions = viewModel_.sessions();
    sessionLabel_->setText(qt(sessionButtonTitle(sessions.currentSessionAssignment(),
                                                 sessions.currentSessionDescriptor())));
    layoutContent();

    // Comes after the layout, so that the notes button the popover is attached to already has its
    // place and size.
    notesPopover_->setPresented(viewModel_.setTexts().state().isSetNotesPopoverOpen);
}

void SetRegionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// In a region 200 by 80 at scale 1 the content is 184 wide and the column starts at 7, with the
// session button from 27 to 73. A region lower than the column gives a negative top, so the column
// overhangs equally above and below.
void SetRegionView::layoutContent() {
    const double s = stripScale_;
    const double contentWidth = std::max(0.0, width() - 2 * sidePadding * s);
    const double columnHeight = (headerHeight + rowSpacing + sessionButtonHeight) * s;
    const double top = (height() - columnHeight) / 2;
    const double left = sidePadding * s;
    const QSize notes = notesButton_->sizeHint();
    notesButton_->move(static_cast<int>(std::lround(left + contentWidth - notes.width())),
                       static_cast<int>(std::lround(top)));
    // The caption takes what the notes button leaves, less a gap of 6, and shrinks to nothing when
    // the region is too narrow for both.
    caption_->setGeometry(
        QRectF(left, top, std::max(0.0, contentWidth - notes.width() - 6 * s), headerHeight * s)
            .toRect());
    sessionButton_->setGeometry(
        QRectF(left, top + (headerHeight + rowSpacing) * s, contentWidth, sessionButtonHeight * s)
            .toRect());
    // labelRect() reads the button's current size, so the button must have its new geometry first.
    sessionLabel_->setGeometry(static_cast<SessionButton*>(sessionButton_)->labelRect());
}

}  // namespace lumora::ui

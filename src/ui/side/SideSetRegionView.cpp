/*
 * Shows a notes capsule above a tile with the accent diamond and the session's name, each with a
 * popover on its right. refresh() copies colours, texts and the notes popover's open state from
 * the view model. The set popover's open state is kept here instead and changes through
 * showSetPopover(). The diamond is painted by the tile while the name is a child label, so both
 * positions are derived from one title height, measured in refresh() and handed to the tile.
 */
#include "ui/side/SideSetRegionView.h"

#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/sets/SetPopover.h"
#include "ui/sets/SetPopoverBinding.h"
#include "ui/side/SideRegionTexts.h"
#include "ui/side/SideTextLines.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int sideSetNotesHeight = 16;
constexpr int sideSetTileHeight = 58;
constexpr double sideSetDiamondSize = 12;
constexpr double sideSetTitleSpacing = 3;

// The notes symbol centred on a faint full-width capsule.
class SideSetNotesCapsule final : public QAbstractButton {
public:
    SideSetNotesCapsule(int width, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SideSetNotesCapsule"));
        setAccessibleName(QStringLiteral("Notes"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(width, sideSetNotesHeight);
    }

    // Repaints only on a real change, since refresh() calls this on every view model change.
    void setIconColour(const QColor& colour) {
        if (colour_ != colour) {
            colour_ = colour;
            update();
        }
    }
    QColor iconColour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.05));
        // A corner radius of half the height turns the rectangle's ends into half circles.
        painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
        constexpr double symbol = 9;
        QRectF square(0, 0, symbol, symbol);
        square.moveCenter(frame.center());
        // The empty source rectangle means the whole pixmap, which is scaled into the 9-point
        // square however many device pixels it holds.
        painter.drawPixmap(square, symbolPixmap("note.text", symbol, colour_, devicePixelRatioF()),
                           QRectF());
    }

private:
    // Used only until the first refresh() sets the colour.
    QColor colour_ = white(0.42);
};

// The accent diamond above the session's name, on the control surface.
class SideSetTile final : public QAbstractButton {
public:
    SideSetTile(int width, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SideSetTile"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(width, sideSetTileHeight);
    }

    void setAccent(const QColor& accent) {
        if (accent_ != accent) {
            accent_ = accent;
            update();
        }
    }

    // The diamond's frame for a title block of `titleHeight` centred with it.
    QRectF diamondFrame(double titleHeight) const {
        // For a title 20 high the block is 12 + 3 + 20 = 35, so in the tile's 58 the diamond
        // starts at 11.5 and ends at 23.5, and the title follows 3 below. Both paintEvent() and
        // the region's refresh() use this, which keeps drawing and label aligned.
        const double block = sideSetDiamondSize + sideSetTitleSpacing + titleHeight;
        return {(width() - sideSetDiamondSize) / 2, (height() - block) / 2, sideSetDiamondSize,
                sideSetDiamondSize};
    }

    // The height comes from the region, which measures the label's text; the tile itself knows
    // nothing of the title.
    void setTitleHeight(double titleHeight) {
        if (titleHeight != titleHeight_) {
            titleHeight_ = titleHeight;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintControlSurface(painter, rect());

        // A 12-point rounded square turned by 45 degrees, glowing in the accent at 0.6.
        const QRectF diamond = diamondFrame(titleHeight_);
        // The origin moves to the diamond's centre before rotating, so the square turns in place.
        // The saved state is restored afterwards so the rotation does not carry over to later
        // drawing.
        painter.save();
        painter.translate(diamond.center());
        painter.rotate(45);
        const QRectF square(-sideSetDiamondSize / 2, -sideSetDiamondSize / 2, sideSetDiamondSize,
                            sideSetDiamondSize);
        // Builds the glow from four growing shapes, faintest and largest first: ring 4 has opacity
        // 0.6 * 0.15 * 1 = 0.09 and ring 1 has 0.36. They overlap, so the glow strengthens towards
        // the diamond. The corner radius grows with each ring to keep the outline parallel.
        for (int ring = 4; ring >= 1; --ring) {
            QColor halo = accent_;
            halo.setAlphaF(static_cast<float>(0.6 * 0.15 * (5 - ring)));
            painter.fillPath(roundedShape(square.adjusted(-ring, -ring, ring, ring), 3 + ring),
                             halo);
        }
        // Drawn last so the solid diamond covers the middle of the halos.
        painter.fillPath(roundedShape(square, 3), accent_);
        painter.restore();
    }

private:
    QColor accent_ = Qt::white;
    double titleHeight_ = 0;
};

}  // namespace

// Initialisers run in the order the class declares its members. The label and both popovers take
// the tiles as arguments, so the tiles have to be declared before them.
SideSetRegionView::SideSetRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                                     int width, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      runLoop_(runLoop),
      notesButton_(new SideSetNotesCapsule(width, this)),
      setTile_(new SideSetTile(width, this)),
      sessionTitle_(new FittedLabel(setTile_)),
      setPopover_(new Popover(setTile_, PopoverEdge::right)),
      notesPopover_(new Popover(notesButton_, PopoverEdge::right)) {
    setObjectName(QStringLiteral("SideSetRegionView"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(notesButton_, 0, Qt::AlignHCenter);
    column->addWidget(setTile_, 0, Qt::AlignHCenter);

    sessionTitle_->setObjectName(QStringLiteral("SideSetSessionTitle"));
    sessionTitle_->setFont(systemFont(8.2, QFont::Bold));
    sessionTitle_->setColour(white(0.88));
    sessionTitle_->setMaximumLines(2);
    sessionTitle_->setMinimumScale(0.55);
    sessionTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTile_->setToolTip(
        QStringLiteral("Choose the Capture One session and manage this Slot's sets."));

    notesPopover_->setObjectName(QStringLiteral("SideSetNotesPopover"));
    // The notes follow the selected Set by themselves, so one content serves every opening.
    bindSetNotesPopover(*notesPopover_, *notesButton_, viewModel_);
    setPopover_->setObjectName(QStringLiteral("SideSetPopover"));
    // Handles a close reported by the popover itself by running it through showSetPopover(), so
    // the flag and the contents are updated too. showSetPopover() clears the flag before it
    // touches the popover, so a close reported during that call fails the test here and does not
    // recurse.
    setPopover_->setOpenFlagWriter([this](bool open) {
        if (!open && isShowingSetPopover_) {
            showSetPopover(false);
        }
    });
    connect(setTile_, &QAbstractButton::clicked, this,
            [this] { showSetPopover(!isShowingSetPopover_); });

    // Comes last because refresh() uses the tiles, the title and the notes popover; the direct
    // call then fills them for the first time.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

SideSetRegionView::~SideSetRegionView() {
    // The observer goes before the other members and the child widgets are destroyed, because its
    // callback uses them.
    onScreenRefresh_.reset();
}

QColor SideSetRegionView::notesIconColour() const {
    // The button is held by its base type, as the capsule class is local to this file. The cast is
    // valid because the constructor creates exactly that class.
    return static_cast<const SideSetNotesCapsule*>(notesButton_)->iconColour();
}

SetPopover* SideSetRegionView::setPopover() const {
    // Tests the flag before searching, so a closed popover gives null even if its contents still
    // exist as a child.
    return isShowingSetPopover_ ? setPopover_->findChild<SetPopover*>() : nullptr;
}

// Single way in for opening and closing: the tile's click, the popover's own close and the
// callback given to the contents all arrive here. The flag is set first so that callbacks during
// the call see the new state.
void SideSetRegionView::showSetPopover(bool shown) {
    isShowingSetPopover_ = shown;
    presentSetPopover(*setPopover_, viewModel_, runLoop_, shown, [this] { showSetPopover(false); });
}

// Order matters in the second half: text, then width, then the fitted font, then the height, then
// the positions, each step using the one before.
void SideSetRegionView::refresh() {
    const auto& settings = viewModel_.settings().state().orvoSettings;
    const auto accent = accentColor(settings.themeColor);
    auto* capsule = static_cast<SideSetNotesCapsule*>(notesButton_);
    capsule->setIconColour(toQColor(sideSetNotesIconColour(
        viewModel_.setTexts().state().setNotes, viewModel_.sets().selectedSetSlot(), accent)));
    capsule->setToolTip(qt(sideSetNotesHelpText(settings.sessionWorkflowMode)));

    auto* tile = static_cast<SideSetTile*>(setTile_);
    tile->setAccent(toQColor(accent));
    sessionTitle_->setText(qt(sideSetTileTitle(viewModel_.sessions().currentSessionDescriptor())));
    // The title wraps onto two lines before it shrinks; the diamond and the title stay centred
    // as one block.
    const int titleWidth = std::max(0, tile->width() - 8);
    // The fitted font follows the width alone; the height is placed below.
    sessionTitle_->resize(titleWidth, sessionTitle_->height());
    // Read only after the text and width are set, since the shrunken font depends on both.
    const QFont font = sessionTitle_->fittedFont();
    // Counts the wrapped lines in the font actually used, capped at the label's own maximum of
    // two, so a short name gets a one-line block and stays centred.
    const int titleHeight =
        sideLinesHeight(font, sideWrappedLineCount(sessionTitle_->text(), font, titleWidth, 2));
    tile->setTitleHeight(titleHeight);
    const QRectF diamond = tile->diamondFrame(titleHeight);
    // The left inset of 4 matches the 8 taken off the width, leaving 4 on the right. The cast
    // drops fractions: a diamond ending at 23.5 puts the title at 26, not 26.5.
    sessionTitle_->setGeometry(4, static_cast<int>(diamond.bottom() + sideSetTitleSpacing),
                               titleWidth, titleHeight);

    // The view model owns this popover's open state, so it is applied on every refresh; clicks on
    // the capsule are wired by the binding call in the constructor.
    notesPopover_->setPresented(viewModel_.setTexts().state().isSetNotesPopoverOpen);
}

}  // namespace lumora::ui

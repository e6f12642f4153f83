/*
 * Lists a workspace's Sets beside its session and lays a page for choosing another session over
 * them. A change in the view model reaches SetPopover::refresh() through OnScreenRefresh, which
 * updates the rows and the session button, and the chooser too while it is expanded. Clicks change
 * the view model or run a callback handed in by the owner. Both lists replace their rows only when
 * the listed slots or sessions differ from those last shown; otherwise the same widgets get a new
 * look. The flag isSessionSelectorExpanded_ decides which page is live, and it is set before the
 * fade starts because the fade's end reads it.
 */
#include "ui/sets/SetPopover.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverInitialFocusClearer.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/sets/SetRegionTexts.h"
#include "ui/sets/SetSlotRow.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int popoverWidth = 330;

QColor accentOf(const DockViewModel& viewModel) {
    return toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text.toUpper(), parent);
    QFont font = systemFont(8.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    label->setContentsMargins(3, 0, 3, 0);
    setTextColour(*label, white(0.38));
    return label;
}

IconButton* roundIconButton(const char* symbol, const QString& help, QWidget* parent) {
    auto* button = new IconButton(
        {.symbol = symbol, .symbolSize = 10, .colour = white(0.72), .circleOpacity = 0.07}, parent);
    button->setToolTip(help);
    return button;
}

// Draws the symbol about its own centre: the origin moves to `centre` and the square runs from
// -size/2 to size/2, so size 10 spans -5 to 5 and `rotation` turns it in place. The empty source
// rectangle means the whole pixmap. save() and restore() keep the shift from reaching the caller's
// later drawing.
void paintSymbol(QPainter& painter, const QWidget& widget, std::string_view symbol, double size,
                 const QColor& colour, QPointF centre, double rotation = 0) {
    painter.save();
    painter.translate(centre);
    painter.rotate(rotation);
    painter.drawPixmap(QRectF(-size / 2, -size / 2, size, size),
                       symbolPixmap(symbol, size, colour, widget.devicePixelRatioF()), QRectF());
    painter.restore();
}

// The workspace's session above the Sets: a folder, "SESSION" over the name, and a chevron that
// turns while the chooser is open.
class SessionToggle final : public QAbstractButton {
public:
    explicit SessionToggle(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SetPopoverSessionButton"));
        setMinimumHeight(48);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setLook(const QColor& accent, bool expanded) {
        accent_ = accent;
        expanded_ = expanded;
        update();
    }

    // The popover's width less its two side margins of 7: 330 - 14 = 316.
    QSize sizeHint() const override { return {popoverWidth - 14, 48}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel so that the border, one pixel wide and centred on the path,
        // lies wholly inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const auto shape = roundedShape(frame, 10);
        painter.fillPath(shape, white(0.06));
        QColor border = accent_;
        border.setAlphaF(0.45f);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);

        paintSymbol(painter, *this, "folder", 13, accent_, QPointF(11 + 9, height() / 2.0));
        // The symbol has a box 18 wide after an inset of 11, hence its centre at 20 and the text
        // at 39. On the right the inset, the chevron's 9 and a gap of 10 are kept free: at a width
        // of 316 the text ends at 286 and has 247 to itself.
        const double textLeft = 11 + 18 + 10;
        const double textRight = width() - 11 - 9 - 10;
        QFont small = systemFont(8.5, QFont::Bold);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        QFont name = systemFont(12, QFont::Bold);
        const double smallHeight = QFontMetricsF(small).height();
        const QFontMetricsF nameMetrics(name);
        const QString shown = text();
        // A name wider than the text column gets room for two lines, never more; the word wrap
        // below relies on this height.
        const int lines = nameMetrics.horizontalAdvance(shown) > textRight - textLeft ? 2 : 1;
        const double nameHeight = nameMetrics.height() * lines;
        // Centres caption, gap of 2 and name as one block. With line heights of 10 and 15 in the
        // height of 48, one line starts at (48 - 10 - 2 - 15) / 2 = 10.5, and two lines at 3.
        const double top = (height() - smallHeight - 2 - nameHeight) / 2;
        painter.setFont(small);
        painter.setPen(white(0.4));
        painter.drawText(QRectF(textLeft, top, textRight - textLeft, smallHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SESSION"));
        painter.setFont(name);
        painter.setPen(white(0.9));
        painter.drawText(QRectF(textLeft, top + smallHeight + 2, textRight - textLeft, nameHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
        paintSymbol(painter, *this, "chevron.down", 9, white(0.48),
                    QPointF(width() - 11 - 4.5, height() / 2.0), expanded_ ? 180 : 0);
    }

private:
    QColor accent_ = Qt::white;
    bool expanded_ = false;
};

// A row of the session chooser: a check mark or circle, the title over its detail line.
class ChooserRow final : public QAbstractButton {
public:
    ChooserRow(const QString& title, const QString& detail, QWidget* parent)
        : QAbstractButton(parent), detail_(detail) {
        setObjectName(QStringLiteral("SessionChooserRow"));
        setText(title);
        setCheckable(true);
        setFixedHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Brings the row in line with the model. A click toggles a checkable button by itself, so
    // setChecked() puts that state right again, while painting reads selected_ and is not affected
    // by the toggle. The dynamic property lets code that cannot see this local class read the
    // detail line.
    void setLook(bool selected, const QString& detail, const QColor& accent) {
        selected_ = selected;
        detail_ = detail;
        accent_ = accent;
        setChecked(selected);
        setProperty("detail", detail);
        update();
    }
    QString detail() const { return detail_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            painter.fillPath(roundedShape(QRectF(rect()), 8), white(0.075));
        }
        paintSymbol(painter, *this, selected_ ? "checkmark" : "circle", 10,
                    selected_ ? accent_ : white(0.28), QPointF(9 + 7, height() / 2.0));
        // An inset of 9, a symbol box of 14 and a gap of 9 put the text at 32. The maximum below
        // keeps the text width from going negative in a very narrow row.
        const double left = 9 + 14 + 9;
        const double textWidth = std::max(0.0, width() - left - 9);
        const QFont title = systemFont(11.5, QFont::DemiBold);
        const QFont detail = systemFont(9, QFont::Medium);
        const QFontMetricsF titleMetrics(title);
        const QFontMetricsF detailMetrics(detail);
        const double top = (height() - titleMetrics.height() - 2 - detailMetrics.height()) / 2;
        painter.setFont(title);
        painter.setPen(white(0.86));
        // A long title is cut in the middle, so that both its beginning and its end stay readable;
        // the detail line loses its end.
        painter.drawText(QRectF(left, top, textWidth, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(text(), Qt::ElideMiddle, textWidth));
        painter.setFont(detail);
        painter.setPen(white(0.4));
        painter.drawText(
            QRectF(left, top + titleMetrics.height() + 2, textWidth, detailMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            detailMetrics.elidedText(detail_, Qt::ElideRight, textWidth));
    }

private:
    QString detail_;
    QColor accent_ = Qt::white;
    bool selected_ = false;
};

// Take the row out of its layout before calling this, and forget the pointer afterwards: the
// widget is deleted once control is back in the event loop. Without a parent it is no longer found
// among the page's children in the meantime.
void dropRow(QWidget* row) {
    // The row may be running the click that removed it: it goes once that has returned.
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
}

}  // namespace

// Members are initialised in the order the class declares them, and this list needs that order:
// panel_ is the parent of the controls after it, and chooserOpacity_ is the target of
// chooserFade_. The chooser is a child of the popover rather than of panel_, since hiding panel_
// would hide it too.
SetPopover::SetPopover(DockViewModel& viewModel, platform::RunLoop& runLoop,
                       std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      close_(std::move(close)),
      panel_(new QWidget(this)),
      refreshButton_(roundIconButton(
          "arrow.clockwise", QStringLiteral("Refresh active Capture One sessions"), panel_)),
      sessionButton_(new SessionToggle(panel_)),
      rowsLayout_(new QVBoxLayout),
      addRow_(new SlotAddRow([this] { viewModel_.sets().addSet(viewModel_.workspaceNumber()); },
                             panel_)),
      chooser_(new SessionChooser(
          viewModel, [this] { setSessionSelectorExpanded(false); },
          [this] { requestOpenSessions(); }, this)),
      chooserOpacity_(new QGraphicsOpacityEffect(this)),
      chooserFade_(new QPropertyAnimation(chooserOpacity_, "opacity", this)) {
    setObjectName(QStringLiteral("SetPopover"));
    setFixedWidth(popoverWidth);
    fillWithPopoverBackground(*this);

    // Behind the content, so that no rename field starts in editing mode.
    auto* clearer = new PopoverInitialFocusClearer(runLoop, this);
    clearer->move(0, 0);
    clearer->lower();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(7, 7, 7, 7);
    // The layout manages panel_ alone; resizeEvent() places the chooser, which can therefore cover
    // the same area.
    outer->addWidget(panel_);

    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new PopoverHeader(QStringLiteral("Slot"), panel_));
    header->addStretch(1);
    refreshButton_->setObjectName(QStringLiteral("SetPopoverRefreshButton"));
    header->addWidget(refreshButton_);
    column->addLayout(header);
    column->addWidget(caption(QStringLiteral("Active Session"), panel_));
    column->addWidget(sessionButton_);
    auto* divider = new QWidget(panel_);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, white(0.1));
    divider->setPalette(line);
    column->addWidget(divider);
    column->addWidget(caption(QStringLiteral("Sets"), panel_));
    rowsLayout_->setSpacing(0);
    column->addLayout(rowsLayout_);
    column->addWidget(addRow_);

    // Hidden and fully transparent to begin with, so the first expansion fades in from 0.
    chooser_->hide();
    chooserOpacity_->setOpacity(0);
    chooser_->setGraphicsEffect(chooserOpacity_);
    chooserFade_->setDuration(160);
    chooserFade_->setEasingCurve(QEasingCurve::InOutQuad);
    // The Sets under the chooser are hidden while it shows, keeping their room: neither Tab nor
    // the arrow keys reach a control the eye cannot see, nor does a reader list them.
    QSizePolicy panelPolicy = panel_->sizePolicy();
    panelPolicy.setRetainSizeWhenHidden(true);
    panel_->setSizePolicy(panelPolicy);
    // The fade in ends here too, so the flag is checked: only a finished collapse hides the
    // chooser, and one reopened meanwhile stays.
    connect(chooserFade_, &QPropertyAnimation::finished, this, [this] {
        if (!isSessionSelectorExpanded_) {
            chooser_->hide();
        }
    });
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] { requestOpenSessions(); });
    connect(sessionButton_, &QAbstractButton::clicked, this,
            [this] { setSessionSelectorExpanded(!isSessionSelectorExpanded_); });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

std::vector<SetSlotRow*> SetPopover::rows() const {
    return rows_;
}

void SetPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    requestOpenSessions();
}

// Keeps the chooser exactly over the panel by using the outer layout's margins of 7. A popover of
// 330 by 400 gives it 316 by 386 at (7, 7). If the margins change, both places must change.
void SetPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooser_->setGeometry(rect().adjusted(7, 7, -7, -7));
}

void SetPopover::requestOpenSessions() {
    // One read at a time for the whole strip: a read under way takes this request's place.
    viewModel_.sessions().startOpenSessionRefresh(true);
}

// Switches between the two pages. The flag comes first because refresh() and the end of the fade
// read it, and the focus moves last, after refresh() has put the chooser's rows in place.
void SetPopover::setSessionSelectorExpanded(bool expanded) {
    isSessionSelectorExpanded_ = expanded;
    // While the chooser covers the Sets, clicks on their area do nothing.
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents, expanded);
    // The chooser fades in and out; it leaves the Sets their clicks as soon as it collapses.
    chooser_->setAttribute(Qt::WA_TransparentForMouseEvents, !expanded);
    // Starting from the present opacity avoids a jump when the direction changes midway: a
    // collapse at 0.6 runs from 0.6 to 0, still over the full 160 ms.
    chooserFade_->stop();
    chooserFade_->setStartValue(chooserOpacity_->opacity());
    chooserFade_->setEndValue(expanded ? 1.0 : 0.0);
    // Read before any page is hidden, because Qt moves the focus away from a widget that gets
    // hidden and the test below would then miss it.
    QWidget* focused = window()->focusWidget();
    // Shown for a collapse as well, since the fade out has to be seen; the animation's finished
    // handler hides it.
    chooser_->setVisible(true);
    chooser_->raise();
    panel_->setVisible(!expanded);
    chooserFade_->start();
    refresh();
    // The keyboard follows the page it opened: into the chooser, and back to the session
    // button as the chooser goes.
    if (expanded && focused != nullptr && panel_->isAncestorOf(focused)) {
        if (QWidget* first = firstControl(*chooser_)) {
            first->setFocus(Qt::OtherFocusReason);
        }
    } else if (!expanded && focused != nullptr && chooser_->isAncestorOf(focused)) {
        sessionButton_->setFocus(Qt::OtherFocusReason);
    }
}

// Replaces every row, even if only one slot was added. refresh() therefore calls it only for a
// changed list, which keeps rows and their state alive through other updates.
void SetPopover::rebuildRows(const std::vector<int>& listedSlots) {
    for (auto* row : rows_) {
        rowsLayout_->removeWidget(row);
        dropRow(row);
    }
    rows_.clear();
    for (const int slot : listedSlots) {
        auto* row = new SetSlotRow(
            viewModel_, slot, listedSlots.size() > 1,
            [this, slot] {
                viewModel_.sets().selectSet(slot);
                if (close_) {
                    close_();
                }
            },
            [this, slot] {
                // A slot for which no workspace is reported is removed under the current one: with
                // no value and workspace number 2, the call gets 2.
                const int workspace =
                    viewModel_.sets().workspaceSlot(slot).value_or(viewModel_.workspaceNumber());
                viewModel_.sets().removeSet(slot, workspace);
            },
            panel_);
        rowsLayout_->addWidget(row);
        // A layout shows a row added to a shown popover only on the next turn of Qt's loop.
        row->show();
        rows_.push_back(row);
    }
    // The next refresh() compares against this copy. Order counts, so going from 1, 2 to 2, 1 also
    // rebuilds the rows.
    shownSlots_ = listedSlots;
}

// Brings the whole popover in line with the view model. Rows are rebuilt first if needed, so the
// loop after that reaches exactly the listed slots.
void SetPopover::refresh() {
    const auto listedSlots = viewModel_.sets().setSlots();
    if (listedSlots != shownSlots_) {
        rebuildRows(listedSlots);
    }
    for (auto* row : rows_) {
        row->refresh(listedSlots.size() > 1);
    }
    const int count = static_cast<int>(listedSlots.size());
    // The flag is true below the limit and turns false once `count` reaches maxSetSlots.
    addRow_->setTitle(qt(setCountTitle(count)), count < DockViewModel::maxSetSlots);

    const auto descriptor = viewModel_.sessions().currentSessionDescriptor();
    sessionButton_->setText(
        qt(descriptor ? sessionDisplayName(descriptor->sessionName) : "SELECT SESSION"));
    static_cast<SessionToggle*>(sessionButton_)
        ->setLook(accentOf(viewModel_), isSessionSelectorExpanded_);
    // A collapsed chooser is left as it is. It cannot open with old content, because expanding
    // sets the flag and then calls refresh().
    if (isSessionSelectorExpanded_) {
        chooser_->refresh();
    }
    // Rows may have come or gone, so the height is fitted again; the width is fixed. A changed
    // size leads to resizeEvent(), which moves the chooser along.
    adjustSize();
}

// The unassign row and the note are created without a parent and join the scrolled content once it
// exists. No session rows are built here; they appear with the first refresh().
SessionChooser::SessionChooser(DockViewModel& viewModel, std::function<void()> collapse,
                               std::function<void()> refresh, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      collapse_(std::move(collapse)),
      back_(roundIconButton("chevron.left", QStringLiteral("Return to sets"), this)),
      refresh_(roundIconButton("arrow.clockwise",
                               QStringLiteral("Refresh active Capture One sessions"), this)),
      list_(new QVBoxLayout),
      unassignRow_(new ChooserRow(QStringLiteral("SELECT SESSION"),
                                  QStringLiteral("Leave this session unassigned"), nullptr)),
      noSessions_(new QLabel(QStringLiteral("No active Capture One sessions detected."))) {
    setObjectName(QStringLiteral("SessionChooser"));
    fillWithPopoverBackground(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(7);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    back_->setObjectName(QStringLiteral("SessionChooserBackButton"));
    refresh_->setObjectName(QStringLiteral("SessionChooserRefreshButton"));
    header->addWidget(back_);
    header->addWidget(new PopoverHeader(QStringLiteral("Select Session"), this));
    header->addStretch(1);
    header->addWidget(refresh_);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("SessionChooserList"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: rgba(0,0,0,41); border: 1px solid rgba(255,255,255,23); "
        "border-radius: 10px; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* content = new QWidget;
    content->setLayout(list_);
    list_->setContentsMargins(5, 5, 5, 5);
    list_->setSpacing(4);
    unassignRow_->setParent(content);
    // The list's order is fixed: this row at 0, the note at 1, session rows from 2 on and the
    // stretch last. refresh() inserts by these positions, so another fixed item here would shift
    // its index.
    list_->addWidget(unassignRow_);
    auto* note = static_cast<QLabel*>(noSessions_);
    note->setParent(content);
    note->setObjectName(QStringLiteral("SessionChooserNoSessions"));
    note->setFont(systemFont(10.5, QFont::DemiBold));
    note->setContentsMargins(10, 9, 10, 9);
    setTextColour(*note, white(0.46));
    list_->addWidget(note);
    list_->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(back_, &QAbstractButton::clicked, this, [this] { collapse_(); });
    // Here `refresh` is the constructor's parameter, not the method of that name. It is moved into
    // the handler, its only keeper, so it must not be used after this.
    connect(refresh_, &QAbstractButton::clicked, this,
            [refresh = std::move(refresh)] { refresh(); });
    // The model changes before the collapse, because the popover's callback refreshes the session
    // button from it.
    connect(unassignRow_, &QAbstractButton::clicked, this, [this] {
        viewModel_.sessions().clearSessionAssignment();
        collapse_();
    });
}

std::vector<QAbstractButton*> SessionChooser::rows() const {
    std::vector<QAbstractButton*> all{unassignRow_};
    all.insert(all.end(), sessionRows_.begin(), sessionRows_.end());
    return all;
}

// isHidden() tells whether the note itself was hidden; isVisible() would also be false whenever
// the chooser around it is not showing.
bool SessionChooser::showsNoSessionsNote() const {
    return !noSessions_->isHidden();
}

void SessionChooser::refresh() {
    const auto& sessions = viewModel_.sessions();
    const auto& open = sessions.state().openCaptureOneSessions;
    // Rows are replaced only for a changed list, so an update that leaves the sessions alone does
    // not take away a row that has the focus.
    if (open != shownSessions_) {
        for (auto* row : sessionRows_) {
            list_->removeWidget(row);
            dropRow(row);
        }
        sessionRows_.clear();
        auto* content = unassignRow_->parentWidget();
        for (std::size_t index = 0; index < open.size(); ++index) {
            // A copy on purpose: `open` refers to the view model's state, which can change before
            // the click, while the handler keeps its own session.
            const auto session = open[index];
            auto* row = new ChooserRow(qt(sessionDisplayName(session.sessionName)), {}, content);
            // After the unassign row and the note.
            list_->insertWidget(static_cast<int>(2 + index), row);
            row->show();
            connect(row, &QAbstractButton::clicked, this, [this, session] {
                viewModel_.sessions().assignSession(session);
                collapse_();
            });
            sessionRows_.push_back(row);
        }
        // From here on sessionRows_[i] belongs to shownSessions_[i]; the loop at the end depends
        // on the two having the same length and order.
        shownSessions_ = open;
    }
    noSessions_->setVisible(open.empty());
    // Laid out now rather than on the next turn of Qt's loop, so the list never shows a gap.
    list_->activate();

    const QColor accent = accentOf(viewModel_);
    // The unassign row is marked only when there is no assignment, a session row only when it is
    // the same as the current descriptor. With an assignment whose session is not among the open
    // ones, no row is marked.
    const auto assignment = sessions.currentSessionAssignment();
    const auto current = sessions.currentSessionDescriptor();
    static_cast<ChooserRow*>(unassignRow_)
        ->setLook(!assignment, QStringLiteral("Leave this session unassigned"), accent);
    // Empty without an assignment. It goes into each row's note together with the workspace that
    // session is assigned to.
    const std::optional<int> ownSlot =
        assignment ? std::optional<int>(assignment->slot) : std::nullopt;
    for (std::size_t index = 0; index < sessionRows_.size(); ++index) {
        const auto& session = shownSessions_[index];
        static_cast<ChooserRow*>(sessionRows_[index])
            ->setLook(
                current && session.isSameSession(*current),
                qt(sessionAssignmentNote(session, sessions.assignedWorkspace(session), ownSlot)),
                accent);
    }
}

}  // namespace lumora::ui

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/PopoverGeometry.h"

class QScreen;
class QScrollArea;
class QVBoxLayout;

namespace lumora::ui {

// A popover window with a painted arrow pointing at its anchor. It follows an open flag that
// its owner keeps (a view-model flag or a view's own): `setPresented` shows or hides it, and
// when it closes by itself (a click outside it, Escape) it writes false back through the
// flag writer, so the flag never says open while nothing shows.
//
// The window is exactly as large as its content and lies inside the usable area of the screen
// its anchor is on; it follows the content's size while shown. Content that does not fit
// there is shown in a smaller window and scrolls; a row of the content marked as its footer
// (`markAsPopoverFooter`: the Start and Cancel of a form) stays in view below the scrolling part.
//
// An alert asked while it shows (a preset's name, a removal's confirmation) closes the window,
// as every open popup closes under a modal one; the popover stays open for its owner and shows
// again as the last alert goes, so the keyboard goes back to where the user was in it.
// Marks `row`, a row at the bottom of a popover's content, as the content's footer.
void markAsPopoverFooter(QWidget& row);

class Popover final : public QWidget {
    Q_OBJECT

public:
    explicit Popover(QWidget* anchor, PopoverEdge preferredEdge = PopoverEdge::bottom);

    void setContent(QWidget* content);
    // The body's colour, the arrow's included; the popovers' shared grey unless set.
    void setFill(const QColor& fill);
    void setOpenFlagWriter(std::function<void(bool)> writeOpen);
    // The control the focus starts on as the popover opens (a picker's current value); the first
    // control where it gives none.
    void setStartingControl(std::function<QWidget*()> startingControl);
    // Shows the popover beside the anchor, or hides it, without writing the flag. An anchor in
    // a part of a shown window that is hidden gets no popover.
    void setPresented(bool presented);
    bool isPresented() const { return isVisible(); }
    // Places a shown popover again after its content changed size.
    void refit();
    PopoverEdge shownEdge() const { return placement_.edge; }
    // The control it opens from (its anchor), of which a reader reads it as a part; none while
    // the control is going.
    QWidget* opener() const { return openerGoing_ ? nullptr : anchor_; }
    // The body with its arrow, in the window's coordinates, as it is painted.
    QPainterPath outline() const;
    // The content's own size with the arrow's band: the window where the screen has room.
    QSize sizeHint() const override;
    // Content made again while shown (a list refreshed) may have taken the focused control
    // with it, or brought the first one: the focus goes to the starting control, else the
    // first, when it is nowhere in the popover.
    void focusFirstControlIfNone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab follows the content as it shows, whatever order it was made in.
    bool focusNextPrevChild(bool next) override;

private:
    void place();
    // Moves the content's footer, if it has one, out of the scrolling part into the footer box.
    void takeFooter();
    // The size the content asks for: at least its minimum, at most its maximum.
    QSize contentSize() const;
    // The footer's box: none without a footer.
    QSize footerSize() const;
    // The screen the anchor's centre is on, whose usable area the popover stays inside.
    const QScreen* anchorScreen(const QRect& anchor) const;
    bool focusFirstControl();
    bool hasFocusedControl() const;
    // Shows the popover again once `modal`, and any alert asked after it, has gone, and its
    // anchor's window has the keyboard again.
    void returnAfter(QWidget* modal);
    void returnAfterAlerts();
    void showAgain();
    // Stops waiting to show again: the owner opened or closed the popover meanwhile.
    void stopReturning();

    QWidget* anchor_;
    PopoverEdge preferredEdge_;
    PopoverArrow arrow_;
    PopoverPlacement placement_;
    QVBoxLayout* layout_;
    QScrollArea* scroll_;
    // Holds the content's footer, with the insets it had in the content.
    QWidget* footerBox_;
    QWidget* content_ = nullptr;
    QPointer<QWidget> footer_;
    QColor fill_;
    std::function<void(bool)> writeOpen_;
    std::function<QWidget*()> startingControl_;
    bool hidingOnRequest_ = false;
    QPointer<QWidget> awaitedAlert_;
    bool awaitingActivation_ = false;
    // The control that had the keyboard as an alert closed the popover.
    QPointer<QWidget> focusBeforeAlert_;
    bool placing_ = false;
    bool openerGoing_ = false;
};

}  // namespace lumora::ui

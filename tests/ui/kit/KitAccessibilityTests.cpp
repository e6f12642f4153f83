/*
 * Checks what a screen reader is told about the kit's widgets, and how the keyboard works in
 * popovers, toggles and rows of controls. Most tests install the kit's accessibility, build
 * widgets, mark them through the kit's free functions and read names, roles, states and text back
 * through Qt's accessible interfaces. Some results arrive only on a later turn of the event loop,
 * such as a reader's press or the selection in a line field, so the tests look both before and
 * after that turn. Focus and active state need a shown, activated window, which the tests
 * concerned set up first.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/kit/AccessibleValueText.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/LineField.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/ToggleSwitch.h"

namespace lumora::ui {
namespace {

// Qt caches one interface for each widget and owns it. Tests may therefore compare interfaces by
// address, but must not delete one or use the reference after its widget has gone.
QAccessibleInterface& accessibleOf(QWidget& widget) {
    auto* element = QAccessible::queryAccessibleInterface(&widget);
    EXPECT_NE(element, nullptr);
    return *element;
}

QString nameOf(QWidget& widget) {
    return accessibleOf(widget).text(QAccessible::Name);
}

// The parent owns the label. The geometry is set by hand because these parents have no layout, and
// the order in which labels are read depends on where they lie.
FittedLabel* labelIn(QWidget& parent, const QString& text, QRect geometry) {
    auto* label = new FittedLabel(&parent);
    label->setText(text);
    label->setGeometry(geometry);
    return label;
}

TEST(KitAccessibilityTest, DrawnButtonsAreNamedByWhatTheyShow) {
    // This comes before the first query because Qt keeps the interface it first makes for a
    // widget; one made earlier would not be the kit's.
    installKitAccessibility();
    QWidget row;
    // A button with a text of its own.
    auto* titled = new DockButton(QStringLiteral("&Save"), &row);
    // A button whose labels show its text: read in screen order, not in the order made.
    auto* cell = new DockButton(QString(), &row);
    // The value is made first but lies 20 pixels down, below the caption at 0, so reading by
    // position gives "ISO 100" and reading by age would give "100 ISO".
    labelIn(*cell, QStringLiteral("100"), {0, 20, 60, 16});
    labelIn(*cell, QStringLiteral("ISO"), {0, 0, 60, 16});
    // A symbol only: its help text says what it does.
    auto* icon = new IconButton({.symbol = "xmark"}, &row);
    icon->setToolTip(QStringLiteral("Clear assigned camera"));
    // A label given by the view wins.
    auto* labelled = new IconButton({.symbol = "lock"}, &row);
    // With a name set explicitly, the tool tip is no longer needed as the name and is given as the
    // description instead.
    labelled->setAccessibleName(QStringLiteral("Camera presets"));
    labelled->setToolTip(QStringLiteral("Camera presets: load camera settings"));
    // A switch beside its caption.
    auto* switchRow = new QWidget(&row);
    labelIn(*switchRow, QStringLiteral("Return to start"), {0, 0, 100, 16});
    // The switch has neither text nor tool tip; its name has to come from the label next to it
    // under the same parent.
    auto* toggle = new ToggleSwitch([](bool) {}, switchRow);
    toggle->move(110, 0);

    EXPECT_EQ(nameOf(*titled), QStringLiteral("Save"));
    EXPECT_EQ(nameOf(*cell), QStringLiteral("ISO 100"));
    EXPECT_EQ(nameOf(*icon), QStringLiteral("Clear assigned camera"));
    EXPECT_EQ(nameOf(*labelled), QStringLiteral("Camera presets"));
    EXPECT_EQ(accessibleOf(*labelled).text(QAccessible::Description),
              QStringLiteral("Camera presets: load camera settings"));
    EXPECT_EQ(nameOf(*toggle), QStringLiteral("Return to start"));
    // The lookup returns one of the cell's two labels. The checks hold for either, since the name
    // is compared with that label's own text.
    auto* label = cell->findChild<FittedLabel*>();
    EXPECT_EQ(accessibleOf(*label).role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(*label), label->text());
    // Its labels label it, so a reader entering the row does not read them loose as well.
    const auto labelFor = accessibleOf(*label).relations(QAccessible::Labelled);
    ASSERT_EQ(labelFor.size(), 1);
    EXPECT_EQ(labelFor.front().first->object(), cell);
    auto* caption = switchRow->findChild<FittedLabel*>();
    EXPECT_TRUE(accessibleOf(*caption).relations(QAccessible::Labelled).isEmpty())
        << "a caption beside a control is text of its own";

    for (QWidget* button : std::initializer_list<QWidget*>{titled, cell, icon, toggle}) {
        // The switch holds an on or off state and reads as a check box; the other three only act
        // and read as buttons.
        EXPECT_EQ(accessibleOf(*button).role(),
                  button == toggle ? QAccessible::CheckBox : QAccessible::Button);
        EXPECT_TRUE(accessibleOf(*button).actionInterface()->actionNames().size() > 0);
    }
    // A shown "&" is written "&&"; a lone "&" marks the mnemonic.
    auto* ampersand = new DockButton(QStringLiteral("Session && Sets"), &row);
    EXPECT_EQ(nameOf(*ampersand), QStringLiteral("Session & Sets"));
    int clicks = 0;
    QObject::connect(cell, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    accessibleOf(*cell).actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // What a press opens may run a loop of its own (an alert): the reader's request is answered
    // first, and the click comes on the next turn of the loop.
    EXPECT_EQ(clicks, 0) << "a reader's press waits for its request to be answered";
    // Delivers only the queued calls, without running paints, timers or other events that could
    // blur what caused the click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(clicks, 1) << "a reader's press is a click";

    // A control that goes before its turn is not pressed.
    auto* going = new DockButton(QStringLiteral("Delete"), &row);
    QObject::connect(going, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    accessibleOf(*going).actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is still queued when its button is destroyed. Qt drops events posted to a
    // destroyed receiver, so the count stays at 1.
    delete going;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(clicks, 1);
}

TEST(KitAccessibilityTest, MarksGiveTheStatesAndTheValueAsText) {
    installKitAccessibility();
    QWidget row;
    auto* lock = new DockButton(QStringLiteral("Lock"), &row);
    auto* tab = new DockButton(QStringLiteral("FOLDER"), &row);
    auto* cell = new DockButton(QStringLiteral("ISO"), &row);
    auto* plain = new DockButton(QStringLiteral("Refresh"), &row);

    EXPECT_FALSE(accessibleOf(*lock).state().checkable);
    // Marking with false is not the same as not marking: the button becomes checkable and changes
    // its role, and is merely not checked.
    setAccessibleChecked(*lock, false);
    EXPECT_TRUE(accessibleOf(*lock).state().checkable);
    EXPECT_EQ(accessibleOf(*lock).role(), QAccessible::CheckBox);
    EXPECT_FALSE(accessibleOf(*lock).state().checked);
    setAccessibleChecked(*lock, true);
    EXPECT_TRUE(accessibleOf(*lock).state().checked) << "armed";

    EXPECT_EQ(accessibleOf(*tab).role(), QAccessible::Button);
    markAsPageTab(*tab);
    EXPECT_EQ(accessibleOf(*tab).role(), QAccessible::PageTab);
    setAccessibleSelected(*tab, true);
    EXPECT_TRUE(accessibleOf(*tab).state().selected);
    setAccessibleSelected(*tab, false);
    EXPECT_FALSE(accessibleOf(*tab).state().selected);
    // Losing the selection does not take the mark away: the tab can still be selected.
    EXPECT_TRUE(accessibleOf(*tab).state().selectable);

    EXPECT_FALSE(accessibleOf(*plain).state().expandable);
    // An unmarked button is not expandable at all. Once marked, exactly one of expanded and
    // collapsed holds, and both values are tried on the same button so that the second has to
    // replace the first.
    for (const bool expanded : {true, false}) {
        setAccessibleExpanded(*plain, expanded);
        const auto state = accessibleOf(*plain).state();
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(state.expanded, expanded);
        EXPECT_EQ(state.collapsed, !expanded);
    }

    EXPECT_EQ(accessibleOf(*plain).textInterface(), nullptr) << "no value, no text";
    setAccessibleValue(*cell, QStringLiteral("1/125"));
    EXPECT_EQ(accessibleOf(*cell).text(QAccessible::Value), QStringLiteral("1/125"));
    auto* text = accessibleOf(*cell).textInterface();
    ASSERT_NE(text, nullptr);
    // An end of -1 means up to the end of the text.
    EXPECT_EQ(text->text(0, -1), QStringLiteral("1/125"));
    EXPECT_EQ(text->characterCount(), 5);
    // The start is included and the end is not: in "1/125", positions 2 to 4 are "125".
    EXPECT_EQ(text->text(2, 5), QStringLiteral("125"));
    // An end past the text is cut back to its length of 5, which leaves only the character at
    // position 4.
    EXPECT_EQ(text->text(4, 99), QStringLiteral("5"));

    // A drawn widget that shows a value reads as text with that value.
    auto* badge = new QWidget(&row);
    // The empty value comes first, so the widget is marked before it has anything to show; the
    // later value has to replace it.
    setAccessibleValue(*badge, QString());
    badge->setAccessibleName(QStringLiteral("Session Size"));
    setAccessibleValue(*badge, QStringLiteral("1.20 GB"));
    EXPECT_EQ(accessibleOf(*badge).role(), QAccessible::StaticText);
    ASSERT_NE(accessibleOf(*badge).textInterface(), nullptr);
    EXPECT_EQ(accessibleOf(*badge).textInterface()->text(0, -1), QStringLiteral("1.20 GB"));
}

// A reader hears no window change as a popover opens and closes: it is part of its opener, and
// the focus coming back to the opener does not name the region around it again.
TEST(KitAccessibilityTest, AShownPopoverIsANamedPartOfItsOpenerWithTheFocusOnItsFirstControl) {
    installKitAccessibility();
    QWidget strip;
    auto* anchor = new DockButton(QStringLiteral("Set"), &strip);
    auto* tile = new QWidget(&strip);
    // The strip is shown before the popovers open, because a popover whose opener is hidden is
    // treated as a window of its own, as the marker below shows.
    strip.show();
    Popover popover(anchor);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new PopoverHeader(QStringLiteral("SET 1")));
    // The text field comes before the button in the layout, so the focus check at the end can tell
    // "first control" from "first widget that takes focus".
    layout->addWidget(new QLineEdit);
    auto* first = new IconButton({.symbol = "plus"});
    first->setToolTip(QStringLiteral("Add Set"));
    layout->addWidget(first);
    popover.setContent(content);
    // The second opener is a plain QWidget, so the loop below covers an opener that is no button
    // as well.
    Popover tilePopover(tile);
    tilePopover.setContent(new QLabel(QStringLiteral("Capture")));

    auto* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    // Collects children by count and index, the way a reader walks the tree, so a count that
    // disagrees with child() shows up as well.
    const auto children = [](QAccessibleInterface& parent) {
        std::vector<QAccessibleInterface*> found;
        for (int index = 0; index < parent.childCount(); ++index) {
            found.push_back(parent.child(index));
        }
        return found;
    };
    for (auto [opener, shown] : {std::pair<QWidget*, Popover*>{anchor, &popover},
                                 std::pair<QWidget*, Popover*>{tile, &tilePopover}}) {
        SCOPED_TRACE(opener->metaObject()->className());
        auto& part = accessibleOf(*shown);
        auto& owner = accessibleOf(*opener);
        // Counting by address works because Qt returns the same cached interface on each query.
        EXPECT_EQ(std::ranges::count(children(owner), &part), 0)
            << "a closed popover is not listed";

        shown->setPresented(true);
        const auto listed = children(owner);
        ASSERT_EQ(std::ranges::count(listed, &part), 1);
        // indexOfChild has to agree with the position found by walking the children; a reader uses
        // both.
        EXPECT_EQ(owner.indexOfChild(&part),
                  static_cast<int>(std::ranges::find(listed, &part) - listed.begin()));
        // The link has to hold in both directions: the opener lists the popover, and the popover
        // names the opener as its parent.
        EXPECT_EQ(part.parent(), &owner);
        // Qt lists top-level windows as children of the application. The popover is left out
        // there, or a reader would meet it twice.
        EXPECT_EQ(std::ranges::count(children(*application), &part), 0) << "no window of its own";
        EXPECT_EQ(part.role(), QAccessible::Grouping);
        const auto controllers = part.relations(QAccessible::Controller);
        ASSERT_EQ(controllers.size(), 1);
        EXPECT_EQ(controllers.front().first, &owner);

        shown->setPresented(false);
        EXPECT_EQ(std::ranges::count(children(owner), &part), 0);
    }
    // A popover of a hidden marker (a painted row's), which a reader never meets, is a window
    // of the application of its own.
    auto* marker = new QWidget(&strip);
    // Only the marker is hidden while the strip around it stays visible, so the opener's own
    // visibility decides the popover's place in the tree.
    marker->hide();
    Popover markerPopover(marker);
    markerPopover.setContent(new QLabel(QStringLiteral("Breakdown")));
    markerPopover.show();
    auto& own = accessibleOf(markerPopover);
    EXPECT_EQ(std::ranges::count(children(*application), &own), 1);
    EXPECT_EQ(own.parent(), application);
    EXPECT_EQ(own.role(), QAccessible::Window);
    markerPopover.hide();

    popover.setPresented(true);
    // The popover was given no name of its own; this one comes from the header in its content.
    EXPECT_EQ(accessibleOf(popover).text(QAccessible::Name), QStringLiteral("SET 1"));
    // This asks the popover for the focus widget inside its own window, which Qt keeps whether or
    // not that window is the active one.
    EXPECT_EQ(popover.focusWidget(), first) << "the first control, not the text field";
}

TEST(KitAccessibilityTest, APopoverStartsOnItsStartingControlAndReturnPressesTheFocusedButton) {
    installKitAccessibility();
    QWidget strip;
    auto* anchor = new QPushButton(QStringLiteral("ISO"), &strip);
    strip.show();
    Popover popover(anchor);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    std::vector<DockButton*> rows;
    std::vector<QString> clicked;
    for (const char* value : {"100", "200", "400"}) {
        auto* row = new DockButton(QString::fromLatin1(value));
        row->setFocusPolicy(Qt::StrongFocus);
        // The row is captured by value because the loop variable ends with each pass, while the
        // list of clicks is shared by reference.
        QObject::connect(row, &QAbstractButton::clicked,
                         [&clicked, row] { clicked.push_back(row->text()); });
        layout->addWidget(row);
        rows.push_back(row);
    }
    // A field that gives Return a meaning of its own keeps it.
    auto* field = new QLineEdit;
    int submitted = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&submitted] { ++submitted; });
    layout->addWidget(field);
    popover.setContent(content);

    QWidget* start = rows[1];
    // The callback reads start through a reference. Setting it to null further down changes the
    // answer without a new call, which also shows that the popover asks again each time it opens.
    popover.setStartingControl([&start] { return start; });
    popover.setPresented(true);
    EXPECT_EQ(popover.focusWidget(), rows[1]) << "the current value, not the first row";
    popover.setPresented(false);
    start = nullptr;
    popover.setPresented(true);
    EXPECT_EQ(popover.focusWidget(), rows[0]) << "without a current value, the first row";

    // Sends the release as well as the press, so a control that acts on either one gets the whole
    // keystroke.
    const auto pressKey = [](QWidget& target, int key,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(&target, &release);
    };
    rows[2]->setFocus();
    pressKey(*rows[2], Qt::Key_Return);
    pressKey(*rows[2], Qt::Key_Enter);
    // An ordinary key must not press the button, so the expected list holds one click for Return
    // and one for Enter.
    pressKey(*rows[2], Qt::Key_A);
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("400"), QStringLiteral("400")}));
    field->setFocus();
    pressKey(*field, Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    // The count is still the two clicks from before: Return in the field submitted it and pressed
    // none of the rows.
    EXPECT_EQ(clicked.size(), 2U);
}

TEST(KitAccessibilityTest, TheStripStaysActiveWhileOneOfItsPopoversShows) {
    installKitAccessibility();
    QWidget strip;
    auto* anchor = new QPushButton(QStringLiteral("Notes"), &strip);
    strip.show();
    strip.activateWindow();
    QApplication::processEvents();
    // Everything below compares against an active strip, so the test stops here if the window
    // never became active.
    ASSERT_TRUE(strip.isActiveWindow());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&strip);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->state().active);

    // The popover, and one opened from it in turn, are parts of the strip.
    Popover popover(anchor);
    auto* content = new QWidget;
    auto* inner = new QPushButton(QStringLiteral("Columns"), content);
    popover.setContent(content);
    popover.setPresented(true);
    EXPECT_TRUE(window->state().active);
    // The nested popover's opener sits inside the first popover, so the strip is found only by
    // following the openers up two levels.
    Popover nested(inner);
    nested.setContent(new QLabel(QStringLiteral("Group")));
    nested.setPresented(true);
    EXPECT_TRUE(window->state().active);
    // The inner popover closes first, because its opener belongs to the content of the outer one.
    nested.setPresented(false);
    popover.setPresented(false);
    EXPECT_TRUE(window->state().active);
}

TEST(KitAccessibilityTest, ALineFieldReadsItsWholeTextAndWhatItHolds) {
    installKitAccessibility();
    QWidget window;
    auto* empty = new LineField(&window);
    empty->setPlaceholderText(QStringLiteral("Enter value"));
    auto* temp = new LineField(QStringLiteral("5600"), &window);
    temp->move(0, 30);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    // The focus is given only after the window is active; until then no focus event would reach
    // the field and nothing would start the selection.
    temp->setFocus(Qt::TabFocusReason);
    // Selected once a reader has been told of the focus, on the next turn of the loop.
    EXPECT_FALSE(temp->hasSelectedText());
    QApplication::processEvents();

    // A reader splits what it reads by the text's attribute runs: one run holds it all, the
    // last character too ("5600", not "560").
    auto* text = accessibleOf(*temp).textInterface();
    ASSERT_NE(text, nullptr);
    int start = -1;
    int end = -1;
    // Asking at offset 2 has to return the whole run, from 0 to 4. The end is not included, so 4
    // takes in the last of the four characters.
    text->attributes(2, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
    EXPECT_EQ(text->text(0, -1), QStringLiteral("5600"));
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4)) << "a Tab selects it all";
    EXPECT_TRUE(accessibleOf(*temp).state().editable);
    EXPECT_EQ(accessibleOf(*empty).text(QAccessible::Description), QStringLiteral("Enter value"));
    // The text goes in the way an assistive tool would enter it, and the field itself must then
    // hold it.
    accessibleOf(*empty).editableTextInterface()->insertText(0, QStringLiteral("5 ft"));
    EXPECT_EQ(empty->text(), QStringLiteral("5 ft"));
    temp->setReadOnly(true);
    temp->setEchoMode(QLineEdit::Password);
    EXPECT_TRUE(accessibleOf(*temp).state().readOnly);
    // The interface fetched before the change is still used here, so it has to follow the echo
    // mode at the time of asking: one asterisk for each of the four characters.
    EXPECT_EQ(text->text(0, -1), QStringLiteral("****")) << "a hidden text is not read";
}

// Qt 6.4's own reading by word never returned for a lone dash, the value of an unset camera
// setting: the application hung under the reader asking.
TEST(KitAccessibilityTest, AReaderGetsTheCharacterWordOrLineAroundAnOffsetOfAnyText) {
    // Each row gives a text, an offset and the piece wanted around it, then the expected text with
    // its start and end, where the end is not included.
    struct Case {
        QString text;
        int offset;
        QAccessible::TextBoundaryType boundary;
        TextPiece piece;
        QString read;
        int start;
        int end;
    };
    using enum QAccessible::TextBoundaryType;
    // A word takes its trailing space with it: "ISO 100" splits into "ISO " from 0 to 4 and "100"
    // from 4 to 7. After the last word comes an empty piece at the end of the text. Offset 0 is
    // still valid in an empty text and gives 0 and 0, while offset 9 lies beyond the four
    // characters of "5600" and gives -1 for both ends.
    const Case cases[] = {
        {QStringLiteral("\u2014"), 0, WordBoundary, TextPiece::at, QStringLiteral("\u2014"), 0, 1},
        {QStringLiteral("\u2014"), 0, WordBoundary, TextPiece::after, {}, 1, 1},
        {QStringLiteral("ISO 100"), 1, WordBoundary, TextPiece::at, QStringLiteral("ISO "), 0, 4},
        {QStringLiteral("ISO 100"), 1, WordBoundary, TextPiece::after, QStringLiteral("100"), 4, 7},
        {QStringLiteral("ISO 100"), 5, WordBoundary, TextPiece::before, QStringLiteral("ISO "), 0,
         4},
        {QStringLiteral("ISO 100"), 7, WordBoundary, TextPiece::before, QStringLiteral("100"), 4,
         7},
        {QStringLiteral("f/2.8"), 2, CharBoundary, TextPiece::at, QStringLiteral("2"), 2, 3},
        {QStringLiteral("1/125 s"), 3, LineBoundary, TextPiece::at, QStringLiteral("1/125 s"), 0,
         7},
        {QString(), 0, WordBoundary, TextPiece::at, {}, 0, 0},
        {QStringLiteral("5600"), 9, WordBoundary, TextPiece::at, {}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.offset));
        // No case expects -9, so a call that leaves either output unset fails the comparison.
        int start = -9;
        int end = -9;
        EXPECT_EQ(textPiece(c.text, c.offset, c.boundary, c.piece, &start, &end), c.read);
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    }
}

TEST(KitAccessibilityTest, TogglesChangeWithSpaceOnlyAndNotWithAnyEnter) {
    installKitAccessibility();
    QWidget strip;
    auto* anchor = new QPushButton(QStringLiteral("Lock"), &strip);
    strip.show();
    Popover popover(anchor);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    int switchRequests = 0;
    auto* toggle = new ToggleSwitch([&switchRequests](bool) { ++switchRequests; });
    toggle->setFocusPolicy(Qt::StrongFocus);
    auto* lock = new DockButton(QStringLiteral("Lock"));
    lock->setFocusPolicy(Qt::StrongFocus);
    // The checked mark is what makes this button a toggle. The unmarked buttons of the popover
    // test above are pressed by Return, and this one must not be.
    setAccessibleChecked(*lock, true);
    int lockClicks = 0;
    QObject::connect(lock, &QAbstractButton::clicked, [&lockClicks] { ++lockClicks; });
    layout->addWidget(toggle);
    layout->addWidget(lock);
    popover.setContent(content);
    popover.setPresented(true);

    const auto press = [](QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
        target.setFocus();
        // A real Space key carries a text of one space, so the event does too. The release is sent
        // as well, since Qt's buttons click when Space is let go.
        QKeyEvent down(QEvent::KeyPress, key, modifiers, key == Qt::Key_Space ? " " : "");
        QCoreApplication::sendEvent(&target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, key == Qt::Key_Space ? " " : "");
        QCoreApplication::sendEvent(&target, &up);
    };
    // A reader's late key arrives as the keypad's Enter.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        press(*toggle, key, modifiers);
        press(*lock, key, modifiers);
    }
    EXPECT_EQ(switchRequests, 0);
    EXPECT_EQ(lockClicks, 0);
    // Space working on the same two controls shows that the zero counts above come from the key
    // and not from controls that could not be pressed.
    press(*toggle, Qt::Key_Space, Qt::NoModifier);
    press(*lock, Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(switchRequests, 1);
    EXPECT_EQ(lockClicks, 1);
}

TEST(KitAccessibilityTest, TabListsAndListsHoldTheirMembersOnlyAndSayTheCurrentOne) {
    installKitAccessibility();
    QWidget strip;
    auto* region = new QWidget(&strip);
    markAsGroup(*region, QStringLiteral("Session"));
    EXPECT_EQ(accessibleOf(*region).role(), QAccessible::Grouping);
    EXPECT_EQ(nameOf(*region), QStringLiteral("Session"));

    // Three tabs with drawn separators between them.
    auto* tabs = new QWidget(region);
    markAsPageTabList(*tabs, QStringLiteral("Session panels"));
    std::vector<DockButton*> titles;
    for (const char* title : {"FOLDER", "COMPARE", "REFERENCES"}) {
        if (!titles.empty()) {
            new QLabel(QStringLiteral("|"), tabs);
        }
        titles.push_back(new DockButton(QString::fromLatin1(title), tabs));
        markAsPageTab(*titles.back());
        // Only the second title, COMPARE, starts as the selected one: the size is 2 right after it
        // is added.
        setAccessibleSelected(*titles.back(), titles.size() == 2);
    }
    auto& tabList = accessibleOf(*tabs);
    EXPECT_EQ(tabList.role(), QAccessible::PageTabList);
    EXPECT_EQ(nameOf(*tabs), QStringLiteral("Session panels"));
    // The widget has five children, three tabs and two separators, and only the marked tabs are
    // listed.
    ASSERT_EQ(tabList.childCount(), 3) << "the separators are not counted";
    EXPECT_EQ(tabList.child(1), &accessibleOf(*titles[1]));
    EXPECT_EQ(tabList.indexOfChild(&accessibleOf(*titles[2])), 2);
    // The current tab also says so in its description, while the others have none.
    EXPECT_EQ(accessibleOf(*titles[1]).text(QAccessible::Description), QStringLiteral("Open"));
    EXPECT_EQ(accessibleOf(*titles[0]).text(QAccessible::Description), QString());

    // A tab chosen from the keyboard says the page now open; one chosen while the focus is
    // elsewhere (a click, a restore) says nothing.
    const auto notices = [&strip] {
        // Gathers what has been announced so far by looking for notice widgets directly under the
        // window, and checks on the way that each has the notification role and is already hidden.
        QStringList said;
        for (auto* notice : strip.findChildren<QWidget*>(QStringLiteral("ReaderNotice"),
                                                         Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(accessibleOf(*notice).role(), QAccessible::Notification);
            EXPECT_FALSE(notice->isVisible()) << "it comes and goes at once";
            said << nameOf(*notice);
        }
        return said;
    };
    strip.show();
    strip.activateWindow();
    QApplication::processEvents();
    titles[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(titles[2]->hasFocus());
    // Of these three calls only the middle one selects the tab that has the focus. Deselecting
    // COMPARE and selecting FOLDER without the focus must both stay silent, which leaves a single
    // notice.
    setAccessibleSelected(*titles[1], false);
    setAccessibleSelected(*titles[2], true);
    setAccessibleSelected(*titles[0], true);
    EXPECT_EQ(notices(), (QStringList{QStringLiteral("REFERENCES open")}));
    setAccessibleSelected(*titles[2], true);
    EXPECT_EQ(notices().size(), 1) << "a tab already open is not said again";
    // Even rounds select and odd rounds deselect, so the last round leaves the tab deselected and
    // the newest notice still dates from a round before it.
    for (int round = 0; round < 12; ++round) {
        setAccessibleSelected(*titles[2], round % 2 == 0);
    }
    EXPECT_LE(notices().size(), 8) << "old notices do not pile up";
    EXPECT_EQ(notices().back(), QStringLiteral("REFERENCES open"));

    // A picker's list: rows on their way out are hidden and not counted.
    auto* list = new QWidget(region);
    markAsList(*list, QStringLiteral("ISO"));
    std::vector<DockButton*> rows;
    for (const char* value : {"100", "200", "400", "800"}) {
        rows.push_back(new DockButton(QString::fromLatin1(value), list));
        markAsListItem(*rows.back());
    }
    // With "100" hidden the list counts 200, 400 and 800, so "400" moves from position 2 to 1 and
    // the hidden row has no position at all.
    rows[0]->hide();
    setAccessibleCurrentItem(*rows[2], true);
    auto& listed = accessibleOf(*list);
    EXPECT_EQ(listed.role(), QAccessible::List);
    ASSERT_EQ(listed.childCount(), 3);
    EXPECT_EQ(listed.indexOfChild(&accessibleOf(*rows[2])), 1) << "400 is 2 of 3";
    EXPECT_EQ(listed.indexOfChild(&accessibleOf(*rows[0])), -1);
    EXPECT_EQ(accessibleOf(*rows[2]).role(), QAccessible::ListItem);
    EXPECT_TRUE(accessibleOf(*rows[2]).state().checked);
    EXPECT_FALSE(accessibleOf(*rows[3]).state().checked);
    EXPECT_FALSE(accessibleOf(*rows[3]).state().checkable) << "only the current one is marked";
    // Taking the mark off again has to clear the checked state, or two rows would read as current
    // after a new choice.
    setAccessibleCurrentItem(*rows[2], false);
    EXPECT_FALSE(accessibleOf(*rows[2]).state().checked);
    EXPECT_EQ(nameOf(*list), QStringLiteral("ISO"));

    // In a popover of its name, the popover says the name and the list does not again.
    auto* opener = new DockButton(QStringLiteral("ISO"), &strip);
    Popover popover(opener);
    auto* values = new QWidget;
    auto* column = new QVBoxLayout(values);
    column->addWidget(new PopoverHeader(QStringLiteral("ISO")));
    auto* inPopover = new QWidget;
    column->addWidget(inPopover);
    // The list is named before its content goes into the popover, so whether the name repeats the
    // popover's cannot be known at this point; it shows once the list is asked for its name below.
    markAsList(*inPopover, QStringLiteral("ISO"));
    popover.setContent(values);
    EXPECT_EQ(nameOf(popover), QStringLiteral("ISO"));
    EXPECT_EQ(nameOf(*inPopover), QString());

    // A picker reads as a combo box whose value is the value it shows.
    auto* picker = new DockButton(QString(), &strip);
    // The picker has no text of its own, so its name is set here and its value comes separately
    // through the mark.
    picker->setAccessibleName(QStringLiteral("ISO"));
    markAsPicker(*picker);
    setAccessibleValue(*picker, QStringLiteral("100"));
    EXPECT_EQ(accessibleOf(*picker).role(), QAccessible::ComboBox);
    ASSERT_NE(accessibleOf(*picker).textInterface(), nullptr);
    EXPECT_EQ(accessibleOf(*picker).textInterface()->text(0, -1), QStringLiteral("100"));
}

TEST(KitAccessibilityTest, ReadingOrderGoesRowByRowFromTheLeadingEdge) {
    QWidget grid;
    grid.resize(200, 100);
    // Made in the reverse of the order they are read in.
    auto* bottomRight = labelIn(grid, QStringLiteral("d"), {100, 50, 80, 20});
    auto* bottomLeft = labelIn(grid, QStringLiteral("c"), {0, 52, 80, 20});
    auto* topRight = labelIn(grid, QStringLiteral("b"), {100, 0, 80, 20});
    auto* topLeft = labelIn(grid, QStringLiteral("a"), {0, 3, 80, 20});
    // The hidden label overlaps the top left one and would be read near the front if hidden
    // widgets were counted.
    auto* hidden = labelIn(grid, QStringLiteral("x"), {0, 0, 10, 10});
    hidden->hide();
    // The filter accepts every widget, so the order and the missing hidden label are the
    // function's own work.
    const auto order = inReadingOrder(grid, [](const QWidget&) { return true; });
    EXPECT_EQ(order, (std::vector<QWidget*>{topLeft, topRight, bottomLeft, bottomRight}));
    EXPECT_EQ(shownText(grid), QStringLiteral("a b c d"));
}

TEST(KitAccessibilityTest, TabStopsOnAButtonThatOwnsAPopoverBeforeAndAfterItOpens) {
    installKitAccessibility();
    QWidget strip;
    strip.resize(300, 40);
    auto* left = new DockButton(QStringLiteral("Set"), &strip);
    left->setGeometry(0, 0, 80, 30);
    auto* opener = new DockButton(QStringLiteral("ISO"), &strip);
    opener->setGeometry(100, 0, 80, 30);
    auto* right = new DockButton(QStringLiteral("Lock"), &strip);
    right->setGeometry(200, 0, 80, 30);
    for (QWidget* control : std::initializer_list<QWidget*>{left, opener, right}) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
    // The popover's rows are the opener's descendants, in a window of their own.
    auto* popover = new Popover(opener);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (const char* value : {"100", "200"}) {
        auto* row = new DockButton(QString::fromLatin1(value));
        row->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(row);
    }
    popover->setContent(content);
    strip.show();

    // Takes three steps, one for each control, so a full round shows a skipped stop, a repeated
    // one or a row of the popover.
    const auto cycle = [&strip](bool next) {
        std::vector<QWidget*> visited;
        for (int step = 0; step < 3; ++step) {
            moveFocusInReadingOrder(strip, next);
            visited.push_back(strip.focusWidget());
        }
        return visited;
    };
    // Both rounds start from the right button. Forward wraps at once to the left one, then visits
    // the opener and the right; backward visits the opener and the left, then wraps to the right.
    const std::vector<QWidget*> forward{left, opener, right};
    const std::vector<QWidget*> back{opener, left, right};
    for (const bool used : {false, true}) {
        if (used) {
            // Opening and closing the popover once moves the focus into its rows and out again,
            // and the order of the strip must be the same afterwards.
            popover->setPresented(true);
            popover->setPresented(false);
        }
        right->setFocus();
        EXPECT_EQ(cycle(true), forward) << (used ? "after the popover was used" : "before");
        right->setFocus();
        EXPECT_EQ(cycle(false), back) << (used ? "after the popover was used" : "before");
    }
}

}  // namespace
}  // namespace lumora::ui

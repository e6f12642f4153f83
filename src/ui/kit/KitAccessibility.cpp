#include "ui/kit/KitAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/AccessibleValueText.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/LineFieldAccessible.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/kit/ToggleSwitch.h"

namespace lumora::ui {

namespace {

constexpr const char* selectedProperty = "lumoraAccessibleSelected";
constexpr const char* checkedProperty = "lumoraAccessibleChecked";
constexpr const char* valueProperty = "lumoraAccessibleValue";
constexpr const char* expandedProperty = "lumoraAccessibleExpanded";
constexpr const char* pageTabProperty = "lumoraAccessiblePageTab";
constexpr const char* statusProperty = "lumoraAccessibleStatus";
constexpr const char* announcementProperty = "lumoraAccessibleAnnouncement";
constexpr const char* readerNoticeName = "ReaderNotice";
constexpr const char* pageTabListProperty = "lumoraAccessiblePageTabList";
constexpr const char* listProperty = "lumoraAccessibleList";
constexpr const char* listItemProperty = "lumoraAccessibleListItem";
constexpr const char* currentProperty = "lumoraAccessibleCurrent";
constexpr const char* groupProperty = "lumoraAccessibleGroup";
constexpr const char* pickerProperty = "lumoraAccessiblePicker";

// The text as it is read: the soft hyphens that let a name break anywhere are not read.
QString readableText(QString text) {
    return text.remove(QChar(0x00AD));
}

QString labelText(const QWidget& widget) {
    if (const auto* fitted = qobject_cast<const FittedLabel*>(&widget)) {
        return readableText(fitted->text());
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return readableText(label->text());
    }
    return {};
}

// A button's text as read: "&&" is a shown "&", a lone "&" marks the mnemonic and is not shown.
QString withoutMnemonic(const QString& text) {
    QString read;
    read.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == QLatin1Char('&') && index + 1 < text.size()) {
            ++index;
        }
        read.append(text[index]);
    }
    return read;
}

// What a symbol shown alone says, as the platform reads its symbols; the symbol's own words
// otherwise.
QString symbolName(const std::string& symbol) {
    static const std::map<std::string, QString, std::less<>> names = {
        {"xmark", QStringLiteral("Close")},
        {"xmark.circle", QStringLiteral("Close")},
        {"chevron.left", QStringLiteral("Back")},
        {"plus", QStringLiteral("Add")},
        {"minus", QStringLiteral("Remove")},
        {"trash", QStringLiteral("Delete")},
        {"arrow.clockwise", QStringLiteral("Refresh")},
        {"folder.badge.minus", QStringLiteral("Remove folder")},
        {"camera.viewfinder", QStringLiteral("Camera")},
    };
    if (const auto found = names.find(symbol); found != names.end()) {
        return found->second;
    }
    return QString::fromStdString(symbol).replace(QLatin1Char('.'), QLatin1Char(' '));
}

bool isOpenPageTab(const QWidget& control) {
    return control.property(pageTabProperty).toBool() &&
           control.property(selectedProperty).toBool();
}

// The popovers a control opened that show now: in the tree they are the control's last
// children, not windows of their own.
std::vector<QWidget*> shownPopoversOf(const QWidget& opener) {
    std::vector<QWidget*> shown;
    for (QObject* child : opener.children()) {
        auto* popover = qobject_cast<Popover*>(child);
        if (popover != nullptr && popover->isVisible() && popover->opener() == &opener &&
            popover->readsAsPartOfOpener()) {
            shown.push_back(popover);
        }
    }
    return shown;
}

// A control's interface that lists the popovers it opened after its own children.
template <typename Base>
class WithPopovers : public Base {
public:
    using Base::Base;

    int childCount() const override {
        return Base::childCount() + static_cast<int>(shownPopoversOf(*Base::widget()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const int own = Base::childCount();
        if (index < own) {
            return Base::child(index);
        }
        const auto shown = shownPopoversOf(*Base::widget());
        const auto at = static_cast<std::size_t>(index - own);
        return at < shown.size() ? QAccessible::queryAccessibleInterface(shown[at]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && qobject_cast<const Popover*>(child->object()) != nullptr) {
            const auto shown = shownPopoversOf(*Base::widget());
            const auto at = std::ranges::find(shown, child->object());
            return at == shown.end() ? -1
                                     : Base::childCount() + static_cast<int>(at - shown.begin());
        }
        return Base::indexOfChild(child);
    }
};

QString nameOfPopoverAround(const QWidget& widget) {
    for (QWidget* around = widget.parentWidget(); around != nullptr;
         around = around->parentWidget()) {
        if (qobject_cast<Popover*>(around) != nullptr) {
            QAccessibleInterface* popover = QAccessible::queryAccessibleInterface(around);
            return popover != nullptr ? popover->text(QAccessible::Name) : QString();
        }
    }
    return {};
}

// A container read as holding only some of its children (the tabs of a tab row, the rows of
// a list): the rest is drawing, or rows on their way out, which a reader would count.
class MembersOnlyAccessible final : public QAccessibleWidget {
public:
    MembersOnlyAccessible(QWidget* container, QAccessible::Role role, const char* memberProperty)
        : QAccessibleWidget(container, role), memberProperty_(memberProperty) {}

    // A list in a popover of the same name (a picker's values) is not named again: a reader
    // entering it says the popover's name, then the list's.
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && !text.isEmpty() && text == nameOfPopoverAround(*widget())) {
            return {};
        }
        return text;
    }

    int childCount() const override { return static_cast<int>(members().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto found = members();
        return index >= 0 && index < static_cast<int>(found.size())
                   ? QAccessible::queryAccessibleInterface(found[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        const auto found = members();
        const auto at = std::ranges::find(found, child->object());
        return at == found.end() ? -1 : static_cast<int>(at - found.begin());
    }

private:
    std::vector<QObject*> members() const {
        std::vector<QObject*> found;
        for (QObject* child : widget()->children()) {
            const auto* member = qobject_cast<QWidget*>(child);
            if (member != nullptr && !member->isWindow() && !member->isHidden() &&
                member->property(memberProperty_).toBool()) {
                found.push_back(child);
            }
        }
        return found;
    }

    const char* memberProperty_;
};

// A button the kit or a view draws itself.
class DrawnButtonAccessible final : public WithPopovers<QAccessibleWidget>,
                                    public AccessibleValueText {
public:
    explicit DrawnButtonAccessible(QAbstractButton* button)
        : WithPopovers<QAccessibleWidget>(button, QAccessible::Button) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                if (!button()->accessibleName().isEmpty()) {
                    return button()->accessibleName();
                }
                if (const QString text = button()->text(); !text.isEmpty()) {
                    return withoutMnemonic(text);
                }
                if (QString shown = shownText(*button()); !shown.isEmpty()) {
                    return shown;
                }
                if (!button()->toolTip().isEmpty()) {
                    return button()->toolTip();
                }
                if (const auto* icon = qobject_cast<const IconButton*>(button())) {
                    return symbolName(icon->look().symbol);
                }
                // A switch sits in a row beside the caption it switches.
                if (button()->isCheckable() && button()->parentWidget() != nullptr) {
                    return shownText(*button()->parentWidget());
                }
                return {};
            }
            case QAccessible::Value:
                return accessibleValue(*button());
            case QAccessible::Description:
                if (isOpenPageTab(*button())) {
                    return QStringLiteral("Open");
                }
                return QAccessibleWidget::text(t);
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (const QVariant checked = button()->property(checkedProperty); checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        if (button()->property(currentProperty).toBool()) {
            state.checkable = true;
            state.checked = true;
        }
        if (const QVariant selected = button()->property(selectedProperty); selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        if (const QVariant expanded = button()->property(expandedProperty); expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }

    QAccessible::Role role() const override {
        if (button()->property(pageTabProperty).toBool()) {
            return QAccessible::PageTab;
        }
        if (button()->property(listItemProperty).toBool()) {
            return QAccessible::ListItem;
        }
        if (button()->property(pickerProperty).toBool()) {
            return QAccessible::ComboBox;
        }
        // An on/off control reads as one: the platform's bridge tells a reader that a control
        // can be checked by its role, not by the checkable state.
        if (isToggle(*button())) {
            return QAccessible::CheckBox;
        }
        return QAccessibleWidget::role();
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && button()->property(valueProperty).isValid()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled()) {
            names.prepend(button()->isCheckable() ? toggleAction() : pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (!button()->isEnabled()) {
            return;
        }
        if (name == pressAction() || name == toggleAction()) {
            QAbstractButton* pressed = button();
            performReaderAction(*pressed, [pressed] { pressed->click(); });
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QString valueText() const override { return accessibleValue(*button()); }
};

// A drawn widget showing a value (a size, a count).
class ValuedWidgetAccessible final : public WithPopovers<QAccessibleWidget>,
                                     public AccessibleValueText {
public:
    explicit ValuedWidgetAccessible(QWidget* widget)
        : WithPopovers<QAccessibleWidget>(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return accessibleValue(*widget());
        }
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return shownText(*widget());
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString valueText() const override { return accessibleValue(*widget()); }
};

class FittedLabelAccessible final : public QAccessibleWidget {
public:
    explicit FittedLabelAccessible(FittedLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return labelText(*widget());
        }
        return QAccessibleWidget::text(t);
    }

    // A label drawn on a button is part of the button's name: related to it, a reader reads it
    // with the button, not again as loose text of the region around it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            if (QAbstractButton* button = buttonAround(*widget())) {
                if (QAccessibleInterface* labelled =
                        QAccessible::queryAccessibleInterface(button)) {
                    found.append({labelled, QAccessible::Labelled});
                }
            }
        }
        return found;
    }

private:
    static QAbstractButton* buttonAround(QWidget& label) {
        for (QWidget* parent = label.parentWidget(); parent != nullptr && !parent->isWindow();
             parent = parent->parentWidget()) {
            if (auto* button = qobject_cast<QAbstractButton*>(parent)) {
                return button;
            }
        }
        return nullptr;
    }
};

// A popover is part of the control that opened it, named by the title it shows: a reader hears
// no window change as it opens and closes, and the focus coming back to the control does not
// name the region around the control again. Its opener controls it. One opened from a hidden
// marker, which a reader never meets, is a window of the application of its own.
class PopoverAccessible final : public QAccessibleWidget {
public:
    explicit PopoverAccessible(Popover* popover) : QAccessibleWidget(popover) {}

    Popover* popover() const { return static_cast<Popover*>(widget()); }

    QAccessible::Role role() const override {
        return popover()->readsAsPartOfOpener() ? QAccessible::Grouping : QAccessible::Window;
    }
    QAccessibleInterface* parent() const override {
        if (popover()->readsAsPartOfOpener()) {
            return QAccessible::queryAccessibleInterface(popover()->opener());
        }
        return QAccessibleWidget::parent();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!popover()->readsAsPartOfOpener()) {
            state.active = widget()->isVisible();
        }
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Controller) && popover()->readsAsPartOfOpener()) {
            if (QWidget* opener = popover()->opener()) {
                if (QAccessibleInterface* controller =
                        QAccessible::queryAccessibleInterface(opener)) {
                    found.append({controller, QAccessible::Controller});
                }
            }
        }
        return found;
    }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        if (!widget()->accessibleName().isEmpty()) {
            return widget()->accessibleName();
        }
        if (!widget()->windowTitle().isEmpty()) {
            return widget()->windowTitle();
        }
        if (const auto* header = widget()->findChild<PopoverHeader*>(); header != nullptr) {
            return header->text();
        }
        const auto labels = inReadingOrder(
            *widget(), [](const QWidget& child) { return !labelText(child).isEmpty(); });
        return labels.empty() ? QString() : labelText(*labels.front());
    }
};

// A plain widget that opened a popover (a tile, a painted part's marker).
using OpenerAccessible = WithPopovers<QAccessibleWidget>;

// A window of its own (the strip's). While a menu of it shows, the menu is the active window: Qt
// keeps the window under it active, and would tell a reader, as the menu takes the keyboard,
// that the window under it became active again. A popover is part of the window it opened from.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QWidget* popup = QApplication::activePopupWidget();
        state.active = state.active &&
                       (popup == nullptr || popup == widget() || openedFrom(*popup) == widget());
        return state;
    }

private:
    // The window a popover was opened from, through the popovers it was opened from in turn.
    static const QWidget* openedFrom(const QWidget& popup) {
        const QWidget* window = &popup;
        while (const auto* popover = qobject_cast<const Popover*>(window)) {
            if (!popover->readsAsPartOfOpener()) {
                return nullptr;
            }
            window = popover->opener()->window();
        }
        return window;
    }
};

// The application as assistive technology sees it. Qt's own leaves popup windows out of the
// application's windows; here a popup is listed while it shows (a menu), except a popover, which
// is part of the control that opened it.
class ApplicationAccessible final : public QAccessibleObject {
public:
    ApplicationAccessible() : QAccessibleObject(qApp) {}

    QWindow* window() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto shown = windows();
        return index >= 0 && index < static_cast<int>(shown.size()) ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto shown = windows();
        const auto found = std::ranges::find(shown, child);
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override {
        if (QWidget* focus = QApplication::focusWidget()) {
            return QAccessible::queryAccessibleInterface(focus);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return QGuiApplication::applicationDisplayName();
            case QAccessible::Description:
                return QCoreApplication::applicationFilePath();
            default:
                return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    static std::vector<QAccessibleInterface*> windows() {
        std::vector<QAccessibleInterface*> found;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Desktop ||
                (window->type() == Qt::Popup && !window->isVisible())) {
                continue;
            }
            QAccessibleInterface* root = window->accessibleRoot();
            if (root == nullptr || root->object() == nullptr) {
                continue;
            }
            if (const auto* popover = qobject_cast<const Popover*>(root->object());
                popover == nullptr || !popover->readsAsPartOfOpener()) {
                found.push_back(root);
            }
        }
        return found;
    }
};

QAccessibleInterface* kitAccessibleFactory(const QString& className, QObject* object) {
    if (object == qApp && className == QLatin1String("QApplication")) {
        return new ApplicationAccessible;
    }
    if (className == QLatin1String("lumora::ui::FittedLabel")) {
        return new FittedLabelAccessible(static_cast<FittedLabel*>(object));
    }
    if (className == QLatin1String("QLineEdit")) {
        return new LineFieldAccessible(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String("lumora::ui::Popover")) {
        return new PopoverAccessible(static_cast<Popover*>(object));
    }
    // Reached only by buttons no standard interface knows: Qt's own serve its own buttons,
    // except a tool button showing only a symbol, which Qt leaves unnamed.
    if (className == QLatin1String("QAbstractButton") ||
        (className == QLatin1String("QToolButton") &&
         static_cast<QAbstractButton*>(object)->text().isEmpty())) {
        return new DrawnButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String("QWidget") && object->property(pageTabListProperty).toBool()) {
        return new MembersOnlyAccessible(static_cast<QWidget*>(object), QAccessible::PageTabList,
                                         pageTabProperty);
    }
    if (className == QLatin1String("QWidget") && object->property(listProperty).toBool()) {
        return new MembersOnlyAccessible(static_cast<QWidget*>(object), QAccessible::List,
                                         listItemProperty);
    }
    if (className == QLatin1String("QWidget") && object->property(groupProperty).toBool()) {
        return new OpenerAccessible(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    if (className == QLatin1String("QWidget") && object->property(statusProperty).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    }
    if (className == QLatin1String("QWidget") && object->property(announcementProperty).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    if (className == QLatin1String("QWidget") && object->property(valueProperty).isValid()) {
        return new ValuedWidgetAccessible(static_cast<QWidget*>(object));
    }
    // A plain widget that is a window of its own (the strip's) reads as a window, which a
    // reader announces by its title, not as a filler.
    if (className == QLatin1String("QWidget") && static_cast<QWidget*>(object)->isWindow()) {
        return new WindowAccessible(static_cast<QWidget*>(object));
    }
    // Any other widget may open a popover (a tile, a painted part's marker), also one made after
    // a reader first met the widget: it lists the popover while it shows.
    if (className == QLatin1String("QWidget")) {
        return new OpenerAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// Whether `widget` is being deleted, as Qt's own interfaces tell it.
bool isGoing(QWidget& widget) {
    struct Probe final : QAccessibleWidget {
        using QAccessibleWidget::QAccessibleWidget;
        ~Probe() override = default;
    };
    return !Probe(&widget).isValid();
}

// A widget being deleted gets no interface: it would stay in Qt's cache past the widget, which
// already said it went, and answer for another object made at its place.
QAccessibleInterface* kitAccessibleFactoryForLiveObjects(const QString& className,
                                                         QObject* object) {
    if (object != nullptr && object->isWidgetType() && isGoing(*static_cast<QWidget*>(object))) {
        return nullptr;
    }
    return kitAccessibleFactory(className, object);
}

void announceState(QWidget& control, QAccessible::State changed) {
    if (QAccessible::isActive()) {
        QAccessibleStateChangeEvent event(&control, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// Stores a mark; true when it changed.
bool storeMark(QWidget& control, const char* name, const QVariant& value) {
    if (control.property(name) == value) {
        return false;
    }
    control.setProperty(name, value);
    return true;
}

}  // namespace

void performReaderAction(QObject& context, std::function<void()> action) {
    QMetaObject::invokeMethod(&context, std::move(action), Qt::QueuedConnection);
}

void installKitAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessibleFactoryForLiveObjects);
        return true;
    }();
    (void)installed;
}

void setAccessibleSelected(QWidget& control, bool selected) {
    if (storeMark(control, selectedProperty, selected)) {
        QAccessible::State changed;
        changed.selected = true;
        announceState(control, changed);
        if (!control.property(pageTabProperty).toBool()) {
            return;
        }
        if (QAccessible::isActive()) {
            QAccessibleEvent event(&control, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        // Qt's bridge tells a reader of neither the selection nor the description, so a user
        // choosing the page from the keyboard would hear nothing of it.
        if (selected && control.hasFocus()) {
            if (QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(&control)) {
                announceToReader(control, tab->text(QAccessible::Name) + QStringLiteral(" open"));
            }
        }
    }
}

void setAccessibleChecked(QWidget& control, bool checked) {
    if (storeMark(control, checkedProperty, checked)) {
        QAccessible::State changed;
        changed.checked = true;
        announceState(control, changed);
    }
}

bool isToggle(const QAbstractButton& button) {
    return qobject_cast<const ToggleSwitch*>(&button) != nullptr ||
           button.property(checkedProperty).isValid();
}

void setAccessibleExpanded(QWidget& control, bool expanded) {
    if (storeMark(control, expandedProperty, expanded)) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        announceState(control, changed);
    }
}

void markAsPageTab(QWidget& control) {
    control.setProperty(pageTabProperty, true);
}

void markAsPageTabList(QWidget& row, const QString& name) {
    row.setProperty(pageTabListProperty, true);
    updateAccessibleName(row, name);
}

void markAsList(QWidget& list, const QString& name) {
    list.setProperty(listProperty, true);
    updateAccessibleName(list, name);
}

void markAsListItem(QAbstractButton& row) {
    row.setProperty(listItemProperty, true);
}

void setAccessibleCurrentItem(QAbstractButton& row, bool current) {
    if (storeMark(row, currentProperty, current)) {
        QAccessible::State changed;
        changed.checked = true;
        announceState(row, changed);
    }
}

void markAsGroup(QWidget& region, const QString& name) {
    region.setProperty(groupProperty, true);
    updateAccessibleName(region, name);
}

void markAsPicker(QWidget& control) {
    control.setProperty(pickerProperty, true);
}

void setAccessibleValue(QWidget& control, const QString& value) {
    const QString old = accessibleValue(control);
    if (storeMark(control, valueProperty, value) && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(&control, 0, old, value);
        QAccessible::updateAccessibility(&event);
    }
}

void updateAccessibleName(QWidget& widget, const QString& name) {
    if (widget.accessibleName() != name) {
        widget.setAccessibleName(name);
    }
}

void updateAccessibleDescription(QWidget& widget, const QString& description) {
    if (widget.accessibleDescription() != description) {
        widget.setAccessibleDescription(description);
    }
}

void setAccessibleStatus(QWidget& line, const QString& text) {
    installKitAccessibility();
    line.setProperty(statusProperty, true);
    updateAccessibleName(line, text);
}

void setAccessibleAnnouncement(QWidget& announcement, const QString& text) {
    installKitAccessibility();
    announcement.setProperty(announcementProperty, true);
    updateAccessibleName(announcement, text);
}

QWidget* makeReaderNotice(QWidget& window, const QString& text) {
    // Enough for a reader that is several messages behind.
    constexpr qsizetype noticesKept = 8;
    auto older = window.findChildren<QWidget*>(QString::fromLatin1(readerNoticeName),
                                               Qt::FindDirectChildrenOnly);
    for (qsizetype index = 0; index + noticesKept <= older.size(); ++index) {
        delete older[index];
    }
    auto* notice = new QWidget(&window);
    notice->setObjectName(QString::fromLatin1(readerNoticeName));
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, 1, 1);
    notice->hide();
    setAccessibleAnnouncement(*notice, text);
    return notice;
}

void announceToReader(QWidget& control, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QWidget* notice = makeReaderNotice(*control.window(), text);
    notice->show();
    notice->hide();
}

QString accessibleValue(const QWidget& control) {
    return control.property(valueProperty).toString();
}

QString shownText(const QWidget& control) {
    QStringList texts;
    for (const QWidget* label : inReadingOrder(
             control, [](const QWidget& child) { return !labelText(child).isEmpty(); })) {
        texts << labelText(*label).simplified();
    }
    return texts.join(QLatin1Char(' '));
}

}  // namespace lumora::ui

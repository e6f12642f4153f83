/*
 * Builds the preferences content as a fixed sidebar beside a page column whose middle part is
 * replaced for each section. The constructor sets up what stays; showSection() then reads the
 * section's table entry, makes a box per group and asks makeRow() for the control behind each row.
 * A sidebar click only requests a section, and showSection() alone sets which row is checked.
 * Theme changes arrive through the view model's subscription and reach the painted rows as the
 * palette's highlight colour. The sidebar rows are found by the section's enum value, so the
 * section table and the enum must keep the same order.
 */
#include "ui/preferences/AppPreferencesView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/qt/QtLiteralText.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/preferences/LoginItemSettingsRow.h"
#include "ui/preferences/MobileHelperSettingsRow.h"
#include "ui/preferences/PreferencesStorageLine.h"
#include "ui/preferences/PreferencesText.h"
#include "ui/preferences/SettingDropdownView.h"
#include "ui/preferences/SettingDropdowns.h"
#include "ui/preferences/SettingsFooterButton.h"
#include "ui/preferences/SettingsGroup.h"
#include "ui/preferences/WatchConnectionInformation.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// A section's row in the sidebar: its symbol and title, on the accent at 40 % while it is the
// current section (checked, for assistive technologies: selected).
class AppPreferencesSidebarRow final : public QAbstractButton {
public:
    // The symbol is kept as a view, so the text behind info.symbol must outlive the row. The plain
    // title is stored beside the button text because painting needs it without the mnemonic
    // handling.
    AppPreferencesSidebarRow(const PreferencesSectionInfo& info, QWidget* parent)
        : QAbstractButton(parent), symbol_(info.symbol), title_(qtText(info.title)) {
        setObjectName(QStringLiteral("PreferencesSidebarRow"));
        // "Session & Sets": the "&" is the title's, no mnemonic, for the eye and for a reader.
        setText(platform::literalTitle(info.title));
        setFont(systemFont(12, QFont::DemiBold));
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Checkable only to hold the state: nextCheckState() is empty, so a click emits clicked()
        // without toggling the row.
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // The highlight colour is read from the palette at each paint, so an accent set on the whole
    // view shows here without the row being told.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            painter.fillPath(roundedShape(rect(), 8),
                             withAlpha(palette().color(QPalette::Highlight), 0.4));
        }
        const double symbolSize = 14;
        // Centred by height: in a row of 36 the 14-pixel symbol starts at 11. The device pixel
        // ratio keeps it sharp on dense screens.
        painter.drawPixmap(QPointF(10, (height() - symbolSize) / 2),
                           symbolPixmap(symbol_, symbolSize, Qt::white, devicePixelRatioF()));
        painter.setPen(Qt::white);
        painter.setFont(font());
        // The title starts after margin, symbol and gap, 10 + 14 + 8 = 32, and stops 10 short of
        // the right edge. In the 184-wide sidebar with margins of 14, a row is 156 wide and leaves
        // 114 for the title before it is elided.
        const QRect title = rect().adjusted(10 + static_cast<int>(symbolSize) + 8, 0, -10, 0);
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(title_, Qt::ElideRight, title.width()));
    }
    // Only the view changes the section.
    void nextCheckState() override {}

private:
    std::string_view symbol_;
    QString title_;
};

// The sidebar's column, on black at 16 %.
class AppPreferencesSidebar final : public QWidget {
public:
    explicit AppPreferencesSidebar(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("PreferencesSidebar"));
        setFixedWidth(184);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.16F));
    }
};

// A divider line in white at 8 %.
class AppPreferencesDivider final : public QWidget {
public:
    // Only the thickness is fixed; the layout stretches the line along its other direction.
    AppPreferencesDivider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
        if (orientation == Qt::Vertical) {
            setFixedWidth(1);
        } else {
            setFixedHeight(1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), white(0.08)); }
};

}  // namespace

// The view model and the login item manager are kept by reference and must outlive the view.
// pageColumn_ has to stay declared ahead of the labels and the storage line, since members are
// initialised in declaration order and these take it as their parent.
AppPreferencesView::AppPreferencesView(DockViewModel& viewModel, LoginItemManager& loginItems,
                                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      loginItems_(loginItems),
      dismiss_(std::move(dismiss)),
      pageColumn_(new QWidget(this)),
      pageTitle_(preferencesLabel({}, 23, QFont::Bold, Qt::white, pageColumn_)),
      pageSubtitle_(preferencesWrappedLabel({}, 12, QFont::Normal, white(0.58), 0, pageColumn_)),
      storageLine_(new PreferencesStorageLine(
          QString::fromStdString(viewModel.storageRoot().string()), pageColumn_)) {
    setObjectName(QStringLiteral("AppPreferencesView"));
    fillWithPopoverBackground(*this);
    setTextColour(*this, Qt::white);
    // Copied after the helpers above have run, so that anything they put in the palette is kept
    // when it is set again.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, toQColor(dockPopoverBackground));
    colours.setColor(QPalette::Button, toQColor(dockControlFill));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto* sidebar = new AppPreferencesSidebar(this);
    auto* sidebarStack = new QVBoxLayout(sidebar);
    sidebarStack->setContentsMargins(14, 14, 14, 14);
    sidebarStack->setSpacing(6);
    auto* brand = preferencesLabel(QStringLiteral("LUMORA"), 10, QFont::Bold, white(0.45), sidebar);
    QFont brandFont = brand->font();
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    brand->setFont(brandFont);
    brand->setContentsMargins(10, 0, 10, 14);
    sidebarStack->addWidget(brand);
    // The section rows are read as a page tab list of their own, which says the section shown.
    auto* sectionTabs = new QWidget(sidebar);
    sectionTabs->setObjectName(QStringLiteral("PreferencesSectionTabs"));
    markAsPageTabList(*sectionTabs, QStringLiteral("Sections"));
    auto* sectionColumn = new QVBoxLayout(sectionTabs);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(6);
    // Rows are stored in table order, which sidebarRow() and showSection() both rely on when they
    // index them.
    for (const auto& info : appPreferencesSections()) {
        auto* row = new AppPreferencesSidebarRow(info, sectionTabs);
        markAsPageTab(*row);
        connect(row, &QAbstractButton::clicked, this,
                [this, section = info.section] { showSection(section); });
        sidebarRows_.push_back(row);
        sectionColumn->addWidget(row);
    }
    sidebarStack->addWidget(sectionTabs);
    // The stretch pushes the note to the bottom; the spacing after it keeps a gap of 12 even when
    // the window is too low for any stretch.
    sidebarStack->addStretch(1);
    sidebarStack->addSpacing(12);
    auto* note = preferencesWrappedLabel(QStringLiteral("Changes are saved automatically."), 10,
                                         QFont::Normal, white(0.48), 0, sidebar);
    note->setContentsMargins(10, 0, 10, 0);
    sidebarStack->addWidget(note);
    columns->addWidget(sidebar);
    columns->addWidget(new AppPreferencesDivider(Qt::Vertical, this));

    auto* page = new QVBoxLayout(pageColumn_);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(16);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    pageTitle_->setObjectName(QStringLiteral("PreferencesPageTitle"));
    pageSubtitle_->setObjectName(QStringLiteral("PreferencesPageSubtitle"));
    heading->addWidget(pageTitle_);
    heading->addWidget(pageSubtitle_);
    // The heading takes slot 0 of the page layout, with the divider and the storage line after it.
    // showSection() inserts at slot 1, so anything added above the divider here shifts where the
    // page lands.
    page->addLayout(heading);
    // The scroll area of the section goes here.
    page->addWidget(new AppPreferencesDivider(Qt::Horizontal, pageColumn_));
    page->addWidget(storageLine_);
    columns->addWidget(pageColumn_, 1);

    // The callback captures this, so the subscription is held as a member and does not outlast the
    // view. It hears of every view model change, and refreshAccent() sorts out those that leave
    // the colour alone.
    subscription_ = viewModel_.changes().subscribe([this] { refreshAccent(); });
    refreshAccent();
    // section_ already says general at this point; the page is built all the same because
    // scrollArea_ is still null.
    showSection(AppPreferencesSection::general);
    // The context limits Escape to the time when the keyboard focus is in this view or one of its
    // children.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (dismiss_) {
            dismiss_();
        }
    });
}

// When the view is shown again with the focus on some other control, that control keeps it.
void AppPreferencesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window opens on the section list, not on the read-only storage line below the page.
    if (focusWidget() == nullptr || focusWidget() == storageLine_) {
        sidebarRow(section_)->setFocus(Qt::OtherFocusReason);
    }
}

// Uses the enum's value as the index; at() throws for a section that has no row instead of reading
// past the end.
QAbstractButton* AppPreferencesView::sidebarRow(AppPreferencesSection section) const {
    return sidebarRows_.at(static_cast<std::size_t>(section));
}

// Asking for the section already shown returns at once, so its scroll position and open controls
// stay. The first call gets past this check because no scroll area exists yet.
void AppPreferencesView::showSection(AppPreferencesSection section) {
    if (scrollArea_ && section == section_) {
        return;
    }
    section_ = section;
    const auto& info = preferencesSection(section);
    // Each row is set, not just the old and the new one, so exactly the row whose table entry
    // matches ends up checked. The accessible state is set separately and has to follow.
    for (std::size_t index = 0; index < sidebarRows_.size(); ++index) {
        sidebarRows_[index]->setChecked(appPreferencesSections()[index].section == section);
        setAccessibleSelected(*sidebarRows_[index], sidebarRows_[index]->isChecked());
    }
    pageTitle_->setText(qtText(info.title));
    pageSubtitle_->setText(qtText(info.subtitle));

    // The cast holds because the constructor gives pageColumn_ a QVBoxLayout; changing that
    // layout's type means changing this line.
    auto* layout = static_cast<QVBoxLayout*>(pageColumn_->layout());
    if (scrollArea_) {
        // Taking the area out of the layout frees slot 1 but leaves it a visible child of the
        // column, which is why it is hidden as well.
        layout->removeWidget(scrollArea_);
        // The click that got here may have come from inside the old page.
        scrollArea_->hide();
        // Deletion waits for the event loop, so a control of the old page that is still handling
        // its signal is not destroyed under it.
        scrollArea_->deleteLater();
    }
    // These pointers lead into the page being dropped and would dangle once it is deleted.
    groups_.clear();
    scrollArea_ = new QScrollArea(pageColumn_);
    scrollArea_->setObjectName(QStringLiteral("PreferencesScrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The page's controls take the keyboard; the area that scrolls them is no stop of its own.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    // Makes the content follow the viewport's width; with the horizontal bar switched off, wider
    // content could not be reached.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    scrollArea_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PreferencesPage"));
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    // The 8 on the right keeps the groups clear of the vertical scroll bar.
    stack->setContentsMargins(0, 0, 8, 12);
    stack->setSpacing(18);
    // The row widgets are created with their box as parent and the boxes with the content, so
    // deleting the scroll area frees the whole page.
    for (const auto& group : info.groups) {
        auto* box = new SettingsGroup(qtText(group.title), content);
        for (const auto row : group.rows) {
            box->addRow(makeRow(row, box));
        }
        groups_.push_back(box);
        stack->addWidget(box);
    }
    // Keeps the groups together at the top when the page is shorter than the viewport.
    stack->addStretch(1);
    // Called after the layout is filled, as QScrollArea expects, and hands it the content, which
    // was made without a parent.
    scrollArea_->setWidget(content);
    // Before this the layout holds heading, divider, storage line; afterwards heading, page,
    // divider, storage line. The stretch of 1 gives the page the spare height.
    layout->insertWidget(1, scrollArea_, 1);
    // Shown now, not on the next turn of the event loop: the page is complete when the click
    // returns.
    scrollArea_->show();
}

// Maps a row of the section table to a new widget owned by parent. The switch has no default, so
// compilers can warn of an enumerator without a case; such a value would end at the final return
// and show the watch information.
QWidget* AppPreferencesView::makeRow(PreferencesRow row, QWidget* parent) {
    const auto dropdown = [&](SettingDropdown kind) -> QWidget* {
        return new SettingDropdownView(viewModel_, kind, parent);
    };
    switch (row) {
        case PreferencesRow::loginItem:
            return new LoginItemSettingsRow(loginItems_, parent);
        case PreferencesRow::windowBehavior:
            return dropdown(SettingDropdown::windowBehavior);
        case PreferencesRow::dockPosition:
            return dropdown(SettingDropdown::dockPosition);
        case PreferencesRow::themeColor:
            return dropdown(SettingDropdown::themeColor);
        case PreferencesRow::sessionWorkflowMode:
            return dropdown(SettingDropdown::sessionWorkflowMode);
        case PreferencesRow::folderRefreshCadence:
            return dropdown(SettingDropdown::folderRefreshCadence);
        case PreferencesRow::setLabel:
            return dropdown(SettingDropdown::setLabel);
        case PreferencesRow::referenceScope:
            return dropdown(SettingDropdown::referenceScope);
        case PreferencesRow::setActions:
            return makeSetActions(parent);
        case PreferencesRow::cameraSlotAssignment:
            return dropdown(SettingDropdown::cameraSlotAssignment);
        case PreferencesRow::mobileHelper:
            return new MobileHelperSettingsRow(viewModel_, parent);
        case PreferencesRow::watchConnection:
            break;
    }
    return new WatchConnectionInformation(parent);
}

QWidget* AppPreferencesView::makeSetActions(QWidget* parent) {
    auto* actions = new QWidget(parent);
    actions->setObjectName(QStringLiteral("PreferencesSetActions"));
    auto* stack = new QVBoxLayout(actions);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(
        preferencesLabel(QStringLiteral("These actions affect the current set in this workspace."),
                         11, QFont::Normal, white(0.58), actions));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The buttons' callbacks refer to the view model's own recall object, not to this local name,
    // so they stay valid after the method returns.
    auto& recall = viewModel_.recall();
    auto* clear = new SettingsFooterButton(
        QStringLiteral("Clear"), "trash", [&recall] { recall.clearCurrentSettings(); }, actions);
    clear->setToolTip(QStringLiteral("Clear all current Lumora saved values."));
    auto* applyAll = new SettingsFooterButton(
        QStringLiteral("Apply All"), "slider.horizontal.3", [&recall] { recall.applyCurrentSet(); },
        actions);
    applyAll->setToolTip(
        QStringLiteral("Apply saved camera settings, style, guides, and overlay."));
    // Equal stretches share the width evenly between the two buttons, whatever their titles.
    buttons->addWidget(clear, 1);
    buttons->addWidget(applyAll, 1);
    stack->addLayout(buttons);
    return actions;
}

// Runs once during construction and then on each view model change. accent_ starts as an invalid
// colour, so the first call gets past the comparison; later calls with the same theme return
// before the palette is touched, which spares a repaint of the whole view.
void AppPreferencesView::refreshAccent() {
    const QColor accent =
        toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
    if (accent == accent_) {
        return;
    }
    accent_ = accent;
    // Starting from the current palette keeps the roles set in the constructor; only the highlight
    // changes, and Qt passes it on to the children.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, accent_);
    setPalette(colours);
}

}  // namespace lumora::ui

// Renders every piece of the view kit with fixture state on the strip's dark background, in the
// application's look, and saves each as <folder>/<name>.png. Usage: lumora_kit_gallery <folder>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <iostream>
#include <memory>

#include "ui/ThemePalette.h"
#include "ui/kit/ApplicationLook.h"
#include "ui/kit/CompactSymbolIcon.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockDivider.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockRegion.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/RemoveBadgeButton.h"
#include "ui/kit/SettingsPickerOptionRow.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"

namespace {

using namespace lumora;
using namespace lumora::ui;

// Built before main runs and so before the QApplication exists, which a plain colour value allows.
const QColor accent = toQColor(accentColor(ThemeColor::orange));

// A sheet of the strip's background holding the pieces in a row, with room around them.
std::unique_ptr<QWidget> sheet(const std::function<void(QHBoxLayout&)>& fill,
                               QSize size = {420, 90}) {
    auto page = std::make_unique<QWidget>();
    fillWithPopoverBackground(*page);
    // The layout belongs to the page, and widgets added to it become the page's children, so the
    // bare new calls in the fill functions need no delete: the pieces go when the page does.
    auto* layout = new QHBoxLayout(page.get());
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    // Called once, before sheet returns, so a fill function need not outlive this call.
    fill(*layout);
    // This is a starting size, not a fixed one: the window can still come out larger if the
    // layout's minimum size demands it.
    page->resize(size);
    return page;
}

// Hands back the same widget, so a size can be set inside an addWidget call. Ownership does not
// change here.
QWidget* fixed(QWidget* widget, QSize size) {
    widget->setFixedSize(size);
    return widget;
}

}  // namespace

// Builds all the pages first, then shows and saves them one at a time in the order they were
// added. Returns 0 when every picture is saved, 1 at the first that cannot be, and 2 for a wrong
// number of arguments.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    applyApplicationLook();
    // Checked after the QApplication is built, because that removes the options Qt itself
    // understands from argc and argv. What must remain is the program's name and the folder.
    if (argc != 2) {
        std::cerr << "Usage: lumora_kit_gallery <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parents as well and accepts a folder that already exists. If it cannot be
    // created, the first save fails and ends the run.
    QDir().mkpath(folder.path());

    // Each name becomes a file name, so two pages must not share one. Declared after the
    // application, the pages are destroyed before it, as widgets must be.
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> pages;
    pages.emplace_back("symbols", sheet(
                                      [](QHBoxLayout& row) {
                                          for (const auto& name : symbolNames()) {
                                              auto* icon = new QLabel;
                                              icon->setPixmap(symbolPixmap(name, 16, white(0.86)));
                                              icon->setToolTip(QString::fromStdString(name));
                                              row.addWidget(icon);
                                          }
                                      },
                                      {760, 50}));
    pages.emplace_back("fitted-label", sheet([](QHBoxLayout& row) {
                           // Only the width differs between the three labels, so whatever differs
                           // in the picture comes from the fitting.
                           for (const int width : {220, 120, 70}) {
                               auto* label = new FittedLabel;
                               label->setFont(systemFont(13, QFont::Bold));
                               label->setColour(white(0.92));
                               label->setMaximumLines(2);
                               label->setMinimumScale(0.72);
                               label->setText(QStringLiteral("Spring Lookbook Session"));
                               row.addWidget(fixed(label, {width, 36}));
                           }
                       }));
    pages.emplace_back("dock-region", sheet([](QHBoxLayout& row) {
                           auto* content = new ControlSurface(
                               new QLabel(QStringLiteral("<font color=#ddd>Canon EOS R5</font>")));
                           content->setFixedHeight(30);
                           row.addWidget(new DockRegion(QStringLiteral("Camera"), content));
                           row.addWidget(fixed(new DockDivider, {1, 50}));
                           // A longer title over content only 40 wide, held to 70 x 70, shows the
                           // region when its title is short of room.
                           auto* narrow = new DockRegion(QStringLiteral("Camera settings"),
                                                         fixed(new QWidget, {40, 30}));
                           row.addWidget(fixed(narrow, {70, 70}));
                       }));
    pages.emplace_back(
        "connection-dot", sheet([](QHBoxLayout& row) {
            for (const auto status : {CameraSlotStatus::none, CameraSlotStatus::active,
                                      CameraSlotStatus::standby, CameraSlotStatus::disconnected}) {
                auto* dot = new ConnectionDot;
                dot->setStatus(status);
                row.addWidget(dot);
            }
            // The stretch takes up the spare width, which keeps the dots together at the left
            // instead of spread over the sheet.
            row.addStretch(1);
        }));
    pages.emplace_back("dock-button",
                       sheet(
                           [](QHBoxLayout& row) {
                               // The first value is active, the second the glow. All four
                               // combinations appear, including a glow asked for on an inactive
                               // button.
                               const std::pair<bool, bool> states[] = {
                                   {false, false}, {true, false}, {true, true}, {false, true}};
                               for (const auto& [active, glow] : states) {
                                   auto* button = new DockButton(QStringLiteral("Capture"));
                                   button->setStyle({.isActive = active,
                                                     .activeGlow = glow,
                                                     .horizontalPadding = 12,
                                                     .height = 28,
                                                     .activeTint = accent});
                                   row.addWidget(button);
                               }
                           },
                           {520, 70}));
    pages.emplace_back(
        "popover-rows",
        sheet(
            [](QHBoxLayout& row) {
                auto* column = new QWidget;
                auto* list = new QVBoxLayout(column);
                list->setContentsMargins(0, 0, 0, 0);
                list->addWidget(new PopoverHeader(QStringLiteral("Set 3 Notes")));
                auto* camera = new PopoverRow;
                camera->contentLayout().addWidget(new QLabel(QStringLiteral("Canon EOS R5")));
                list->addWidget(camera);
                list->addWidget(
                    new SettingsPickerOptionRow(QStringLiteral("Orange"), true, accent, {}));
                list->addWidget(
                    new SettingsPickerOptionRow(QStringLiteral("Blue"), false, std::nullopt, {}));
                row.addWidget(column);
                auto* tools = new QVBoxLayout;
                tools->addWidget(compactSymbolIcon("tablecells", 22, white(0.8)));
                // Nothing is clicked in the gallery, so the help text and the action stay empty;
                // the same goes for the callbacks of the switches below.
                auto* menu = new UtilityPanelHamburgerButton(accent, true, {}, {});
                menu->setActive(true);
                tools->addWidget(menu);
                tools->addWidget(new UtilityPanelHamburgerButton(accent, false, {}, {}));
                tools->addWidget(new SmallSpinner);
                auto* on = new ToggleSwitch({});
                on->setTint(accent);
                // The value is set directly, as an owner would do it. A simulated click would
                // leave the switch off, since it only asks its callback.
                on->setOn(true);
                tools->addWidget(on);
                // Needs no tint, because an off switch paints its track grey whatever the tint is.
                tools->addWidget(new ToggleSwitch({}));
                row.addLayout(tools);
            },
            {360, 240}));
    // The mark of the keyboard's focus on a button reached with Tab, beside one without it.
    pages.emplace_back(
        "focus-mark", sheet(
                          [](QHBoxLayout& row) {
                              for (const char* name : {"FocusedByTab", "Plain"}) {
                                  auto* button = new DockButton(QStringLiteral("REFRESH"));
                                  // The name is the only difference between the two buttons. The
                                  // loop that saves the pages looks for "FocusedByTab" and gives
                                  // that one the focus, so renaming it here alone would lose the
                                  // mark from the picture.
                                  button->setObjectName(QString::fromLatin1(name));
                                  button->setFocusPolicy(Qt::StrongFocus);
                                  button->setStyle(
                                      {.horizontalPadding = 12, .height = 28, .activeTint = accent},
                                      false);
                                  row.addWidget(button);
                              }
                              row.addStretch(1);
                          },
                          {300, 70}));
    pages.emplace_back("tile-symbols", sheet([](QHBoxLayout& row) {
                           for (const char* name : {"airdrop", "photo.stack",
                                                    "person.text.rectangle", "list.clipboard"}) {
                               auto* symbol =
                                   new DockTileSymbol(name, 22, QFont::Black, white(0.8));
                               symbol->setFixedSize(40, 30);
                               row.addWidget(symbol);
                           }
                           row.addWidget(new RemoveBadgeButton);
                           row.addStretch(1);
                       }));

    // Set before the first page is shown, so that no picture is taken with another accent.
    setFocusMarkAccent(accent);
    // Bound by reference because the pages are held by unique_ptr, which cannot be copied. A page
    // is not hidden after its picture, so the windows stay open until the run ends.
    for (auto& [name, page] : pages) {
        page->show();
        // Searches the page's whole tree and finds nothing on pages without that button, which
        // skip straight to the settling wait.
        if (auto* focused = page->findChild<QWidget*>(QStringLiteral("FocusedByTab"))) {
            // The mark shows in the active window only.
            for (int wait = 0; wait < 40 && !page->isActiveWindow(); ++wait) {
                page->activateWindow();
                // Activation arrives as an event, so a loop has to run for it to be noticed. Forty
                // rounds of 50 ms wait about two seconds at most; after that the run goes on even
                // if the window never became active.
                QEventLoop activate;
                QTimer::singleShot(50, &activate, &QEventLoop::quit);
                activate.exec();
            }
            // The window gives its first control the focus as it activates: it arrives again,
            // from the keyboard.
            focused->clearFocus();
            // A widget that already has the focus gets no new focus event from setFocus, so
            // without the clearFocus before it the Tab reason would never reach the button.
            focused->setFocus(Qt::TabFocusReason);
        }
        // Let the buttons' eased changes settle before the picture is taken.
        QEventLoop settle;
        // The timer is started before exec(), which blocks until quit is called. Every page waits
        // this half second, so the eight pages take at least four seconds.
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        // grab() has the widget paint itself into a pixmap instead of copying the screen, so other
        // windows lying over the page do not show. save() picks the format from the .png ending
        // and returns false when it cannot write.
        if (!page->grab().save(path)) {
            std::cerr << "Could not save " << path.toStdString() << "\n";
            // Stops at the first failure; pictures saved before it stay in the folder, and later
            // pages are not tried.
            return 1;
        }
        std::cout << path.toStdString() << "\n";
    }
    return 0;
}

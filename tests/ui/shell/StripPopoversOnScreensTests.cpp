#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "support/OffscreenScreens.h"
#include "ui/kit/Popover.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRegionView.h"
#include "ui/shell/DockShellView.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The three screens a studio's workstation meets, and the laptops at the scales their desktops
// offer (in logical pixels: 1920 x 1080 at 150 %, 125 % and 200 %, 1366 x 768 at 150 %), side by
// side: Qt's offscreen platform reads them from a file named before the application starts, so
// this runs before main().
const bool offscreenScreensConfigured = configureOffscreenScreens("popover-screens", R"([
  {"name": "1366", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1920", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "2560", "x": 3286, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1920 at 150 %", "x": 5846, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
  {"name": "1920 at 125 %", "x": 7126, "y": 0, "width": 1536, "height": 864, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.25},
  {"name": "1366 at 150 %", "x": 8662, "y": 0, "width": 911, "height": 512, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.5},
  {"name": "1920 at 200 %", "x": 9573, "y": 0, "width": 960, "height": 540, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}])");

constexpr int stripThickness = 82;

// Every popover the strip or the sidebar opens, at every dock edge of each screen, keeps its
// window inside the usable area of the screen its anchor is on.
class StripPopoversOnScreensTest : public ConnectedWorkspaceFixture {
protected:
    void dock(DockEdge edge, const QScreen& screen) {
        model->settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        const QRect area = screen.availableGeometry();
        QRect frame = area;
        switch (edge) {
            case DockEdge::top:
                frame.setHeight(stripThickness);
                break;
            case DockEdge::bottom:
                frame.setTop(area.bottom() + 1 - stripThickness);
                break;
            case DockEdge::left:
                frame.setWidth(stripThickness);
                break;
            case DockEdge::right:
                frame.setLeft(area.right() + 1 - stripThickness);
                break;
        }
        shell->setGeometry(frame);
        settle();
    }

    void settle() {
        drain();
        QApplication::processEvents();
    }

    // Presses the button an anchor belongs to (a popover may hang from a part of its button).
    static void press(QWidget& anchor) {
        for (QWidget* widget = &anchor; widget != nullptr; widget = widget->parentWidget()) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->click();
                return;
            }
        }
        const QPointF centre = QRectF(anchor.rect()).center();
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, anchor.mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&anchor, &event);
        }
    }

    // Each open window inside the screen, also in the screen's device pixels, which the platform
    // rounds a window's position and size to each on its own; a form's footer (Start, Cancel)
    // inside its window, in view.
    void expectOnScreen(const QScreen& screen, const std::string& where) {
        const QRect usable = screen.availableGeometry();
        const double ratio = screen.devicePixelRatio();
        const auto deviceEnd = [ratio](int offset, int length) {
            return std::floor(offset * ratio + 0.5) + std::floor(length * ratio + 0.5);
        };
        for (auto* window : QApplication::topLevelWidgets()) {
            if (window == shell.get() || !window->isVisible()) {
                continue;
            }
            const QRect frame = window->frameGeometry();
            const std::string name = where + ": " + window->objectName().toStdString() + " at " +
                                     std::to_string(frame.x()) + "," + std::to_string(frame.y()) +
                                     " " + std::to_string(frame.width()) + "x" +
                                     std::to_string(frame.height());
            EXPECT_TRUE(usable.contains(frame)) << name;
            EXPECT_LE(deviceEnd(frame.y() - usable.y(), frame.height()),
                      std::floor(usable.height() * ratio + 1e-9))
                << name;
            EXPECT_LE(deviceEnd(frame.x() - usable.x(), frame.width()),
                      std::floor(usable.width() * ratio + 1e-9))
                << name;
            const auto* footer = window->findChild<QWidget*>(QStringLiteral("PopoverFooter"));
            if (footer != nullptr && footer->isVisible()) {
                EXPECT_TRUE(window->rect().contains(
                    QRect(footer->mapTo(window, QPoint(0, 0)), footer->size())))
                    << name << ": its footer";
            }
        }
    }

    // Opens each popover in `scope` whose anchor shows, then the ones inside it, one at a time.
    void openEach(QWidget& scope, const QScreen& screen, const std::string& where) {
        for (bool opened = true; opened;) {
            opened = false;
            // A popover's content is made afresh each time it opens, with the popovers inside it.
            QList<QPointer<ui::Popover>> popovers;
            for (auto* popover : scope.findChildren<ui::Popover*>()) {
                popovers.append(popover);
            }
            for (const auto& popover : popovers) {
                if (popover.isNull()) {
                    continue;
                }
                QWidget* anchor = popover->parentWidget();
                if (seen.contains(popover.data()) || !anchor->isVisible()) {
                    continue;
                }
                seen.insert(popover.data());
                opened = true;
                press(*anchor);
                settle();
                if (popover.isNull() || !popover->isPresented()) {
                    continue;
                }
                ++presented;
                const std::string name = where + " / " + anchor->objectName().toStdString();
                expectOnScreen(screen, name);
                openEach(*popover, screen, name);
                if (!popover.isNull()) {
                    popover->hide();
                }
                settle();
            }
        }
    }

    // The strip's utility panels and session sections are shown one at a time; so are the
    // sidebar's sections.
    void openEverywhere(const QScreen& screen, const std::string& where) {
        seen.clear();
        if (shell->findChild<ui::SideAccordionSectionHeader*>() == nullptr) {
            for (const auto panel : {UtilityPanel::lightSettings, UtilityPanel::captureMode,
                                     UtilityPanel::captureOneAdjust, UtilityPanel::scripter}) {
                model->settings().modifySettings(
                    [panel](OrvoSettings& settings) { settings.selectedUtilityPanel = panel; });
                settle();
                auto* session = shell->findChild<ui::SessionRegionView*>();
                for (const auto section : macSessionSections) {
                    session->findChild<ui::SessionPanelTitleSelector*>()
                        ->titleButton(section)
                        .click();
                    settle();
                    openEach(*shell, screen, where);
                }
            }
            return;
        }
        for (auto* header : shell->findChildren<ui::SideAccordionSectionHeader*>()) {
            if (!header->isVisible()) {
                continue;
            }
            header->click();
            settle();
            openEach(*shell, screen, where);
        }
        openEach(*shell, screen, where);
    }

    DockViewModel* model = nullptr;
    std::unique_ptr<ui::DockShellView> shell;
    std::set<ui::Popover*> seen;
    int presented = 0;
};

TEST_F(StripPopoversOnScreensTest, EveryPopoverOpensInsideItsAnchorsScreenAtEveryDockEdge) {
    ASSERT_TRUE(offscreenScreensConfigured);
    ASSERT_EQ(QGuiApplication::screens().size(), 7);
    model = &openConnected();
    shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
    shell->show();
    for (const auto* screen : QGuiApplication::screens()) {
        for (const auto edge : {DockEdge::top, DockEdge::bottom, DockEdge::left, DockEdge::right}) {
            const std::string where =
                screen->name().toStdString() + " " + std::string(toRawValue(edge));
            SCOPED_TRACE(where);
            dock(edge, *screen);
            presented = 0;
            openEverywhere(*screen, where);
            // The strip's and the sidebar's own popovers all opened: the Set, notes, camera,
            // value pickers, presets, light table, capture modes, folder tiles and hub tiles.
            EXPECT_GE(presented, 15);
        }
    }
}

}  // namespace
}  // namespace lumora::testing

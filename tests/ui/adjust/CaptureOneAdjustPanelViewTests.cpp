/*
 * Drives the adjust panel as a widget inside a host and checks its buttons, labels and popovers
 * against the stored adjustments. A test opens a workspace, optionally stores a state for Set 1,
 * then builds the panel with makePanel and reads back what is lit or presented. Clicks go through
 * the real buttons, so the path from popover to model and back to the panel is covered too. The
 * last test reaches the panel through the utility region instead.
 */
#include <gtest/gtest.h>

#include "ui/adjust/AdjustPresetListRow.h"
#include "ui/adjust/AdjustSamples.h"
#include "ui/adjust/CaptureOneAdjustPanelView.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/RenderedImage.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum CaptureOneAdjustTool;

class CaptureOneAdjustPanelViewTest : public WorkspaceFixture {
protected:
    // Opens the workspace only if the test has not done so, which lets a test store a state first
    // and then build the panel on it. Each call overwrites the panel pointer, so a test that
    // builds several deletes the old one before the next call.
    ui::CaptureOneAdjustPanelView& makePanel(bool compact = false, int width = 262) {
        if (model == nullptr) {
            model = &open();
        }
        panel = new ui::CaptureOneAdjustPanelView(*model, compact);
        hostOnStrip(host, *panel, width, 46);
        // A view added to a shown host shows only when asked.
        panel->show();
        return *panel;
    }

    QColor accent() const {
        return ui::toQColor(accentColor(model->settings().state().orvoSettings.themeColor));
    }
    // Which tools are lit: the button's active style and the symbol in the accent.
    std::vector<CaptureOneAdjustTool> litTools() const {
        // Besides collecting the tools, this checks that style and symbol agree: the accent colour
        // appears exactly when the button is active, and white at 0.62 otherwise. The result
        // follows the panel's tool order, so the expected lists must use that order as well.
        std::vector<CaptureOneAdjustTool> lit;
        for (const auto tool : captureOneAdjustToolsInOrder()) {
            const bool active = panel->button(tool)->style().isActive;
            EXPECT_EQ(panel->symbolColour(tool) == accent(), active) << toRawValue(tool);
            EXPECT_EQ(panel->symbolColour(tool), active ? accent() : ui::white(0.62))
                << toRawValue(tool);
            if (active) {
                lit.push_back(tool);
            }
        }
        return lit;
    }
    // Asks each popover itself instead of selectedTool, so a popover left open beside the selected
    // one shows up as a second entry.
    std::vector<CaptureOneAdjustTool> presentedPopovers() const {
        std::vector<CaptureOneAdjustTool> shown;
        for (const auto tool : captureOneAdjustToolsInOrder()) {
            if (panel->popover(tool)->isPresented()) {
                shown.push_back(tool);
            }
        }
        return shown;
    }

    // Points at the model that open() returns and does not own it; null means that no workspace
    // has been opened through makePanel yet.
    DockViewModel* model = nullptr;
    QWidget host;
    ui::CaptureOneAdjustPanelView* panel = nullptr;
};

TEST_F(CaptureOneAdjustPanelViewTest, FourEqualButtonsWithTheirLabelsAndHelp) {
    makePanel();
    // Negative until the first button is measured, which has no neighbour to compare with.
    int previousRight = -1;
    int width = -1;
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        auto* button = panel->button(tool);
        const auto texts = captureOneAdjustToolTexts(tool);
        EXPECT_EQ(panel->label(tool)->text(), QString::fromUtf8(texts.panelLabel));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(texts.helpText));
        EXPECT_EQ(button->style().height, 46);
        EXPECT_EQ(button->style().horizontalPadding, 12);
        EXPECT_FALSE(button->style().activeGlow);
        // The surfaces (inside the glow margin) are as high as the panel and 6 apart.
        const QRect surface =
            button->geometry().adjusted(ui::DockButton::glowMargin, ui::DockButton::glowMargin,
                                        -ui::DockButton::glowMargin, -ui::DockButton::glowMargin);
        // The button widget reaches beyond the panel by its glow margin, so only the surface
        // inside that margin starts at 0.
        EXPECT_EQ(surface.top(), 0);
        EXPECT_EQ(surface.height(), 46);
        if (previousRight >= 0) {
            EXPECT_EQ(surface.left() - previousRight, 6) << toRawValue(tool);
            // One pixel of tolerance leaves room for widths that do not divide evenly. At 262 they
            // do: (262 - 3 * 6) / 4 = 61.
            EXPECT_NEAR(surface.width(), width, 1) << toRawValue(tool);
        }
        previousRight = surface.left() + surface.width();
        width = surface.width();
    }
    // The last surface ends flush with the panel. The edge is summed as left plus width because
    // QRect::right() is one less than that.
    EXPECT_EQ(previousRight, 262);
}

TEST(CaptureOneAdjustSymbolsTest, EverySymbolTheAdjustViewsNameIsDrawn) {
    // The symbols that do not belong to a tool are listed by hand, so a new one used in these
    // views has to be added here; the tools' own symbols are appended from their texts.
    std::vector<std::string> names = {"arrow.right", "checkmark", "chevron.down",
                                      "chevron.up",  "minus",     "square.and.arrow.down",
                                      "xmark"};
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        names.emplace_back(captureOneAdjustToolTexts(tool).symbolName);
    }
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // A symbol without a drawing would leave the pixmap blank, so counting painted pixels
        // finds it without comparing images.
        EXPECT_GT(ui::paintedPixels(ui::symbolPixmap(name, 16, Qt::white)), 8);
    }
}

TEST_F(CaptureOneAdjustPanelViewTest, ButtonsLightWhileTheirBankHasASelectedEntry) {
    makePanel();
    EXPECT_TRUE(litTools().empty());

    // Each bank covers one situation: guides keep the selection that addPresets leaves on the last
    // entry, overlays get an id without an entry, exports have an entry but no selection, and
    // styles stay empty. Only guides may light.
    CaptureOneAdjustState state;
    addPresets(state.guides, {"Thirds"});
    // The button is stricter than the popover's actions: it needs an entry behind the selected id,
    // whereas those need only the id.
    addPresets(state.overlays, {"Frame"});
    // A damaged file: the selection names no entry, so the button stays plain.
    state.overlays.selectedID = Uuid::random();
    addPresets(state.exports, {"JPEG"});
    state.exports.selectedID.reset();
    storeAdjustState(storage(), *model, 1, state);
    EXPECT_EQ(litTools(), std::vector<CaptureOneAdjustTool>{guides});
    EXPECT_EQ(panel->button(guides)->style().activeTint, accent());

    // Another theme recolours the lit symbol and the tint at the next build.
    model->preferences().setThemeColor(ThemeColor::teal);
    EXPECT_EQ(panel->symbolColour(guides), ui::toQColor(accentColor(ThemeColor::teal)));
    EXPECT_EQ(panel->button(guides)->style().activeTint,
              ui::toQColor(accentColor(ThemeColor::teal)));
}

TEST_F(CaptureOneAdjustPanelViewTest, AFreshPanelShowsItsLitButtonsAtOnce) {
    // The model is opened and filled before the panel exists, so the selection is already there
    // when the buttons are built. Storing it afterwards would test a change of state instead.
    model = &open();
    storeAdjustState(storage(), *model, 1, sampleAdjustState());
    makePanel();
    // No easing in from the plain look: the lit fill and border are there from the start.
    const auto lit = panel->button(guides)->currentLook();
    EXPECT_NEAR(lit.fill.opacity, 0.10, 1e-6);
    EXPECT_NEAR(lit.border.opacity, 0.55, 1e-6);
    // The sample state has no export recipes, so this button must show the plain fill.
    EXPECT_EQ(panel->button(exports)->currentLook().fill, dockControlFill);
}

TEST_F(CaptureOneAdjustPanelViewTest, CompactStripsUseRegularLabelsOthersBold) {
    // Wide enough for the labels to keep their size.
    for (const bool compact : {true, false}) {
        // At 420 each button gets about 100 pixels, (420 - 18) / 4, against 61 at 262, so the size
        // stays 9 and only the weight differs.
        makePanel(compact, 420);
        const QFont font = panel->label(styles)->fittedFont();
        EXPECT_EQ(font.weight(), compact ? QFont::Normal : QFont::Bold) << compact;
        EXPECT_EQ(font.pixelSize(), 9) << compact;
        delete panel;
    }
    // The narrowest strip's buttons shrink their labels before cutting them.
    makePanel(true, 262);
    EXPECT_LT(panel->label(overlays)->fittedFont().pixelSize(), 9);
}

TEST_F(CaptureOneAdjustPanelViewTest, TheRowsLabelsShareOneSizeWhenOneHasToShrink) {
    // "Overlay" is the longest label: at the narrower widths it alone needs a smaller size.
    for (const bool compact : {true, false}) {
        for (const int width : {262, 300, 420}) {
            makePanel(compact, width);
            // The longest label sets the size the others must match. Were each fitted alone, the
            // shorter ones would stay larger and the row would look uneven.
            const int size = panel->label(overlays)->fittedFont().pixelSize();
            for (const auto tool : captureOneAdjustToolsInOrder()) {
                EXPECT_EQ(panel->label(tool)->fittedFont().pixelSize(), size)
                    << toRawValue(tool) << " " << compact << " " << width;
                EXPECT_FALSE(panel->label(tool)->isElided()) << toRawValue(tool);
            }
            delete panel;
        }
    }
}

TEST_F(CaptureOneAdjustPanelViewTest, OneToolPopoverOpenAtATime) {
    makePanel();
    EXPECT_EQ(panel->selectedTool(), std::nullopt);
    panel->button(guides)->click();
    EXPECT_EQ(panel->selectedTool(), guides);
    EXPECT_EQ(presentedPopovers(), std::vector<CaptureOneAdjustTool>{guides});
    ASSERT_NE(panel->popoverContent(guides), nullptr);
    EXPECT_EQ(panel->popoverContent(guides)->tool(), guides);

    // Another tool's button leaves only its popover open.
    panel->button(overlays)->click();
    EXPECT_EQ(panel->selectedTool(), overlays);
    EXPECT_EQ(presentedPopovers(), std::vector<CaptureOneAdjustTool>{overlays});
    // Closing a popover also drops its content, so the pointer is fetched again after each
    // opening.
    EXPECT_EQ(panel->popoverContent(guides), nullptr);

    // The popover's own close button.
    panel->popoverContent(overlays)->closeButton()->click();
    EXPECT_EQ(panel->selectedTool(), std::nullopt);
    EXPECT_TRUE(presentedPopovers().empty());

    // Closed by the system (a click outside, Escape).
    panel->button(exports)->click();
    // Hiding the popover directly bypasses the panel's buttons, so the selection can clear only if
    // the panel follows the popover's own closing.
    panel->popover(exports)->hide();
    EXPECT_EQ(panel->selectedTool(), std::nullopt);

    // Each opening starts afresh.
    panel->button(guides)->click();
    auto* first = panel->popoverContent(guides);
    // Opens the preset list, a state that must not carry over: the popover opened next has to
    // start with the list closed.
    first->savedRow()->click();
    EXPECT_TRUE(first->showsPresets());
    panel->popover(guides)->hide();
    panel->button(guides)->click();
    EXPECT_NE(panel->popoverContent(guides), first);
    EXPECT_FALSE(panel->popoverContent(guides)->showsPresets());
}

TEST_F(CaptureOneAdjustPanelViewTest, SelectingInThePopoverLightsTheButton) {
    makePanel();
    auto state = sampleAdjustState();
    storeAdjustState(storage(), *model, 1, state);
    EXPECT_EQ(litTools(), (std::vector<CaptureOneAdjustTool>{styles, guides}));

    // Overlays start with one entry and no selection, so the click on its row is what adds the
    // third lit button. Nothing is stored or reloaded by hand here, and the same click must also
    // update the saved value and close the list.
    panel->button(overlays)->click();
    auto* popover = panel->popoverContent(overlays);
    popover->savedRow()->click();
    ASSERT_EQ(popover->presetRows().size(), 1u);
    popover->presetRows().front()->selectButton()->click();
    EXPECT_EQ(litTools(), (std::vector<CaptureOneAdjustTool>{styles, guides, overlays}));
    EXPECT_EQ(popover->savedValueText(), QStringLiteral("Magazine Cover"));
    EXPECT_FALSE(popover->showsPresets());
}

TEST_F(CaptureOneAdjustPanelViewTest, TheUtilityRegionShowsThePanelInItsForm) {
    auto& strip = open();
    strip.preferences().selectUtilityPanel(UtilityPanel::captureOneAdjust);
    auto* region = new ui::UtilityPanelRegionView(strip);
    region->setCompact(true);
    hostOnStrip(host, *region, 278, 66);
    // The cast gives null if the region shows some other panel, hence the ASSERT before the
    // pointer is used.
    auto* shown = qobject_cast<ui::CaptureOneAdjustPanelView*>(region->panel());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isCompact());
    EXPECT_EQ(shown->height(), 46);
    EXPECT_TRUE(shown->isVisibleTo(&host));

    region->setCompact(false);
    // Fetched again because the region may build a new panel for the other form, which would leave
    // the earlier pointer stale.
    shown = qobject_cast<ui::CaptureOneAdjustPanelView*>(region->panel());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isCompact());
}

}  // namespace
}  // namespace lumora::testing

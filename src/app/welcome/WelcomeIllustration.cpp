/*
 * Turns a page into the description of its illustration panel, working from ids alone. The head
 * depends on where the page stands in the list, the mock below it on the id by itself, so
 * reordering pages can change heads but not mocks. The result is a plain value built anew on each
 * call.
 */
#include "app/welcome/WelcomeIllustration.h"

namespace lumora {

namespace {

using Mock = WelcomeIllustration::Mock;
using Tile = WelcomeIllustration::Tile;

// Expects a freshly made illustration: each case sets the mock and its one matching field and
// clears nothing, so the other fields are empty only because they started that way.
void fillMock(WelcomeIllustration& illustration, int pageId) {
    switch (pageId) {
        case 1:
            illustration.mock = Mock::tileRow;
            illustration.tiles = {Tile{"square.and.arrow.down", "Save"},
                                  Tile{"arrow.left.arrow.right", "Recall"},
                                  Tile{"lock.fill", "Lock"}};
            return;
        case 7:
            illustration.mock = Mock::tileRow;
            illustration.tiles = {Tile{"1.square", "Set 1"},
                                  Tile{"arrow.left.arrow.right", "Switch"},
                                  Tile{"2.square", "Set 2"}};
            return;
        case 2:
            illustration.mock = Mock::tileRow;
            illustration.tiles = {Tile{"scope", "Focus"}, Tile{"plusminus", "Exposure"},
                                  Tile{"rectangle.stack", "Plates"}};
            return;
        case 3:
            illustration.mock = Mock::tileRow;
            illustration.tiles = {Tile{"tablecells", "Settings"}, Tile{"square.grid.3x3", "Groups"},
                                  Tile{"note.text", "Notes"}};
            return;
        case 4:
            // The counts are finished display text, with separator and unit inside the string.
            illustration.mock = Mock::folderRows;
            illustration.folderRows = {
                {"Capture", "1,924 img"}, {"Filters", "391"}, {"Output", "768 JPG"}};
            return;
        case 5:
            illustration.mock = Mock::deviceIcons;
            illustration.deviceSymbols = {"macbook", "ipad.landscape", "iphone", "applewatch"};
            return;
        case 6:
            illustration.mock = Mock::permissionCapsules;
            illustration.permissions = {"Capture One", "Reserve Area"};
            return;
        // Page 0 lands here, as does an id that has no case of its own.
        default:
            illustration.mock = Mock::mottoLine;
            illustration.motto = "SET \u2022 CAPTURE \u2022 CREATE \u2022 SHARE";
            return;
    }
}

}  // namespace

WelcomeIllustration welcomeIllustration(const WelcomePage& page,
                                        const std::vector<WelcomePage>& pages) {
    WelcomeIllustration illustration;
    // The empty check comes first because front() and back() are undefined on an empty vector;
    // with no pages, the page counts as an inner one.
    const bool bookend =
        !pages.empty() && (page.id == pages.front().id || page.id == pages.back().id);
    illustration.head = bookend ? WelcomeIllustration::Head::applicationIcon
                                : WelcomeIllustration::Head::pageSymbol;
    // Filled for the first and last page too, so a reader must look at head before using it.
    illustration.headSymbol = page.symbol;
    fillMock(illustration, page.id);
    return illustration;
}

}  // namespace lumora

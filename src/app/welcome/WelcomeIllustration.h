#pragma once

#include <string>
#include <vector>

#include "app/welcome/WelcomePage.h"

namespace lumora {

// What a page's illustration panel shows, chosen by the page's id (not its position). The
// mocks are drawings with fixed sample values, never live data.
struct WelcomeIllustration {
    enum class Head {
        // The first and the last page of the guide.
        applicationIcon,
        // The page's own symbol.
        pageSymbol,
    };
    enum class Mock { tileRow, folderRows, deviceIcons, permissionCapsules, mottoLine };

    struct Tile {
        std::string symbol;
        std::string label;
        bool operator==(const Tile&) const = default;
    };
    struct FolderRow {
        std::string label;
        std::string count;
        bool operator==(const FolderRow&) const = default;
    };

    Head head = Head::pageSymbol;
    // The symbol drawn as the head when it is not the application's icon.
    std::string headSymbol;
    Mock mock = Mock::mottoLine;
    // The mock's contents: tiles of a tile row, folder rows, device symbols, permission labels,
    // or the motto text; only the one of the chosen mock is filled.
    std::vector<Tile> tiles;
    std::vector<FolderRow> folderRows;
    std::vector<std::string> deviceSymbols;
    std::vector<std::string> permissions;
    std::string motto;
};

WelcomeIllustration welcomeIllustration(const WelcomePage& page,
                                        const std::vector<WelcomePage>& pages);

}  // namespace lumora

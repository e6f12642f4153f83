#pragma once

#include <string>
#include <vector>

#include "model/Uuid.h"

namespace lumora {

// One row of a page's highlight list; the id only keeps the rows apart.
struct WelcomeHighlight {
    Uuid id = Uuid::random();
    std::string symbol;
    std::string title;
    std::string detail;
};

// One page of the welcome guide. The id is not the page's position: it picks the page's
// illustration.
struct WelcomePage {
    int id = 0;
    std::string eyebrow;
    std::string title;
    std::string summary;
    std::string symbol;
    std::vector<WelcomeHighlight> highlights;
};

// The guide's eight pages in display order, built anew (with new highlight ids) for each guide.
std::vector<WelcomePage> welcomePages();

}  // namespace lumora

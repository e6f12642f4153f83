// A generated call sheet of 30 pages: its text extraction against `pdftotext -layout` on the
// same file (goal: at most 1.5), and the whole analysis, extraction, recognisers and merge,
// against the same baseline (goal: at most 3).
#include <cstdio>

#include "BenchTrees.h"
#include "references/callsheet/CallSheetParser.h"
#include "support/GeneratedPdf.h"
#include "support/PopplerPdfProbe.h"

using namespace lumora;

namespace {

// One page as call sheets set them: headings, crew rows in two columns (role and name on the
// left, number and address on the right), department rows and background talent.
std::vector<testing::PlacedPdfText> callSheetPage(int page) {
    // Both columns of a crew row take their text from these fixed tables, indexed by row or person
    // number, so every run builds the same sheet.
    static const char* const roles[] = {"PRODUCER", "1ST AD", "2ND AD",   "KEY GRIP", "GAFFER",
                                        "STYLIST",  "HMU",    "PA - SET", "DP",       "CAMERA"};
    static const char* const givenNames[] = {"Jane", "John", "Ann",  "Sam", "Kim",
                                             "Lou",  "Max",  "Rita", "Tom", "Eve"};
    static const char* const familyNames[] = {"Doe",  "Roe", "Lee",  "Poe",  "Day",
                                              "Park", "Rue", "Moss", "Hale", "Nash"};
    std::vector<testing::PlacedPdfText> pieces;
    // Heights count up from the bottom of the page, so y falls as the page fills. Three heading
    // steps of 14 bring 760 to 718, and 40 rows of 16 end at 78, which leaves room for the
    // hospital lines at 78 and 64.
    double y = 760;
    pieces.push_back({36, y, "ACME STILLS - DAY " + std::to_string(page + 1) + " CALL SHEET"});
    y -= 14;
    pieces.push_back({36, y, "SUNRISE SUNSET 6:12 AM 7:45 PM"});
    y -= 14;
    pieces.push_back({36, y, "POSITION NAME PHONE CALL TIME"});
    y -= 14;
    for (int row = 0; row < 40; ++row) {
        // Numbers people across the whole document: 30 pages of 40 rows give 0 to 1199.
        const int person = page * 40 + row;
        // The tables alone repeat after 100 people; the "s" added to every third person stretches
        // that to 200 different names. Person 0 is "Jane Does", person 41 is "John Day".
        const std::string name = std::string(givenNames[person % 10]) + " " +
                                 familyNames[(person / 10) % 10] + (person % 3 ? "" : "s");
        // The last group never wraps below 9000 people, so each number is unique: person 0 gets
        // 555-100-1000 and person 900 gets 555-100-1900.
        const std::string phone = "555-" + std::to_string(100 + person % 900) + "-" +
                                  std::to_string(1000 + person % 9000);
        // Five rows a page carry a name and a call time but no number or role.
        if (row % 8 == 7) {
            pieces.push_back({36, y, name + " - 7:00 AM"});
        } else if (row % 8 == 5) {
            // Five more rows have a number but neither role nor address.
            pieces.push_back({36, y, name});
            pieces.push_back({300, y, phone});
        } else {
            // The right column is added before the left one, so the order of the pieces is not the
            // reading order; only the coordinates give that.
            pieces.push_back({300, y, phone + " " + givenNames[person % 10] + "@example.com"});
            pieces.push_back({36, y, std::string(roles[row % 10]) + " " + name});
        }
        y -= 16;
    }
    pieces.push_back({36, y, "NEAREST HOSPITAL"});
    pieces.push_back({36, y - 14, "St. Mary Medical Center 555-111-0000"});
    return pieces;
}

}  // namespace

int main() {
    bench::ScratchFolder scratch;
    const auto sheet = scratch.path() / "Call Sheet.pdf";
    std::vector<std::vector<testing::PlacedPdfText>> pages;
    for (int page = 0; page < 30; ++page) {
        pages.push_back(callSheetPage(page));
    }
    { std::ofstream(sheet, std::ios::binary) << testing::generatedPdfOfPieces(pages); }

    platform::PopplerPdfProbe probe;
    std::size_t characters = 0;
    std::size_t contacts = 0;
    auto extract = [&] { characters = references::callSheetText(sheet, probe).size(); };
    auto analyze = [&] { contacts = references::callSheetCandidates({sheet}, probe).size(); };
    // The quotes keep the space in the file name from splitting the argument, and the final "-"
    // sends the text to standard output, which runShell discards.
    const std::string pdftotext = "pdftotext -layout '" + sheet.string() + "' -";
    // One untimed run of each keeps first-use costs, such as loading the program, out of the timed
    // runs.
    bench::runShell(pdftotext);
    extract();
    analyze();
    // The baseline includes starting a shell and the pdftotext process, while the other two run
    // inside this process.
    const double baseline = bench::fastestSeconds(5, [&] { bench::runShell(pdftotext); });
    const double extracted = bench::fastestSeconds(5, extract);
    const double analyzed = bench::fastestSeconds(5, analyze);
    std::printf("text of 30 pages (%zu bytes): %.1f ms\n", characters, extracted * 1000);
    std::printf("whole analysis (%zu contacts): %.1f ms\n", contacts, analyzed * 1000);
    std::printf("baseline pdftotext -layout: %.1f ms\n", baseline * 1000);
    std::printf("extraction ratio %.2f (goal at most 1.5)\n", extracted / baseline);
    std::printf("analysis ratio %.2f (goal at most 3)\n", analyzed / baseline);
    return 0;
}

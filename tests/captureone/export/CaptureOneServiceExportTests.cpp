/*
 * Runs managed exports through the real service against a simulated Capture One and real files in
 * a temporary directory. A test sets the document, selection, recipes and export behaviour, calls
 * the service, and then looks at the result, the files on disk and the recipes left behind. Time
 * is virtual: when the service sleeps between looks at the folder, the clock's observer delivers
 * the files that are due, so waits of many seconds pass without real delay.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/export/CaptureOneExport.h"
#include "captureone/export/ManagedExportFiles.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using sim::SimulatedDocument;
using sim::SimulatedExportBehaviour;
using sim::SimulatedFault;

void writeFile(const fs::path& file, const std::string& content) {
    // Parent folders are made first because the stream does not create them. The temporary stream
    // closes at the end of its statement, so the content is on disk when the function returns.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A session with three images, two of them selected, and the folders of the storage root.
// Capture One renders exports while the bridge waits, so the clock's sleeps drive it.
class CaptureOneServiceExportTest : public ::testing::Test {
protected:
    // Looks the document up by ID on each call and passes on what the change returns. The lookup
    // result is dereferenced, so the document must still be open; do not call this after
    // closeDocument().
    template <typename Change>
    auto withDocument(Change&& change) {
        return bridge.captureOne.withState(
            [&](SimulatedCaptureOneState& state) { return change(*state.document(documentID)); });
    }

    CaptureOneServiceExportTest() {
        // The ID must be set before withDocument() is used, because that looks the document up by
        // it.
        documentID = bridge.captureOne.openSession(folder / "Shoot", "Shoot");
        withDocument([&](SimulatedDocument& document) {
            for (const char* name : {"a.CR3", "b.CR3", "c.CR3"}) {
                sim::addSimulatedImage(document.captureState, documentID, document.captures, name);
            }
            // Images 0 and 2 are selected, so exports are expected to give a.jpg and c.jpg but no
            // b.jpg.
            document.captureState.images[0].variants.front().selected = true;
            document.captureState.images[2].variants.front().selected = true;
        });
        bridge.clock.setSleepObserver([this](double) { bridge.captureOne.deliverDueExports(); });
    }
    // The observer captures this fixture, so it is taken off the clock while the members it uses
    // still exist.
    ~CaptureOneServiceExportTest() override { bridge.clock.setSleepObserver({}); }

    void setBehaviour(SimulatedExportBehaviour behaviour) {
        bridge.captureOne.withState(
            [&](SimulatedCaptureOneState& state) { state.exportBehaviour = behaviour; });
    }
    // Returns a copy that stays valid outside withState(). A missing recipe gives a default one,
    // so a test sees empty values instead of a null pointer.
    sim::SimulatedProcessRecipe recipe(std::string_view name) {
        return withDocument([&](SimulatedDocument& document) {
            auto* found = document.exportState.recipe(name);
            return found ? *found : sim::SimulatedProcessRecipe{};
        });
    }
    // Names the document explicitly, while exportAirDrop() passes no ID and relies on the current
    // document.
    CaptureOneManagedRecipeExportResult exportReference(std::string_view subfolder) {
        return service->managedExport().exportSelectionWithManagedRecipe(referenceFolder, subfolder,
                                                                         true, documentID);
    }
    CaptureOneManagedRecipeExportResult exportAirDrop() {
        return service->managedExport().exportSelectionWithManagedRecipe(airDropFolder, "", false,
                                                                         std::nullopt);
    }
    // Virtual seconds the call took.
    template <typename Call>
    double timed(Call&& call) {
        const double start = bridge.clock.uptime();
        call();
        return bridge.clock.uptime() - start;
    }

    testing::TemporaryDirectory folder;
    // The order of these members matters: the service is made from the bridge, and both export
    // folders are paths built from the temporary directory.
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string documentID;
    fs::path airDropFolder = folder / "Root/AirDrop";
    fs::path referenceFolder = folder / "Root/ReferenceFileLibrary";
};

TEST_F(CaptureOneServiceExportTest, PreparingCreatesBothRecipesOnceAndRepointsThemEveryTime) {
    service->managedExport().prepareManagedRecipes(airDropFolder, referenceFolder);
    EXPECT_TRUE(fs::is_directory(airDropFolder));
    const auto airDrop = recipe("Lumora Airdrop");
    EXPECT_EQ(airDrop.rootFolder, airDropFolder);
    EXPECT_EQ(airDrop.rootFolderType, "custom location");
    EXPECT_EQ(airDrop.outputSubFolder, "[Document Name]");
    EXPECT_FALSE(airDrop.enabled);
    EXPECT_EQ(airDrop.settings.at("JPEG quality"), "85");
    EXPECT_EQ(recipe("Lumora Reference Files").settings.at("JPEG quality"), "100");

    // Changes three values between the two runs. The quality counts as the user's choice and must
    // stay at 70, while the folder and the enabled state belong to Lumora and must be set back.
    withDocument([&](SimulatedDocument& document) {
        auto* mine = document.exportState.recipe("Lumora Airdrop");
        mine->settings["JPEG quality"] = "70";
        mine->enabled = true;
        mine->rootFolder = "/elsewhere";
    });
    service->managedExport().prepareManagedRecipes(airDropFolder, referenceFolder);
    const auto again = recipe("Lumora Airdrop");
    EXPECT_EQ(again.settings.at("JPEG quality"), "70");
    EXPECT_EQ(again.rootFolder, airDropFolder);
    EXPECT_FALSE(again.enabled);
    // Still two recipes after the second run, so the existing ones were found by name and not
    // added again.
    EXPECT_EQ(withDocument(
                  [](SimulatedDocument& document) { return document.exportState.recipes.size(); }),
              2u);
    EXPECT_TRUE(bridge.loggedLines().empty());
}

TEST_F(CaptureOneServiceExportTest, PreparingWithoutADocumentWaitsQuietly) {
    // Having no open document is a normal state for the preparation and leaves no log line, in
    // contrast to the script failure injected below.
    bridge.captureOne.closeDocument(documentID);
    service->managedExport().prepareManagedRecipes(airDropFolder, referenceFolder);
    EXPECT_TRUE(bridge.loggedLines().empty());

    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::nonZeroExit, .text = "Busy"},
                                  "prepareManagedRecipes");
    service->managedExport().prepareManagedRecipes(airDropFolder, referenceFolder);
    EXPECT_EQ(bridge.loggedLines(),
              std::vector<std::string>{"Lumora managed recipe setup deferred: Capture One export "
                                       "failed: Busy"});
}

TEST_F(CaptureOneServiceExportTest, AirDropExportReturnsOnlyTheNewFiles) {
    // This file is in the very folder the export writes to. It must be left alone and also kept
    // out of the result, so the service has to tell old files from new ones.
    writeFile(airDropFolder / "Shoot/earlier.jpg", "earlier export");
    const auto result = exportAirDrop();
    EXPECT_EQ(result.failureReason, std::nullopt);
    EXPECT_EQ(result.documentName, "Shoot");
    EXPECT_EQ(result.outputURLs, (std::vector<fs::path>{airDropFolder / "Shoot/a.jpg",
                                                        airDropFolder / "Shoot/c.jpg"}));
    EXPECT_TRUE(fs::exists(airDropFolder / "Shoot/earlier.jpg"));
    EXPECT_TRUE(withDocument(
        [](SimulatedDocument& document) { return document.exportState.processingQueueEnabled; }));
}

TEST_F(CaptureOneServiceExportTest, ReferenceExportEmptiesItsSubFolderFirst) {
    // One old file lies inside the subfolder and one beside it. Only the first may go: the
    // emptying must stop at the subfolder, since its parent holds the rest of the library.
    writeFile(referenceFolder / "Import 7/stale.jpg", "stale");
    writeFile(referenceFolder / "keep.jpg", "keep");
    const auto result = exportReference("Import 7");
    EXPECT_EQ(result.failureReason, std::nullopt);
    EXPECT_EQ(result.outputURLs, (std::vector<fs::path>{referenceFolder / "Import 7/a.jpg",
                                                        referenceFolder / "Import 7/c.jpg"}));
    EXPECT_FALSE(fs::exists(referenceFolder / "Import 7/stale.jpg"));
    EXPECT_TRUE(fs::exists(referenceFolder / "keep.jpg"));
    EXPECT_EQ(recipe("Lumora Reference Files").outputSubFolder, "Import 7");
}

TEST_F(CaptureOneServiceExportTest, OnlyOnePlainFolderNameIsRemovedAndExportedInto) {
    writeFile(referenceFolder / "keep.jpg", "keep");
    // This file lies where ".." and the absolute name lead. It would be lost if either were
    // accepted, because a reference export empties its target first.
    writeFile(folder / "Root/precious.txt", "precious");
    // Clears the record of scripts, so the empty list at the end shows that the names were refused
    // before Capture One was asked for anything.
    bridge.captureOne.clearScriptsRun();
    // An absolute name would replace the export folder in the path; this one stays in the test's
    // own folder.
    const std::string absolute = (folder / "Root").string();
    for (std::string_view name :
         {std::string_view(""), std::string_view("."), std::string_view(".."),
          std::string_view("../.."), std::string_view("a/b"), std::string_view(absolute),
          std::string_view("sub/")}) {
        const auto result = exportReference(name);
        EXPECT_EQ(result.failureReason, "Lumora could not prepare the export folder") << name;
        EXPECT_TRUE(result.outputURLs.empty());
    }
    EXPECT_TRUE(fs::exists(referenceFolder / "keep.jpg"));
    EXPECT_TRUE(fs::exists(folder / "Root/precious.txt"));
    EXPECT_TRUE(bridge.captureOne.templateNamesRun().empty());
}

TEST_F(CaptureOneServiceExportTest, PartialAndEmptyFilesAreNotFinished) {
    using Style = SimulatedExportBehaviour::Style;
    // Both styles put something unfinished in the folder before the real image. The second round
    // exports into the same "Set", which works because a reference export empties it first.
    for (Style style : {Style::partFileFirst, Style::emptyFileFirst}) {
        setBehaviour({.style = style, .renderTime = 3, .spacing = 0});
        std::optional<CaptureOneManagedRecipeExportResult> result;
        const double elapsed = timed([&] { result = exportReference("Set"); });
        EXPECT_EQ(result->outputURLs.size(), 2u);
        // Done at 3 s, then unchanged for two more polls.
        EXPECT_GE(elapsed, 3.5);
        EXPECT_LT(elapsed, 3.9);
        for (const auto& file : result->outputURLs) {
            // The full size shows that the service did not settle for the empty or partial file.
            EXPECT_EQ(fs::file_size(file), 2048u);
        }
    }
}

TEST_F(CaptureOneServiceExportTest, TheWaitAllowsTwelveSecondsPerImageAndAtLeastTwenty) {
    struct Case {
        int selected;
        double renderTime;
        bool finishes;
    };
    // The limit is the larger of 20 s and 12 s per image: 20 s for one, 24 s for two and 36 s for
    // three. Each pair lies on either side of it. The finishing case stays 1 s below, which leaves
    // room for the polls that check that the files no longer change.
    const Case cases[] = {
        {1, 19, true},    {1, 20.5, false}, {2, 23, true},
        {2, 24.5, false}, {3, 35, true},    {3, 36.5, false},
    };
    for (const auto& testCase : cases) {
        withDocument([&](SimulatedDocument& document) {
            for (int index = 0; index < 3; ++index) {
                // Selects the first images up to the wanted number and deselects the others, so
                // nothing carries over from the case before.
                document.captureState.images[index].variants.front().selected =
                    index < testCase.selected;
            }
        });
        setBehaviour({.renderTime = testCase.renderTime, .spacing = 0});
        std::optional<CaptureOneManagedRecipeExportResult> result;
        const double elapsed = timed([&] { result = exportReference("Set"); });
        EXPECT_EQ(!result->failureReason, testCase.finishes)
            << testCase.selected << " images rendered in " << testCase.renderTime << " s";
        if (!testCase.finishes) {
            EXPECT_EQ(result->failureReason,
                      "Capture One did not finish exporting all selected images");
            // The document name is known from the script's reply, so it is reported even when the
            // wait runs out.
            EXPECT_EQ(result->documentName, "Shoot");
            // The service must give up at its limit, neither sooner nor after a late extra wait;
            // the small tolerance covers the last poll.
            EXPECT_NEAR(elapsed, exportWaitTimeout(testCase.selected), 0.15);
        }
    }
}

TEST_F(CaptureOneServiceExportTest, AStalledExportIsNotFinished) {
    setBehaviour({.style = SimulatedExportBehaviour::Style::partFileFirst, .stallAfter = 1});
    const auto result = exportAirDrop();
    EXPECT_EQ(result.failureReason, "Capture One did not finish exporting all selected images");
    // One stalled image fails the whole export, and no file is returned for it. The partial file
    // stays on disk here, unlike in a reference export, which removes its subfolder.
    EXPECT_TRUE(result.outputURLs.empty());
    EXPECT_TRUE(fs::exists(airDropFolder / "Shoot/c.jpg.part"));
}

// A reference export cut short leaves nothing of itself in the library's folder: no empty or
// half-written image a library could list later.
TEST_F(CaptureOneServiceExportTest, AReferenceExportCutShortLeavesNoPartOfItself) {
    writeFile(referenceFolder / "keep.jpg", "keep");
    setBehaviour({.style = SimulatedExportBehaviour::Style::partFileFirst, .stallAfter = 1});
    const auto result = exportReference("Capture One 1");
    EXPECT_EQ(result.failureReason, "Capture One did not finish exporting all selected images");
    // The whole subfolder goes, not just the partial file, while its neighbour in the library
    // folder stays.
    EXPECT_FALSE(fs::exists(referenceFolder / "Capture One 1"));
    EXPECT_TRUE(fs::exists(referenceFolder / "keep.jpg"));
}

TEST_F(CaptureOneServiceExportTest, ExportFailures) {
    EXPECT_EQ(
        service->managedExport()
            .exportSelectionWithManagedRecipe(referenceFolder, "Set", true, std::string("NOT-OPEN"))
            .failureReason,
        "Open a Capture One session first");

    withDocument([](SimulatedDocument& document) {
        for (auto& image : document.captureState.images) {
            image.variants.front().selected = false;
        }
    });
    EXPECT_EQ(exportAirDrop().failureReason, "Select one or more images in Capture One first");
    // One image is selected again, or the cases below would stop at the selection error and not
    // reach their own.
    withDocument([](SimulatedDocument& document) {
        document.captureState.images[1].variants.front().selected = true;
    });

    setBehaviour({.processError = "Disk full"});
    EXPECT_EQ(exportAirDrop().failureReason,
              "Capture One could not export the selected images: Disk full");

    // Removes the process error, so the next failure can only come from the recipe's folder.
    setBehaviour({});
    // A recipe with a pinned root folder does not take the folder the script sets. The script has
    // to notice this, or the images would be written somewhere else.
    withDocument([&](SimulatedDocument& document) {
        document.exportState.recipes.push_back(
            {.name = "Lumora Reference Files", .pinnedRootFolder = folder.path()});
    });
    EXPECT_EQ(exportReference("Set").failureReason,
              "Capture One could not set the export destination: Capture One did not accept "
              "Lumora's export folder");

    // A plain file has the name of the export folder, so the folder cannot be created.
    writeFile(folder / "Blocked", "a file where the folder should be");
    EXPECT_EQ(service->managedExport()
                  .exportSelectionWithManagedRecipe(folder / "Blocked", "", false, std::nullopt)
                  .failureReason,
              "Lumora could not prepare the export folder");

    bridge.captureOne.quit();
    const auto notRunning = exportAirDrop();
    EXPECT_EQ(notRunning.failureReason, "Capture One is not running");
    // No script could reply, so there is no document name either, in contrast to an export that
    // timed out.
    EXPECT_FALSE(notRunning.documentName);
}

TEST_F(CaptureOneServiceExportTest, ASiblingOfTheAirDropFolderIsNotInsideIt) {
    // "AirDrop Old" begins with the same characters as "AirDrop", so a plain prefix comparison of
    // the two paths would take it for a folder inside. The check has to compare whole folder
    // names.
    withDocument([&](SimulatedDocument& document) {
        document.exportState.recipes.push_back(
            {.name = "Lumora Airdrop", .pinnedRootFolder = folder / "Root/AirDrop Old"});
    });
    // The sibling folder exists, so the refusal cannot be put down to a missing folder.
    fs::create_directories(folder / "Root/AirDrop Old");
    EXPECT_EQ(exportAirDrop().failureReason,
              "Capture One could not set the export destination: Lumora's sharing recipe must "
              "export inside Lumora's sharing folder");
}

TEST_F(CaptureOneServiceExportTest, ExportScriptRunnerMessages) {
    const Script script = scripts::exportSelectionWithManagedRecipeScript(
        "com.captureone.captureone16", airDropFolder, "", false, std::nullopt);
    struct Case {
        SimulatedFault fault;
        std::string failure;
    };
    // The failure text is trimmed before it goes into the message. If nothing is left, as with "
    // \n ", a general message takes its place.
    const Case cases[] = {
        {{.kind = SimulatedFault::Kind::noReply}, "Capture One took too long to start the export"},
        {{.kind = SimulatedFault::Kind::nonZeroExit, .text = "  execution error: Nope (-1)  "},
         "Capture One export failed: execution error: Nope (-1)"},
        {{.kind = SimulatedFault::Kind::nonZeroExit, .text = " \n "},
         "Capture One rejected the export command"},
    };
    for (const auto& testCase : cases) {
        // The fault is tied to this one script and used up by a single run, so each case starts
        // without the one before.
        bridge.captureOne.injectFault(testCase.fault, "exportSelectionWithManagedRecipe");
        const double elapsed = timed([&] {
            EXPECT_EQ(service->managedExport().runManagedExportScript(script),
                      (ManagedExportScriptOutcome{std::nullopt, testCase.failure}));
        });
        if (testCase.fault.kind == SimulatedFault::Kind::noReply) {
            // A silent Capture One is given about 15 virtual seconds to answer the script. This
            // limit is separate from the wait for the files, which starts after the reply.
            EXPECT_NEAR(elapsed, 15, 0.15);
        }
    }
    // With the faults used up, an ordinary export works again, so a failed run leaves nothing
    // behind that blocks the next.
    EXPECT_EQ(exportAirDrop().failureReason, std::nullopt);
}

}  // namespace
}  // namespace lumora

/*
 * Draws the folder tiles and the tree, filter and compare popovers as named gallery pages. The
 * tiles and the tree are fed invented counts directly, while the filter popover reads a filter
 * already applied to an open model. The compare page works on real files written under the
 * fixture's folder, so the tree on disk has to be complete before the comparison runs. In each
 * test the content is set first, then the widget is shown, then it is handed to save.
 */
#include <fstream>

#include "ui/folders/FolderComparePopover.h"
#include "ui/folders/FolderTile.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/QtColors.h"

namespace lumora::testing {
namespace {

using FoldersGallery = ViewGallery;

// Counts are taken from the argument and not summed from the children, so a caller has to pass
// totals that agree, as 508 for 412 and 96 below it. A path without a slash becomes its own name,
// because npos plus one wraps to zero.
FolderNode galleryFolder(const std::string& path, int images,
                         std::vector<FolderNode> children = {}) {
    FolderNode node;
    node.id = path;
    node.path = path;
    node.name = path.substr(path.rfind('/') + 1);
    node.count.imageCount = images;
    node.count.fileCount = images;
    // The LL suffix makes the product 64 bits wide: 508 images give 24,384,000,000 bytes, too much
    // for a 32-bit int.
    node.count.byteCount = images * 48'000'000LL;
    node.count.extensionCounts = {{"CR3", images}};
    // Subtracting the half keeps the two ratings adding up to the image count when it is odd: 5
    // images split into 2 and 3.
    node.count.ratingCounts = {{0, images / 2}, {5, images - images / 2}};
    node.selectCount = images / 3;
    node.children = std::move(children);
    return node;
}

TEST_F(FoldersGallery, FolderTiles) {
    QWidget frame;
    frame.setStyleSheet(QStringLiteral("background: #202020;"));
    frame.resize(460, 56);
    // Both tiles live on the stack and are declared after their parent, so they are destroyed
    // first and the frame never tries to delete them.
    ui::FolderTile capture(&frame);
    ui::FolderTile filter(&frame);
    capture.setGeometry(8, 4, 140, 48);
    filter.setGeometry(156, 4, 140, 48);
    FolderCount count;
    count.extensionCounts = {{"CR3", 412}, {"JPG", 96}};
    count.imageCount = 508;
    count.byteCount = 21'400'000'000;
    capture.setContent(
        {.title = "Capture", .count = count, .folderCount = 6, .accent = Qt::yellow, .width = 140});
    FolderCount metadata;
    metadata.ratingCounts = {{5, 31}, {4, 80}};
    metadata.colorTagCounts = {{1, 12}, {4, 7}};
    SelectFilter chosen;
    chosen.ratings = {4, 5};
    chosen.colorTags = {1, 4};
    chosen.ratingComparisons = {{4, RatingFilterComparison::atLeast}};
    filter.setContent({.count = count,
                       .metadataCount = metadata,
                       .metadataFilter = chosen,
                       .isFiltered = true,
                       .accent = Qt::yellow,
                       .width = 140});
    frame.show();
    save(frame, "folders-tiles");
}

TEST_F(FoldersGallery, FolderTreePopover) {
    ui::FolderTreePopover popover;
    FolderCount whole;
    // The two TMP files are left out of imageCount, which is 412 + 96 = 508. The four folders are
    // those below /Shoot.
    whole.extensionCounts = {{"CR3", 412}, {"JPG", 96}, {"TMP", 2}};
    whole.folderCount = 4;
    whole.imageCount = 508;
    // The selects total matches the selected folder, as galleryFolder gives Capture 412 / 3 = 137.
    popover.setInputs(
        {.title = "Capture Folder",
         .nodes = {galleryFolder("/Shoot", 508,
                                 {galleryFolder("/Shoot/Capture", 412,
                                                {galleryFolder("/Shoot/Capture/Look 1", 200),
                                                 galleryFolder("/Shoot/Capture/Look 2", 212)}),
                                  galleryFolder("/Shoot/Output", 96)})},
         .selectedPath = "/Shoot/Capture",
         .formatCount = whole,
         .showsSelectsTotal = true,
         .selectsTotal = 137,
         .defaultOpenFolderNames = {"capture"}});
    showAsPopover(popover);
    save(popover, "folders-tree-popover");
}

TEST_F(FoldersGallery, SelectFilterPopover) {
    auto& model = open();
    SelectFilter stored;
    stored.ratings = {3, 5};
    stored.colorTags = {2};
    stored.ratingComparisons = {{3, RatingFilterComparison::atLeast}};
    model.folders().applySelectFilter(stored);
    ui::SelectFilterPopover popover(model, Qt::yellow, {}, {});
    showAsPopover(popover);
    save(popover, "folders-select-filter-popover");
}

TEST_F(FoldersGallery, ComparePopoverWithAReport) {
    // An ofstream does not create missing directories, so they are made first. The temporary
    // stream closes at the end of its statement, which leaves the content on disk before anything
    // reads it.
    const auto write = [](const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "raw";
    };
    for (const auto* name : {"A_001.CR3", "A_002.CR3", "A_003.CR3"}) {
        write(folder / "Shoot" / "Capture" / "Look 1" / name);
        write(folder / "Shoot" / "Output" / "Look 1" / name);
    }
    // Look 1 holds the same three names on both sides, while each Look 2 has a name the other
    // lacks. Empty exists on the left side alone.
    write(folder / "Shoot" / "Capture" / "Look 2" / "B_001.CR3");
    write(folder / "Shoot" / "Output" / "Look 2" / "B_002.CR3");
    std::filesystem::create_directories(folder / "Shoot" / "Capture" / "Empty");
    auto& model = open();
    ui::FolderComparePopover popover(model);
    popover.setCompareRoot(CompareColumnSide::left, (folder / "Shoot" / "Capture").string());
    popover.setCompareRoot(CompareColumnSide::right, (folder / "Shoot" / "Output").string());
    // Work queued by setting the roots is drained before the comparison starts, and the
    // comparison's own work before the page is drawn.
    runLoop.runUntilIdle();
    popover.runComparison();
    runLoop.runUntilIdle();
    showAsPopover(popover);
    save(popover, "folders-compare-popover");
}

}  // namespace
}  // namespace lumora::testing

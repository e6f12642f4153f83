/*
 * Exercises the thumbnail cache with a fake image probe that records each request, so a test can
 * tell a cached picture from a newly rendered one. Both ways in share entries keyed by path and
 * size: thumbnail takes a version and is the synchronous path, loadThumbnail takes a screen scale
 * and is the asynchronous one. They differ in their fallbacks, since loadThumbnail asks for a
 * desktop thumbnail before the icon and stores the icon, while thumbnail does neither. Least
 * recently used entries leave once a count or cost limit is passed.
 */
#include <gtest/gtest.h>

#include "references/ReferenceFileThumbnailCache.h"
#include "support/FakeImageProbe.h"

namespace lumora {
namespace {

using platform::FakeImageProbe;
using Size = ReferenceFileThumbnailCache::Size;

TEST(ReferenceFileThumbnailCacheTest, KeysStandardiseThePathAndRoundTheSize) {
    // Halves round up, so 140.5 gives 141 and 139.5 gives 140; sizes that differ by less than a
    // point can therefore share an entry.
    const std::pair<Size, const char*> cases[] = {
        {{139.6, 140.4}, "/Volumes/Shoot/b/photo.jpg|140x140"},
        {{140, 140}, "/Volumes/Shoot/b/photo.jpg|140x140"},
        {{140.5, 139.5}, "/Volumes/Shoot/b/photo.jpg|141x140"},
        {{480, 480}, "/Volumes/Shoot/b/photo.jpg|480x480"},
    };
    for (const auto& [size, key] : cases) {
        EXPECT_EQ(ReferenceFileThumbnailCache::cacheKey("/Volumes/Shoot/a/../b/./photo.jpg", size),
                  key);
    }
}

TEST(ReferenceFileThumbnailCacheTest, CostIsFourBytesAPointAndAtLeastOne) {
    const auto cost = [](double width, double height) {
        ReferenceFileThumbnailImage image;
        image.width = width;
        image.height = height;
        return ReferenceFileThumbnailCache::cost(image);
    };
    // 140 times 93.5 points times 4 bytes is 52,360. Tiny and empty pictures are raised to 1, so
    // an entry never weighs nothing against the cost limit.
    EXPECT_EQ(cost(140, 93.5), 52360);
    EXPECT_EQ(cost(0.1, 0.1), 1);
    EXPECT_EQ(cost(0, 140), 1);
}

TEST(ReferenceFileThumbnailCacheTest, EvictsTheLeastRecentlyUsedPastEitherLimit) {
    FakeImageProbe probe;
    for (const char* name : {"/a.jpg", "/b.jpg", "/c.jpg"}) {
        probe.setImageThumbnail(name, FakeImageProbe::solidImage(10, 10));
    }
    // Naming one limit leaves the other at its default, which these small pictures do not reach,
    // so each cache evicts for a single reason.
    ReferenceFileThumbnailCache byCount(probe, {.entryCount = 2});
    byCount.thumbnail("/a.jpg", {10, 10}, "v1");
    byCount.thumbnail("/b.jpg", {10, 10}, "v1");
    byCount.thumbnail("/a.jpg", {10, 10}, "v1");  // a is now the most recent
    byCount.thumbnail("/c.jpg", {10, 10}, "v1");
    EXPECT_TRUE(byCount.contains("/a.jpg|10x10"));
    // The repeated request for a made b the oldest, so c pushes b out although a was loaded first.
    EXPECT_FALSE(byCount.contains("/b.jpg|10x10"));
    EXPECT_EQ(byCount.entryCount(), 2u);

    // A 10 by 10 picture costs 400, so 800 holds exactly two. The third would make 1,200, and a,
    // not used again here, goes.
    ReferenceFileThumbnailCache byCost(probe, {.totalCost = 800});
    byCost.thumbnail("/a.jpg", {10, 10}, "v1");
    byCost.thumbnail("/b.jpg", {10, 10}, "v1");
    EXPECT_EQ(byCost.totalCost(), 800);
    byCost.thumbnail("/c.jpg", {10, 10}, "v1");
    EXPECT_EQ(byCost.totalCost(), 800);
    EXPECT_FALSE(byCost.contains("/a.jpg|10x10"));

    const ReferenceFileThumbnailCache::Limits defaults;
    EXPECT_EQ(defaults.entryCount, 384u);
    EXPECT_EQ(defaults.totalCost, 268435456);
}

TEST(ReferenceFileThumbnailCacheTest, SharesOneEntryAndKeepsItWhenTheFileIsReplaced) {
    FakeImageProbe probe;
    probe.setImageThumbnail("/s/b/photo.jpg", FakeImageProbe::solidImage(140, 93));
    ReferenceFileThumbnailCache cache(probe);
    const auto first = cache.thumbnail("/s/b/photo.jpg", {140, 140}, "v1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 140);
    EXPECT_EQ(first->height, 93);
    // The probe now offers a different picture, so rendering again would show up as a 50 by 50
    // result and a second request.
    probe.setImageThumbnail("/s/b/photo.jpg", FakeImageProbe::solidImage(50, 50));
    // The path resolves to /s/b/photo.jpg and the size rounds to 140 by 140, which is the key of
    // the first call. The version is also unchanged, so the entry is reused.
    EXPECT_EQ(cache.thumbnail("/s/a/../b/photo.jpg", {139.6, 140.4}, "v1"), first);
    // This path passes no version, so it returns the stored picture even though the file has been
    // replaced.
    EXPECT_EQ(cache.loadThumbnail("/s/b/photo.jpg", {140, 140}, 2), first);
    EXPECT_EQ(probe.thumbnailRequests().size(), 1u);
}

TEST(ReferenceFileThumbnailCacheTest, TheSynchronousPathRendersANewVersionInPlaceOfTheOld) {
    FakeImageProbe probe;
    probe.setImageThumbnail("/s/moodboard.jpg", FakeImageProbe::solidImage(480, 320));
    ReferenceFileThumbnailCache cache(probe);
    const auto first = cache.thumbnail("/s/moodboard.jpg", {480, 480}, "v1");
    EXPECT_EQ(cache.thumbnail("/s/moodboard.jpg", {480, 480}, "v1"), first);
    EXPECT_EQ(probe.thumbnailRequests().size(), 1u);

    // Saved over at the same path.
    probe.setImageThumbnail("/s/moodboard.jpg", FakeImageProbe::solidImage(320, 480));
    // The version is not part of the key: a different one causes a new rendering that takes over
    // the same entry.
    const auto second = cache.thumbnail("/s/moodboard.jpg", {480, 480}, "v2");
    EXPECT_EQ(second->width, 320);
    EXPECT_EQ(second->height, 480);
    EXPECT_EQ(cache.thumbnail("/s/moodboard.jpg", {480, 480}, "v2"), second);
    EXPECT_EQ(probe.thumbnailRequests().size(), 2u);
    EXPECT_EQ(cache.entryCount(), 1u) << "the old version's picture is not kept beside it";
    // Both pictures cost 614,400, so this catches an old cost that was not subtracted, which would
    // give 1,228,800.
    EXPECT_EQ(cache.totalCost(), 320 * 480 * 4);
}

TEST(ReferenceFileThumbnailCacheTest, PdfFirstPageOnlyForPdfNames) {
    FakeImageProbe probe;
    probe.setPdfFirstPage("/s/Call.PDF", FakeImageProbe::solidImage(108, 140));
    // The probe could supply a page for this file too, so the icon below shows that the name rules
    // it out before the page is used.
    probe.setPdfFirstPage("/s/call.bin", FakeImageProbe::solidImage(108, 140));
    ReferenceFileThumbnailCache cache(probe);
    const auto page = cache.thumbnail("/s/Call.PDF", {140, 140}, "v1");
    EXPECT_FALSE(page->isFileTypeIcon);
    EXPECT_EQ(page->width, 108);
    EXPECT_TRUE(cache.thumbnail("/s/call.bin", {140, 140}, "v1")->isFileTypeIcon);
}

TEST(ReferenceFileThumbnailCacheTest, UnknownTypesFallThroughTheDesktopCacheToTheIcon) {
    FakeImageProbe probe;
    probe.setDesktopThumbnail("/s/clip.mov", FakeImageProbe::solidImage(256, 144));
    ReferenceFileThumbnailCache cache(probe);

    // 256 by 144 pixels at scale 2 are 128 by 72 points, which is smaller than the requested size
    // and is not enlarged.
    const auto desktop = cache.loadThumbnail("/s/clip.mov", {140, 140}, 2);
    EXPECT_FALSE(desktop->isFileTypeIcon);
    EXPECT_EQ(desktop->width, 128) << "the desktop's pixels drawn at the screen scale";
    EXPECT_EQ(desktop->height, 72);

    const auto icon = cache.loadThumbnail("/s/notes.xyz", {140, 140}, 2);
    EXPECT_TRUE(icon->isFileTypeIcon);
    EXPECT_EQ(icon->width, 140);
    // An icon is drawn to fill the requested size: 140 points at scale 2 make 280 pixels.
    EXPECT_EQ(icon->pixels.width, 280);
    EXPECT_EQ(cache.loadThumbnail("/s/notes.xyz", {140, 140}, 2), icon)
        << "the asynchronous path keeps the icon";
    // Sources are tried in order and the first hit ends the search, so clip.mov never reaches the
    // icon. The second load of notes.xyz adds no request.
    EXPECT_EQ(
        probe.thumbnailRequests(),
        (std::vector<std::string>{"image:/s/clip.mov", "desktop:/s/clip.mov", "image:/s/notes.xyz",
                                  "desktop:/s/notes.xyz", "icon:/s/notes.xyz"}));
}

TEST(ReferenceFileThumbnailCacheTest, SynchronousPathNeverStoresAnIconNorAsksTheDesktop) {
    FakeImageProbe probe;
    probe.setDesktopThumbnail("/s/notes.xyz", FakeImageProbe::solidImage(128, 128));
    ReferenceFileThumbnailCache cache(probe);
    const auto icon = cache.thumbnail("/s/notes.xyz", {480, 480}, "v1");
    EXPECT_TRUE(icon->isFileTypeIcon);
    EXPECT_EQ(icon->width, 480);
    EXPECT_FALSE(cache.contains("/s/notes.xyz|480x480"));
    // With no icon stored, this call goes through the image and icon requests again, which makes
    // four requests in total.
    cache.thumbnail("/s/notes.xyz", {480, 480}, "v1");
    EXPECT_EQ(probe.thumbnailRequests(),
              (std::vector<std::string>{"image:/s/notes.xyz", "icon:/s/notes.xyz",
                                        "image:/s/notes.xyz", "icon:/s/notes.xyz"}));
}

}  // namespace
}  // namespace lumora

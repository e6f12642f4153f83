/*
 * Checks what the image probe reads from files: pixel sizes, PDF texts, thumbnails and file type
 * icons. The tests write their own small pictures and PDFs into a temporary folder, so the sizes
 * and colours expected are known exactly. Files that are missing, empty or unreadable must give an
 * empty result. The desktop thumbnail test also builds a cache folder and points the probe to it
 * through an environment lookup.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QUrl>

#include "platform/qt/QtImageProbe.h"
#include "support/GeneratedPdf.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

// The format is passed by name and not taken from the extension, which lets a test store a JPEG
// under a PNG name.
void saveImage(const std::filesystem::path& file, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), format));
}

TEST(QtImageProbeTest, ReadsPixelSizesFromImageHeaders) {
    TemporaryDirectory folder;
    saveImage(folder / "wide.jpg", 640, 360, "JPEG");
    saveImage(folder / "tall.PNG", 30, 50, "PNG");
    // Content decides, not the extension.
    saveImage(folder / "misnamed.png", 12, 8, "JPEG");
    // This content is no image format, so there is no size to read. The empty file and
    // "missing.jpg", which is never written, must end the same way.
    writeFile(folder / "capture.CR3", std::string(4096, '\x5a'));
    writeFile(folder / "empty.jpg", "");

    const struct {
        const char* name;
        std::optional<PixelSize> size;
    } cases[] = {
        {"wide.jpg", PixelSize{640, 360}},  {"tall.PNG", PixelSize{30, 50}},
        {"misnamed.png", PixelSize{12, 8}}, {"capture.CR3", std::nullopt},
        {"empty.jpg", std::nullopt},        {"missing.jpg", std::nullopt},
    };
    QtImageProbe probe;
    for (const auto& item : cases) {
        EXPECT_EQ(probe.pixelSize(folder / item.name), item.size) << item.name;
    }
}

TEST(QtImageProbeTest, GivesPdfPageTexts) {
    TemporaryDirectory folder;
    writeFile(folder / "sheet.pdf", testing::generatedPdf({{"Jane Doe 555-123-4567"}}));

    const auto pages = QtImageProbe().pdfPageTexts(folder / "sheet.pdf");

    ASSERT_TRUE(pages.has_value());
    // One text per page, and the generated file has one page.
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_NE(pages->front().find("Jane Doe 555-123-4567"), std::string::npos);
}

// A JPEG of a landscape picture whose EXIF orientation tag says to turn it a quarter clockwise:
// the left half red, the right half blue, as stored.
void saveRotatedJpeg(const std::filesystem::path& file) {
    // Twice as wide as high, so a missed turn shows in the thumbnail's size as well as in its
    // colours.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    const QString path = QString::fromStdString(file.string());
    ASSERT_TRUE(image.save(path, "JPEG", 95));
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray bytes = stored.readAll();
    // Closed here because the same file object is opened again for writing below.
    stored.close();
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const char exif[] = {'\xFF', '\xE1', 0x00, 0x22, 'E', 'x', 'i', 'f', 0,    0,    'M', 'M',
                         0,      0x2A,   0,    0,    0,   8,   0,   1,   0x01, 0x12, 0,   3,
                         0,      0,      0,    1,    0,   6,   0,   0,   0,    0,    0,   0};
    // Goes right after the two octets that open a JPEG, ahead of the other segments. The length is
    // passed because the block contains zero octets, at which a plain text insert would stop.
    bytes.insert(2, exif, sizeof exif);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(bytes);
}

TEST(QtImageProbeTest, ThumbnailIsUprightWithinTheSizeAsked) {
    TemporaryDirectory folder;
    saveRotatedJpeg(folder / "turned.jpg");
    saveImage(folder / "small.png", 40, 30, "PNG");

    QtImageProbe probe;
    const auto turned = probe.imageThumbnail(folder / "turned.jpg", 140);
    ASSERT_TRUE(turned.has_value());
    // The stored 400 x 200 picture is 200 x 400 once turned. Fitting that into 140 scales it by
    // 0.35, to 70 x 140.
    EXPECT_EQ(turned->width, 70);
    EXPECT_EQ(turned->height, 140);
    // Turned clockwise, the stored left (red) half is now on top.
    const auto pixel = [&](int x, int y) {
        // Four octets a pixel and no padding between rows: (35, 20) starts at (20 * 70 + 35) * 4 =
        // 5740.
        return &turned->rgba[(static_cast<std::size_t>(y) * turned->width + x) * 4];
    };
    // The colours meet at y = 70, and both probes stay well away from that edge. The limits leave
    // room for what JPEG and scaling do to pure red and blue.
    EXPECT_GT(pixel(35, 20)[0], 200);
    EXPECT_LT(pixel(35, 20)[2], 60);
    EXPECT_GT(pixel(35, 120)[2], 200);

    const auto small = probe.imageThumbnail(folder / "small.png", 140);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->width, 40) << "never enlarged";
    EXPECT_EQ(probe.imageThumbnail(folder / "missing.jpg", 140), std::nullopt);
}

TEST(QtImageProbeTest, PdfFirstPageFitsTheBox) {
    TemporaryDirectory folder;
    // The second page is there to show that a longer document is accepted too.
    writeFile(folder / "sheet.pdf", testing::generatedPdf({{"Call sheet"}, {"Second page"}}));
    // Starts like a PDF but has no pages, so the probe must find out by loading it.
    writeFile(folder / "broken.pdf", "%PDF-1.4 nothing here");

    QtImageProbe probe;
    const auto page = probe.pdfFirstPageThumbnail(folder / "sheet.pdf", 140, 140);
    ASSERT_TRUE(page.has_value());
    EXPECT_LE(page->width, 140);
    EXPECT_EQ(page->height, 140) << "a portrait page fills the height";
    EXPECT_LT(page->width, page->height);
    EXPECT_EQ(probe.pdfFirstPageThumbnail(folder / "broken.pdf", 140, 140), std::nullopt);
}

TEST(QtImageProbeTest, DesktopThumbnailOnlyWhileItsModificationTimeMatches) {
    TemporaryDirectory folder;
    const auto file = folder / "clip.mov";
    writeFile(file, "not a picture");
    const QFileInfo info(QString::fromStdString(file.string()));
    // The cache names a thumbnail after the MD5 of the file's encoded URI, so this text has to
    // match the probe's own octet for octet, or the stored picture is not found.
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    const auto thumbnails = folder / "cache" / "thumbnails" / "normal";
    std::filesystem::create_directories(thumbnails);
    const auto stored =
        thumbnails /
        (QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png");
    // Writes to the same name each time and changes only the recorded time, so the two results
    // below can differ for no other reason.
    const auto saveThumbnail = [&](qint64 modified) {
        QImage image(128, 72, QImage::Format_ARGB32);
        image.fill(Qt::green);
        image.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
        image.setText(QStringLiteral("Thumb::MTime"), QString::number(modified));
        ASSERT_TRUE(image.save(QString::fromStdString(stored.string()), "PNG"));
    };
    // Only the cache variable is answered, which keeps the thumbnails already on the machine out
    // of the test. The lambda refers to folder, so that has to outlive the probe.
    QtImageProbe probe([&](std::string_view name) -> std::optional<std::string> {
        if (name == "XDG_CACHE_HOME") {
            return (folder / "cache").string();
        }
        return std::nullopt;
    });

    saveThumbnail(info.lastModified().toSecsSinceEpoch());
    // Asks for 280 but gets the stored 128 x 72 as it is, not scaled up.
    const auto current = probe.desktopThumbnail(file, 280);
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->width, 128);
    EXPECT_EQ(current->height, 72);

    // The recorded time is now a minute before the file's own, so the picture no longer belongs to
    // this content.
    saveThumbnail(info.lastModified().toSecsSinceEpoch() - 60);
    EXPECT_EQ(probe.desktopThumbnail(file, 280), std::nullopt) << "made from an older file";

    // The icon needs no valid thumbnail and comes in exactly the size asked.
    const auto icon = probe.fileTypeIcon(file, 64);
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
}

}  // namespace
}  // namespace lumora::platform

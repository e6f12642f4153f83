#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "platform/qt/QtImageProbe.h"
#include "support/GeneratedPdf.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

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
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_NE(pages->front().find("Jane Doe 555-123-4567"), std::string::npos);
}

}  // namespace
}  // namespace lumora::platform

#include "platform/qt/QtImageProbe.h"

#include <QImageReader>
#include <QSize>
#include <QString>

namespace lumora::platform {

std::optional<PixelSize> QtImageProbe::pixelSize(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    // The stated size is the stored one; a rotation in the metadata does not swap it.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return std::nullopt;
    }
    return PixelSize{size.width(), size.height()};
}

std::optional<std::vector<std::string>> QtImageProbe::pdfPageTexts(
    const std::filesystem::path& file) {
    return pdfText_.pageTexts(file);
}

}  // namespace lumora::platform

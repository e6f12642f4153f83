#include "platform/qt/QtLiteralText.h"

#include <QLabel>

namespace lumora::platform {

QString literalTitle(std::string_view text) {
    auto title = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    return title;
}

void showLiterally(QLabel& label) {
    label.setTextFormat(Qt::PlainText);
}

}  // namespace lumora::platform

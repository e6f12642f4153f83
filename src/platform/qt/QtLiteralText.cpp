/*
 * Doubles each ampersand in a title and sets labels to plain text, so Qt draws both as written.
 */
#include "platform/qt/QtLiteralText.h"

#include <QLabel>

#include "platform/qt/QtText.h"

namespace lumora::platform {

QString literalTitle(std::string_view text) {
    auto title = qt(text);
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    return title;
}

void showLiterally(QLabel& label) {
    label.setTextFormat(Qt::PlainText);
}

}  // namespace lumora::platform

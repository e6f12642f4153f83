#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace lumora::testing {

// What the window's notices for a screen reader said, oldest first: each comes and goes at
// once, so a test reads them from the window rather than from the screen.
inline QStringList readerNoticesSaid(const QWidget& window) {
    QStringList texts;
    for (auto* notice : window.findChildren<QWidget*>(QStringLiteral("ReaderNotice"),
                                                      Qt::FindDirectChildrenOnly)) {
        texts << notice->accessibleName();
    }
    return texts;
}

}  // namespace lumora::testing

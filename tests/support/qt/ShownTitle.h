#pragma once

#include <QAction>
#include <QString>

namespace lumora::testing {

// What Qt draws for a menu or button title: the title without its mnemonic markers ("&&" draws
// one "&").
inline QString shownTitle(const QString& title) {
    return QAction(title).iconText();
}

}  // namespace lumora::testing

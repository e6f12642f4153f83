#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <set>
#include <vector>

#include "model/Uuid.h"

namespace lumora::ui {

// The keyboard after an add a view's button asked for (Add from C1): as the add ends it goes to
// the first file the add brought, so a screen reader says what came, or back to the button
// when none came. It moves only while it is still where the add left it (the button, or where
// the button's disabling sent it); a user who took it elsewhere meanwhile keeps it there.
class AddedFileFocus final : public QObject {
    Q_OBJECT

public:
    // `shownIDs` lists the files shown now, `itemFor` gives a file's item (none while it has
    // none).
    AddedFileFocus(QWidget& button, std::function<std::vector<Uuid>()> shownIDs,
                   std::function<QWidget*(const Uuid&)> itemFor);

    // The button asked for an add.
    void begin();
    // The view refreshed, with the add running or not.
    void update(bool isAdding);

private:
    void finish();

    QWidget& button_;
    std::function<std::vector<Uuid>()> shownIDs_;
    std::function<QWidget*(const Uuid&)> itemFor_;
    std::set<Uuid> before_;
    bool isPending_ = false;
    bool isFinishing_ = false;
    bool fromKeyboard_ = false;
    QPointer<QWidget> leftFocus_;
};

}  // namespace lumora::ui

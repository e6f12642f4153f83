#pragma once

#include "ui/preferences/PreferenceRowSurface.h"

namespace lumora::ui {

// A fixed card telling that an Apple Watch reaches this computer only through its paired
// iPhone's connection. It reads nothing and offers nothing to click.
class WatchConnectionInformation final : public PreferenceRowFrame {
    Q_OBJECT

public:
    explicit WatchConnectionInformation(QWidget* parent = nullptr);
};

}  // namespace lumora::ui

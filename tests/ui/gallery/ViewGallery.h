#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

// A page of the view gallery: a view built on the workspace fixtures, drawn offscreen. A
// reviewer looks at the pictures (scripts/gallery); the test run only checks that each draws.
class ViewGallery : public WorkspaceFixture {
protected:
    // Draws the widget at its current size; saves it as <LUMORA_GALLERY_DIR>/<name>.png when
    // the variable is set.
    void save(QWidget& widget, const std::string& name) {
        runLoop.runUntilIdle();
        const QImage picture = widget.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name;
        ASSERT_GT(picture.width(), 0) << name;
        const char* folder = std::getenv("LUMORA_GALLERY_DIR");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        const auto target = std::filesystem::path(folder) / (name + ".png");
        EXPECT_TRUE(picture.save(QString::fromStdString(target.string()))) << target;
    }
};

}  // namespace lumora::testing

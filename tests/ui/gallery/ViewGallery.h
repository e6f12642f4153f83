#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/gallery/DarkPageCheck.h"
#include "ui/kit/ApplicationLook.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

// A page of the view gallery: a view built on the workspace fixtures, drawn offscreen in the
// application's look. A reviewer looks at the pictures (scripts/gallery); the test run checks
// that each draws, that no page is drawn smaller than its content, which would lay its rows over
// each other, and that no page shows pure black or light text on a light ground, which a dark
// view never does.
class ViewGallery : public WorkspaceFixture {
protected:
    ViewGallery() { ui::applyApplicationLook(); }

    // Shows a view that the application presents in a popover at the size the popover gives
    // it: its size hint within its own limits. The platform's first size for a window of its
    // own is capped at two thirds of the small offscreen screen instead. `save` fits it again,
    // as the popover refits to content that changed.
    void showAsPopover(QWidget& content) {
        content.setProperty(popoverPageProperty, true);
        content.show();
        fitToContent(content);
    }

    // Draws the widget at its current size; saves it as <LUMORA_GALLERY_DIR>/<name>.png when
    // the variable is set.
    void save(QWidget& widget, const std::string& name) {
        runLoop.runUntilIdle();
        if (widget.property(popoverPageProperty).toBool()) {
            fitToContent(widget);
        }
        if (widget.isWindow() && widget.sizeHint().isValid()) {
            const QSize content = contentSize(widget);
            EXPECT_GE(widget.width(), content.width()) << name << " is narrower than its content";
            const int height = widget.hasHeightForWidth() ? widget.heightForWidth(widget.width())
                                                          : content.height();
            EXPECT_GE(widget.height(), height) << name << " is lower than its content";
        }
        const QImage picture = widget.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name;
        ASSERT_GT(picture.width(), 0) << name;
        const DarkPageFaults faults = darkPageFaults(picture);
        EXPECT_EQ(faults.pureBlackPixels, 0)
            << name << " holds pure black, first at " << faults.firstPureBlack->x() << ","
            << faults.firstPureBlack->y();
        EXPECT_FALSE(faults.lightTextOnLightGround)
            << name << " holds light text on a light ground at "
            << faults.lightTextOnLightGround->x() << "," << faults.lightTextOnLightGround->y();
        const char* folder = std::getenv("LUMORA_GALLERY_DIR");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        const auto target = std::filesystem::path(folder) / (name + ".png");
        EXPECT_TRUE(picture.save(QString::fromStdString(target.string()))) << target;
    }

private:
    static constexpr const char* popoverPageProperty = "lumoraGalleryPopoverPage";

    static QSize contentSize(QWidget& widget) {
        // Content that changed since the last layout pass is measured as it stands now.
        if (auto* layout = widget.layout()) {
            layout->activate();
        }
        return widget.sizeHint().expandedTo(widget.minimumSize()).boundedTo(widget.maximumSize());
    }

    static void fitToContent(QWidget& widget) {
        if (widget.sizeHint().isValid()) {
            widget.resize(contentSize(widget));
        }
    }
};

}  // namespace lumora::testing

/*
 * Fixture for pages that show reference files, with thumbnails made during the test instead of on
 * another thread. It writes pictures, PDFs and a text file into the fixture's folder, imports them
 * into the three libraries and drains the run loop. A test opens a model, calls fill on it, builds
 * a widget and then saves it, with a drawing pass first where thumbnails matter.
 */
#pragma once

#include <QApplication>
#include <QImage>

#include "platform/qt/QtImageProbe.h"
#include "references/ReferenceFileThumbnailCache.h"
#include "references/ReferenceThumbnailServices.h"
#include "support/GeneratedPdf.h"
#include "support/InlineExecutor.h"
#include "ui/gallery/ViewGallery.h"

namespace lumora::testing {

// Pages of the reference hub with small real pictures and a PDF, their thumbnails drawn by the
// application's own image probe.
class ReferencesGallery : public ViewGallery {
protected:
    // Runs after the members below are built and before a test body can open a model, so the base
    // holds a pointer to finished services.
    ReferencesGallery() { referenceThumbnails = &thumbnails; }

    // The image format follows from the extension in the name, since save is given no format.
    // Filling covers every pixel, which a new QImage leaves uninitialised.
    std::filesystem::path picture(const std::string& name, QColor colour, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const auto file = folder / name;
        image.save(QString::fromStdString(file.string()));
        return file;
    }

    void fill(DockViewModel& model) {
        model.references().importFiles(
            ReferenceLibraryKind::referenceFiles,
            {picture("Lookbook Cover.jpg", QColor(200, 120, 80), 600, 400),
             picture("Wardrobe.png", QColor(80, 140, 200), 300, 450),
             picture("Set Plan.jpg", QColor(90, 180, 110), 500, 500)});
        writeFile(folder / "Day 1 Call Sheet.pdf",
                  generatedPdf({{"CALL SHEET", "PRODUCER Jane Doe 555-111-0000",
                                 "KEY GRIP Sam Poe 555-123-4567", "GAFFER Ann Lee"}}));
        model.references().importFiles(ReferenceLibraryKind::callSheets,
                                       {folder / "Day 1 Call Sheet.pdf"});
        writeFile(folder / "Shots.pdf", generatedPdf({{"1. Hero", "2. Detail"}}));
        writeFile(folder / "Shot notes.txt", "wide, then close");
        model.references().importFiles(ReferenceLibraryKind::shotLists,
                                       {folder / "Shots.pdf", folder / "Shot notes.txt"});
        runLoop.runUntilIdle();
    }

    // Draws once so the tiles ask for their thumbnails, then takes in the answers.
    void saveWithThumbnails(QWidget& widget, const std::string& name) {
        widget.grab();
        // Delivers what the drawing pass posted, without starting an event loop.
        QApplication::sendPostedEvents();
        save(widget, name);
    }

    // The order of these members matters: the cache refers to the probe, and the services to the
    // cache and the executor, so each is built after what it uses and destroyed before it.
    platform::QtImageProbe probe;
    ReferenceFileThumbnailCache cache{probe};
    platform::InlineExecutor inlineExecutor;
    ReferenceThumbnailServices thumbnails{cache, inlineExecutor};
};

}  // namespace lumora::testing

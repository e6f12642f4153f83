#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include "references/ReferenceFileLibraryStore.h"
#include "references/ReferenceFileThumbnailCache.h"
#include "references/ReferenceThumbnailServices.h"
#include "support/QueuedExecutor.h"
#include "workspace/WorkspaceFixture.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora::testing {

// What Qt logs as warnings or worse while it lives.
class QtWarningLog {
public:
    QtWarningLog() : previous_(qInstallMessageHandler(&QtWarningLog::record)) { logged().clear(); }
    ~QtWarningLog() { qInstallMessageHandler(previous_); }
    QtWarningLog(const QtWarningLog&) = delete;
    QtWarningLog& operator=(const QtWarningLog&) = delete;

    std::string text() const { return logged().join(u'\n').toStdString(); }
    bool isEmpty() const { return logged().isEmpty(); }

private:
    // The handler is a plain function: what it keeps lives beside it.
    static QStringList& logged() {
        static QStringList messages;
        return messages;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            logged() << message;
        }
    }

    QtMessageHandler previous_;
};

// A strip on the references fixture (Capture One's "Shoot" with a and c selected, for a strip
// opened in it) whose file tiles render their thumbnails through the fake image probe on an
// executor the test runs by hand.
class ReferenceHubFixture : public ReferencesFixture {
protected:
    ReferenceHubFixture() { referenceThumbnails = &thumbnails; }

    DockViewModel& model() {
        if (viewModel == nullptr) {
            viewModel = &open();
        }
        return *viewModel;
    }

    // Files stored in the shown Set's list of a library, as an import leaves them.
    std::vector<ReferenceFileAsset> addFiles(ReferenceLibraryKind kind,
                                             const std::vector<std::string>& names) {
        auto& store = model().references().store(kind);
        std::vector<std::filesystem::path> sources;
        for (const auto& name : names) {
            writeFile(folder / name, "stand-in of " + name);
            sources.push_back(folder / name);
        }
        const auto change = store.importFiles(sources, ReferenceFileScope::bySet, 1, std::nullopt);
        EXPECT_TRUE(change.has_value());
        model().references().reloadLibraryLists();
        return std::vector<ReferenceFileAsset>(change->assets.end() - names.size(),
                                               change->assets.end());
    }

    // A call sheet whose only page reads as given.
    void addCallSheet(const std::string& name, const std::string& pageText) {
        const auto asset = addFiles(ReferenceLibraryKind::callSheets, {name}).front();
        imageProbe.setPdfPageTexts(
            model().references().store(ReferenceLibraryKind::callSheets).fileURL(asset),
            {pageText});
    }

    // The analysis of the shown call sheets, run to its end.
    void analyzeCallSheets() {
        model().callSheetContacts().analyzeCallSheets();
        releaseBridgeCalls();
    }

    static void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&widget, &event);
    }

    static void click(QWidget& widget, QPointF point) {
        QMouseEvent down(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &up);
    }

    static void doubleClick(QWidget& widget, QPointF point) {
        QMouseEvent event(QEvent::MouseButtonDblClick, point, widget.mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    platform::QueuedExecutor thumbnailExecutor;
    ReferenceFileThumbnailCache thumbnailCache{imageProbe};
    ReferenceThumbnailServices thumbnails{thumbnailCache, thumbnailExecutor};
    DockViewModel* viewModel = nullptr;
};

}  // namespace lumora::testing

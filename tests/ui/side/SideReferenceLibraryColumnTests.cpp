/*
 * Runs the sidebar's reference library column in a real window and checks its empty state, tile
 * layout, selection, removal, delete key, file drops and keyboard focus. The column is built on
 * the first call of column(), so a test that needs a special model sets it before that. Tests act
 * through clicks, keys and drags, then read the model's file list through listed() and the
 * selection from the column. Work that finishes later, such as an import, is let through before
 * its result is checked.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "ui/kit/LibraryDeleteKeyHandler.h"
#include "ui/kit/RemoveBadgeButton.h"
#include "ui/side/SideLibraryParts.h"
#include "ui/side/SideReferenceLibraryColumn.h"
#include "ui/side/SideReferenceLibraryItem.h"
#include "ui/side/SideViewFixture.h"

namespace lumora::testing {
namespace {

class SideReferenceLibraryColumnTest : public SideViewFixture {
protected:
    ui::SideReferenceLibraryColumn& column() {
        // Built once and then reused, so a test can hold on to the reference until it resets view.
        if (!view) {
            view = std::make_unique<ui::SideReferenceLibraryColumn>(model(), 120, &window);
            window.resize(200, 400);
            window.show();
        }
        return *view;
    }

    // IDs in the model's own order, so comparing them shows both which files are left and how they
    // are ordered.
    std::vector<Uuid> listed() {
        std::vector<Uuid> ids;
        for (const auto& asset : model().references().state().referenceFiles) {
            ids.push_back(asset.id);
        }
        return ids;
    }

    // Selects the asset's tile with a click.
    void select(const ReferenceFileAsset& asset) {
        auto* tile = column().item(asset.id);
        // A failed assertion returns from this helper only, not from the calling test.
        ASSERT_NE(tile, nullptr);
        click(*tile, tile->tileFrame().center());
        ASSERT_EQ(column().selectedAssetID(), asset.id);
    }

    QWidget window;
    // Declared after window so that it is destroyed first. In the other order the window would
    // delete the column as its child and this pointer would delete it a second time.
    std::unique_ptr<ui::SideReferenceLibraryColumn> view;
};

TEST_F(SideReferenceLibraryColumnTest, AfterAddFromCaptureOneTheKeyboardIsOnANamedTile) {
    viewModel = &openInSession();
    auto& add = column().captureOneButton();
    // The focus starts on the add button, as it would for someone using the keyboard, so the check
    // below shows that it moved to the first new tile.
    add.setFocus(Qt::TabFocusReason);
    add.click();
    drain();
    QApplication::processEvents();
    const auto files = model().references().state().referenceFiles;
    ASSERT_EQ(files.size(), 2u) << "a and c exported";
    auto* first = column().item(files[0].id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(window.focusWidget(), first);
    auto* tile = QAccessible::queryAccessibleInterface(first);
    EXPECT_EQ(tile->text(QAccessible::Name), QString::fromStdString(files[0].originalFilename));
    EXPECT_EQ(tile->text(QAccessible::Description), "Reference file");
    ASSERT_GE(tile->childCount(), 1);
    // The thumbnail is looked for by role and name among the tile's accessible children, so its
    // position among them does not matter.
    bool thumbnailNamed = false;
    for (int index = 0; index < tile->childCount(); ++index) {
        const auto* child = tile->child(index);
        thumbnailNamed |= child->role() == QAccessible::Graphic &&
                          child->text(QAccessible::Name) ==
                              "Thumbnail of " + QString::fromStdString(files[0].originalFilename);
    }
    EXPECT_TRUE(thumbnailNamed);
}

TEST_F(SideReferenceLibraryColumnTest, AnEmptyLibraryNamesItsScopeAndHasNoClear) {
    auto& empty = column().emptyState();
    EXPECT_TRUE(empty.isVisibleTo(&window));
    EXPECT_EQ(empty.title(), "Drop images");
    EXPECT_EQ(empty.subtitle(), "SLOT 1");
    EXPECT_FALSE(column().clearButton().isVisibleTo(&window));
    EXPECT_EQ(column().captureOneButton().lines().size(), 4);
    EXPECT_EQ(column().captureOneButton().height(), 42);
    EXPECT_DOUBLE_EQ(column().captureOneButton().fontSize(), 7.1);
    EXPECT_EQ(column().captureOneButton().toolTip(), "Add from Capture One");

    model().references().setReferenceFileScope(ReferenceFileScope::general);
    EXPECT_EQ(empty.subtitle(), "General");
    // Back to the by-set scope, where the subtitle names a slot: SLOT 1 for this column and SLOT 2
    // for the secondary window's.
    model().references().setReferenceFileScope(ReferenceFileScope::bySet);
    auto& second = open(DockViewModelRole::secondaryWindow);
    ui::SideReferenceLibraryColumn other(second, 120);
    EXPECT_EQ(other.emptyState().subtitle(), "SLOT 2");

    const auto assets = addFiles(ReferenceLibraryKind::referenceFiles, {"Look 01.final.jpg"});
    EXPECT_FALSE(empty.isVisibleTo(&window));
    EXPECT_TRUE(column().clearButton().isVisibleTo(&window));
    // Only the last extension is dropped from the title, so the earlier dot in the name stays.
    EXPECT_EQ(column().item(assets[0].id)->content().title, "Look 01.final");
}

TEST_F(SideReferenceLibraryColumnTest, TilesSelectOpenAndRemoveAndTheSelectionFollowsTheList) {
    const auto assets = addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg", "c.jpg"});
    // 106 inside the padding: two columns.
    const auto first = column().item(assets[0].id)->geometry();
    // The first two tiles share a top edge and the third lies lower, so it has wrapped to a second
    // row.
    EXPECT_EQ(column().item(assets[1].id)->geometry().top(), first.top());
    EXPECT_GT(column().item(assets[2].id)->geometry().top(), first.top());

    select(assets[0]);
    EXPECT_TRUE(column().deleteKeyHandler().isEnabled());
    // isHidden reads the badge's own flag, whatever the state of the widgets around it.
    EXPECT_FALSE(column().item(assets[0].id)->removeBadge().isHidden()) << "selected shows it";
    EXPECT_TRUE(column().item(assets[1].id)->removeBadge().isHidden());

    auto* tile = column().item(assets[2].id);
    doubleClick(*tile, tile->tileFrame().center());
    EXPECT_EQ(desktop.openedFiles().size(), 1u);

    // Removing another tile keeps the selection; removing the selected one clears it.
    column().item(assets[1].id)->removeBadge().click();
    EXPECT_EQ(listed(), (std::vector<Uuid>{assets[0].id, assets[2].id}));
    EXPECT_EQ(column().selectedAssetID(), assets[0].id);
    column().item(assets[0].id)->removeBadge().click();
    EXPECT_EQ(column().selectedAssetID(), std::nullopt);

    // A removal elsewhere, or Clear, drops a selection whose file left.
    select(assets[2]);
    // The pointer is kept to show that a change signal leaves the same widget in place and does
    // not build a new one for the same file.
    const auto* kept = column().item(assets[2].id);
    announceChanges();
    EXPECT_EQ(column().item(assets[2].id), kept) << "tiles stay over change signals";
    EXPECT_EQ(column().selectedAssetID(), assets[2].id);
    column().clearButton().click();
    EXPECT_TRUE(listed().empty()) << "Clear asks nothing first";
    EXPECT_EQ(column().selectedAssetID(), std::nullopt);
    EXPECT_FALSE(column().deleteKeyHandler().isEnabled());
}

TEST_F(SideReferenceLibraryColumnTest, TheDeleteKeyRemovesOnlyTheSelectionOnAPlainDelete) {
    const auto assets =
        addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    auto& col = column();
    press(col, Qt::Key_Backspace);
    EXPECT_EQ(listed().size(), 4u) << "no selection, the key passes";

    select(assets[0]);
    // Three modifiers with two keys make six presses, and none of them may remove the selected
    // tile.
    for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        press(col, Qt::Key_Backspace, modifier);
        press(col, Qt::Key_Delete, modifier);
    }
    EXPECT_EQ(listed().size(), 4u) << "Ctrl, Alt and Meta pass through";
    // A separate top-level window, so a key sent to it does not belong to the column's window even
    // though a tile is still selected there.
    QWidget otherWindow;
    otherWindow.show();
    press(otherWindow, Qt::Key_Backspace);
    EXPECT_EQ(listed().size(), 4u) << "another window's key";

    // Editing text in the column's window keeps the key for the text.
    for (QWidget* editor : std::initializer_list<QWidget*>{new QLineEdit(&window), [&] {
                                                               auto* combo = new QComboBox(&window);
                                                               combo->setEditable(true);
                                                               return combo;
                                                           }()}) {
        editor->show();
        editor->setFocus();
        press(*editor, Qt::Key_Backspace);
        EXPECT_EQ(listed().size(), 4u) << editor->metaObject()->className();
        // Each editor goes after its check, so no text field is left in the window when the delete
        // keys below are sent to the column.
        delete editor;
    }

    press(col, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(listed().size(), 3u) << "Shift-Delete removes";
    EXPECT_EQ(col.selectedAssetID(), std::nullopt);
    // The removal cleared the selection, so a new tile has to be selected before the next key can
    // remove anything.
    select(assets[1]);
    press(col, Qt::Key_Delete);
    EXPECT_EQ(listed(), (std::vector<Uuid>{assets[2].id, assets[3].id})) << "Forward Delete too";

    // Once the column is gone its key watch is too.
    select(assets[3]);
    view.reset();
    // The column that col refers to is destroyed by now, so the key goes to the window. The list
    // must stay as it was although a tile had been selected.
    press(window, Qt::Key_Backspace);
    EXPECT_EQ(listed(), (std::vector<Uuid>{assets[2].id, assets[3].id}));
}

TEST_F(SideReferenceLibraryColumnTest, DropsOfLocalFilesImportAndTintTheColumn) {
    auto& col = column();
    const auto drag = fileDrag(folder / "dropped.jpg");
    // The drag carries only the path; the file itself is in place before the enter and drop events
    // are sent.
    writeFile(folder / "dropped.jpg", "jpg");
    ASSERT_TRUE(dragEnter(col, *drag));
    EXPECT_TRUE(col.isDropTargeted());
    announceChanges();
    EXPECT_TRUE(col.isDropTargeted()) << "the highlight stays over change signals";
    EXPECT_TRUE(drop(col, *drag));
    EXPECT_FALSE(col.isDropTargeted());
    settle();
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(model().references().state().referenceFiles[0].originalFilename, "dropped.jpg");

    // A web address is not a local file, so the drop is refused and the list still holds the one
    // import.
    EXPECT_FALSE(drop(col, *urlDrag({QUrl(QStringLiteral("https://example.com/a.jpg"))})));
    settle();
    EXPECT_EQ(listed().size(), 1u);
}

}  // namespace
}  // namespace lumora::testing

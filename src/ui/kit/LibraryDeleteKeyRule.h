#pragma once

// When a library's Delete key removes its selected file.
namespace lumora {

// One key press as the library's handler sees it.
struct LibraryDeleteKeyPress {
    enum class Key { deleteBackward, deleteForward, other };

    // The library has a selection.
    bool isEnabled = false;
    // The library is shown in a window.
    bool isHostInWindow = false;
    // The press went to the library's own window.
    bool isInHostWindow = false;
    Key key = Key::other;
    // Ctrl, Alt or Meta held (Shift does not count).
    bool hasCommandModifier = false;
    // The window's focus is on something that edits text (a line or text edit, a spin box, an
    // editable combo box).
    bool focusEditsText = false;
};

// Delete or Forward Delete without Ctrl, Alt or Meta, in the enabled library's own window,
// while nothing there edits text.
bool libraryDeleteKeyRemovesSelection(const LibraryDeleteKeyPress& press);

}  // namespace lumora

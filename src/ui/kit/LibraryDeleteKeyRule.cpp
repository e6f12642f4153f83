/*
 * Judges a key press from its recorded facts alone: each condition must hold, and no widget is
 * consulted.
 */
#include "ui/kit/LibraryDeleteKeyRule.h"

namespace lumora {

bool libraryDeleteKeyRemovesSelection(const LibraryDeleteKeyPress& press) {
    return press.isEnabled && press.isHostInWindow && press.isInHostWindow &&
           press.key != LibraryDeleteKeyPress::Key::other && !press.hasCommandModifier &&
           !press.focusEditsText;
}

}  // namespace lumora

#pragma once

#include <QString>
#include <string_view>

class QLabel;

namespace lumora::platform {

// Texts of ours shown exactly as they are. Qt reads "&" in the title of a menu, a menu item or a
// button as the marker of a keyboard mnemonic and drops it ("Save & Quit" would read "Save
// _Quit"); our shortcuts come from the menu model, never from mnemonics. Every such title goes
// through literalTitle.
QString literalTitle(std::string_view text);

// A label shows "&" as it is, but takes a text that looks like markup for rich text: a folder or
// camera name with "<" in it would be drawn as markup. Labels showing our texts are kept plain.
void showLiterally(QLabel& label);

}  // namespace lumora::platform

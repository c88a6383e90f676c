// The help of the application as the command layer opens it: every help
// display goes through the root object's method "Help"(help file, command,
// data), whose command numbers are those of the system's help engine (1 a
// topic, 8 a topic as a pop-up, 258 a help macro, 261 a search word); the
// what's-this mode through the root's "WhatsThisMode", while the toolbars
// show neither hints nor guidance. Run-time errors of these calls pass to
// the caller.
//
// Help files are named by a selector: 0 the application's "HelpFile", 1
// "COMDLG.HLP", 101 and above the core's help-file table (HelpFileOfId),
// any other an empty name, with which "Help" is still called.
//
// Not built yet: waits for the library's declared functions. Until then the
// selectors from 101 are the core's own table.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The selector of the product's own help file.
inline constexpr int32_t kProductHelpSelector = 4000;

// The help file of a selector.
std::u16string HelpFileOfSelector(int32_t selector);
// The contents, then the topic context of the selector's file.
void ShowHelpTopic(int32_t selector, int32_t context);
// The search of the selector's file, with a keyword (null: empty).
void ShowHelpSearch(const char16_t* keyword, int32_t selector);
// The topic context as a pop-up.
void ShowHelpPopup(int32_t context, int32_t selector);
void EnterWhatsThisMode();

}  // namespace core

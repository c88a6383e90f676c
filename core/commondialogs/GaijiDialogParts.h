// What the external-character dialogs share: their texts, their messages
// and questions, their text fields, and the file selections behind their
// "参照..." buttons (each starts in the folder of its field's text, filters
// by one extension and, on OK, puts the first chosen path into the field).
#pragma once

#include <cstdint>
#include <string>

#include "win/WinTypes.h"

class CBxDialog;

namespace core::gaiji {

struct FilePicker {
  uint16_t kind;          // 1 an existing file, 3 a file to create
  const char* extension;  // without the dot: the filter "*." + extension
  UINT captionId;         // the title's string
  uint32_t toolbarMask;
  uint32_t helpId;         // the dialog's context help
  const char* recordPath;  // where the selection keeps its state
};

inline constexpr FilePicker kSourcePicker{1,          "UFO", 65320, 0x43EF0000u, 3000000002u,
                                          "Common\\GaijiConv\\FileSelect1"};
inline constexpr FilePicker kFullWidthOutputPicker{
    3, "TTE", 65321, 0x43DF0000u, 3000000003u, "Common\\GaijiConv\\FileSelect2"};
inline constexpr FilePicker kHalfWidthOutputPicker{
    3, "TTF", 65403, 0x43DF0000u, 3000000003u, "Common\\GaijiConv\\FileSelect2"};
inline constexpr FilePicker kRegistrationPicker{
    1, "TTE", 65321, 0x43EF0000u, 3000000004u, "Common\\GaijiConv\\FileSelect3"};

// The second byte of the selection's flags: the plain layout, the state
// in a named value, no document views and bit 0x2000 on, the search off,
// the folder history, the kept view style and no parent folder as they
// were.
uint32_t PickerFlags(uint32_t flags);

// The text of a string resource; empty when it cannot be loaded.
std::u16string ResourceText(UINT id);
// Shows a message of the common message module with one button set; a
// non-empty place fills its placeholder "PLACE01". The pressed button's
// result.
int ShowMessage(uint32_t id, const std::u16string& place = {});
// Whether a question's answer refuses: "いいえ" (6) or a box closed
// without a button (-1).
bool Refused(int answer);

// A file, not a folder, at the path.
bool FileExists(const std::u16string& path);

// The text of a text field of the dialogs and its change.
std::u16string FieldText(CBxDialog& dialog, UINT id);
void SetFieldText(CBxDialog& dialog, UINT id, const std::u16string& text);

// Runs the selection over the text field; true when a path went into it.
bool PickFileInto(CBxDialog& dialog, UINT field, const FilePicker& picker);

}  // namespace core::gaiji

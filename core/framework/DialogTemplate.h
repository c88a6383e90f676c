// The framework's dialog templates: the process-wide framework flag word,
// the preparation that rewrites a template before its dialog window is
// made, and the per-dialog extras resource (type 0x7C00).
#pragma once

#include <memory>
#include <vector>

#include "win/Dialog.h"

class CBxBuiltInCtrl;

// The framework flag word. Bit 0: dialogs turn buttons and labels into
// windowless items; bit 1: dialogs substitute built-in controls; bits 4 to
// 6: help on right click, on F1 and in caption-button mode. Only the help
// bits change (below); bit 2, finding templates with the class library
// alone, stays clear, so a dialog's template is always looked for in the
// application's resource modules first.
inline constexpr DWORD kFrameworkFlagsInitial = 0x73;
inline constexpr DWORD kFrameworkWindowless = 0x01;
inline constexpr DWORD kFrameworkSubstitute = 0x02;
inline constexpr DWORD kFrameworkHelpBits = 0x70;
inline constexpr DWORD kFrameworkCaptionHelp = 0x40;
// The flag word; dialogs take it at construction.
DWORD FrameworkFlags();
// Replaces bits 4 to 6 of the flag word with those of bits; answers the
// previous bits 4 to 6.
DWORD SetFrameworkHelpFlags(DWORD bits);

// A dialog's option flags. Bit 0: resizable; bit 1: no windowless items;
// bit 2: no built-in substitution.
inline constexpr DWORD kDialogResizable = 0x01;
inline constexpr DWORD kDialogNoWindowless = 0x02;
inline constexpr DWORD kDialogNoSubstitution = 0x04;

// Style masks of a dialog: applied to the template's header before the
// window is made and to the window after it.
struct BxStyleMasks {
  DWORD styleAdd = 0;
  DWORD styleRemove = 0;
  DWORD exStyleAdd = 0;
  DWORD exStyleRemove = 0;
};

// Input-method setting 3: the input method stays off in the item.
inline constexpr WORD kImeSettingOff = 3;

// One item of a prepared template, in template order.
struct BxPreparedItem {
  BwDialogItem item;  // as it stands after preparation
  bool windowless = false;
  WORD imeSetting = 0;
  // The control object the registry built for a substituted standard
  // class (null otherwise).
  std::shared_ptr<CBxBuiltInCtrl> builtControl;
};

struct BxPreparedTemplate {
  // A rewritten template (the window is made from `bytes`); false when the
  // template goes on unchanged.
  bool rewritten = false;
  std::vector<BYTE> bytes;
  std::vector<BxPreparedItem> items;
  // The id of the template's default push button; 0 when it has none.
  WORD defaultId = 0;
};

// Whether the two kinds of rewrite apply to a dialog.
bool DialogUsesWindowless(DWORD frameworkFlags, DWORD optionFlags);
bool DialogSubstitutesControls(DWORD frameworkFlags, DWORD optionFlags);
// Whether a template item of a dialog that uses windowless items becomes
// windowless: a predefined button that is not user-drawn, owner-drawn,
// picture, multi-line, push-like or flat, or a predefined static that is
// not a user item, owner-drawn or a metafile.
bool ItemBecomesWindowless(const BwDialogItem& item);

// Prepares the template of `size` bytes for a dialog with these flags and
// masks (the masks gain the caption-help rule). FALSE when the template
// cannot be read (cut short, item count past its data); nothing is read
// past `size`.
BOOL PrepareDialogTemplate(const void* data, size_t size, HINSTANCE instance, DWORD frameworkFlags,
                           DWORD optionFlags, BxStyleMasks* masks, BxPreparedTemplate* out);

// The dialog font a window is made with: a template without a font, or
// (on a double-byte system) with the old face "MS Sans Serif" or "Helv",
// gets the system's dialog font (the face of the stock GUI font; an old
// face's size 8, like a missing size, becomes the stock font's own). TRUE,
// with the rewritten template in `out`, when the font was replaced; FALSE
// when the template keeps its font or cannot be read.
BOOL ReplaceOldDialogFont(const void* data, size_t size, std::vector<BYTE>* out);

// One record of an extras resource.
struct BxDialogExtra {
  WORD controlId = 0;  // 0xFFFF: the dialog itself
  WORD code = 0;
  std::vector<BYTE> data;
};
inline constexpr WORD kExtrasResourceType = 0x7C00;
inline constexpr WORD kExtraHelpId = 0xC001;
inline constexpr WORD kExtraOptionFlags = 0xC008;
// An item's wide text (UTF-16, or 0xFFFF and a string id), sent to the item
// as kWideTextMessage with the address of a CBxWString holding it.
inline constexpr WORD kExtraWideText = 0xC009;
inline constexpr UINT kWideTextMessage = 0x0500;
// Reads records up to the one whose control id is 0 (or the end of the
// resource). A list, combo or tooltip text record of length 0 holds a text
// that runs to its NUL. FALSE, with nothing kept, when a record's header
// or data passes the end (or such a text has no NUL inside it).
BOOL ParseDialogExtras(const void* data, size_t size, std::vector<BxDialogExtra>* out);

// The samples the style lists and selects draw in their owner-drawn items:
// arrow heads, decoration patterns (ruled lines, margin lines, shadings,
// named patterns) and font names with their font-type mark, and the names
// the items give screen readers.
#pragma once

#include <string>

#include "bwgci/GciContext.h"
#include "win/OwnerDraw.h"
#include "win/SystemInfo.h"
#include "zidu/ZString.h"

// An item's colours.
struct BxSampleColours {
  COLORREF background;
  COLORREF foreground;
};
// The list colours of an item: the highlight while selected, grey text
// while disabled (a disabled control, or an item whose state is exactly
// ODS_DISABLED).
BxSampleColours BxListItemColours(HWND control, UINT state);
// The select colours: as the list's while enabled; disabled, grey text on
// COLOR_WINDOW (old system) or COLOR_BTNFACE.
BxSampleColours BxSelectItemColours(HWND control, UINT state, bool oldSystem);

// The height of a character of the window's font (WM_GETFONT) in a client
// device context; 0 when it cannot be measured.
int BxWindowCharHeight(HWND hwnd);
// Neither a Windows 95-family system nor Windows NT 4 or later: the
// selects' field is taller and their disabled items are drawn on
// COLOR_WINDOW.
bool BxIsOldSystem();
// The creation steps of a select (an owner-drawn drop-down-list combo
// box) on its window: list items the character height high, the field
// the character height + 2 (+ 8 on an old system), and the window sized,
// without moving, so that the open list shows lines items. Answers the
// old-system flag.
bool BxSetUpStyleSelect(HWND hwnd, int lines);
// A string-table text of the core's resources (BxResourceText) followed
// by a number ("%s%d").
std::u16string BxNumberedName(UINT stringId, LONG number);
// Copies a name with its terminating zero into an item-text buffer and
// answers its length (the answer of LB_GETTEXT and CB_GETLBTEXT).
LRESULT BxCopyItemName(const std::u16string& name, LPARAM buffer);

// ---- arrow heads ----

inline constexpr int kArrowStyles = 4;       // without the dot style
inline constexpr int kArrowDotStyle = 4;     // the fifth item, 0-based
inline constexpr UINT kStringArrow = 65507;  // "矢印"
// Draws arrow head item (0 open, 1 outlined triangle, 2 filled triangle, 3
// hollow triangle, 4 dot) on the item's device context through the
// context (attached for the item). FALSE, nothing drawn, when the context
// cannot be attached.
BOOL BxDrawArrowItem(HGCI context, const DRAWITEMSTRUCT& item, int arrow,
                     const BxSampleColours& colours);

// ---- decoration patterns ----

inline constexpr LONG kDecorationNamed = 0;
inline constexpr LONG kDecorationRuledLine = 1;
inline constexpr LONG kDecorationMarginLine = 2;
inline constexpr LONG kDecorationShading = 3;

struct BxDecorationPattern {
  LONG kind = kDecorationNamed;
  LONG number = 0;
  CString name;
};

// The screen-reader name of a pattern: a named one's name, else its kind's
// name ("罫線", "マージンライン", "網掛け") and its number.
std::u16string BxDecorationItemName(const BxDecorationPattern& pattern);
// Draws a pattern item: a named pattern (or none) as its name on the
// background in the window's font; the others through the context
// (attached for the item) as a line or a shaded rectangle. FALSE, nothing
// drawn at all, for an out-of-range number or when the context cannot be
// attached.
BOOL BxDrawDecorationItem(HGCI context, const DRAWITEMSTRUCT& item,
                          const BxDecorationPattern* pattern, const BxSampleColours& colours);

// ---- font names ----

inline constexpr LONG kFontTypeDevice = 2;
inline constexpr LONG kFontTypeTrueType = 4;
inline constexpr UINT kBitmapDeviceFontMark = 32000;
inline constexpr UINT kBitmapTrueTypeFontMark = 32001;
// Draws a font item: the background, the name single-line and vertically
// centred right of a square mark area as wide as the item is high, and the
// mark of a TrueType or device font; the focus rectangle when focus is
// set.
void BxDrawFontItem(const DRAWITEMSTRUCT& item, const std::u16string& name, LONG fontType,
                    const BxSampleColours& colours, bool focus);

// The document control's events: the declared event interface (dispatch
// identifiers, names, parameter names and declared types, in declaration
// order) and the rules the firing operations of CDravDoc share.
//
// The declared types are FireEvent type strings (VTS_...); by-reference
// parameters carry the container's answer back, since firing is synchronous.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bwoleutl/OleUtlDoc.h"

struct DravEventInfo {
  DISPID id;
  const char16_t* name;
  const char* declaredTypes;
  std::span<const char16_t* const> params;
};

// The 92 declared events in declaration order.
std::span<const DravEventInfo> DravEventTable();
// The event with that identifier; null when none is declared.
const DravEventInfo* FindDravEvent(DISPID id);

// The events fired by plain firing operations (their values as given).
inline constexpr DISPID kEventXbwError = 26;
inline constexpr DISPID kEventCreateServerToolBars = 28;
inline constexpr DISPID kEventBeforeInplaceClient = 29;
inline constexpr DISPID kEventLeaveInplaceClient = 30;
inline constexpr DISPID kEventXbwInquirePassword = 36;
inline constexpr DISPID kEventScreenButtonClick = 41;
inline constexpr DISPID kEventStartDrag = 42;
inline constexpr DISPID kEventCancelDrag = 43;
inline constexpr DISPID kEventXbwPointStatusChanged = 50;
inline constexpr DISPID kEventDecideCenterParts = 53;
inline constexpr DISPID kEventDecideCenterRefer = 54;
inline constexpr DISPID kEventDecideCenterAffine = 55;
inline constexpr DISPID kEventXbwRangeUnitChanged = 58;
inline constexpr DISPID kEventXbwRangeStatusChanged = 59;
inline constexpr DISPID kEventMeasureLineRequestValue = 60;
inline constexpr DISPID kEventXbwRange = 67;
inline constexpr DISPID kEventRedisplayRefFigPalette = 68;
inline constexpr DISPID kEventXbwImageEditing = 69;
inline constexpr DISPID kEventXbwHideCommandLine = 74;
inline constexpr DISPID kEventXbwClearGadget = 75;
inline constexpr DISPID kEventXbwShowCoordinateWindow = 76;
inline constexpr DISPID kEventXbwChangeReferEditFigNumber = 77;
inline constexpr DISPID kEventXbwReplacePicture = 79;
inline constexpr DISPID kEventXbwReplaceVideo = 80;
inline constexpr DISPID kEventXbwReplaceTelop = 81;
inline constexpr DISPID kEventXbwReplaceImage = 82;
inline constexpr DISPID kEventXbwReplaceReference = 83;
inline constexpr DISPID kEventXbwReplaceFigure = 85;
inline constexpr DISPID kEventXbwApplyFigProp = 88;
inline constexpr DISPID kEventXbwStdFunction = 89;
inline constexpr DISPID kEventXbwStdFuncGuidance = 91;
inline constexpr DISPID kEventXbwOnHelpHitTest = 37;
inline constexpr DISPID kEventXbwInputStyleChanged = 49;
inline constexpr DISPID kEventXbwAttributeChanged = 52;
inline constexpr DISPID kEventInputPoint = 62;
inline constexpr DISPID kEventInputRegion = 63;
inline constexpr DISPID kEventInputBoxPoint = 64;
inline constexpr DISPID kEventRegion = 65;
inline constexpr DISPID kEventWaitMouseButton = 66;
// The style groups of xbwInputStyleChanged and the attribute groups of
// xbwAttributeChanged: one change bit each, from bit 0.
inline constexpr int kInputStyleGroups = 14;
inline constexpr int kAttributeGroups = 10;
inline constexpr DISPID kEventShortcutMenuRequired = 33;
inline constexpr DISPID kEventXbwInquire = 34;
inline constexpr DISPID kEventXbwInquireEx = 35;
inline constexpr DISPID kEventGuidance = 38;
inline constexpr DISPID kEventWaitGuidance = 39;
inline constexpr DISPID kEventOperationGuidance = 40;
inline constexpr DISPID kEventMousePoint = 45;
inline constexpr DISPID kEventXbwRenewEditMode = 70;
inline constexpr DISPID kEventXbwRepeat = 72;
inline constexpr DISPID kEventXbwCurrentWindowLock = 73;
inline constexpr DISPID kEventStartPartPrint = 47;
inline constexpr DISPID kEventXbwEndDrawing = 57;
inline constexpr DISPID kEventXbwRequireFigMacro = 61;
inline constexpr DISPID kEventXbwReplaceText = 84;
inline constexpr DISPID kEventXbwChangePage = 90;

// The operation code a window lock prohibits.
inline constexpr uint32_t kWindowLockCode = 0x2020084;
// Figure macro names travel in 32 units with the terminating NUL.
inline constexpr size_t kFigureMacroNameUnits = 32;

// The message that carries the end-of-drawing notice to the view; its
// lParam is the value posted.
inline constexpr UINT kHostNotifyMessage = 0x501;

// The host's program-wide switches, set through the document access object
// (codes 6 and 7: host-notify mode on with its value, and off; code 31: the
// hide-command-line switch). Both are off at start and live as long as the
// component library; the application's start-up puts them back to their
// start values (ResetHostSwitches).
void SetHostNotifyMode(bool on, int32_t value = 1);
int IsHostNotifyMode();
int32_t GetHostNotifyValue();
void SetHideCommandLine(int32_t value);
int32_t GetHideCommandLine();
void ResetHostSwitches();

// The part-print region in millimetres from the page's top-left corner:
// (document coordinate + 16384) x 0.025, the rectangle normalised.
struct PartPrintRegion {
  double sx, sy, ex, ey, x, y;
};

// The document's state for its events.
struct DravEventState {
  int32_t guidance = 0;
  int32_t operationGuidance = 0;
  // Set by a mouse mode that handled a right-button action itself: the
  // next shortcut menu is swallowed.
  int32_t swallowShortcutMenu = 0;
  // Set while the edit-mode toggle fires xbwRenewEditMode.
  int32_t renewingEditMode = 0;
  // Set by the numbered selection commands before they ask for a new edit
  // mode; the next input-mode switch clears it. No repeat while it is set.
  int32_t repeatLock = 0;
};

// The menu kind the container gets for kind; kNoShortcutMenu when no menu is
// asked for. In full screen the window-bound kinds become their full-screen
// kinds (304-309 -> 326-331, 311-320 -> 332-341, 322-325 -> 342-345,
// 349 -> 350, 352-354 -> 355-357); out of full screen kind 346 (a
// full-screen-only menu) is dropped.
inline constexpr int32_t kNoShortcutMenu = -1;
int32_t MapShortcutMenuKind(int32_t kind, bool fullScreen);

// Whether a repeat of the last input command may be asked for in the mouse
// mode of type: not in types 5-9, 63, 66, 67, 69-76, 89-96, 100-105, 108
// and 109.
bool IsRepeatableModeType(int type);

// Placeholder texts of a question: at most the first nine texts, the i-th
// under the key "PLACE0i".
inline constexpr int kMaxInquireTexts = 9;
std::u16string InquireTextKey(int index);

inline constexpr DISPID kEventFrameUIActiveChanged = 31;
inline constexpr DISPID kEventDelegate = 32;
inline constexpr DISPID kEventMeasure = 48;
inline constexpr DISPID kEventXbwDropFiles = 56;
inline constexpr DISPID kEventXbwMacroByPasteParts = 71;
inline constexpr DISPID kEventXbwChangeMeasureValue = 78;
inline constexpr DISPID kEventXbwRedrawScrollPallet = 86;

// Measuring results travel in 64 units with the terminating NUL; measure
// value texts in at most 52 bytes; the macros of a pasted part in 64-byte
// blocks.
inline constexpr int kMeasureTextUnits = 64;
inline constexpr size_t kMeasureValueBytes = 52;
inline constexpr size_t kPartMacroBlockBytes = 64;
// The bit of a measure mode's flags that xbwChangeMeasureValue reports.
inline constexpr uint32_t kMeasureInputModeBit = 1u << 6;
// A dropped point goes to the container in hundredths of the user unit.
inline constexpr double kDropPointScale = 100.0;

// The text of a pasted part's macro block: UTF-16 units up to the first NUL,
// at most the block's 32 units.
std::u16string PartMacroText(const uint8_t* block);

// The operation codes that follow an OLE frame's UI activation: a frame
// prohibits 0x2020050 while it is active; a chart frame instead prohibits
// 0x2020004 and allows 0x2020013 and 0x202000E, and when it ends prohibits
// 0x2020013 and allows 0x2020004.
inline constexpr uint32_t kFrameActiveCode = 0x2020050;
inline constexpr uint32_t kChartInactiveCode = 0x2020004;
inline constexpr uint32_t kChartActiveCode = 0x2020013;
inline constexpr uint32_t kChartActiveAlsoCode = 0x202000E;

// The rectangles xbwRedrawScrollPallet reports, in document coordinates
// (the page's top-left corner at -16384): the whole sheet (the printable
// area with the page setup's margins around it), the printable area, the
// work area (in a pane's layout display the sheet enlarged by the
// document's work-space lengths, else the sheet) and the pane's display.
struct ScrollPaletteRects {
  RECT work;
  RECT paper;
  RECT display;
  RECT margin;
};

// The values the replace request of a text frame hands to the container.
// The text and the two font names travel as pointer handles (see
// win/PointerHandles.h) inside a block of seven 32-bit words, itself named by
// a pointer handle (ParamList); every handle ends when the event returns.
inline constexpr size_t kReplaceFontNameUnits = 84;
struct ReplaceTextParams {
  std::u16string text;
  std::u16string japaneseFont;  // cut to 83 units
  std::u16string otherFont;     // cut to 83 units
  int32_t sizeTenthPoints = 0;
  int32_t colour = 0;
  int32_t attributeBits = 0;  // bits 10-11 of the frame's attribute word
  int32_t styleIsMinusTwo = 0;
};
// The word indices of the ParamList block.
enum ReplaceTextWord : size_t {
  kReplaceTextText,
  kReplaceTextJapaneseFont,
  kReplaceTextOtherFont,
  kReplaceTextSize,
  kReplaceTextColour,
  kReplaceTextAttributeBits,
  kReplaceTextStyle,
  kReplaceTextWords,
};

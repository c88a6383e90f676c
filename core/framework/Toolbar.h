// The core's own toolbar: the window class BfxToolbarWindow32 and its
// window object CBxToolBarCtrl.
//
// A toolbar keeps an ordered list of items (plain items and buttons), lays
// them out in one line or in wrapped rows or columns, paints them with its
// own colour scheme, shows tool tips, hot-tracks flat buttons, and supports
// check buttons, split (drop-down) buttons, images per image set, buttons
// dragged between toolbars, a saved-state blob and flyout popups. It is
// driven only by the private messages below and reports to its notify
// window through WM_NOTIFY (codes 1000-1020) and WM_COMMAND.
//
// Records that cross the message interface are packed and little-endian.
// Those without handles or pointers (ToolbarItemInfo, ToolbarButtonInfo,
// the saved state, the drag data) have fixed byte layouts; records that
// carry a window, DC or pointer hold them at their native 64-bit size, so
// the offsets after the first handle follow from the structures below.
#pragma once

#include <cstdint>

#include "win/Notify.h"
#include "win/ToolTip.h"
#include "win/Windows.h"
#include "zidu/Wnd.h"

inline constexpr char16_t kToolbarClassName[] = u"BfxToolbarWindow32";
inline constexpr char kToolbarDataFormat[] = "BfxToolBarCtrl Private DataSource";

// Marks ToolbarCreateParams, ToolbarFlyoutStart and ToolbarFlyoutResult.
inline constexpr uint32_t kToolbarBlockTag = 0x42465442;  // "BTFB"
// What a flyout answers to BFXTB_QUERYFLYOUT.
inline constexpr LRESULT kToolbarFlyoutAnswer = 0x464C5954;  // "TYLF"
inline constexpr uint32_t kToolbarVersion = 0x00010000;

// Timers.
inline constexpr UINT_PTR kToolbarHotTimer = 0x6FF0;
inline constexpr UINT_PTR kToolbarHoldTimer = 0x6FF1;

// Private messages.
enum : UINT {
  BFXTB_INSERTBUTTON = 1124,
  BFXTB_INSERTITEM = 1125,
  BFXTB_GETBUTTONSIZE = 1126,
  BFXTB_SETBUTTONSIZE = 1127,
  BFXTB_SETIMAGESETCOUNT = 1128,
  BFXTB_GETIMAGESETCOUNT = 1129,
  BFXTB_SETIMAGESET = 1130,
  BFXTB_GETIMAGESET = 1131,
  BFXTB_SETBUTTONBITMAPS = 1132,
  BFXTB_LAYOUT = 1133,
  BFXTB_SETITEMSIZE = 1134,
  BFXTB_GETITEMRECT = 1135,
  BFXTB_GETITEMCOUNT = 1136,
  BFXTB_GETITEMINFO = 1137,
  BFXTB_GETITEMKIND = 1138,
  BFXTB_GETBUTTONINFO = 1139,
  BFXTB_ENABLEBUTTON = 1140,
  BFXTB_CHECKBUTTON = 1141,
  BFXTB_GETBUTTONSTYLE = 1142,
  BFXTB_SETBUTTONSTYLE = 1143,
  BFXTB_SETBUTTONTEXT = 1144,
  BFXTB_GETBUTTONTEXT = 1145,
  BFXTB_GETBUTTONTEXTLENGTH = 1146,
  BFXTB_GETCONTENTSIZE = 1147,
  BFXTB_DELETEITEM = 1148,
  BFXTB_GETSTYLE = 1149,
  BFXTB_SETSTYLE = 1150,
  BFXTB_GETGROUPGAP = 1151,
  BFXTB_SETGROUPGAP = 1152,
  BFXTB_SETDROPARROWSIZE = 1153,
  BFXTB_SETRESOURCEMODULE = 1154,
  BFXTB_IDTOINDEX = 1155,
  BFXTB_GETITEMSIZE = 1156,
  BFXTB_SETBUTTONSTRIPS = 1157,
  BFXTB_SETBUTTONTEXTFIELDS = 1158,
  BFXTB_SAVESTATE = 1159,
  BFXTB_RESTORESTATE = 1160,
  BFXTB_GETALTDRAG = 1161,
  BFXTB_SETALTDRAG = 1162,
  BFXTB_CANDRAG = 1163,
  BFXTB_BEGINDRAG = 1164,
  BFXTB_GETDRAGGROUP = 1165,
  BFXTB_SETDRAGGROUP = 1166,
  BFXTB_FINDCOMMAND = 1167,
  BFXTB_ENABLECOMMAND = 1168,
  BFXTB_CHECKCOMMAND = 1169,
  BFXTB_SETNOTIFYWINDOW = 1170,
  BFXTB_SETCOMMAND = 1171,
  BFXTB_GETRESOURCEMODULE = 1172,
  BFXTB_SETGROUPSTART = 1173,
  BFXTB_HITTEST = 1174,
  BFXTB_GETDROPARROWSIZE = 1175,
  BFXTB_GETVERSION = 1176,
  BFXTB_GETSPACING = 1177,
  BFXTB_SETSPACING = 1178,
  BFXTB_SETITEMSPACING = 1179,
  BFXTB_SETCUSTOMDRAW = 1180,
  BFXTB_GETTEXTMARGINS = 1181,
  BFXTB_SETTEXTMARGINS = 1182,
  BFXTB_CREATETOOLTIP = 1183,
  BFXTB_GETTOOLTIP = 1184,
  BFXTB_DESTROYTOOLTIP = 1185,
  BFXTB_GETMARGINS = 1186,
  BFXTB_SETMARGINS = 1187,
  BFXTB_GETBORDER = 1188,
  BFXTB_SETBORDER = 1189,
  BFXTB_CREATEFLYOUT = 1190,
  BFXTB_SETBUTTONBEHAVIOUR = 1191,
  BFXTB_GETCORNERMARKSIZE = 1192,
  BFXTB_SETCORNERMARKSIZE = 1193,
  BFXTB_QUERYFLYOUT = 1194,
  BFXTB_GETDRAGTHRESHOLD = 1195,
  BFXTB_SETDRAGTHRESHOLD = 1196,
  BFXTB_GETHOLDDELAY = 1197,
  BFXTB_SETHOLDDELAY = 1198,
  BFXTB_CANCELFLYOUT = 1199,
  BFXTB_GETFLYOUT = 1200,
  BFXTB_SETITEMPOSITION = 1201,
  BFXTB_SETUSERVALUE = 1202,
  BFXTB_GETITEMDATA = 1203,
  BFXTB_SETITEMDATA = 1204,
  BFXTB_GETITEMDATASIZE = 1205,
  BFXTB_GETBUTTONBITMAPS = 1206,
  BFXTB_GETBUTTONSTRIPSIZES = 1207,
  BFXTB_GETBUTTONBITMAPNAME = 1208,
  BFXTB_GETCOLORS = 1209,
  BFXTB_SETCOLORS = 1210,
  BFXTB_GETDEFAULTCOLORS = 1211,
  BFXTB_GETPALETTE = 1212,
  BFXTB_SETPALETTEMODE = 1213,
  BFXTB_GETPALETTEMODE = 1214,
  BFXTB_FLYOUTSTART = 2024,
  BFXTB_FLYOUTSHOWN = 2025,
  BFXTB_SERIALIZEITEM = 2026,
  BFXTB_FLYOUTRESULT = 2034,
  BFXTB_FLYOUTDONE = 2035,
};

// Notification codes.
enum : UINT {
  BFXTBN_DROPDOWN = 1000,
  BFXTBN_BEGINDRAG = 1001,
  BFXTBN_DRAGSTARTED = 1002,
  BFXTBN_GETDRAGDATA = 1003,
  BFXTBN_QUERYREMOVE = 1004,
  BFXTBN_QUERYINSERT = 1005,
  BFXTBN_REMOVING = 1006,
  BFXTBN_INSERTED = 1007,
  BFXTBN_MOVED = 1008,
  BFXTBN_ENDDRAG = 1009,
  BFXTBN_PREPAINT = 1010,
  BFXTBN_POSTPAINT = 1011,
  BFXTBN_LBUTTONDOWN = 1012,
  BFXTBN_RBUTTONDOWN = 1013,
  BFXTBN_RBUTTONUP = 1014,
  BFXTBN_GETTIPTEXTA = 1015,
  BFXTBN_GETTIPTEXTW = 1016,
  BFXTBN_OPENFLYOUT = 1017,
  BFXTBN_FLYOUTSIDE = 1018,
  BFXTBN_FLYOUTSELECTED = 1019,
  BFXTBN_FLYOUTCLOSED = 1020,
};

// Toolbar style bits.
inline constexpr uint32_t kTbsFlat = 0x001;
inline constexpr uint32_t kTbsWrapSeparators = 0x002;
inline constexpr uint32_t kTbsTextRight = 0x010;
inline constexpr uint32_t kTbsArrowBelow = 0x020;
inline constexpr uint32_t kTbsDragOut = 0x100;
inline constexpr uint32_t kTbsAcceptDrops = 0x200;
inline constexpr uint32_t kTbsRemoveOnDropNowhere = 0x400;
inline constexpr uint32_t kTbsKeptMask = 0x733;

// Button style bits.
inline constexpr uint16_t kTbbCheck = 0x001;
inline constexpr uint16_t kTbbDropDown = 0x002;
inline constexpr uint16_t kTbbTriangle = 0x004;
inline constexpr uint16_t kTbbImage = 0x100;
inline constexpr uint16_t kTbbText = 0x200;
inline constexpr uint16_t kTbbKeptMask = 0x307;

// Button state bits.
inline constexpr uint16_t kTbstEnabled = 0x001;
inline constexpr uint16_t kTbstPressed = 0x002;
inline constexpr uint16_t kTbstChecked = 0x004;
inline constexpr uint16_t kTbstIndeterminate = 0x008;
inline constexpr uint16_t kTbstArrowPressed = 0x100;
inline constexpr uint16_t kTbstKeptMask = 0x10F;

// Layout flag bits.
inline constexpr uint16_t kTblGroupStart = 0x01;
inline constexpr uint16_t kTblSpaceHorizontal = 0x02;
inline constexpr uint16_t kTblSpaceVertical = 0x04;
inline constexpr uint16_t kTblFixedWidth = 0x10;
inline constexpr uint16_t kTblFixedHeight = 0x20;
inline constexpr uint16_t kTblCustomDraw = 0x40;
inline constexpr uint16_t kTblKeptMask = 0x77;

// Layout request flags.
inline constexpr uint16_t kTblayHorizontalLine = 0x001;
inline constexpr uint16_t kTblayVerticalLine = 0x002;
// Wrapped lines: the extent is a line's length when this bit equals
// kTblayColumns, else it limits the other dimension.
inline constexpr uint16_t kTblayExtentAcross = 0x004;
inline constexpr uint16_t kTblayColumns = 0x008;
inline constexpr uint16_t kTblayApply = 0x100;

#pragma pack(push, 1)

struct ToolbarItemInfo {
  uint16_t kind;  // 1 item, 2 button
  uint32_t itemId;
  uint32_t command;
  uint32_t userValue;
  uint16_t layoutFlags;
  uint8_t reserved[14];
};
static_assert(sizeof(ToolbarItemInfo) == 30);

struct ToolbarButtonInfo {
  ToolbarItemInfo item;
  uint16_t style;
  uint16_t state;
  uint16_t behaviour;
  uint16_t markKind;
  uint8_t reserved[12];
};
static_assert(sizeof(ToolbarButtonInfo) == 50);

struct ToolbarCreateParams {
  uint32_t tag;
  HWND notifyWindow;
};

struct ToolbarLayoutRequest {
  uint16_t flags;
  int32_t extent;
  int32_t width;   // out
  int32_t height;  // out
};
static_assert(sizeof(ToolbarLayoutRequest) == 14);

struct ToolbarColorScheme {
  uint32_t size;
  uint32_t flags;  // bit 0: custom colours
  COLORREF colors[16];
};
static_assert(sizeof(ToolbarColorScheme) == 72);

struct ToolbarNotifyHeader {
  NMHDR hdr;
  int32_t index;
};

struct ToolbarItemNotify {
  ToolbarNotifyHeader header;
  ToolbarItemInfo info;
};

struct ToolbarButtonNotify {
  ToolbarNotifyHeader header;
  ToolbarButtonInfo info;
};

struct ToolbarDragNotify {
  ToolbarNotifyHeader header;
  ToolbarItemInfo info;
  uint32_t extraSize;
  const void* extra;
};

struct ToolbarMouseNotify {
  ToolbarNotifyHeader header;
  int32_t x;
  int32_t y;
  ToolbarItemInfo info;
};

struct ToolbarCustomDraw {
  ToolbarNotifyHeader header;
  HDC dc;
  RECT rect;
  uint16_t kind;
  ToolbarButtonInfo info;  // the item info alone for a plain item
  RECT arrowRect;
  uint32_t isHot;
  uint32_t skip;  // 1 frame, 2 image, 4 text, 8 arrow glyph, 0x10 corner mark
  HBRUSH checkedBrush;
  COLORREF face;
  COLORREF highlight;
  COLORREF dark;
  COLORREF shadow;
  HBITMAP image;
  COLORREF text;
  HFONT font;
  COLORREF arrowText;
  COLORREF markText;
  HBRUSH hotCheckedBrush;
  uint32_t arrowDirection;  // 0 down, 1 up, 2 left, 3 right
};

struct ToolbarTipTextNotifyA {
  ToolbarNotifyHeader header;
  ToolbarItemInfo info;
  int32_t toolId;
  uint8_t request[sizeof(NMTTDISPINFOA)];
};

struct ToolbarTipTextNotifyW {
  ToolbarNotifyHeader header;
  ToolbarItemInfo info;
  int32_t toolId;
  uint8_t request[sizeof(NMTTDISPINFOW)];
};

struct ToolbarFlyoutNotify {
  ToolbarNotifyHeader header;
  ToolbarButtonInfo info;
  uint16_t trigger;
  HWND flyout;
  int32_t highlight;
  uint8_t reserved[16];
};

struct ToolbarFlyoutResultNotify {
  ToolbarNotifyHeader header;
  ToolbarButtonInfo source;
  HWND flyout;
  int32_t selected;
  ToolbarButtonInfo selection;
  uint8_t reserved[16];
};

struct ToolbarFlyoutStart {
  uint32_t tag;
  HWND opener;
  uint8_t held;
  uint8_t padding[3];
  int32_t highlight;
};

struct ToolbarFlyoutResult {
  uint32_t tag;
  HWND flyout;
  int32_t selected;
  uint32_t kind;
};

struct ToolbarFlyoutRequest {
  HINSTANCE module;
  uint32_t controlId;
};

struct ToolbarBitmapList {
  uint32_t count;
  const char* const* names;
};

struct ToolbarItemData {
  uint32_t size;
  void* data;
};

struct ToolbarSerializeRequest {
  int32_t index;
  int32_t size;
  void* buffer;
};

struct ToolbarFindCommand {
  uint32_t max;
  int32_t* indices;
};

struct ToolbarStripName {
  const char* name;
  int32_t cx;
  int32_t cy;
};
struct ToolbarStripEntry {
  int32_t index;
  int32_t position;
};
struct ToolbarStrips {
  uint32_t setCount;
  const ToolbarStripName* sets;
  uint32_t count;
  const ToolbarStripEntry* entries;
};

struct ToolbarTextField {
  int32_t index;
  int32_t field;
};
struct ToolbarTextFields {
  const char* text;  // or a string resource id
  uint32_t count;
  const ToolbarTextField* entries;
};

#pragma pack(pop)

// Registers BfxToolbarWindow32 into moduleInstance; nonzero on success, also
// when the class is there already.
BOOL RegisterToolbarClass(HINSTANCE moduleInstance);

// The framework's window object over a toolbar window.
class CBxToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CBxToolBarCtrl)

 public:
  CBxToolBarCtrl() = default;
  ~CBxToolBarCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int InsertButton(UINT command, WORD layoutFlags, WORD style, WORD state, WORD behaviour,
                   WORD markKind, DWORD userValue, int position);
  int InsertItem(WORD layoutFlags, DWORD userValue, int position);
  BOOL SetButtonBitmaps(int index, int count, const char* const* names);
  BOOL SetButtonBitmapIds(int index, int count, const WORD* ids);
  int FindCommand(UINT command, UINT max, int* indices);
  BOOL CreateToolTip(DWORD style);
  HWND CreateFlyout(UINT controlId);
};

/*
 * Offers a palette of command buttons over a pane, first as a small icon and then as a popup
 * window. SetContext chooses and lays out the buttons and makes the hidden window; after that
 * Request shows the icon, or the window itself when icon mode is off. Two timers on the palette's
 * window move between the forms: one opens the window when the cursor rests on the icon, the other
 * closes it when the cursor has left. Mouse handlers turn clicks into events on the document.
 * shown_ and iconMode_ together tell which form is up, and they change in step with the window's
 * visibility.
 */
#include "view/PopupCommand.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

// The catalogue: command, tool-tip string, bitmap, drop-down command.
struct CatalogueEntry {
  int32_t command;
  int32_t tooltip;
  int32_t bitmap;
  // 0 makes a plain button; any other value widens the button by an arrow part that fires this
  // command instead of the main one.
  int32_t dropDown;
};
constexpr CatalogueEntry kCatalogue[] = {
    {3534, 218, 450, 0},    {3535, 219, 449, 0}, {3608, 220, 448, 0},    {102, 163, 416, 0},
    {104, 164, 417, 0},     {101, 165, 440, 0},  {103, 166, 442, 0},     {3612, 221, 452, 0},
    {3708, 224, 467, 0},    {1760, 198, 414, 0}, {100, 197, 418, 0},     {220, 205, 427, 0},
    {3668, 199, 419, 0},    {122, 199, 419, 0},  {3670, 200, 421, 0},    {124, 200, 421, 0},
    {3669, 201, 420, 0},    {123, 201, 420, 0},  {3288, 211, 468, 0},    {3432, 212, 469, 0},
    {136, 171, 482, 0},     {2168, 228, 484, 0}, {2514, 204, 424, 1877}, {2508, 202, 422, 1862},
    {2512, 203, 423, 1863}, {1716, 173, 470, 0}, {3788, 230, 511, 0},    {3828, 231, 520, 0},
    {2032, 167, 425, 0},    {2448, 168, 434, 0}, {2748, 216, 426, 0},    {97, 181, 434, 0},
    {98, 182, 428, 0},      {99, 195, 429, 0},   {3110, 196, 471, 0},    {3088, 184, 431, 0},
    {1793, 185, 432, 0},    {1788, 186, 472, 0}, {1792, 188, 473, 0},    {1787, 189, 433, 0},
    {1791, 190, 474, 0},    {1790, 191, 475, 0}, {37, 229, 485, 0},      {3533, 213, 459, 0},
    {2048, 177, 463, 0},    {2052, 178, 464, 0}, {3532, 179, 465, 0},    {109, 227, 481, 0},
    {3028, 194, 445, 0},    {12, 192, 478, 0},   {3349, 214, 443, 0},    {3448, 217, 479, 0},
    {3468, 215, 444, 3488}, {2651, 225, 480, 0}, {151, 226, 483, 0},
};
// The image-frame edit of context 16 names its own tool tip.
constexpr int32_t kEditImageCommand = 3088;
constexpr int32_t kImageFrameEditTooltip = 187;
constexpr int kImageFrameContext = 16;

// The lists by context: the buttons in other input modes and in input
// modes 1 and 2 ("|" ends a row), and the menu kinds of each.
struct ContextList {
  std::initializer_list<int> contexts;
  const char* other;
  const char* selecting;
  int otherMenu;
  int selectingMenu;
};
// BuildItems takes the first entry that names the context. Each number must also stand in
// kCatalogue or its button is left out, and each row must end with a bar, because SetContext adds
// a row's height only at a row end.
const ContextList kContextLists[] = {
    {{1}, "3534 3535 3608 | 102 104 |", "3534 3535 3608 | 102 104 3612 | 3708 |", 306, 305},
    {{2},
     "3534 3535 3608 | 102 104 1760 |",
     "3534 3535 3608 | 102 104 3612 | 1760 | 3708 |",
     306,
     305},
    {{3},
     "3534 3535 3608 | 102 104 100 | 3708 |",
     "3534 3535 3608 | 102 104 3612 | 100 | 3708 |",
     306,
     305},
    {{4}, "3534 3535 3608 | 102 104 | 3708 |", "3534 3535 3608 | 102 104 3612 | 3708 |", 306, 305},
    {{5}, "3534 3535 3608 | 102 104 |", "3534 3535 3608 | 102 104 3612 | 3708 |", 306, 305},
    {{6}, "220 102 104 | 3708 |", "220 3612 | 102 104 | 3708 |", 306, 305},
    {{7},
     "3668 3670 3669 | 3288 3432 136 | 102 104 | 3708 |",
     "3668 3670 3669 | 3288 3432 136 | 102 104 3612 | 3708 |",
     320,
     319},
    {{8},
     "122 124 123 | 2168 2514 | 2508 2512 | 3708 |",
     "122 124 123 | 2168 2514 | 2508 2512 | 3708 |",
     319,
     320},
    {{9}, "1716 102 104 | 3708 |", "1716 102 104 | 3708 |", 352, 352},
    {{10}, "3788 102 104 | 3708 |", "3788 102 104 | 3708 |", 353, 353},
    {{11}, "3828 3534 3535 | 102 104 | 3708 |", "3828 3534 3535 | 102 104 3612 | 3708 |", 354, 354},
    {{12}, "2032 2448 2748 | 102 104 | 3708 |", "2032 2448 2748 | 102 104 3612 | 3708 |", 306, 305},
    {{13, 14},
     "3534 3535 3608 | 102 104 | 98 99 | 3708 |",
     "3534 3535 3608 | 102 104 3612 | 98 99 | 3708 |",
     306,
     305},
    {{15}, "3110 3088 1793 | 102 104 | 3708 |", "3110 3088 1793 | 102 104 3612 | 3708 |", 316, 316},
    {{16}, "1788 3088 1793 | 102 104 | 3708 |", "1788 3088 1793 | 102 104 3612 | 3708 |", 313, 313},
    {{17}, "1792 1787 1793 | 102 104 | 3708 |", "1792 1787 1793 | 102 104 3612 | 3708 |", 314, 314},
    {{18}, "1791 1787 1793 | 102 104 | 3708 |", "1791 1787 1793 | 102 104 3612 | 3708 |", 315, 315},
    {{19}, "1790 1793 | 102 104 | 3708 |", "1790 1793 | 102 104 3612 | 3708 |", 312, 312},
    {{20}, "37 1793 | 102 104 | 3708 |", "37 1793 | 102 104 3612 | 3708 |", 311, 311},
    {{21},
     "3534 3535 3608 | 97 98 3533 | 2048 2052 3532 | 101 103 | 3708 |",
     "3534 3535 3608 | 97 98 3533 | 2048 2052 3532 | 101 103 3612 | 3708 |",
     306,
     305},
    {{22},
     "3028 12 3349 | 3448 3468 | 2651 151 | 3708 |",
     "3028 12 3349 | 3448 3468 | 2651 151 | 3708 |",
     304,
     304},
    {{23}, "109 | 3708 |", "109 | 3708 |", 305, 305},
};
// These modes take the selecting list and menu; the palette modes 3 and 50 take the other ones.
constexpr int kSelectingModes[] = {1, 2};
// Input modes in which the palette is offered.
constexpr int kPaletteModes[] = {1, 2, 3, 50};
// Commands that hide the palette before they fire, and those after which a
// see-through palette shows what changed beneath.
constexpr int32_t kHidingCommands[] = {97, 98, 109, 2032, 3088, 3612};

// Button geometry: the fixed buttons 20 square, 4 above the bottom; the
// menu button 26 from the left (66 in the hover palette), the close button
// 26 from the right.
constexpr int kFixedButtonBottom = 4;
constexpr int kFixedButtonTop = 24;
constexpr int kMenuButtonLeft = 26;
constexpr int kMenuButtonRight = 46;
constexpr int kHoverMenuButtonRight = 66;
constexpr int kCloseButtonLeft = 26;
constexpr int kCloseButtonRight = 6;
constexpr int kHitBottomMargin = 4;
constexpr int kHeightExtra = 10;
constexpr int kWidthExtra = 12;
// The reveal takes 5 / 2 milliseconds for each pixel of the longer side.
constexpr int kRevealNumerator = 5;
constexpr int kRevealDenominator = 2;
constexpr int kOpenToTheRightOffset = 6;
constexpr int kMenuOffset = 6;
constexpr LONG kPaletteMenuAlignment = 1;

constexpr COLORREF kPaletteLightGrey = RGB(0xDD, 0xDD, 0xDD);
constexpr COLORREF kPaletteDarkGrey = RGB(0x55, 0x55, 0x55);
constexpr COLORREF kPaletteShadowGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kPaletteWhite = RGB(0xFF, 0xFF, 0xFF);

const CatalogueEntry* FindEntry(int32_t command) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

bool Contains(std::initializer_list<int> values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  // The old pen goes back into the device context before the new one is deleted, since a pen must
  // not be deleted while it is selected.
  HPEN pen = CreatePen(PS_SOLID, 1, CPopupCommand::DisplayColour(dc, colour));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A raised (or sunken) edge round a rectangle.
void Edge(HDC dc, const RECT& r, bool sunken) {
  const COLORREF light = sunken ? kPaletteShadowGrey : kPaletteWhite;
  const COLORREF dark = sunken ? kPaletteWhite : kPaletteShadowGrey;
  // LineTo leaves out its end point, so the four lines run round the rectangle in a chain: each
  // starts on the pixel the one before left out, and the last ends where the first began. Right
  // and bottom lie one pixel outside the rectangle, hence the - 1.
  Line(dc, r.left, r.bottom - 1, r.left, r.top, light);
  Line(dc, r.left, r.top, r.right - 1, r.top, light);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
  Line(dc, r.right - 1, r.bottom - 1, r.left, r.bottom - 1, dark);
}

bool g_paletteClassRegistered = false;

}  // namespace

CPopupCommand::CPopupCommand(CDravDoc* document, CEditPane* pane)
    : document_(document), pane_(pane) {}

// A window still on screen is reported to the document as it goes, so the document must still
// exist here.
CPopupCommand::~CPopupCommand() { DestroyPaletteWindow(); }

// Parses the context's list into items. An unknown context gives false and leaves both outputs
// untouched; a known one replaces the items and sets the menu kind.
bool CPopupCommand::BuildItems(int context, int inputMode, std::vector<PaletteItem>* items,
                               int* menuKind) {
  for (const ContextList& list : kContextLists) {
    if (!Contains(list.contexts, context)) continue;
    const bool selecting = std::find(std::begin(kSelectingModes), std::end(kSelectingModes),
                                     inputMode) != std::end(kSelectingModes);
    items->clear();
    std::istringstream words(selecting ? list.selecting : list.other);
    std::string word;
    while (words >> word) {
      if (word == "|") {
        // The bar marks the last button kept so far, so a bar before the first button has no
        // effect.
        if (!items->empty()) items->back().endOfRow = 1;
        continue;
      }
      // std::stoi throws on a word that does not start with a number, so the lists may hold only
      // numbers and bars.
      const CatalogueEntry* entry = FindEntry(std::stoi(word));
      if (!entry) continue;
      PaletteItem item;
      item.command = entry->command;
      item.tooltip = entry->tooltip;
      item.bitmap = entry->bitmap;
      item.dropDownCommand = entry->dropDown;
      if (context == kImageFrameContext && item.command == kEditImageCommand) {
        item.tooltip = kImageFrameEditTooltip;
      }
      items->push_back(item);
    }
    *menuKind = selecting ? list.selectingMenu : list.otherMenu;
    return !items->empty();
  }
  return false;
}

// Multiplies before dividing to keep the half: 121 pixels give 605 / 2 = 302. A total above the
// maximum is not capped but becomes 0, which Open takes as showing the palette in one step.
int CPopupCommand::RevealMilliseconds(int width, int height) {
  const int extent = width > height ? width : height;
  const int total = extent * kRevealNumerator / kRevealDenominator;
  return total > kMaxRevealMilliseconds ? 0 : total;
}

// Switches the palette to another context. False with nothing changed when the context is the
// current one or has no buttons; the input mode is read only here, so the buttons stay the same
// until the context changes.
bool CPopupCommand::SetContext(int context) {
  std::vector<PaletteItem> items;
  int menuKind = 0;
  if (context == context_ ||
      !BuildItems(context, document_->GetInputModeType(), &items, &menuKind)) {
    return false;
  }
  // The old window goes before the state is reset, because its size and buttons belong to the old
  // context.
  DestroyPaletteWindow();
  hot_ = pressed_ = kNone;
  hotOnArrow_ = pressedOnArrow_ = false;
  busy_ = false;
  shown_ = false;
  context_ = context;
  // Forgetting the dismissal lets Request offer a context again that the hover palette had closed
  // earlier.
  dismissedContext_ = 0;
  iconMode_ = false;
  items_ = std::move(items);
  menuKind_ = menuKind;
  // Layout.
  itemRects_.assign(items_.size(), RECT{});
  contentWidth_ = 0;
  int x = kMargin;
  int y = kMargin;
  for (size_t i = 0; i < items_.size(); ++i) {
    // Buttons of a row stand edge to edge, and a drop-down button takes more width. The list "220
    // 102 104 | 3708 |" gives two rows: contentWidth_ becomes three times kItemSize and
    // contentHeight_ twice kItemSize.
    const int w = items_[i].dropDownCommand ? kDropDownItemWidth : kItemSize;
    itemRects_[i] = RECT{x, y, x + w, y + kItemSize};
    x += w;
    if (items_[i].endOfRow) {
      y += kItemSize;
      contentWidth_ = std::max(contentWidth_, x - kMargin);
      x = kMargin;
    }
  }
  // Covers a last row without an end mark; after a finished row x is back at kMargin and this
  // changes nothing.
  contentWidth_ = std::max(contentWidth_, x - kMargin);
  contentHeight_ = y - kMargin;
  // The hover context has no icon and opens at the cursor. The others fix an anchor near the
  // cursor, stored in document coordinates so that GetIconRect can place it by the pane's mapping
  // at the time of each call.
  if (context != kHoverContext) {
    direction_ = 1;
    POINT cursor{};
    GetCursorPos(&cursor);
    cursor.x += kAnchorOffset;
    cursor.y += kAnchorOffset;
    ScreenToClient(pane_->m_hWnd, &cursor);
    pane_->ClientToDocPoint(&cursor);
    anchor_ = FDMPOINT{cursor.x, cursor.y};
    iconMode_ = true;
  }
  return CreatePaletteWindow();
}

RECT CPopupCommand::GetIconRect() const {
  // Only the corner is converted; the icon keeps its size in pixels whatever the pane's mapping
  // is.
  POINT corner{anchor_.x, anchor_.y};
  pane_->DocToClientPoint(&corner);
  return RECT{corner.x, corner.y, corner.x + kIconSize, corner.y + kIconSize};
}

RECT CPopupCommand::ComputeRect() const {
  // Narrow contents get a fixed width instead of their own plus the extra.
  const int w = contentWidth_ < kNarrowContent ? kNarrowWidth : contentWidth_ + kWidthExtra;
  const int h = contentHeight_ + kHeightExtra;
  int x = 0;
  int y = 0;
  if (context_ == kHoverContext) {
    POINT cursor{};
    GetCursorPos(&cursor);
    x = cursor.x;
    y = cursor.y;
  } else {
    const RECT icon = GetIconRect();
    POINT corner{icon.right, icon.top};
    ClientToScreen(pane_->m_hWnd, &corner);
    // The palette overlaps the icon by 6 pixels. With the icon's right edge at 300 and a width of
    // 100, direction 1 gives 294 to 394, any other direction 194 to 294.
    x = corner.x + (direction_ == 1 ? 0 : -w) - kOpenToTheRightOffset;
    y = corner.y;
  }
  // These metrics describe the primary monitor, so the palette is kept on that one. On a screen
  // 1920 wide, a palette 100 wide at x 1850 moves to 1820.
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (x + w > screen.right) {
    x = screen.right - w;
  } else if (x < screen.left) {
    x = screen.left;
  }
  if (y + h > screen.bottom) {
    y = screen.bottom - h;
  } else if (y < screen.top) {
    y = screen.top;
  }
  return RECT{x, y, x + w, y + h};
}

bool CPopupCommand::CreatePaletteWindow() {
  if (!g_paletteClassRegistered) {
    // A class an earlier load of the library registered names that load's
    // window procedure, gone with it: it is replaced by this load's.
    UnregisterClassW(kClassName, nullptr);
    WNDCLASSW wc{};
    // CS_SAVEBITS asks the system to keep the pixels under the palette, so that hiding it need not
    // repaint the pane.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = WindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    // The flag stays false when registering fails, so the next palette tries again.
    g_paletteClassRegistered = RegisterClassW(&wc) != 0;
  }
  const RECT r = ComputeRect();
  // The window is made without WS_VISIBLE and stays hidden until Open. The pane's window is its
  // owner, and this travels as the creation parameter to WindowProc.
  hwnd_ = CreateWindowExW(0, kClassName, u"", WS_POPUP, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, pane_->m_hWnd, nullptr, nullptr, this);
  return hwnd_ != nullptr;
}

// The window goes with its owner, the pane's window, when that is
// destroyed first.
void CPopupCommand::DestroyPaletteWindow() {
  if (!hwnd_) return;
  HWND window = hwnd_;
  // Cleared before the window is destroyed, so that WindowProc hands messages sent during
  // destruction to the default procedure rather than to this object.
  hwnd_ = nullptr;
  if (IsWindowVisible(window)) document_->SetPaletteContext(kNoPaletteContext);
  if (IsWindow(window)) DestroyWindow(window);
}

// Brings the palette up in its current form. It does nothing when the palette is already up, when
// the hover palette was closed in this context, or when the input mode offers none.
void CPopupCommand::Request(const FDMPOINT* anchor) {
  const int mode = document_->GetInputModeType();
  if (shown_ || context_ == dismissedContext_ ||
      std::find(std::begin(kPaletteModes), std::end(kPaletteModes), mode) ==
          std::end(kPaletteModes)) {
    return;
  }
  // Without an anchor the one from SetContext or an earlier request stays in force.
  if (anchor) anchor_ = *anchor;
  if (iconMode_) {
    DrawIcon();
  } else {
    Open();
  }
  // DrawIcon only marks the icon's rectangle invalid, so the pane paints it later, when shown_ is
  // already true.
  shown_ = true;
}

// iconMode_ is left alone: a palette closed while its window was open opens as a window again at
// the next Request, without the icon stage.
void CPopupCommand::Hide() {
  if (!shown_) return;
  if (iconMode_) {
    EraseIcon();
  } else if (hwnd_) {
    HideWindow();
  }
  shown_ = false;
}

void CPopupCommand::HideWindow() {
  // The window is kept for the next Open. shown_ is left to the callers, because the leave timer
  // goes on to show the icon while Hide ends the display.
  ShowWindow(hwnd_, SW_HIDE);
  document_->SetPaletteContext(kNoPaletteContext);
}

// The icon is drawn by the pane's paint from the palette's state; drawing
// and erasing it invalidate its rectangle.
void CPopupCommand::DrawIcon() {
  const RECT icon = GetIconRect();
  InvalidateRect(pane_->m_hWnd, &icon, FALSE);
}

void CPopupCommand::EraseIcon() {
  const RECT icon = GetIconRect();
  // TRUE has the background erased as well, which removes the icon; DrawIcon paints over what is
  // there.
  InvalidateRect(pane_->m_hWnd, &icon, TRUE);
}

// Shows the window with a sliding reveal and starts the leave timer. iconMode_ must be false
// already, or the call returns at once.
void CPopupCommand::Open() {
  if (iconMode_ || !hwnd_ || IsWindowVisible(hwnd_)) return;
  // Computed afresh because the anchor, the pane's mapping or the cursor may have moved since the
  // window was made.
  const RECT r = ComputeRect();
  RECT current{};
  GetWindowRect(hwnd_, &current);
  if (!EqualRect(&current, &r)) {
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  }
  // Shown without activation, so that the keyboard focus stays where it was.
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  // Drops the pending paint, which would otherwise draw the whole palette again after the reveal
  // below has drawn it.
  ValidateRect(hwnd_, nullptr);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC dc = GetDC(hwnd_);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Painted once into a memory bitmap; the reveal then only copies parts of it, without flicker.
  Paint(memory);
  const int total = RevealMilliseconds(width, height);
  if (total == 0) {
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  } else {
    // The palette slides in from the left (wider than high) or from the
    // top: step i shows the i + 1 last columns (rows) at the window's edge.
    const bool horizontal = width > height;
    const int steps = horizontal ? width : height;
    const DWORD start = GetTickCount();
    for (int i = 0; i < steps; ++i) {
      if (horizontal) {
        BitBlt(dc, 0, 0, i + 1, height, memory, width - i - 1, 0, SRCCOPY);
      } else {
        BitBlt(dc, 0, 0, width, i + 1, memory, 0, height - i - 1, SRCCOPY);
      }
      // Each step has its own due time counted from the start, so a late step is followed by
      // others without waiting. For 120 columns and a total of 300 ms, step 0 is due after 2 ms
      // and step 119 after 300. The loop runs on the calling thread, which handles no posted
      // messages meanwhile.
      const DWORD due = start + static_cast<DWORD>((i + 1) * total / steps);
      const DWORD now = GetTickCount();
      if (now < due) Sleep(due - now);
    }
  }
  // The bitmap has to leave the memory context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd_, dc);
  SetTimer(hwnd_, kLeaveTimer, kLeaveInterval, nullptr);
  document_->SetPaletteContext(context_);
}

COLORREF CPopupCommand::DisplayColour(HDC dc, COLORREF colour) {
  // A colour the device can show exactly is returned in its PALETTERGB form, any other as plain
  // RGB.
  if (GetNearestColor(dc, colour) != colour) return colour;
  return PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Gives a button's rectangle in client coordinates. On false rect is unchanged, so callers must
// test the answer before they use it.
bool CPopupCommand::GetItemRect(int index, RECT* rect) const {
  if (items_.empty() || index < 0) return false;
  RECT client{};
  // The fixed buttons are placed from the client's edges. In a client area of 120 by 100 the close
  // button covers 94 to 114 across and 76 to 96 down.
  if (hwnd_) GetClientRect(hwnd_, &client);
  if (index == kMenuButton) {
    if (!HasMenuButton()) return false;
    const int right = context_ == kHoverContext ? kHoverMenuButtonRight : kMenuButtonRight;
    *rect = RECT{client.left + kMenuButtonLeft, client.bottom - kFixedButtonTop,
                 client.left + right, client.bottom - kFixedButtonBottom};
    return true;
  }
  if (index == kCloseButton) {
    if (!HasCloseButton()) return false;
    *rect = RECT{client.right - kCloseButtonLeft, client.bottom - kFixedButtonTop,
                 client.right - kCloseButtonRight, client.bottom - kFixedButtonBottom};
    return true;
  }
  if (index >= static_cast<int>(itemRects_.size())) return false;
  *rect = itemRects_[static_cast<size_t>(index)];
  return true;
}

// Finds the button under a client point, or kNone. Points in the border hit nothing, and the fixed
// buttons are tested before the items.
int CPopupCommand::HitTest(int x, int y, bool* onArrow) const {
  *onArrow = false;
  if (items_.empty() || !hwnd_) return kNone;
  RECT client{};
  GetClientRect(hwnd_, &client);
  const RECT inner{client.left + kMargin, client.top + kMargin, client.right - kMargin,
                   client.bottom - kHitBottomMargin};
  const POINT p{x, y};
  if (!PtInRect(&inner, p)) return kNone;
  RECT r{};
  for (int fixed : {kMenuButton, kCloseButton}) {
    if (GetItemRect(fixed, &r) && PtInRect(&r, p)) return fixed;
  }
  for (size_t i = 0; i < itemRects_.size(); ++i) {
    // PtInRect leaves out the right and bottom edges, so a point between two touching buttons
    // belongs to just one of them.
    if (!PtInRect(&itemRects_[i], p)) continue;
    *onArrow = items_[i].dropDownCommand != 0 && x >= itemRects_[i].right - kArrowWidth;
    return static_cast<int>(i);
  }
  return kNone;
}

// The pane passes its mouse moves here; true means the cursor is on the icon and the arrow cursor
// has been set. Moves are ignored while the mouse is captured, such as during a drag.
bool CPopupCommand::OnPaneMouseMove(CEditPane* pane, int x, int y) {
  if (pane != pane_ || !shown_ || !iconMode_ || GetCapture() || !hwnd_ || IsWindowVisible(hwnd_)) {
    return false;
  }
  const RECT icon = GetIconRect();
  if (!PtInRect(&icon, POINT{x, y})) return false;
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  // Setting a running timer again restarts it, so it fires only after the cursor has stopped
  // moving for the whole interval. It belongs to the palette's window, which exists although it is
  // hidden.
  SetTimer(hwnd_, kIconTimer, kIconInterval, nullptr);
  return true;
}

// Draws into the window's own context for WM_PAINT and into the memory bitmap for Open, always
// from the origin and over the whole client area.
void CPopupCommand::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  HBRUSH ground = CreateSolidBrush(DisplayColour(dc, kPaletteLightGrey));
  FillRect(dc, &client, ground);
  DeleteObject(ground);
  const int right = client.right - 1;
  const int bottom = client.bottom - 1;
  Line(dc, 0, bottom, 0, 0, kPaletteLightGrey);
  Line(dc, 0, 0, right, 0, kPaletteLightGrey);
  Line(dc, 1, bottom - 1, 1, 1, kPaletteWhite);
  Line(dc, 1, 1, right - 1, 1, kPaletteWhite);
  Line(dc, right, 0, right, bottom, kPaletteDarkGrey);
  Line(dc, right, bottom, 0, bottom, kPaletteDarkGrey);
  auto drawState = [&](int index, const RECT& r) {
    if (pressed_ == index) {
      // The pressed button looks sunken only while the cursor is on the part where the press
      // began, and raised when it has moved off. As long as a button is pressed, no other one gets
      // a hover edge.
      Edge(dc, r, hot_ == index && hotOnArrow_ == pressedOnArrow_);
    } else if (pressed_ == kNone && hot_ == index) {
      Edge(dc, r, false);
    }
  };
  RECT r{};
  for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
    GetItemRect(index, &r);
    drawState(index, r);
  }
  for (int fixed : {kMenuButton, kCloseButton}) {
    if (GetItemRect(fixed, &r)) drawState(fixed, r);
  }
}

void CPopupCommand::OnButtonDown(int x, int y) {
  // busy_ is set while OnButtonUp fires an event; presses that arrive in that time are dropped.
  if (busy_) return;
  bool onArrow = false;
  const int hit = HitTest(x, y, &onArrow);
  if (hit == kNone) return;
  hot_ = pressed_ = hit;
  hotOnArrow_ = pressedOnArrow_ = onArrow;
  InvalidateRect(hwnd_, nullptr, FALSE);
  // With the capture a release outside the window still reaches OnButtonUp, which can then end the
  // press.
  SetCapture(hwnd_);
}

void CPopupCommand::OnButtonUp(int x, int y) {
  if (busy_) return;
  // Released before an event is fired, so that a menu opened by the container can take the mouse.
  if (GetCapture() == hwnd_) ReleaseCapture();
  const int pressed = pressed_;
  const bool pressedOnArrow = pressedOnArrow_;
  // The press is cleared before the tests below, so a release beside the button cancels it as
  // well.
  pressed_ = kNone;
  pressedOnArrow_ = false;
  RECT r{};
  if (pressed == kNone || !GetItemRect(pressed, &r) || !PtInRect(&r, POINT{x, y})) return;
  // Sets busy_ for the rest of the method and clears it on every return. The container may run a
  // menu or dialog inside the event, and the mouse handlers must not start a second command then.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(busy_);
  if (pressed == kMenuButton) {
    // The menu opens 6 pixels to the right of the button, at its top, in screen coordinates.
    POINT at{r.right + kMenuOffset, r.top};
    ClientToScreen(hwnd_, &at);
    document_->FireShortcutMenuRequired(menuKind_, at.x, at.y, kPaletteMenuAlignment);
    return;
  }
  if (pressed == kCloseButton) {
    Hide();
    return;
  }
  const PaletteItem& item = items_[static_cast<size_t>(pressed)];
  bool releasedOnArrow = false;
  HitTest(x, y, &releasedOnArrow);
  // A press on the arrow that ends on the main part fires nothing. A press on the main part fires
  // the main command wherever on the button it ends.
  if (pressedOnArrow && !releasedOnArrow) return;
  if (std::find(std::begin(kHidingCommands), std::end(kHidingCommands), item.command) !=
      std::end(kHidingCommands)) {
    Hide();
  }
  document_->FireStdFunction(pressedOnArrow ? item.dropDownCommand : item.command);
}

void CPopupCommand::OnMouseMove(int x, int y) {
  if (busy_) return;
  bool onArrow = false;
  const int hit = HitTest(x, y, &onArrow);
  if (hit != hot_ || onArrow != hotOnArrow_) InvalidateRect(hwnd_, nullptr, FALSE);
  // Leaves the arrow part out, so that moving between the two parts of one button repaints it but
  // does not send its guidance again.
  const bool changed = hit != hot_;
  hot_ = hit;
  hotOnArrow_ = onArrow;
  if (hot_ != kNone) {
    // Captured on hover too: moves outside the window still arrive, and the hot button is cleared
    // once the cursor leaves.
    if (GetCapture() != hwnd_) SetCapture(hwnd_);
    if (changed && hot_ != kMenuButton && hot_ != kCloseButton) {
      document_->FireStdFuncGuidance(items_[static_cast<size_t>(hot_)].command);
    }
  } else {
    // During a press the capture is kept, since the release has to come here.
    if (pressed_ == kNone && GetCapture() == hwnd_) ReleaseCapture();
    if (changed) document_->FireGuidance(kIdleGuidance);
  }
}

// Both timers are stopped when they fire, and the leave timer is set again only while it is still
// needed.
void CPopupCommand::OnTimer(UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (id == kLeaveTimer) {
    KillTimer(hwnd_, kLeaveTimer);
    RECT r{};
    GetWindowRect(hwnd_, &r);
    // The cursor may stray by kLeaveMargin pixels beyond the window before the palette closes.
    InflateRect(&r, kLeaveMargin, kLeaveMargin);
    if (PtInRect(&r, cursor)) {
      SetTimer(hwnd_, kLeaveTimer, kLeaveInterval, nullptr);
      return;
    }
    // Hide does not stop the timer; a palette it has closed must not come back as an icon here.
    if (!shown_) return;
    HideWindow();
    if (context_ == kHoverContext) {
      shown_ = false;
      // Without this the next Request would open the hover palette again at once; it stays closed
      // until SetContext takes another context.
      dismissedContext_ = context_;
      return;
    }
    // The other contexts shrink back to the icon and keep shown_, so resting on the icon opens the
    // window again.
    iconMode_ = true;
    DrawIcon();
    return;
  }
  if (id == kIconTimer) {
    KillTimer(hwnd_, kIconTimer);
    ScreenToClient(pane_->m_hWnd, &cursor);
    const RECT icon = GetIconRect();
    // Things may have changed during the interval, so the state and the cursor's position are
    // tested again before opening.
    if (!shown_ || IsWindowVisible(hwnd_) || GetCapture() || !PtInRect(&icon, cursor)) return;
    EraseIcon();
    // Has to precede Open, which does nothing in icon mode.
    iconMode_ = false;
    Open();
  }
}

LRESULT CPopupCommand::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the pointer given to CreateWindowExW; it is stored with the window so that
  // later messages find their palette.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* palette = reinterpret_cast<CPopupCommand*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // hwnd_ is set only after CreateWindowExW returns and is cleared before destruction, so messages
  // from both phases take the default path.
  if (!palette || palette->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return palette->HandleMessage(message, wParam, lParam);
}

LRESULT CPopupCommand::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The words are signed: with the mouse captured, a point left of or above the window is
  // negative. An x of -5 arrives as 0xFFFB and would read as 65531 without the cast.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  const int y = static_cast<int16_t>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the window; without it the system would keep sending WM_PAINT.
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnButtonDown(x, y);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(x, y);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(x, y);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

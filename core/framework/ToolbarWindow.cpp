// The toolbar window class: registration, the instance's life, items and
// the settings every message and the saved state share.
#include "ToolbarWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "PackedImage.h"
#include "ResourceModules.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"

namespace core::toolbar {

namespace {

// Zero until the first toolbar window is created; ToolbarProc registers the format in WM_NCCREATE.
UINT g_dataFormat = 0;

// System colour for each colour role, with the role as index. LoadImage maps greys and white to
// roles 1, 2 and 3, and RebuildBrushes draws with roles 5 and 6.
constexpr int kSysColorOfRole[16] = {
    COLOR_BTNFACE,      COLOR_BTNFACE,   COLOR_BTNSHADOW,    COLOR_BTNHIGHLIGHT,
    COLOR_WINDOWFRAME,  COLOR_BTNFACE,   COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
    COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNTEXT,      COLOR_GRAYTEXT,
    COLOR_BTNHIGHLIGHT, COLOR_GRAYTEXT,  COLOR_BTNFACE,      COLOR_BTNTEXT,
};

// Makes an 8 by 8 brush from one byte per row, the high bit being the leftmost pixel. A clear bit
// takes the first colour and a set bit the second, so 0x55 (01010101) starts with the first colour
// and alternates. The caller owns the brush; null means failure.
HBRUSH MakePatternBrush(HDC dc, COLORREF first, COLORREF second, const uint8_t rows[8]) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = 8;
  // A negative height makes the rows run from the top, so rows[0] is the top row.
  info.header.biHeight = -8;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = BI_RGB;
  const COLORREF c[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    info.colors[i] = RGBQUAD{GetBValue(c[i]), GetGValue(c[i]), GetRValue(c[i]), 0};
  }
  uint8_t bits[8 * 4]{};
  // Rows of a DIB are padded to four bytes, so each pattern byte starts its own group of four.
  for (int y = 0; y < 8; ++y) bits[y * 4] = rows[y];
  HDC screen = GetDC(nullptr);
  // Made compatible with the screen, not with dc: a fresh memory DC holds a monochrome bitmap, and
  // a bitmap made from it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  if (!bitmap) return nullptr;
  HGDIOBJ old = SelectObject(dc, bitmap);
  StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 8, 8, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                DIB_RGB_COLORS, SRCCOPY);
  // The bitmap must leave the DC before it is deleted below; the brush keeps its own copy of the
  // pattern.
  SelectObject(dc, old);
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush;
}

// A pointer-sized lParam read as a record pointer.
template <typename T>
T* Record(LPARAM lParam) {
  return reinterpret_cast<T*>(lParam);
}

}  // namespace

// Selects a palette for the life of the object. Without a DC or a palette nothing is selected, so
// callers can pass the null that Palette() returns when no palette is in use.
PaletteSelection::PaletteSelection(HDC dc, HPALETTE palette, bool background, bool realise)
    : dc_(dc) {
  if (!dc || !palette) return;
  old_ = SelectPalette(dc, palette, background ? TRUE : FALSE);
  if (old_ && realise) RealizePalette(dc);
}

PaletteSelection::~PaletteSelection() {
  // The old palette goes back as a background palette and is not realised, so leaving the scope
  // changes no screen colours.
  if (old_) SelectPalette(dc_, old_, TRUE);
}

UINT ToolbarDataFormat() { return g_dataFormat; }

// ---------------------------------------------------------------- items

ToolbarItem::~ToolbarItem() {
  // An item that has an owner takes its tool away as it dies, so the owner must still be usable at
  // that moment.
  if (owner) owner->RemoveTool(*this);
}

ToolbarItemInfo ToolbarItem::Info() const {
  ToolbarItemInfo info{};
  info.kind = kind;
  info.itemId = itemId;
  info.command = command;
  info.userValue = userValue;
  info.layoutFlags = layoutFlags;
  return info;
}

// Returns whether the rectangle changed; the tool's rectangle is updated only then.
bool ToolbarItem::SetRect(const RECT& r) {
  if (EqualRect(&rect, &r)) return false;
  rect = r;
  owner->UpdateToolRect(*this);
  return true;
}

int ToolbarItem::HitTest(POINT point) const { return PtInRect(&rect, point) ? 1 : 0; }

// Keeps the top left corner and sets the automatic size, except for a width or height that the
// layout flags mark as fixed.
void ToolbarItem::RecalcSize() {
  SIZE size = owner->AutoSize(*this);
  RECT r = rect;
  if (!(layoutFlags & kTblFixedWidth)) r.right = r.left + size.cx;
  if (!(layoutFlags & kTblFixedHeight)) r.bottom = r.top + size.cy;
  SetRect(r);
}

ToolbarButton::~ToolbarButton() {
  if (image) DeleteObject(image);
}

ToolbarButtonInfo ToolbarButton::ButtonInfo() const {
  ToolbarButtonInfo info{};
  info.item = Info();
  info.style = style;
  info.state = state;
  info.behaviour = behaviour;
  info.markKind = markKind;
  return info;
}

// The parts are split again even for an unchanged rectangle, because they also depend on the arrow
// size and on the side the arrow is on. The tool is updated only for a real change.
bool ToolbarButton::SetRect(const RECT& r) {
  bool changed = !EqualRect(&rect, &r);
  rect = r;
  SplitParts();
  if (changed) owner->UpdateToolRect(*this);
  return changed;
}

// Divides a split button so that both parts share one line of pixels. With a rectangle from 0 to
// 35 and an arrow size of 13, the main part is 0 to 23 and the arrow part 22 to 35, sharing column
// 22. The arrow size is cut to the button's own size, so the arrow part never starts outside it.
void ToolbarButton::SplitParts() {
  if (!IsSplit()) return;
  mainPart = rect;
  arrowPart = rect;
  if (owner->style & kTbsArrowBelow) {
    int n = std::min(owner->ArrowSize(), Height());
    mainPart.bottom = rect.bottom - n + 1;
    arrowPart.top = rect.bottom - n;
  } else {
    int n = std::min(owner->ArrowSize(), Width());
    mainPart.right = rect.right - n + 1;
    arrowPart.left = rect.right - n;
  }
}

// Gives 0 for a miss, 2 for the button or its main part and 3 for the arrow part. A plain item
// answers 1 instead, see ToolbarItem::HitTest.
int ToolbarButton::HitTest(POINT point) const {
  if (!PtInRect(&rect, point)) return 0;
  if (IsSplit() && PtInRect(&arrowPart, point) && !PtInRect(&mainPart, point)) return 3;
  if (IsSplit() && PtInRect(&arrowPart, point)) {
    // The shared pixel belongs to the arrow part.
    const bool below = (owner->style & kTbsArrowBelow) != 0;
    if ((below && point.y >= arrowPart.top) || (!below && point.x >= arrowPart.left)) return 3;
  }
  return 2;
}

// With fixed sizes the rectangle can stay the same while the arrow size changes, so the parts are
// split again in any case.
void ToolbarButton::RecalcSize() {
  ToolbarItem::RecalcSize();
  SplitParts();
}

// Takes over the bitmap and deletes the one held before. The cached size, which ContentSize reads,
// falls to 0 by 0 when there is no bitmap or it can't be queried.
void ToolbarButton::SetImage(HBITMAP bitmap) {
  if (image) DeleteObject(image);
  image = bitmap;
  imageWidth = imageHeight = 0;
  BITMAP info{};
  if (image && GetObjectW(image, sizeof(info), &info)) {
    imageWidth = info.bmWidth;
    imageHeight = info.bmHeight;
  }
}

// Loads the image for the toolbar's current image set. A button without bitmap names has nothing
// to load and succeeds; on failure the button keeps the image it had.
bool ToolbarButton::ReloadImage() {
  if (bitmapNames.empty()) return true;
  const int set = owner->currentImageSet;
  if (set >= static_cast<int>(bitmapNames.size())) return false;
  int w = 0, h = 0;
  HBITMAP loaded = owner->LoadImage(bitmapNames[set].Resource(), &w, &h);
  if (!loaded) return false;
  // A button whose image is a cell of a strip cuts it out here. With position 3 and cells 16 wide
  // the cut starts at x = 48; a negative position means the bitmap is used whole.
  if (stripPosition >= 0 && set < static_cast<int>(stripSizes.size())) {
    const SIZE cell = stripSizes[set];
    HBITMAP cut = owner->CutImage(loaded, stripPosition * cell.cx, cell.cx, cell.cy);
    // The strip was loaded just for this cut and is released whether or not the cut worked.
    DeleteObject(loaded);
    if (!cut) return false;
    loaded = cut;
  }
  SetImage(loaded);
  return true;
}

// ---------------------------------------------------------------- window

ToolbarWindow::ToolbarWindow(HWND hwnd) : window(hwnd) {
  colors.size = sizeof(ToolbarColorScheme);
  LoadSystemColors();
}

ToolbarWindow::~ToolbarWindow() {
  // Items go first, since their destructors call RemoveTool on this toolbar.
  items.clear();
  if (memoryDC) DeleteDC(memoryDC);
  if (maskDC) DeleteDC(maskDC);
  if (ditherBrush) DeleteObject(ditherBrush);
  if (hotDitherBrush) DeleteObject(hotDitherBrush);
  DropPalette();
  if (dragCursor && ownDragCursor) DestroyCursor(dragCursor);
}

// Reads the pointer that ToolbarProc keeps in the window's extra bytes. It is null before
// WM_NCCREATE has stored it and again once WM_NCDESTROY has cleared it.
ToolbarWindow* ToolbarWindow::FromWindow(HWND hwnd) {
  return reinterpret_cast<ToolbarWindow*>(GetWindowLongPtrW(hwnd, 0));
}

void ToolbarWindow::LoadSystemColors() {
  // Zero marks the system's colours; SetColors sets 1 for a caller's scheme.
  colors.flags = 0;
  for (int i = 0; i < 16; ++i) colors.colors[i] = GetSysColor(kSysColorOfRole[i]);
}

bool ToolbarWindow::RebuildBrushes() {
  static constexpr uint8_t kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  // Every second row is plain, so 16 of the 64 pixels take the second colour, against 32 in the
  // checker pattern.
  static constexpr uint8_t kSparse[8] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  PaletteSelection selected(memoryDC, Palette(), paletteBackground != 0, false);
  HBRUSH dither = MakePatternBrush(memoryDC, Color(5), Color(6), kChecker);
  HBRUSH hot = MakePatternBrush(memoryDC, Color(5), Color(6), kSparse);
  // Both new brushes must exist before the old pair is deleted; otherwise the toolbar keeps
  // painting with the pair it has.
  if (!dither || !hot) {
    if (dither) DeleteObject(dither);
    if (hot) DeleteObject(hot);
    return false;
  }
  if (ditherBrush) DeleteObject(ditherBrush);
  if (hotDitherBrush) DeleteObject(hotDitherBrush);
  ditherBrush = dither;
  hotDitherBrush = hot;
  return true;
}

void ToolbarWindow::RebuildImagesAndBrushes() {
  // Images first: the first 8-bit image may give the toolbar its palette,
  // through which the brushes are made.
  for (auto& item : items) {
    if (item->IsButton()) static_cast<ToolbarButton&>(*item).ReloadImage();
  }
  RebuildBrushes();
}

// Null when no palette is in use. Otherwise a halftone palette is made on first need, with
// ownPalette left at 0 so that LoadImage may later replace it with an image's palette.
HPALETTE ToolbarWindow::Palette() {
  if (!PaletteInUse()) return nullptr;
  if (!palette) {
    palette = CreateHalftonePalette(nullptr);
    ownPalette = 0;
  }
  return palette;
}

void ToolbarWindow::DropPalette() {
  if (palette) DeleteObject(palette);
  palette = nullptr;
  ownPalette = 0;
}

// Null for an index out of range, so callers can pass an index on unchecked.
ToolbarItem* ToolbarWindow::ItemAt(int index) const {
  return index >= 0 && index < Count() ? items[index].get() : nullptr;
}

ToolbarButton* ToolbarWindow::ButtonAt(int index) const {
  ToolbarItem* item = ItemAt(index);
  return item && item->IsButton() ? static_cast<ToolbarButton*>(item) : nullptr;
}

int ToolbarWindow::IndexOfItem(const ToolbarItem* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (items[i].get() == item) return i;
  }
  return -1;
}

int ToolbarWindow::IndexOfId(uint32_t id) const {
  for (int i = 0; i < Count(); ++i) {
    if (items[i]->itemId == id) return i;
  }
  return -1;
}

// Gives an id that is not 0 and that no current item has. If the counter is at 5 and ids 5 and 6
// are taken, it returns 7 and moves on to 8. The search matters once the counter has wrapped round
// or ids came from elsewhere.
uint32_t ToolbarWindow::NextItemId() {
  uint32_t id = nextItemId;
  while (id == 0 || IndexOfId(id) >= 0) ++id;
  nextItemId = id + 1;
  return id;
}

// Position -1 appends. Returns the new index, or -1 for a bad position or a record whose kind is
// not 2. Bits outside the kept masks are dropped without an error.
int ToolbarWindow::InsertButton(int position, const ToolbarButtonInfo& in) {
  if (position < -1 || position > Count() || in.item.kind != 2) return -1;
  auto button = std::make_unique<ToolbarButton>(this);
  button->layoutFlags = in.item.layoutFlags & kTblKeptMask;
  button->command = in.item.command;
  button->userValue = in.item.userValue;
  button->style = in.style & kTbbKeptMask;
  button->state = in.state & kTbstKeptMask;
  button->behaviour = in.behaviour & 0xFF;
  // An unknown mark kind is taken as 0 instead of refusing the button.
  button->markKind = in.markKind > 2 ? 0 : in.markKind;
  // The triangle is kept only together with the drop-down style, and a button that starts checked
  // always gets the check style.
  if (!(button->style & kTbbDropDown)) button->style &= ~kTbbTriangle;
  if (button->state & kTbstChecked) button->style |= kTbbCheck;
  // SetStyle sets and clears the same bit on existing buttons when the flat style changes; a new
  // button must start in step with them.
  if (!(style & kTbsFlat)) button->hotFlags = 0x8000;
  return InsertNew(position, std::move(button));
}

int ToolbarWindow::InsertItem(int position, const ToolbarItemInfo& in) {
  if (position < -1 || position > Count() || in.kind != 1) return -1;
  auto item = std::make_unique<ToolbarItem>(this, 1);
  item->layoutFlags = in.layoutFlags & kTblKeptMask;
  item->command = in.command;
  item->userValue = in.userValue;
  return InsertNew(position, std::move(item));
}

// Shared end of both inserts. The id, the place and the tool are settled before the item joins the
// list, so NextItemId and PlaceNewItem see only the older items. The list holds pointers, so its
// growth doesn't move items that hotItem, pressedItem and the like point at.
int ToolbarWindow::InsertNew(int position, std::unique_ptr<ToolbarItem> item) {
  if (position < -1 || position > Count()) return -1;
  if (position == -1) position = Count();
  item->itemId = NextItemId();
  PlaceNewItem(*item, position);
  AddTool(*item);
  items.insert(items.begin() + position, std::move(item));
  Invalidate();
  return position;
}

// Returns false for a bad index and for the source of an open flyout that has not been applied.
bool ToolbarWindow::DeleteItem(int index) {
  ToolbarItem* item = ItemAt(index);
  if (!item) return false;
  if (item == flyoutSource && flyoutOpen && !flyoutApplied) return false;
  // Every raw pointer to the item must be dropped before the erase below destroys it. The press
  // and the hot state are ended through their own methods while the item still exists.
  if (item == pressedItem) CancelPress();
  if (item == hotItem) SetHotItem(nullptr);
  if (item == holdItem) holdItem = nullptr;
  if (item == draggedItem) draggedItem = nullptr;
  if (item == highlightedItem) highlightedItem = nullptr;
  if (item == flyoutSource) flyoutSource = nullptr;
  items.erase(items.begin() + index);
  Invalidate();
  return true;
}

void ToolbarWindow::DeleteAllItems() {
  // Deletes from the end, so no item has to move. A refused deletion leaves the count as it was,
  // and the next turn of the loop tries the same item again.
  while (Count() > 0) {
    if (!DeleteItem(Count() - 1)) {
      // The flyout's source stays until the flyout is done; take it anyway
      // when the whole list goes.
      flyoutApplied = true;
    }
  }
}

// ---------------------------------------------------------------- sizes

int ToolbarWindow::SpacingH() const {
  // A negative setting means automatic, worked out from the button size: a width of 23 gives 46 /
  // 10 = 4. The lower limit keeps a gap with small buttons. The other gaps below follow the same
  // pattern.
  return spacing[0] >= 0 ? spacing[0] : std::max(2 * buttonCx / 10, 1);
}
int ToolbarWindow::SpacingV() const {
  return spacing[1] >= 0 ? spacing[1] : std::max(buttonCy / 10, 1);
}
int ToolbarWindow::GroupGapH() const {
  return groupGap[0] >= 0 ? groupGap[0] : std::max(2 * buttonCx / 5, 2);
}
int ToolbarWindow::GroupGapV() const {
  return groupGap[1] >= 0 ? groupGap[1] : std::max(buttonCy / 5, 2);
}
int ToolbarWindow::ArrowSize() const {
  if (dropArrowSize >= 0) return dropArrowSize;
  const int a = (style & kTbsArrowBelow) ? buttonCy : buttonCx;
  // Makes a split button about one and a half times as long as a plain one. For a = 23 this is 35
  // - 23 + 1 = 13, and AutoSize then gives 23 + 13 - 1 = 35.
  return (3 * a + 1) / 2 - a + 1;
}
int ToolbarWindow::CornerMarkSize() const {
  return cornerMarkSize >= 0 ? cornerMarkSize : std::max(std::min(buttonCx, buttonCy) / 6, 2);
}
RECT ToolbarWindow::TextMargins() const {
  const int automatic = buttonCy / 10;
  RECT r = textMargins;
  // Each side is automatic on its own, so a caller can fix one margin and leave the others to
  // follow the button height.
  for (LONG* v : {&r.left, &r.top, &r.right, &r.bottom}) {
    if (*v < 0) *v = automatic;
  }
  return r;
}

SIZE ToolbarWindow::AutoSize(const ToolbarItem& item) const {
  if (item.IsButton() && static_cast<const ToolbarButton&>(item).IsSplit()) {
    // One less than the sum, because the main part and the arrow part share a line of pixels.
    if (style & kTbsArrowBelow) return SIZE{buttonCx, buttonCy + ArrowSize() - 1};
    return SIZE{buttonCx + ArrowSize() - 1, buttonCy};
  }
  return SIZE{buttonCx, buttonCy};
}

// ---------------------------------------------------------------- notices

LRESULT ToolbarWindow::Notify(UINT code, int index, void* record) {
  if (!notifyWindow || !IsWindow(notifyWindow)) return 0;
  auto* header = static_cast<ToolbarNotifyHeader*>(record);
  header->hdr.hwndFrom = window;
  header->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
  header->hdr.code = code;
  header->index = index;
  return SendMessageW(notifyWindow, WM_NOTIFY, header->hdr.idFrom,
                      reinterpret_cast<LPARAM>(record));
}

// Without an item the receiver gets index -1 and a zeroed record.
LRESULT ToolbarWindow::NotifyItem(UINT code, const ToolbarItem* item) {
  ToolbarItemNotify record{};
  if (item) record.info = item->Info();
  return Notify(code, item ? IndexOfItem(item) : -1, &record);
}

void ToolbarWindow::Invalidate(bool erase) const { InvalidateRect(window, nullptr, erase); }

// With now set, the window paints before the call returns; otherwise the item waits for the next
// paint.
void ToolbarWindow::RepaintItem(const ToolbarItem& item, bool now) const {
  InvalidateRect(window, &item.rect, FALSE);
  if (now) UpdateWindow(window);
}

// ---------------------------------------------------------------- settings

bool ToolbarWindow::SetStyle(uint32_t value) {
  value &= kTbsKeptMask;
  const uint32_t changed = value ^ style;
  // Comes first because registering the drop target can fail, and then the toolbar must keep its
  // old style untouched.
  if (changed & kTbsAcceptDrops) {
    if (value & kTbsAcceptDrops) {
      if (!RegisterDropTarget()) return false;
    } else {
      RevokeDropTarget();
    }
  }
  style = value;
  if (changed & kTbsFlat) {
    if (style & kTbsFlat) {
      // The lookup is done once, at the first switch to flat; a function that isn't found leaves a
      // null pointer and isn't searched for again.
      if (!trackLookedUp) {
        trackLookedUp = true;
        // The window library is always loaded; it is found, not loaded.
        user32Module = GetModuleHandleA("USER32.DLL");
        if (user32Module) {
          trackMouseEvent = reinterpret_cast<TrackMouseEventProc>(
              GetProcAddress(user32Module, "TrackMouseEvent"));
        }
      }
      for (auto& item : items) {
        if (item->IsButton()) static_cast<ToolbarButton&>(*item).hotFlags &= ~0x8000;
      }
    } else {
      // The hot item is let go when the toolbar stops being flat.
      SetHotItem(nullptr);
      for (auto& item : items) {
        if (item->IsButton()) static_cast<ToolbarButton&>(*item).hotFlags |= 0x8000;
      }
    }
  }
  // The arrow has moved between the side and the bottom, which changes both the size and the parts
  // of split buttons; other items keep theirs.
  if (changed & kTbsArrowBelow) {
    for (auto& item : items) {
      if (item->IsButton() && static_cast<ToolbarButton&>(*item).IsSplit()) item->RecalcSize();
    }
  }
  if (changed) Invalidate();
  return true;
}

// Refuses sizes below 7. The automatic gaps, margins and arrow size derive from the button size,
// so the items are measured again after both values are set.
bool ToolbarWindow::SetButtonSize(int cx, int cy) {
  if (cx < 7 || cy < 7) return false;
  if (cx == buttonCx && cy == buttonCy) return true;
  buttonCx = cx;
  buttonCy = cy;
  for (auto& item : items) item->RecalcSize();
  Invalidate();
  return true;
}

// Allowed only while the toolbar is empty: SetButtonBitmaps demands one name per image set, and a
// later change would leave existing buttons with too few or too many.
bool ToolbarWindow::SetImageSetCount(int count) {
  if (count < 1 || Count() > 0) return false;
  imageSetCount = count;
  if (currentImageSet >= count) currentImageSet = 0;
  return true;
}

bool ToolbarWindow::SetImageSet(int set) {
  if (set < 0 || set >= imageSetCount) return false;
  if (set == currentImageSet) return true;
  currentImageSet = set;
  for (auto& item : items) {
    // The result is not looked at: a button whose image can't be loaded keeps the one from the
    // previous set.
    if (item->IsButton()) static_cast<ToolbarButton&>(*item).ReloadImage();
  }
  Invalidate();
  return true;
}

namespace {
// Settings accept -1 for automatic and anything from 0 up as a fixed value.
bool AutoOrNonNegative(int v) { return v >= -1; }
}  // namespace

bool ToolbarWindow::SetSpacing(int h, int v) {
  // Both values are checked before either is stored, so a refused call changes nothing.
  if (!AutoOrNonNegative(h) || !AutoOrNonNegative(v)) return false;
  if (spacing[0] != h || spacing[1] != v) {
    spacing[0] = h;
    spacing[1] = v;
    Invalidate();
  }
  return true;
}

bool ToolbarWindow::SetGroupGap(int h, int v) {
  if (!AutoOrNonNegative(h) || !AutoOrNonNegative(v)) return false;
  if (groupGap[0] != h || groupGap[1] != v) {
    groupGap[0] = h;
    groupGap[1] = v;
    Invalidate();
  }
  return true;
}

bool ToolbarWindow::SetArrowSize(int size) {
  if (!AutoOrNonNegative(size)) return false;
  if (size != dropArrowSize) {
    dropArrowSize = size;
    for (auto& item : items) {
      // Only split buttons have an arrow part, so only their size depends on this setting.
      if (item->IsButton() && static_cast<ToolbarButton&>(*item).IsSplit()) item->RecalcSize();
    }
    Invalidate();
  }
  return true;
}

bool ToolbarWindow::SetTextMargins(const RECT& m) {
  for (LONG v : {m.left, m.top, m.right, m.bottom}) {
    if (!AutoOrNonNegative(v)) return false;
  }
  if (!EqualRect(&m, &textMargins)) {
    textMargins = m;
    Invalidate();
  }
  return true;
}

bool ToolbarWindow::SetBorder(int edges, int borderStyleValue) {
  // Only the four low bits count as edges, and a border style outside 0 to 3 becomes 0. Bad values
  // are corrected here, so the call always succeeds.
  edges &= 0xF;
  if (borderStyleValue > 3 || borderStyleValue < 0) borderStyleValue = 0;
  if (edges != borderEdges || borderStyleValue != borderStyle) {
    borderEdges = static_cast<uint16_t>(edges);
    borderStyle = static_cast<uint16_t>(borderStyleValue);
    FrameChanged();
  }
  return true;
}

bool ToolbarWindow::SetMargins(const RECT& m) {
  // Margins are taken as they are, with no range check, and an unchanged rectangle causes no work.
  if (!EqualRect(&m, &margins)) {
    margins = m;
    FrameChanged();
  }
  return true;
}

bool ToolbarWindow::SetCornerMarkSize(int size) {
  if (!AutoOrNonNegative(size)) return false;
  if (size != cornerMarkSize) {
    cornerMarkSize = size;
    Invalidate();
  }
  return true;
}

bool ToolbarWindow::SetDragThreshold(int pixels) {
  if (pixels < 0) return false;
  dragThreshold = pixels;
  return true;
}

bool ToolbarWindow::SetHoldDelay(int ms) {
  if (ms < 0) return false;
  holdDelay = ms;
  return true;
}

// A null scheme goes back to the system's colours. A scheme whose size field is too small is
// refused before anything is copied from it.
bool ToolbarWindow::SetColors(const ToolbarColorScheme* scheme) {
  if (scheme && scheme->size < sizeof(ToolbarColorScheme)) return false;
  if (scheme) {
    colors.flags = 1;
    std::memcpy(colors.colors, scheme->colors, sizeof(colors.colors));
  } else {
    LoadSystemColors();
  }
  // Loaded images have the scheme's colours already mapped into them, so a repaint alone would
  // still show the old ones; they must be loaded anew.
  RebuildImagesAndBrushes();
  Invalidate();
  return true;
}

// ---------------------------------------------------------------- images

HMODULE ToolbarWindow::ModuleFor(LPCSTR name, LPCSTR type) const {
  // A resource module set on the toolbar is used without a search, even if it lacks the resource.
  return resourceModule ? resourceModule : FindResourceModule(name, type);
}

// Loads a bitmap resource and maps its greys and white to the toolbar's colours. Returns a
// screen-compatible bitmap that the caller owns, or null; width and height are set only on success
// and may be null. It draws in memoryDC, so that DC must exist.
HBITMAP ToolbarWindow::LoadImage(LPCSTR name, int* width, int* height) {
  const LPCSTR type = MAKEINTRESOURCEA(kResourceTypeBitmap);
  HMODULE module = ModuleFor(name, type);
  DWORD size = 0;
  const auto* raw = static_cast<const uint8_t*>(GetRawResource(module, name, type, &size));
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(raw, size);
  if (!layout) return nullptr;
  const BITMAPINFOHEADER& header = layout->header;
  // Only images with a colour table can be mapped, and of these just uncompressed 4-bit and 8-bit
  // ones are taken.
  if (header.biBitCount != 4 && header.biBitCount != 8) return nullptr;
  if (header.biCompression != BI_RGB || header.biWidth > 0x7FFF || header.biHeight > 0x7FFF ||
      header.biHeight < -0x7FFF) {
    return nullptr;
  }
  const auto colorCount = static_cast<uint32_t>(layout->colours);
  const size_t tableEnd = layout->bitsOffset;
  // The height is negative for an image stored from the top; the drawing size needs its absolute
  // value.
  const int64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  // The colour table is mapped on a copy: grey, light grey and white take
  // the shadow, face and highlight colours.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  std::memcpy(info.data(), &header, sizeof(header));
  // The copy has a plain BITMAPINFOHEADER even if the resource's header is longer, so its size
  // field must say so for GDI to find the table right behind it.
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = sizeof(BITMAPINFOHEADER);
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biClrUsed = colorCount;
  auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  // In the resource the table follows a header of biSize bytes, which may be longer than the one
  // in the copy.
  std::memcpy(table, raw + header.biSize, colorCount * 4);
  for (uint32_t i = 0; i < colorCount; ++i) {
    RGBQUAD& q = table[i];
    int role = -1;
    if (q.rgbRed == 128 && q.rgbGreen == 128 && q.rgbBlue == 128) role = 2;
    if (q.rgbRed == 192 && q.rgbGreen == 192 && q.rgbBlue == 192) role = 1;
    if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255) role = 3;
    if (role >= 0) {
      const COLORREF c = Color(role);
      // RGBQUAD stores blue first, so the parts of the COLORREF are put in that order.
      q = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
  }
  const int w = header.biWidth;
  const int h = static_cast<int>(rows);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  if (!bitmap) return nullptr;
  // An 8-bit image on a palette screen is drawn through a palette of its
  // mapped colours, which becomes the toolbar's when it has none of its own.
  HPALETTE imagePalette = nullptr;
  if (header.biBitCount == 8 && paletteDevice) imagePalette = PaletteOfTable(table, colorCount);
  HGDIOBJ old = SelectObject(memoryDC, bitmap);
  {
    // The inner block ends the selection before the palette is deleted or handed to the toolbar
    // below.
    PaletteSelection selected(memoryDC, imagePalette, false, false);
    StretchDIBits(memoryDC, 0, 0, w, h, 0, 0, w, h, raw + tableEnd,
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  }
  // A bitmap can be selected into only one DC at a time; it must be free again for CutImage or for
  // painting.
  SelectObject(memoryDC, old);
  if (imagePalette && PaletteInUse() && !ownPalette) {
    // A halftone palette from Palette() gives way to the image's. After that ownPalette is 1, and
    // the palettes of later images are deleted.
    DropPalette();
    palette = imagePalette;
    ownPalette = 1;
  } else if (imagePalette) {
    DeleteObject(imagePalette);
  }
  if (width) *width = w;
  if (height) *height = h;
  return bitmap;
}

// Copies one cell out of a strip into a new bitmap that the caller owns; the strip stays the
// caller's too. The cell must lie wholly inside: in a strip 64 wide, a cell 16 wide may start at
// 48 but not at 49.
HBITMAP ToolbarWindow::CutImage(HBITMAP strip, int x, int cx, int cy) {
  BITMAP info{};
  if (!strip || !GetObjectW(strip, sizeof(info), &info)) return nullptr;
  if (cx < 1 || cy < 1 || x < 0 || x + cx > info.bmWidth || cy > info.bmHeight) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP cell = CreateCompatibleBitmap(screen, cx, cy);
  ReleaseDC(nullptr, screen);
  if (!cell) return nullptr;
  // The strip and the cell need a DC each, so maskDC serves as the source here.
  HGDIOBJ oldSource = SelectObject(maskDC, strip);
  HGDIOBJ oldCell = SelectObject(memoryDC, cell);
  BitBlt(memoryDC, 0, 0, cx, cy, maskDC, x, 0, SRCCOPY);
  SelectObject(memoryDC, oldCell);
  SelectObject(maskDC, oldSource);
  return cell;
}

// Needs exactly one name per image set. All of them are looked up first, so a missing resource
// shows now and not at a later switch of sets, but only the current set's bitmap is loaded. The
// button is changed only after everything has succeeded.
bool ToolbarWindow::SetButtonBitmaps(ToolbarButton& button, const std::vector<BitmapName>& names) {
  if (static_cast<int>(names.size()) != imageSetCount) return false;
  const LPCSTR type = MAKEINTRESOURCEA(kResourceTypeBitmap);
  for (const BitmapName& name : names) {
    if (!FindResourceA(ModuleFor(name.Resource(), type), name.Resource(), type)) return false;
  }
  int w = 0, h = 0;
  HBITMAP loaded = LoadImage(names[currentImageSet].Resource(), &w, &h);
  if (!loaded) return false;
  button.bitmapNames = names;
  button.stripSizes.clear();
  // These bitmaps are whole images, so any earlier strip position is cleared, or ReloadImage would
  // cut a cell out of them.
  button.stripPosition = -1;
  button.SetImage(loaded);
  RepaintItem(button, false);
  return true;
}

bool ToolbarWindow::LoadString(UINT id, std::string& out, int bufferSize) const {
  HMODULE module = resourceModule
                       ? resourceModule
                       : FindResourceModule(static_cast<WORD>(6), static_cast<WORD>(id / 16 + 1));
  std::vector<char> buffer(bufferSize, 0);
  const int length = LoadStringA(module, id, buffer.data(), bufferSize);
  // A string that is missing and one that is empty both count as not found, and out keeps its
  // value.
  if (length <= 0) return false;
  out.assign(buffer.data(), length);
  return true;
}

bool ToolbarWindow::SetButtonText(ToolbarButton& button, const char* textOrId) {
  if (!textOrId) return false;
  // A pointer whose value fits in 16 bits is a string id, not a text. The string must load before
  // the button changes; the 256-byte buffer leaves room for 255 and the end mark.
  if (IS_INTRESOURCE(textOrId)) {
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(textOrId));
    std::string loaded;
    if (!LoadString(id, loaded, 256)) return false;
    button.text = loaded;
    button.textId = id;
    button.textField = -1;
  } else {
    // A text given as a string is kept by value: the saved state then
    // stores the text itself.
    button.text = textOrId;
    button.textId = 0;
    button.textField = -1;
  }
  RepaintItem(button, false);
  return true;
}

// Measures with the toolbar's font, or with the DC's default font when none is set. A text that
// can't be converted is measured as empty.
SIZE ToolbarWindow::TextExtent(const std::string& text) const {
  SIZE size{};
  HDC dc = GetDC(window);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  std::u16string wide = win::AnsiToWide(text).value_or(u"");
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

// Size of the image and text together, without the button's frame. An image of 16 by 16 with a
// text of 40 by 13 and margins of 2 gives 60 by 16 with the text on the right and 40 by 33 with it
// below. Margins count only when both are shown.
bool ToolbarWindow::ContentSize(const ToolbarButton& button, SIZE* size) const {
  const bool image = (button.style & kTbbImage) != 0;
  const bool text = (button.style & kTbbText) != 0;
  SIZE imageSize{button.imageWidth, button.imageHeight};
  SIZE textSize = text ? TextExtent(button.text) : SIZE{};
  const RECT m = TextMargins();
  if (image && text) {
    if (style & kTbsTextRight) {
      *size =
          SIZE{imageSize.cx + m.left + m.right + textSize.cx, std::max(imageSize.cy, textSize.cy)};
    } else {
      *size =
          SIZE{std::max(imageSize.cx, textSize.cx), imageSize.cy + m.top + m.bottom + textSize.cy};
    }
  } else if (image) {
    *size = imageSize;
  } else if (text) {
    *size = textSize;
  } else {
    *size = SIZE{0, 0};
  }
  return true;
}

// ---------------------------------------------------------------- procedure

namespace {

// Ties a ToolbarWindow to its window: WM_NCCREATE makes and stores it, WM_NCDESTROY deletes it,
// and the messages between go to its WindowProc.
LRESULT ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (g_dataFormat == 0) g_dataFormat = RegisterClipboardFormatA(kToolbarDataFormat);
    // Held by a unique_ptr until the window has it, so each early FALSE below frees the object and
    // also stops the window's creation.
    auto instance = std::make_unique<ToolbarWindow>(hwnd);
    HDC screen = GetDC(nullptr);
    instance->paletteDevice = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) ? 1 : 0;
    ReleaseDC(nullptr, screen);
    instance->notifyWindow = cs->hwndParent;
    const auto* params = static_cast<const ToolbarCreateParams*>(cs->lpCreateParams);
    // Only a parameter block with the right tag makes this a flyout. Its notices go to the window
    // named there, or to the parent if that window doesn't exist.
    if (params && params->tag == kToolbarBlockTag) {
      instance->isFlyout = 1;
      if (IsWindow(params->notifyWindow)) instance->notifyWindow = params->notifyWindow;
    }
    instance->memoryDC = CreateCompatibleDC(nullptr);
    instance->maskDC = CreateCompatibleDC(nullptr);
    if (!instance->memoryDC || !instance->maskDC || !instance->RebuildBrushes()) return FALSE;
    // SetWindowLongPtrW returns the previous value, which is 0 for a new window, so only the last
    // error tells success from failure. It has to be cleared first.
    SetLastError(0);
    if (SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(instance.get())) == 0 &&
        GetLastError() != 0) {
      return FALSE;
    }
    // From here on the window owns the object, and WM_NCDESTROY deletes it.
    instance.release();
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ToolbarWindow* self = ToolbarWindow::FromWindow(hwnd);
  // Messages that arrive before WM_NCCREATE or after the slot is cleared find no object and get
  // the default handling.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The slot is cleared first, so a message sent while the items and the object go away can't
    // reach a toolbar that is half taken down.
    SetWindowLongPtrW(hwnd, 0, 0);
    self->DeleteAllItems();
    delete self;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->WindowProc(message, wParam, lParam);
}

}  // namespace

// Can be called before every window creation: a class already registered with this procedure is
// left alone and counts as success.
BOOL RegisterToolbarClassIn(HINSTANCE moduleInstance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(moduleInstance, kToolbarClassName, &existing)) {
    if (existing.lpfnWndProc == ToolbarProc) return TRUE;
    // Registered by an earlier load of this library, whose procedure is
    // gone with it: the class is made anew with this load's.
    UnregisterClassW(kToolbarClassName, moduleInstance);
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = ToolbarProc;
  // Room for the one pointer that FromWindow reads at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = moduleInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kToolbarClassName;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace core::toolbar

BOOL RegisterToolbarClass(HINSTANCE moduleInstance) {
  return core::toolbar::RegisterToolbarClassIn(moduleInstance);
}

// ---------------------------------------------------------------- wrapper

IMPLEMENT_DYNAMIC(CBxToolBarCtrl, CWnd)

CBxToolBarCtrl::~CBxToolBarCtrl() {
  // The window is destroyed while this object is still whole.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CBxToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterToolbarClass(AfxGetInstanceHandle())) return FALSE;
  return CreateEx(0, kToolbarClassName, nullptr, style, rect, parent, id);
}

// Packs the arguments into a record for the toolbar window. Position -1 appends, and the toolbar's
// own checks decide on the masks and the kind.
int CBxToolBarCtrl::InsertButton(UINT command, WORD layoutFlags, WORD style, WORD state,
                                 WORD behaviour, WORD markKind, DWORD userValue, int position) {
  ToolbarButtonInfo info{};
  info.item.kind = 2;
  info.item.command = command;
  info.item.userValue = userValue;
  info.item.layoutFlags = layoutFlags;
  info.style = style;
  info.state = state;
  info.behaviour = behaviour;
  info.markKind = markKind;
  return static_cast<int>(SendMessage(BFXTB_INSERTBUTTON, static_cast<WPARAM>(position),
                                      reinterpret_cast<LPARAM>(&info)));
}

int CBxToolBarCtrl::InsertItem(WORD layoutFlags, DWORD userValue, int position) {
  ToolbarItemInfo info{};
  info.kind = 1;
  info.userValue = userValue;
  info.layoutFlags = layoutFlags;
  return static_cast<int>(SendMessage(BFXTB_INSERTITEM, static_cast<WPARAM>(position),
                                      reinterpret_cast<LPARAM>(&info)));
}

BOOL CBxToolBarCtrl::SetButtonBitmaps(int index, int count, const char* const* names) {
  ToolbarBitmapList list{static_cast<uint32_t>(count), names};
  return static_cast<BOOL>(SendMessage(BFXTB_SETBUTTONBITMAPS, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(&list)));
}

// Passes numeric ids through the list of names in their pointer form. The vector only has to live
// until SendMessage returns.
BOOL CBxToolBarCtrl::SetButtonBitmapIds(int index, int count, const WORD* ids) {
  std::vector<const char*> names(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) names[i] = MAKEINTRESOURCEA(ids[i]);
  return SetButtonBitmaps(index, count, names.data());
}

int CBxToolBarCtrl::FindCommand(UINT command, UINT max, int* indices) {
  ToolbarFindCommand record{max, indices};
  // With no room for indices the message goes out with a null lParam instead of a record that has
  // nowhere to write.
  const bool none = max == 0 || indices == nullptr;
  return static_cast<int>(
      SendMessage(BFXTB_FINDCOMMAND, command, none ? 0 : reinterpret_cast<LPARAM>(&record)));
}

BOOL CBxToolBarCtrl::CreateToolTip(DWORD style) {
  return static_cast<BOOL>(
      SendMessage(BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(AfxGetInstanceHandle()), style));
}

HWND CBxToolBarCtrl::CreateFlyout(UINT controlId) {
  // The request can sit on the stack, because SendMessage returns only after the toolbar has
  // handled it.
  ToolbarFlyoutRequest request{AfxGetInstanceHandle(), controlId};
  return reinterpret_cast<HWND>(
      SendMessage(BFXTB_CREATEFLYOUT, 0, reinterpret_cast<LPARAM>(&request)));
}

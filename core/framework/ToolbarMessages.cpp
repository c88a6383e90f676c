// The toolbar's message protocol: the standard messages it answers and its
// private messages. Every private message checks its index, record and
// ranges first and answers its failure value without side effects.
#include <algorithm>
#include <cstring>

#include "ToolbarWindow.h"
#include "win/Dialog.h"
#include "win/MouseTracking.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zemalib/Zema.h"

namespace core::toolbar {

namespace {

// The pointer is used as the sender gave it, so it must be valid in this process. A zero lParam
// becomes a null pointer, which handlers test before they read or write through it.
template <typename T>
T* Rec(LPARAM lParam) {
  return reinterpret_cast<T*>(lParam);
}

// Going through intptr_t keeps the sign, so a sender that passes -1 as WPARAM gets -1 here and not
// a large positive index.
int Index(WPARAM wParam) { return static_cast<int>(static_cast<intptr_t>(wParam)); }
// The low word is read as signed: 0xFFFF becomes -1, which lets BFXTB_CHECKBUTTON refuse it as
// below its range.
short SignedLow(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }

// The text of a button with a tab-separated field of it; false when the
// field lies beyond the last one.
bool TextField(const std::string& all, int field, std::string* out) {
  if (field < 0) return false;
  size_t start = 0;
  // Each pass steps over one tab. For "Open\tOpen file\tCtrl+O" and field 1, start becomes 5, the
  // next tab is at 14, and the nine characters between give "Open file". Running out of tabs here
  // means the field does not exist.
  for (int k = 0; k < field; ++k) {
    size_t tab = all.find('\t', start);
    if (tab == std::string::npos) return false;
    start = tab + 1;
  }
  // The last field has no closing tab and runs to the end of the string. Two adjacent tabs enclose
  // an empty field, which still counts as found.
  size_t end = all.find('\t', start);
  *out = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

}  // namespace

// Mouse messages are split off first; the rest goes through one switch, where most cases decode
// the parameters and hand over to a member function. The index is decoded from wParam up front for
// whatever message arrives, so it means something only in cases that take an index. ItemAt and
// ButtonAt results are tested for null before use. The two command messages send the index
// messages back through this procedure.
LRESULT ToolbarWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The range ends at the middle button's double click, so wheel and extra button messages fall
  // through to the switch and its default. OnMouse gives no answer of its own here: the result is
  // that of DefWindowProcW.
  if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
    RelayToToolTip(message, wParam, lParam);
    OnMouse(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  const int index = Index(wParam);
  switch (message) {
    case WM_CREATE:
      // Answering -1 to WM_CREATE makes Windows destroy the window, and the creating call returns
      // null.
      if (!ZemaAssociate(window, nullptr)) return -1;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
      // The window can be a flyout itself or the owner of an open one, so both roles are ended
      // here, while the window handle still exists.
      if (isFlyout && tracking && !finished) FinishFlyout(-1);
      if (flyoutOpen && !flyoutApplied) CancelFlyout();
      SetHotItem(nullptr);
      RevokeDropTarget();
      DestroyToolTip();
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCCALCSIZE:
      return OnNcCalcSize(wParam, lParam);
    case WM_NCPAINT:
      OnNcPaint();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      // A nonzero answer tells Windows that the background is done, so nothing is erased before
      // WM_PAINT and OnPaint has to cover the whole area itself.
      return 1;
    case WM_SETFONT:
      // Only the handle is stored. Under the WM_SETFONT convention the font still belongs to the
      // sender, who must keep it alive while the toolbar uses it.
      font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font);
    case WM_SYSCOLORCHANGE:
      // With bit 0 of colors.flags set, the current scheme stays as it is when the system colours
      // change. Otherwise the colours are reloaded before the images and brushes are rebuilt.
      if (!(colors.flags & 1)) {
        LoadSystemColors();
        RebuildImagesAndBrushes();
        Invalidate();
      }
      return 0;
    case WM_DISPLAYCHANGE: {
      HDC screen = GetDC(nullptr);
      const uint16_t device = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) ? 1 : 0;
      ReleaseDC(nullptr, screen);
      // Only a switch between a palette display and a non-palette one matters here. A mere change
      // of resolution leaves the palette, images and brushes alone.
      if (device != paletteDevice) {
        paletteDevice = device;
        DropPalette();
        RebuildImagesAndBrushes();
        FrameChanged();
        Invalidate();
      }
      return 0;
    }
    case WM_NOTIFY:
      return OnNotify(Rec<const NMHDR>(lParam));
    case WM_KEYDOWN:
      // A flyout counts as pending while it is open and not yet applied. Outside that state Escape
      // gets default handling.
      if (wParam == VK_ESCAPE && flyoutOpen && !flyoutApplied) {
        CancelFlyout();
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      // While a flyout is open Enter and Escape belong to it (its owner ends
      // the flyout), not to the dialog's default and cancel buttons.
      if (flyoutOpen && !flyoutApplied) return DLGC_WANTALLKEYS;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_KILLFOCUS:
      // This tests flyoutSelected, not flyoutApplied as the other cases do: once a selection has
      // been made, losing the focus no longer cancels the flyout.
      if (flyoutOpen && !flyoutSelected) CancelFlyout();
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (isFlyout && tracking && !finished) {
        // For WM_CAPTURECHANGED lParam is the window that gains the capture. If that is this
        // window, nothing was lost and tracking goes on. WM_CANCELMODE carries no such handle, so
        // the message is tested first.
        if (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != window) FinishFlyout(-1);
      }
      if (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != window) {
        if (pressedItem) CancelPress();
        if (holdItem) {
          // The timer is stopped together with clearing holdItem, so that no hold timer keeps
          // running without an item to act on.
          KillTimer(window, kToolbarHoldTimer);
          holdItem = nullptr;
        }
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kToolbarHotTimer || wParam == kToolbarHoldTimer) {
        OnTimer(wParam);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_MOUSELEAVE:
      SetHotItem(nullptr);
      return 0;

    case BFXTB_INSERTBUTTON: {
      const auto* info = Rec<const ToolbarButtonInfo>(lParam);
      return info ? InsertButton(index, *info) : -1;
    }
    case BFXTB_INSERTITEM: {
      const auto* info = Rec<const ToolbarItemInfo>(lParam);
      return info ? InsertItem(index, *info) : -1;
    }
    case BFXTB_GETBUTTONSIZE:
      // The answer is 0 with or without a record, so the caller cannot learn from it whether the
      // sizes were written.
      if (auto* out = Rec<int32_t>(lParam)) {
        out[0] = buttonCx;
        out[1] = buttonCy;
      }
      return 0;
    case BFXTB_SETBUTTONSIZE: {
      const auto* in = Rec<const int32_t>(lParam);
      // The && tests the pointer before it is read and turns the setter's result into a plain 1 or
      // 0.
      return in && SetButtonSize(in[0], in[1]);
    }
    case BFXTB_SETIMAGESETCOUNT:
      return SetImageSetCount(index);
    case BFXTB_GETIMAGESETCOUNT:
      return imageSetCount;
    case BFXTB_SETIMAGESET:
      return SetImageSet(index);
    case BFXTB_GETIMAGESET:
      return currentImageSet;
    case BFXTB_SETBUTTONBITMAPS: {
      ToolbarButton* button = ButtonAt(index);
      const auto* list = Rec<const ToolbarBitmapList>(lParam);
      // There must be exactly one name for each image set. With three image sets, a list of two or
      // four names is refused.
      if (!button || !list || !list->names || static_cast<int>(list->count) != imageSetCount) {
        return 0;
      }
      // The names are collected in full before the button is touched, so a null name anywhere in
      // the list leaves its bitmaps as they were.
      std::vector<BitmapName> names(list->count);
      for (uint32_t i = 0; i < list->count; ++i) {
        const char* name = list->names[i];
        if (!name) return 0;
        // A pointer value below 65536 is a resource id and not a string: MAKEINTRESOURCEA(120) is
        // stored as id 120. Reading it as text would access an invalid address.
        if (IS_INTRESOURCE(name)) {
          names[i].id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        } else {
          names[i].name = name;
        }
      }
      return SetButtonBitmaps(*button, names);
    }
    case BFXTB_LAYOUT: {
      auto* request = Rec<ToolbarLayoutRequest>(lParam);
      return request && Layout(*request);
    }
    case BFXTB_SETITEMSIZE: {
      ToolbarItem* item = ItemAt(index);
      const auto* in = Rec<const int32_t>(lParam);
      if (!item || !in) return 0;
      for (int v : {in[0], in[1]}) {
        // For either dimension -1 asks for automatic size; any other value must be at least 7.
        // Both are checked before the item changes.
        if (v != -1 && v <= 6) return 0;
      }
      // The fixed flags are rebuilt from scratch. For {40, -1} the width flag is set and the
      // height flag cleared, then the right edge becomes left + 40 and the bottom edge top plus
      // the automatic height.
      item->layoutFlags = static_cast<uint16_t>(
          (item->layoutFlags & ~(kTblFixedWidth | kTblFixedHeight)) |
          (in[0] > 0 ? kTblFixedWidth : 0) | (in[1] > 0 ? kTblFixedHeight : 0));
      SIZE automatic = AutoSize(*item);
      RECT r = item->rect;
      r.right = r.left + (in[0] > 0 ? in[0] : automatic.cx);
      r.bottom = r.top + (in[1] > 0 ? in[1] : automatic.cy);
      // The top left corner stays in place. The answer is 1 even when SetRect reports nothing to
      // repaint.
      if (item->SetRect(r)) Invalidate();
      return 1;
    }
    case BFXTB_GETITEMRECT: {
      ToolbarItem* item = ItemAt(index);
      auto* out = Rec<RECT>(lParam);
      if (!item || !out) return 0;
      *out = item->rect;
      return 1;
    }
    case BFXTB_GETITEMCOUNT:
      return Count();
    case BFXTB_GETITEMINFO: {
      ToolbarItem* item = ItemAt(index);
      auto* out = Rec<ToolbarItemInfo>(lParam);
      if (!item || !out) return 0;
      *out = item->Info();
      return 1;
    }
    case BFXTB_GETITEMKIND: {
      ToolbarItem* item = ItemAt(index);
      return item ? item->kind : 0;
    }
    case BFXTB_GETBUTTONINFO: {
      ToolbarButton* button = ButtonAt(index);
      auto* out = Rec<ToolbarButtonInfo>(lParam);
      if (!button || !out) return 0;
      *out = button->ButtonInfo();
      return 1;
    }
    case BFXTB_ENABLEBUTTON: {
      ToolbarButton* button = ButtonAt(index);
      if (!button) return 0;
      const uint16_t state =
          LOWORD(lParam) ? (button->state | kTbstEnabled) : (button->state & ~kTbstEnabled);
      if (state != button->state) {
        // The hot item is released before the state is stored, so a disabled button does not
        // remain the hot one.
        if (!(state & kTbstEnabled) && button == hotItem) SetHotItem(nullptr);
        button->state = state;
        RepaintItem(*button, false);
      }
      return 1;
    }
    case BFXTB_CHECKBUTTON: {
      ToolbarButton* button = ButtonAt(index);
      const short value = SignedLow(lParam);
      // The values are 0 for unchecked, 1 for checked and 2 for indeterminate, and only buttons
      // with the check style accept them.
      if (!button || !(button->style & kTbbCheck) || value < 0 || value > 2) return 0;
      // Both flags are cleared first, so at most one of them can be set afterwards.
      uint16_t state = button->state & ~(kTbstChecked | kTbstIndeterminate);
      if (value == 1) state |= kTbstChecked;
      if (value == 2) state |= kTbstIndeterminate;
      if (state != button->state) {
        button->state = state;
        RepaintItem(*button, false);
      }
      return 1;
    }
    case BFXTB_GETBUTTONSTYLE: {
      ToolbarButton* button = ButtonAt(index);
      // Failure is -1 because 0 is a possible style.
      return button ? button->style : -1;
    }
    case BFXTB_SETBUTTONSTYLE: {
      ToolbarButton* button = ButtonAt(index);
      if (!button) return 0;
      uint16_t value = static_cast<uint16_t>(lParam) & kTbbKeptMask;
      // The drop-down bit is taken from the button and not from the caller, so this message can
      // neither add nor remove it. A triangle is kept only on a button that has that bit.
      value = static_cast<uint16_t>((value & ~kTbbDropDown) | (button->style & kTbbDropDown));
      if (!(value & kTbbDropDown)) value &= ~kTbbTriangle;
      if (value != button->style) {
        button->style = value;
        // Without the check style BFXTB_CHECKBUTTON refuses the button, so a leftover checked or
        // indeterminate state could no longer be cleared through that message.
        if (!(value & kTbbCheck)) button->state &= ~(kTbstChecked | kTbstIndeterminate);
        RepaintItem(*button, false);
      }
      return 1;
    }
    case BFXTB_SETBUTTONTEXT: {
      ToolbarButton* button = ButtonAt(index);
      return button && SetButtonText(*button, reinterpret_cast<const char*>(lParam));
    }
    case BFXTB_GETBUTTONTEXT: {
      ToolbarButton* button = ButtonAt(index);
      auto* out = Rec<char>(lParam);
      if (!button || !out) return -1;
      // The terminator is copied too. The caller's buffer needs one byte more than
      // BFXTB_GETBUTTONTEXTLENGTH answers: five bytes for "Open".
      std::memcpy(out, button->text.c_str(), button->text.size() + 1);
      return static_cast<LRESULT>(button->text.size());
    }
    case BFXTB_GETBUTTONTEXTLENGTH: {
      ToolbarButton* button = ButtonAt(index);
      return button ? static_cast<LRESULT>(button->text.size()) : -1;
    }
    case BFXTB_GETCONTENTSIZE: {
      ToolbarButton* button = ButtonAt(index);
      auto* out = Rec<int32_t>(lParam);
      SIZE size{};
      if (!button || !out || !ContentSize(*button, &size)) return 0;
      out[0] = size.cx;
      out[1] = size.cy;
      return 1;
    }
    case BFXTB_DELETEITEM:
      return DeleteItem(index);
    case BFXTB_GETSTYLE:
      return style;
    case BFXTB_SETSTYLE:
      return SetStyle(static_cast<uint32_t>(lParam));
    case BFXTB_GETGROUPGAP:
      if (auto* out = Rec<int32_t>(lParam)) {
        out[0] = GroupGapH();
        out[1] = GroupGapV();
      }
      return 0;
    case BFXTB_SETGROUPGAP: {
      const auto* in = Rec<const int32_t>(lParam);
      return in && SetGroupGap(in[0], in[1]);
    }
    case BFXTB_SETDROPARROWSIZE:
      return SetArrowSize(index);
    case BFXTB_SETRESOURCEMODULE:
      resourceModule = reinterpret_cast<HMODULE>(lParam);
      return 0;
    case BFXTB_IDTOINDEX:
      return IndexOfId(static_cast<uint32_t>(lParam));
    case BFXTB_GETITEMSIZE: {
      ToolbarItem* item = ItemAt(index);
      auto* out = Rec<int32_t>(lParam);
      if (!item || !out) return 0;
      out[0] = item->Width();
      out[1] = item->Height();
      return 1;
    }
    case BFXTB_SETBUTTONSTRIPS: {
      const auto* strips = Rec<const ToolbarStrips>(lParam);
      // There must be one strip for each image set, and between one entry and as many as the
      // toolbar has items.
      if (!strips || !strips->sets || !strips->entries ||
          static_cast<int>(strips->setCount) != imageSetCount || strips->count < 1 ||
          static_cast<int>(strips->count) > Count()) {
        return 0;
      }
      std::vector<BitmapName> names(strips->setCount);
      std::vector<SIZE> sizes(strips->setCount);
      const LPCSTR type = MAKEINTRESOURCEA(kResourceTypeBitmap);
      // This loop checks name, cell size and existence of the resource for each set. No button has
      // been changed yet, so a failure here leaves the toolbar as it was.
      for (uint32_t s = 0; s < strips->setCount; ++s) {
        const char* name = strips->sets[s].name;
        if (!name) return 0;
        if (IS_INTRESOURCE(name)) {
          names[s].id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        } else {
          names[s].name = name;
        }
        sizes[s] = SIZE{strips->sets[s].cx, strips->sets[s].cy};
        if (sizes[s].cx < 1 || sizes[s].cy < 1) return 0;
        if (!FindResourceA(ModuleFor(names[s].Resource(), type), names[s].Resource(), type))
          return 0;
      }
      int w = 0, h = 0;
      // Only the strip of the current image set is loaded now; for the other sets just the names
      // and cell sizes are recorded. From here on each way out must free the strip.
      HBITMAP strip = LoadImage(names[currentImageSet].Resource(), &w, &h);
      if (!strip) return 0;
      const SIZE cell = sizes[currentImageSet];
      // The strip must hold at least one whole cell.
      if (w < cell.cx || h < cell.cy) {
        DeleteObject(strip);
        return 0;
      }
      for (uint32_t e = 0; e < strips->count; ++e) {
        ToolbarButton* button = ButtonAt(strips->entries[e].index);
        if (!button) break;
        const int position = strips->entries[e].position;
        // Positions count cells from the left: with cells 16 wide, position 3 is cut at x = 48. A
        // negative position or a failed cut skips the entry and leaves that button's image and
        // names alone.
        HBITMAP image =
            position >= 0 ? CutImage(strip, position * cell.cx, cell.cx, cell.cy) : nullptr;
        if (!image) continue;
        // Each button keeps its own copy of the names, sizes and position; the queries for strip
        // sizes and bitmap names answer from these.
        button->bitmapNames = names;
        button->stripSizes = sizes;
        button->stripPosition = position;
        button->SetImage(image);
      }
      DeleteObject(strip);
      Invalidate();
      return 1;
    }
    case BFXTB_SETBUTTONTEXTFIELDS: {
      const auto* fields = Rec<const ToolbarTextFields>(lParam);
      if (!fields || !fields->text || !fields->entries) return 0;
      std::string all;
      uint32_t textId = 0;
      // The text is either a string resource id or a pointer to the string itself, told apart by
      // the size of the pointer value.
      if (IS_INTRESOURCE(fields->text)) {
        textId = static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(fields->text));
        if (!LoadString(textId, all, 1024)) return 0;
      } else {
        all = fields->text;
      }
      for (uint32_t e = 0; e < fields->count; ++e) {
        ToolbarButton* button = ButtonAt(fields->entries[e].index);
        if (!button) return 0;
        std::string part;
        if (!TextField(all, fields->entries[e].field, &part)) return 0;
        // An empty field means that the button keeps its present text; it does not clear it.
        if (part.empty()) continue;
        button->text = part;
        button->textId = textId;
        // The field number is remembered only along with a resource id. Text passed directly is
        // stored with id 0 and field -1.
        button->textField = textId ? fields->entries[e].field : -1;
      }
      Invalidate();
      return 1;
    }
    case BFXTB_SAVESTATE:
      return SaveState(static_cast<uint32_t>(wParam), Rec<uint8_t>(lParam));
    case BFXTB_RESTORESTATE:
      return RestoreState(Rec<const uint8_t>(lParam));
    case BFXTB_GETALTDRAG:
      return altDrag & 1;
    case BFXTB_SETALTDRAG:
      altDrag = static_cast<uint32_t>(lParam) & 1;
      return 1;
    case BFXTB_CANDRAG:
      return CanDrag(wParam);
    case BFXTB_BEGINDRAG:
      return BeginDrag(index);
    case BFXTB_GETDRAGGROUP:
      return dragGroup;
    case BFXTB_SETDRAGGROUP:
      dragGroup = static_cast<uint32_t>(lParam);
      return 0;
    case BFXTB_FINDCOMMAND: {
      auto* record = Rec<ToolbarFindCommand>(lParam);
      int found = 0;
      for (int i = 0; i < Count(); ++i) {
        if (items[i]->command != static_cast<uint32_t>(wParam)) continue;
        // Matches beyond max are counted but not written. With three matches and room for two, two
        // indices are stored and the answer is 3, so a call without a record serves to ask for the
        // size.
        if (record && record->indices && static_cast<uint32_t>(found) < record->max) {
          record->indices[found] = i;
        }
        ++found;
      }
      return found;
    }
    case BFXTB_ENABLECOMMAND:
      for (auto& item : items) {
        if (!item->IsButton() || item->command != static_cast<uint32_t>(wParam)) continue;
        // Sending the index message to the own window reuses its handling of the hot item and the
        // repaint. The answer is 1 even when no button has the command.
        SendMessageW(window, BFXTB_ENABLEBUTTON, IndexOfItem(item.get()), LOWORD(lParam));
      }
      return 1;
    case BFXTB_CHECKCOMMAND: {
      LRESULT result = 1;
      for (int i = 0; i < Count(); ++i) {
        if (!items[i]->IsButton() || items[i]->command != static_cast<uint32_t>(wParam)) continue;
        // A refusal turns the answer to 0 but does not stop the loop, so the remaining buttons
        // with this command are still set. With no match at all the answer stays 1.
        if (!SendMessageW(window, BFXTB_CHECKBUTTON, i, lParam)) result = 0;
      }
      return result;
    }
    case BFXTB_SETNOTIFYWINDOW: {
      HWND previous = notifyWindow;
      notifyWindow = reinterpret_cast<HWND>(wParam);
      // The previous window is handed back so that the caller can restore it later.
      return reinterpret_cast<LRESULT>(previous);
    }
    case BFXTB_SETCOMMAND: {
      ToolbarItem* item = ItemAt(index);
      if (!item) return 0;
      item->command = static_cast<uint32_t>(lParam);
      return 1;
    }
    case BFXTB_GETRESOURCEMODULE:
      return reinterpret_cast<LRESULT>(resourceModule);
    case BFXTB_SETGROUPSTART: {
      ToolbarItem* item = ItemAt(index);
      if (!item) return 0;
      const uint16_t flags = LOWORD(lParam) ? (item->layoutFlags | kTblGroupStart)
                                            : (item->layoutFlags & ~kTblGroupStart);
      if (flags != item->layoutFlags) {
        item->layoutFlags = flags;
        Invalidate();
      }
      return 1;
    }
    case BFXTB_HITTEST: {
      const auto* point = Rec<const POINT>(lParam);
      if (!point) return -1;
      for (int i = 0; i < Count(); ++i) {
        // Where items overlap, the lowest index wins. PtInRect leaves out the right and bottom
        // edges, so an item from 0 to 24 is not hit at x = 24.
        if (PtInRect(&items[i]->rect, *point)) return i;
      }
      return -1;
    }
    case BFXTB_GETDROPARROWSIZE:
      return ArrowSize();
    case BFXTB_GETVERSION:
      return version;
    case BFXTB_GETSPACING:
      if (auto* out = Rec<int32_t>(lParam)) {
        out[0] = SpacingH();
        out[1] = SpacingV();
      }
      return 0;
    case BFXTB_SETSPACING: {
      const auto* in = Rec<const int32_t>(lParam);
      return in && SetSpacing(in[0], in[1]);
    }
    case BFXTB_SETITEMSPACING: {
      ToolbarItem* item = ItemAt(index);
      if (!item) return 0;
      // The high word chooses the direction and the low word switches it on or off: MAKELPARAM(1,
      // 0) sets the vertical flag, MAKELPARAM(0, 1) clears the horizontal one.
      const uint16_t bit = HIWORD(lParam) ? kTblSpaceHorizontal : kTblSpaceVertical;
      const uint16_t flags =
          LOWORD(lParam) ? (item->layoutFlags | bit) : (item->layoutFlags & ~bit);
      if (flags != item->layoutFlags) {
        item->layoutFlags = flags;
        Invalidate();
      }
      return 1;
    }
    case BFXTB_SETCUSTOMDRAW: {
      ToolbarItem* item = ItemAt(index);
      if (!item) return 0;
      const uint16_t flags = LOWORD(lParam) ? (item->layoutFlags | kTblCustomDraw)
                                            : (item->layoutFlags & ~kTblCustomDraw);
      if (flags != item->layoutFlags) {
        item->layoutFlags = flags;
        RepaintItem(*item, false);
      }
      return 1;
    }
    case BFXTB_GETTEXTMARGINS:
      if (auto* out = Rec<RECT>(lParam)) *out = TextMargins();
      return 0;
    case BFXTB_SETTEXTMARGINS: {
      const auto* in = Rec<const RECT>(lParam);
      return in && SetTextMargins(*in);
    }
    case BFXTB_CREATETOOLTIP:
      return CreateToolTip(reinterpret_cast<HINSTANCE>(wParam), static_cast<DWORD>(lParam));
    case BFXTB_GETTOOLTIP:
      return reinterpret_cast<LRESULT>(tooltip);
    case BFXTB_DESTROYTOOLTIP:
      DestroyToolTip();
      return 1;
    case BFXTB_GETMARGINS:
      if (auto* out = Rec<RECT>(lParam)) *out = margins;
      return 0;
    case BFXTB_SETMARGINS: {
      const auto* in = Rec<const RECT>(lParam);
      return in && SetMargins(*in);
    }
    case BFXTB_GETBORDER:
      // The edges go in the high word and the style in the low word, the same halves that
      // BFXTB_SETBORDER reads: edges 3 and style 1 give 0x00030001.
      return (static_cast<LRESULT>(borderEdges) << 16) | borderStyle;
    case BFXTB_SETBORDER:
      return SetBorder(HIWORD(lParam), LOWORD(lParam));
    case BFXTB_CREATEFLYOUT: {
      const auto* request = Rec<const ToolbarFlyoutRequest>(lParam);
      // A window that is itself a flyout cannot open another one through this message.
      if (!request || isFlyout) return 0;
      return reinterpret_cast<LRESULT>(CreateFlyout(*request));
    }
    case BFXTB_SETBUTTONBEHAVIOUR: {
      ToolbarButton* button = ButtonAt(index);
      if (!button) return 0;
      // Only the low byte counts as behaviour, and a mark above 2 becomes 0. For lParam 0x00050102
      // the behaviour is 2 and the mark kind 0.
      button->behaviour = static_cast<uint16_t>(lParam & 0xFF);
      const uint16_t mark = HIWORD(lParam);
      button->markKind = mark > 2 ? 0 : mark;
      RepaintItem(*button, false);
      return 1;
    }
    case BFXTB_GETCORNERMARKSIZE:
      return CornerMarkSize();
    case BFXTB_SETCORNERMARKSIZE:
      return SetCornerMarkSize(index);
    case BFXTB_QUERYFLYOUT:
      // DefWindowProcW answers 0 to messages it does not know, so 0 can come from a toolbar that
      // is no flyout or from some other kind of window.
      return isFlyout ? kToolbarFlyoutAnswer : 0;
    case BFXTB_GETDRAGTHRESHOLD:
      return dragThreshold;
    case BFXTB_SETDRAGTHRESHOLD:
      return SetDragThreshold(index);
    case BFXTB_GETHOLDDELAY:
      return holdDelay;
    case BFXTB_SETHOLDDELAY:
      return SetHoldDelay(index);
    case BFXTB_CANCELFLYOUT:
      // One call ends just one thing, tried in this order: the window's own tracking as a flyout,
      // then a pending flyout it owns, then a pressed item.
      if (isFlyout && tracking && !finished) {
        FinishFlyout(-1);
      } else if (flyoutOpen && !flyoutApplied) {
        CancelFlyout();
      } else if (pressedItem) {
        CancelPress();
      }
      return 0;
    case BFXTB_GETFLYOUT:
      return flyoutOpen && !flyoutApplied ? reinterpret_cast<LRESULT>(flyoutWindow) : 0;
    case BFXTB_SETITEMPOSITION: {
      ToolbarItem* item = ItemAt(index);
      const auto* point = Rec<const POINT>(lParam);
      if (!item || !point) return 0;
      // The item moves without changing size: a 24 by 22 item put at (10, 4) ends at (34, 26).
      RECT r{point->x, point->y, point->x + item->Width(), point->y + item->Height()};
      if (item->SetRect(r)) Invalidate();
      return 1;
    }
    case BFXTB_SETUSERVALUE: {
      ToolbarItem* item = ItemAt(index);
      if (!item) return 0;
      item->userValue = static_cast<uint32_t>(lParam);
      return 1;
    }
    case BFXTB_GETITEMDATA: {
      ToolbarItem* item = ItemAt(index);
      auto* record = Rec<ToolbarItemData>(lParam);
      // The size is judged as signed, so values with the top bit set are refused along with 0.
      // Failure is -1, which keeps 0 free for an item without data.
      if (!item || !record || static_cast<int32_t>(record->size) < 1) return -1;
      if (item->data.empty()) return 0;
      // A smaller buffer gets the first part only: with 40 bytes stored and a size of 16, 16 bytes
      // are copied and 16 is answered. BFXTB_GETITEMDATASIZE tells the full length.
      const size_t n = std::min<size_t>(record->size, item->data.size());
      if (!record->data) return -1;
      std::memcpy(record->data, item->data.data(), n);
      return static_cast<LRESULT>(n);
    }
    case BFXTB_SETITEMDATA: {
      ToolbarItem* item = ItemAt(index);
      auto* record = Rec<const ToolbarItemData>(lParam);
      if (!item || !record || static_cast<int32_t>(record->size) < 0) return 0;
      // Size 0 clears the data and needs no data pointer.
      if (record->size == 0) {
        item->data.clear();
        return 1;
      }
      if (!record->data) return 0;
      const auto* bytes = static_cast<const uint8_t*>(record->data);
      // The bytes are copied into the item, so the caller may free its buffer afterwards.
      item->data.assign(bytes, bytes + record->size);
      return 1;
    }
    case BFXTB_GETITEMDATASIZE: {
      ToolbarItem* item = ItemAt(index);
      return item ? static_cast<LRESULT>(item->data.size()) : -1;
    }
    case BFXTB_GETBUTTONBITMAPS: {
      ToolbarButton* button = ButtonAt(index);
      auto* record = Rec<uint8_t>(lParam);
      if (!button || !record || button->bitmapNames.empty()) return 0;
      int32_t count = 0;
      uint8_t* entries = nullptr;
      // The record is packed: the caller supplies a count at offset 8 and a pointer at 12, and
      // gets the strip flag at 0 and the position at 4. The pointer can lie unaligned on 64-bit,
      // hence memcpy and not a cast.
      std::memcpy(&count, record + 8, 4);
      std::memcpy(&entries, record + 12, sizeof(entries));
      if ((count > 0 && count < imageSetCount) || !entries) return 0;
      const uint32_t strip = button->stripPosition >= 0 ? 1 : 0;
      const int32_t position = button->stripPosition;
      std::memcpy(record, &strip, 4);
      std::memcpy(record + 4, &position, 4);
      std::memset(record + 12 + sizeof(entries), 0, 16);
      for (int s = 0; s < imageSetCount && s < static_cast<int>(button->bitmapNames.size()); ++s) {
        const BitmapName& name = button->bitmapNames[s];
        // Each entry is 12 bytes: whether the name is an id, the id, and the length of a text name
        // without its terminator. The text itself comes from BFXTB_GETBUTTONBITMAPNAME.
        const uint32_t entry[3] = {name.IsId() ? 1u : 0u, name.id,
                                   static_cast<uint32_t>(name.name.size())};
        std::memcpy(entries + 12 * s, entry, 12);
      }
      return 1;
    }
    case BFXTB_GETBUTTONSTRIPSIZES: {
      ToolbarButton* button = ButtonAt(index);
      auto* out = Rec<int32_t>(lParam);
      if (!button || !out || button->stripSizes.empty()) return 0;
      for (size_t s = 0; s < button->stripSizes.size(); ++s) {
        // Sizes are stored in pairs, so set 1 fills out[2] and out[3]. The caller must provide two
        // values for each recorded set.
        out[2 * s] = button->stripSizes[s].cx;
        out[2 * s + 1] = button->stripSizes[s].cy;
      }
      return 1;
    }
    case BFXTB_GETBUTTONBITMAPNAME: {
      ToolbarButton* button = ButtonAt(index);
      const auto* record = Rec<const uint8_t>(lParam);
      if (!button || !record || button->bitmapNames.empty()) return -1;
      uint32_t set = 0;
      char* buffer = nullptr;
      std::memcpy(&set, record, 4);
      std::memcpy(&buffer, record + 4, sizeof(buffer));
      // A bitmap named by id has no text to give, so it fails like a set number out of range.
      if (set >= button->bitmapNames.size() || button->bitmapNames[set].IsId()) return -1;
      const std::string& name = button->bitmapNames[set].name;
      // Without a buffer only the length is answered, which lets the caller ask first and then
      // provide length + 1 bytes.
      if (buffer) std::memcpy(buffer, name.c_str(), name.size() + 1);
      return static_cast<LRESULT>(name.size());
    }
    case BFXTB_GETCOLORS: {
      auto* out = Rec<ToolbarColorScheme>(lParam);
      // The caller fills in size beforehand; a record smaller than the scheme is refused before
      // anything is written.
      if (!out || out->size < sizeof(ToolbarColorScheme)) return 0;
      out->flags = colors.flags;
      std::memcpy(out->colors, colors.colors, sizeof(colors.colors));
      return 1;
    }
    case BFXTB_SETCOLORS:
      return SetColors(Rec<const ToolbarColorScheme>(lParam));
    case BFXTB_GETDEFAULTCOLORS: {
      auto* out = Rec<ToolbarColorScheme>(lParam);
      if (!out || out->size < sizeof(ToolbarColorScheme)) return 0;
      // A temporary toolbar without a window supplies the colours it was constructed with; this
      // window's own scheme is not touched.
      ToolbarWindow defaults(nullptr);
      out->flags = 0;
      std::memcpy(out->colors, defaults.colors.colors, sizeof(out->colors));
      return 1;
    }
    case BFXTB_GETPALETTE:
      return reinterpret_cast<LRESULT>(Palette());
    case BFXTB_SETPALETTEMODE: {
      const uint16_t on = LOWORD(lParam) ? 1 : 0;
      const uint16_t background = HIWORD(lParam) ? 1 : 0;
      // Nothing is rebuilt when both settings already match. When the mode is switched off, the
      // palette is dropped before the images and brushes are rebuilt.
      if (on != paletteMode || background != paletteBackground) {
        paletteMode = on;
        paletteBackground = background;
        if (!on) DropPalette();
        RebuildImagesAndBrushes();
        FrameChanged();
        Invalidate();
      }
      return 0;
    }
    case BFXTB_GETPALETTEMODE:
      // This is packed like the parameter of BFXTB_SETPALETTEMODE, so the answer can be passed
      // back to restore the mode.
      return (static_cast<LRESULT>(paletteBackground) << 16) | paletteMode;
    case BFXTB_FLYOUTSTART:
      return OnFlyoutStart(Rec<const ToolbarFlyoutStart>(lParam));
    case BFXTB_FLYOUTSHOWN:
      return 0;
    case BFXTB_SERIALIZEITEM: {
      auto* request = Rec<ToolbarSerializeRequest>(lParam);
      if (!request) return -1;
      ToolbarItem* item = ItemAt(request->index);
      if (!item) return -1;
      // Serialize with a null buffer only measures. A request of size 0 gets that length as its
      // answer; otherwise the buffer must hold at least as much, so 64 bytes for an item that
      // needs 96 give -1 and nothing is written.
      const int needed = item->Serialize(nullptr);
      if (request->size == 0) return needed;
      if (needed < 0 || request->size < needed || !request->buffer) return -1;
      return item->Serialize(static_cast<uint8_t*>(request->buffer));
    }
    case BFXTB_FLYOUTRESULT:
      return OnFlyoutResult(Rec<const ToolbarFlyoutResult>(lParam));
    case BFXTB_FLYOUTDONE:
      OnFlyoutDone(reinterpret_cast<HWND>(wParam));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace core::toolbar

/*
 * Connects a window, its parent dialog and automation callers to the text engine, which does the
 * editing and painting. A text given without a window, or loaded from the properties, waits in
 * pending_ until painting, focus, a numbered method or SetLineText hands it to the engine; Text
 * prefers it until then. Engine calls answer whether the text changed, and on a yes the caller
 * runs Changed, which marks the text modified and tells the listeners. Composed text takes its own
 * way through OnComposition, which may hold its reading in pendingReading_ until the engine's
 * notice comes back to WindowProc.
 */
#include "BWEditText10.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ControlHelpers.h"
#include "ControlNumbers.h"
#include "bwmisc32/MiscString.h"
#include "shared/WheelScrollLines.h"
#include "win/Caret.h"
#include "win/Dialog.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Notify.h"
#include "win/Paint.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

constexpr UINT kImeStartComposition = 0x010D;
constexpr UINT kImeComposition = 0x010F;
constexpr UINT kImeChar = 0x0286;
// The longest reading reported to the parent, in UTF-16 units.
constexpr size_t kReadingUnits = 129;

std::u16string VariantString(const VARIANT& value) {
  const CString text = BxVariantText(value);
  return std::u16string(text.str());
}

// A text as a persisted block: its UTF-16 units, little-endian, no
// terminator.
std::vector<BYTE> TextBlock(std::u16string_view text) {
  std::vector<BYTE> block;
  block.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    // The low byte goes first: unit 0x3042 is stored as 0x42, 0x30.
    block.push_back(static_cast<BYTE>(unit));
    block.push_back(static_cast<BYTE>(unit >> 8));
  }
  return block;
}

// The text of a block: its whole units up to the first NUL.
std::u16string BlockText(const std::vector<BYTE>& block) {
  std::u16string text;
  // An odd last byte is left out, so a block of 5 bytes gives at most 2 units.
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    const auto unit = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

BWEditText10::BWEditText10() : engine_(std::make_unique<CBxTextEngine>(this)) {
  StockPart().SetEventMask(kEventAllStock);
}

CString BWEditText10::Text() const {
  return CString(std::u16string_view(pending_ ? *pending_ : engine_->GetText()));
}

void BWEditText10::SetText(LPCWSTR text) {
  const std::u16string_view value(text ? text : u"");
  if (GetSafeHwnd()) {
    // A text still waiting is dropped, or it would replace this newer one at the next paint.
    pending_.reset();
    engine_->SetText(value, TRUE);
  } else {
    pending_ = std::u16string(value);
  }
}

// One pass serves saving and loading: the locals start with the current values, which saving
// writes out and loading overwrites. Only loading goes on to hand them to the engine. The three
// enabled flags are exchanged directly in their members.
void BWEditText10::DoPropExchange(CPropExchange* px) {
  if (!StockPart().ExchangeVersionAndStock(px, kTextEditPropertyVersion)) return;
  BOOL ambient = TRUE;
  BOOL multiLine = engine_->IsMultiLine();
  auto border = static_cast<short>(engine_->BorderStyle());
  auto bars = static_cast<short>(engine_->ScrollBars());
  LONG limit = engine_->MaxLength();
  std::vector<BYTE> text = TextBlock(std::u16string_view(Text().str()));
  std::vector<BYTE> permitted = TextBlock(engine_->Permitted());
  std::vector<BYTE> forbidden = TextBlock(engine_->Forbidden());
  PX_Bool(px, u"Ambient", ambient, TRUE);
  PX_Bool(px, u"EnabledKana", enabledKana_, FALSE);
  PX_Bool(px, u"EnabledMenu", enabledMenu_, TRUE);
  PX_Bool(px, u"EnabledMousePointer", enabledMousePointer_, TRUE);
  PX_Bool(px, u"MultiLine", multiLine, FALSE);
  PX_Short(px, u"BorderStyle", border, 1);
  PX_Short(px, u"ScrollBars", bars, 0);
  PX_Long(px, u"MaxLength", limit, 1024);
  PX_Blob(px, u"Text", text);
  PX_Blob(px, u"PermitString", permitted);
  PX_Blob(px, u"ForbidString", forbidden);
  if (!px->IsLoading()) return;
  // WM_ENABLE reports changes only, so the state the window has now is read from the window
  // itself.
  if (HWND hwnd = GetSafeHwnd()) engine_->SetEnabled(::IsWindowEnabled(hwnd));
  engine_->SetCharNotices(enabledKana_);
  engine_->SetMultiLine(multiLine);
  engine_->SetMaxLength(limit);
  engine_->SetBorderStyle(border);
  engine_->SetScrollBars(bars);
  // Set even when the loaded text is empty, so that an empty text also replaces what the engine
  // held.
  pending_ = BlockText(text);
  engine_->SetPermitted(BlockText(permitted));
  engine_->SetForbidden(BlockText(forbidden));
}

BOOL BWEditText10::SetReadOnly(BOOL readOnly) {
  const BOOL changed = engine_->SetReadOnly(readOnly);
  if (changed && GetSafeHwnd()) Invalidate(TRUE);
  return changed;
}

BOOL BWEditText10::SetPasswordChar(WCHAR character) {
  const BOOL changed = engine_->SetPasswordChar(character);
  if (changed && GetSafeHwnd()) Invalidate(TRUE);
  return changed;
}

// Unlike SetText this goes to the engine even without a window, does nothing when the control is
// read only, and marks the text modified.
void BWEditText10::ReplaceText(LPCWSTR text) {
  if (engine_->IsReadOnly()) return;
  pending_.reset();
  engine_->SetText(text ? text : u"", TRUE);
  engine_->SetModified(TRUE);
}

void BWEditText10::SetLineText(int line, LPCWSTR text) {
  // The line number refers to the text as it will be shown, so a waiting text must reach the
  // engine before lines are counted.
  if (pending_) {
    engine_->SetText(*pending_, FALSE);
    pending_.reset();
  }
  if (line < 0 || line >= engine_->GetLineCount()) return;
  const LONG start = engine_->LineIndex(line);
  const std::u16string old = engine_->GetLine(line);
  // The line break is kept out of the replaced range. A line "abc" with its break, starting at 10,
  // has size 5 and length 3, so 10 to 12 is selected; the end names the last character, not the
  // one after it.
  const LONG length = static_cast<LONG>(old.size()) - (old.ends_with(u"\r\n") ? 2 : 0);
  if (length > 0) {
    engine_->SetSel(start, start + length - 1);
  } else {
    // An empty line has no last character to name, and start + length - 1 would fall before start.
    // The caret is put at the line's beginning and the text goes in there.
    engine_->SetSel(-1, 0);
    engine_->SetCaret(line, 0);
  }
  engine_->InsertText(text ? text : u"", TRUE);
}

void BWEditText10::NotifyChange() {
  // The handle is taken before the event, since a handler may destroy the window; the check
  // afterwards keeps the second notice from going to a window that is gone.
  HWND hwnd = GetSafeHwnd();
  StockPart().FireEvent(1, PTS_NONE);
  if (hwnd && ::IsWindow(hwnd)) BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 0);
}

void BWEditText10::Changed() {
  // Marked before the event, so a handler that asks already finds the text modified.
  engine_->SetModified(TRUE);
  NotifyChange();
}

void BWEditText10::TakeFocus() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::GetFocus() != hwnd) ::SetFocus(hwnd);
}

HFONT BWEditText10::ParentFont() const {
  HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr;
  // Null when there is no parent or the parent uses the system font.
  return parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
}

void BWEditText10::ReportReading(const char16_t* text) {
  HWND hwnd = GetSafeHwnd();
  if (!enabledKana_ || !hwnd) return;
  HWND parent = ::GetParent(hwnd);
  if (!parent) return;
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(hwnd));
  // The record lives on the stack and points at the caller's text. SendMessage returns only after
  // the parent has handled it, so a parent that wants to keep the text must copy it.
  BxKanaNotify record{hwnd, id, kBxKanaNotifyCode, text};
  ::SendMessageW(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&record));
}

// Takes the finished part of a composition: reports its reading when asked to, inserts the text
// and then removes the result bits from lParam. The two early returns leave lParam as it was, so
// the base class handles the message unchanged.
void BWEditText10::OnComposition(LPARAM& lParam) {
  HWND hwnd = GetSafeHwnd();
  if (!(lParam & GCS_RESULTSTR)) return;
  HZEMACTX context = ZemaGetContext(hwnd);
  if (!context) return;
  const std::u16string result = BxCompositionString(context, GCS_RESULTSTR);
  if (enabledKana_ && !result.empty()) {
    std::u16string reading =
        (lParam & GCS_RESULTREADSTR) ? BxCompositionString(context, GCS_RESULTREADSTR) : u"";
    // A result without a reading of its own is reported as its own reading.
    if (reading.empty()) reading = result;
    // A reading of 200 units is cut to its first 129 before the conversion, which works in place.
    reading.resize(std::min(reading.size(), kReadingUnits));
    MiscConvertChars(reading.data(), static_cast<int>(reading.size()), MISC_CONVERT_TO_HALF_WIDTH);
    // The result replaces a whole selected text: the parent hears of the
    // emptied text first, then of the new reading.
    const std::u16string whole = engine_->GetText();
    if (!whole.empty() && engine_->GetSelectedText() == whole) {
      // Held back here; the handler of kTextEngineCharNotice sends it right after the notice of
      // the emptied text.
      pendingReading_ = std::move(reading);
    } else {
      ReportReading(reading.c_str());
    }
  }
  if (!result.empty() && engine_->InsertComposition(result)) Changed();
  // A reading the insertion did not release (nothing was deleted) is not
  // kept for a later, unrelated deletion.
  if (pendingReading_) {
    // Moved out and reset before sending, so that a notice arriving while the parent handles this
    // one cannot report the same reading again.
    const std::u16string reading = std::move(*pendingReading_);
    pendingReading_.reset();
    ReportReading(reading.c_str());
  }
  // The text is already in the engine; with these bits left on, the base class would be told of
  // the result as if it still had to be entered.
  lParam &= ~kBxCompositionResultBits;
  ZemaReleaseContext(hwnd, context);
}

void BWEditText10::ShowContextMenu(LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  // The words are read as signed, because a monitor left of or above the main one has negative
  // coordinates.
  POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  // Both words -1 means the menu was asked for by keyboard. The second test also catches a 64-bit
  // lParam whose upper half is zero. The menu then opens at the window's middle: a window from
  // (100, 50) to (300, 70) gives (200, 60).
  if (lParam == -1 || (at.x == -1 && at.y == -1)) {
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    at = POINT{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
  }
  TrackEditContextMenu(hwnd, at, engine_->GetEditState());
}

// TRUE means the text changed and the caller must run Changed; copying and selecting everything
// therefore answer FALSE. The cases follow the order of the menu's commands, so a command inserted
// there has to be inserted here too.
BOOL BWEditText10::RunMenuCommand(UINT command) {
  CBxTextEngine& e = *engine_;
  switch (command) {
    case kEditMenuFirstCommand:
      return e.Undo();
    case kEditMenuFirstCommand + 1:
      return e.Cut();
    case kEditMenuFirstCommand + 2:
      e.Copy();
      e.ClearSelection();
      return FALSE;
    case kEditMenuFirstCommand + 3:
      return e.Paste();
    case kEditMenuFirstCommand + 4:
      return e.DeleteSelection();
    case kEditMenuFirstCommand + 5:
      e.SelectAll();
      return FALSE;
    default:
      return FALSE;
  }
}

void BWEditText10::OnWheel(WPARAM wParam) {
  const int lines = shared::WheelScrollLines();
  // Only the sign of the wheel's movement counts. With 3 lines set, a movement of -120 sends
  // SB_LINEDOWN three times, and -240 does the same.
  const bool forward = static_cast<SHORT>(HIWORD(wParam)) > 0;
  // -1 is the system's setting for scrolling a page at a time.
  if (lines == -1) {
    engine_->VScroll(forward ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return;
  }
  for (int i = 0; i < std::abs(lines); ++i) engine_->VScroll(forward ? SB_LINEUP : SB_LINEDOWN, 0);
}

// Most cases let the engine act and then break, so the base class still sees the message; a case
// that returns early has either called the base class itself or keeps the message from it on
// purpose.
LRESULT BWEditText10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT created = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (created == -1) return -1;
      // A text field keeps its input method.
      engine_->SetFont(ParentFont());
      RECT client{};
      ::GetClientRect(hwnd, &client);
      engine_->Resize(client.right, client.bottom);
      return created;
    }
    case WM_SIZE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      engine_->Resize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_PAINT: {
      // Done before BeginPaint, so whatever this marks for redrawing is covered by the same paint.
      if (pending_) {
        engine_->SetText(*pending_, FALSE);
        pending_.reset();
      }
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        engine_->Paint(dc, client);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // The waiting text must be in place before the caret is set up and everything selected, or
      // the selection would cover the old text.
      if (pending_) {
        engine_->SetText(*pending_, FALSE);
        pending_.reset();
      }
      // Asked for again at each focus, so a font the parent changed meanwhile is picked up.
      engine_->SetFont(ParentFont());
      engine_->FocusIn();
      if (selectOnFocus_) engine_->SelectAll();
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      engine_->FocusOut();
      return result;
    }
    case WM_SETCURSOR:
      if (enabledMousePointer_ && reinterpret_cast<HWND>(wParam) == hwnd &&
          LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (engine_->KeyDown(static_cast<UINT>(wParam))) Changed();
      break;
    case WM_CHAR:
      if (engine_->Char(static_cast<UINT>(wParam))) Changed();
      break;
    case kImeChar:
      if (engine_->ImeChar(static_cast<UINT>(wParam))) Changed();
      // Not passed on: DefWindowProc would turn the message into WM_CHAR and the character would
      // be entered twice.
      return 0;
    case kImeComposition:
      // lParam goes in by reference, and the base class then gets it as OnComposition left it.
      OnComposition(lParam);
      break;
    case WM_INPUTLANGCHANGE:
      engine_->InputLanguageChanged(wParam, lParam);
      break;
    case kImeStartComposition:
      if (BwGetCaretWindow() == hwnd) ::HideCaret(hwnd);
      break;
    case WM_LBUTTONDOWN:
      // Must come before TakeFocus: SetFocus sends WM_SETFOCUS at once, and selecting the whole
      // text there would get in the way of the click placing the caret.
      selectOnFocus_ = false;
      TakeFocus();
      tracking_ = true;
      engine_->Click(static_cast<UINT>(wParam),
                     POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      break;
    case WM_LBUTTONDBLCLK:
      engine_->DoubleClick(
          POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      break;
    case WM_MOUSEMOVE:
      // A move extends the selection only after a press in this window and while it still has the
      // focus.
      if (tracking_ && ::GetFocus() == hwnd) {
        engine_->Drag(static_cast<UINT>(wParam), POINT{static_cast<SHORT>(LOWORD(lParam)),
                                                       static_cast<SHORT>(HIWORD(lParam))});
      }
      break;
    case WM_LBUTTONUP:
      tracking_ = false;
      // Focus arriving by another way than a left press, such as the Tab key, selects the whole
      // text again.
      selectOnFocus_ = true;
      break;
    case WM_RBUTTONDOWN:
      TakeFocus();
      break;
    case WM_HSCROLL:
      engine_->HScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      break;
    case WM_VSCROLL:
      engine_->VScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      break;
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      engine_->SetEnabled(wParam != 0);
      return result;
    }
    case WM_GETDLGCODE:
      // wantArrows_ was set by PreTranslateMessage for the message now being handled.
      return DLGC_WANTCHARS | (wantArrows_ ? DLGC_WANTARROWS : 0);
    case WM_CONTEXTMENU:
      if (!enabledMenu_) break;
      ShowContextMenu(lParam);
      return 0;
    case WM_COMMAND:
      // Only the context menu's own commands (from a menu: no control, code 0).
      if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) >= kEditMenuFirstCommand &&
          LOWORD(wParam) < kEditMenuFirstCommand + kEditMenuCommands &&
          RunMenuCommand(LOWORD(wParam))) {
        Changed();
      }
      break;
    case WM_MOUSEWHEEL:
      // Only a read-only text scrolls here; for an editable one the message goes on to the base
      // class.
      if (!engine_->IsReadOnly()) break;
      OnWheel(wParam);
      return 1;
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        const LONG units = ::GetDialogBaseUnits();
        // Room for five average characters and one line, plus 4 pixels each: base units of 8 by 16
        // give 44 by 20.
        info->ptMinTrackSize.x = 5 * LOWORD(units) + 4;
        info->ptMinTrackSize.y = HIWORD(units) + 4;
      }
      break;
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      const std::u16string text(Text().str());
      // One unit stays free for the terminator: room for 5 takes 4 units of a longer text. The
      // test for 0 above keeps the subtraction from wrapping round.
      const size_t copied = std::min<size_t>(text.size(), static_cast<size_t>(wParam) - 1);
      if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
        text.copy(out, copied);
        out[copied] = 0;
      }
      return static_cast<LRESULT>(copied + 1);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(std::u16string_view(Text().str()).size());
    case kTextEngineCharNotice:
      // This order matters to the parent: the notice's own text first, then the reading held by
      // OnComposition, so the new reading is the last thing it hears.
      ReportReading(reinterpret_cast<const char16_t*>(lParam));
      if (pendingReading_) {
        const std::u16string reading = std::move(*pendingReading_);
        pendingReading_.reset();
        ReportReading(reading.c_str());
      }
      return 0;
    case kTextEngineSelectionNotice:
      StockPart().FireEvent(3, PTS_I4, static_cast<LONG>(lParam));
      return 0;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

BOOL BWEditText10::SubclassWindow(HWND hwnd) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // A window that already exists sends no WM_CREATE to this class, so the size and the font set
  // there are set here instead.
  engine_->Resize(client.right, client.bottom);
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  engine_->SetFont(ParentFont());
  return TRUE;
}

BOOL BWEditText10::PreTranslateMessage(MSG* msg) {
  // Set anew for each message and cleared below for just one case: Up or Down in a single-line
  // field. The dialog, asking through WM_GETDLGCODE, then uses those keys to move between its
  // controls.
  wantArrows_ = true;
  if (msg->message != WM_KEYDOWN || msg->hwnd != GetSafeHwnd()) return FALSE;
  // Enter is taken before the dialog can press its default button with it. In a read-only or
  // single-line field it is left to the dialog.
  if (msg->wParam == VK_RETURN && engine_->IsMultiLine() && !engine_->IsReadOnly()) {
    if (engine_->Char(13)) {
      SHORT key = VK_RETURN;
      // The usual shift bits: 1 Shift, 2 Ctrl, 4 Alt, so Shift with Ctrl gives 3. The event is
      // fired by hand because this key never reaches WindowProc.
      SHORT shift = static_cast<SHORT>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) |
                                       (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                                       (GetKeyState(VK_MENU) < 0 ? 4 : 0));
      StockPart().FireEvent(DISPID_KEYDOWN, PTS_PI2 PTS_I2, &key, shift);
      Changed();
    }
    // The key is used up even when the engine did not accept the line break.
    return TRUE;
  }
  if ((msg->wParam == VK_UP || msg->wParam == VK_DOWN) && !engine_->IsMultiLine()) {
    wantArrows_ = false;
  }
  return FALSE;
}

HRESULT BWEditText10::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxBoolVariant(engine_->IsMultiLine());
      return S_OK;
    case 2:
      *value = BxLongVariant(engine_->MaxLength());
      return S_OK;
    case 3:
      *value = BxShortVariant(static_cast<SHORT>(engine_->ScrollBars()));
      return S_OK;
    case 4:
      *value = BxTextVariant(CString(std::u16string_view(engine_->Permitted())));
      return S_OK;
    case 5:
      *value = BxTextVariant(CString(std::u16string_view(engine_->Forbidden())));
      return S_OK;
    case 6:
      *value = BxTextVariant(CString(std::u16string_view(engine_->GetSelectedText())));
      return S_OK;
    case 8:
      *value = BxBoolVariant(enabledMenu_);
      return S_OK;
    // Goes through Text, so a text that is still waiting is returned too.
    case 9:
      *value = BxTextVariant(Text());
      return S_OK;
    case 10:
      *value = BxBoolVariant(enabledMousePointer_);
      return S_OK;
    case 11:
      *value = BxBoolVariant(enabledKana_);
      return S_OK;
    case 12:
      *value = BxShortVariant(static_cast<SHORT>(engine_->BorderStyle()));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWEditText10::PutOwnProperty(DISPID id, const VARIANT& value) {
  // Read once for the numeric cases; the text cases take value itself.
  const LONG n = BxVariantLong(value);
  switch (id) {
    case 1:
      if (engine_->SetMultiLine(n != 0) && GetSafeHwnd()) Invalidate(TRUE);
      return S_OK;
    case 2:
      engine_->SetMaxLength(n);
      return S_OK;
    case 3:
      engine_->SetScrollBars(static_cast<int>(n));
      return S_OK;
    case 4:
      engine_->SetPermitted(VariantString(value));
      return S_OK;
    case 5:
      engine_->SetForbidden(VariantString(value));
      return S_OK;
    case 6:
      return E_INVALIDARG;  // read only
    case 8:
      enabledMenu_ = n != 0;
      return S_OK;
    case 9:
      SetText(BxVariantText(value));
      return S_OK;
    case 10:
      enabledMousePointer_ = n != 0;
      return S_OK;
    case 11:
      enabledKana_ = n != 0;
      // The engine keeps its own switch for these notices, so both must change together, as they
      // do after loading.
      engine_->SetCharNotices(enabledKana_);
      return S_OK;
    case 12:
      if (engine_->SetBorderStyle(static_cast<int>(n)) && GetSafeHwnd()) Invalidate(TRUE);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// Runs the numbered methods 13 to 31. A wrong number of arguments gives E_INVALIDARG before the
// engine is touched, except that a waiting text has been handed over by then. The caller must
// supply result, which the answering cases write without a test.
HRESULT BWEditText10::CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                                    VARIANT* result) {
  if (!(flags & DISPATCH_METHOD) || id < 13 || id > 31) return DISP_E_MEMBERNOTFOUND;
  auto arg = [&](size_t i) { return i < args.size() ? BxVariantLong(args[i]) : 0; };
  auto need = [&](size_t count) { return args.size() == count; };
  // The methods work on the text as it will be shown.
  if (pending_) {
    engine_->SetText(*pending_, FALSE);
    pending_.reset();
  }
  CBxTextEngine& e = *engine_;
  switch (id) {
    case 13:
      if (!need(2)) return E_INVALIDARG;
      e.SetCaret(static_cast<int>(arg(0)), static_cast<int>(arg(1)));
      return S_OK;
    case 14:
      *result = BxLongVariant(e.GetTopLine());
      return S_OK;
    case 15:
      *result = BxLongVariant(e.GetLineCount());
      return S_OK;
    case 16:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(e.LineFromChar(arg(0)));
      return S_OK;
    case 17:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(e.LineIndex(static_cast<int>(arg(0))));
      return S_OK;
    case 18:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(e.LineLength(static_cast<int>(arg(0))));
      return S_OK;
    case 19:
      if (!need(2)) return E_INVALIDARG;
      *result = BxBoolVariant(e.SetSel(arg(0), arg(1)));
      return S_OK;
    case 20:
      if (!need(1)) return E_INVALIDARG;
      // On a read-only text the call succeeds without doing anything.
      if (!e.IsReadOnly() && e.InsertText(VariantString(args[0]), TRUE)) Changed();
      return S_OK;
    case 21:
      if (!need(2)) return E_INVALIDARG;
      *result = BxShortVariant(
          static_cast<SHORT>(e.GetAttribute(static_cast<int>(arg(0)), static_cast<int>(arg(1)))));
      return S_OK;
    case 22:
      *result = BxLongVariant(e.GetCaretLine());
      return S_OK;
    case 23:
      *result = BxLongVariant(e.GetCaretColumn());
      return S_OK;
    case 24:
      if (!need(1)) return E_INVALIDARG;
      *result = BxTextVariant(CString(std::u16string_view(e.GetLine(static_cast<int>(arg(0))))));
      return S_OK;
    case 25:
      if (e.DeleteSelection()) Changed();
      return S_OK;
    case 26:
      e.EmptyUndo();
      return S_OK;
    case 27:
      if (!need(3)) return E_INVALIDARG;
      // Any value but 0 sets the attribute to 1.
      e.SetAttribute(static_cast<int>(arg(0)), static_cast<int>(arg(1)), arg(2) != 0 ? 1 : 0);
      return S_OK;
    case 28:
      if (!need(2)) return E_INVALIDARG;
      // Each place is filled only when it was passed as a reference to a 32-bit number; anything
      // else is passed over and the call still succeeds.
      if (args[0].vt == (VT_I4 | VT_BYREF)) *args[0].plVal = e.GetCaretLine();
      if (args[1].vt == (VT_I4 | VT_BYREF)) *args[1].plVal = e.GetCaretColumn();
      return S_OK;
    case 29:
      if (e.Cut()) Changed();
      return S_OK;
    case 30:
      e.Copy();
      // As with the menu's copy command, the selection is removed after copying and no change is
      // reported.
      e.ClearSelection();
      return S_OK;
    case 31:
      // Without a window nothing is pasted, and the call still answers S_OK.
      if (GetSafeHwnd() && e.Paste()) Changed();
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

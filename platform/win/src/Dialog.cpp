// Dialog templates, dialog windows and the "Button" and "Static" controls.
#include "win/Dialog.h"

#include <cstring>
#include <map>

#include "win/Font.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"

namespace win::detail {
size_t ResourceExtentAt(const void* data);
}

namespace {

// Reads a template without passing its end.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool Word(WORD* out) { return Bytes(out, 2); }
  bool Dword(DWORD* out) { return Bytes(out, 4); }
  bool Short(short* out) { return Bytes(out, 2); }
  bool Byte(BYTE* out) { return Bytes(out, 1); }
  // Every other read ends here. Since pos_ never passes size_, the subtraction cannot wrap, and a
  // refused read leaves pos_ where it was. The copy by memcpy allows fields at any alignment.
  bool Bytes(void* out, size_t count) {
    if (count > size_ - pos_) return false;
    std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  // The zero unit is consumed but not stored. Text that runs to the end of the data without one is
  // a failure.
  bool String(std::u16string* out) {
    out->clear();
    for (;;) {
      WORD unit = 0;
      if (!Word(&unit)) return false;
      if (unit == 0) return true;
      out->push_back(static_cast<char16_t>(unit));
    }
  }
  // An ordinal (0xFFFF, id), an empty name (0) or a string.
  bool Name(BwDialogName* out) {
    *out = BwDialogName{};
    // The first unit decides the form, and for a string it is already the first character, so it
    // is kept and the rest is appended to it.
    WORD first = 0;
    if (!Word(&first)) return false;
    if (first == 0xFFFF) {
      out->isOrdinal = true;
      return Word(&out->ordinal);
    }
    if (first == 0) return true;
    out->text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!String(&rest)) return false;
    out->text += rest;
    return true;
  }
  // Rounds the position up to a multiple of four, counted from the template's start and not from
  // the memory address: 5 becomes 8, and 8 stays 8. It fails if the padding would pass the end.
  bool AlignDword() {
    const size_t aligned = (pos_ + 3) & ~size_t{3};
    if (aligned > size_) return false;
    pos_ = aligned;
    return true;
  }

 private:
  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Builds the byte form that Reader takes apart; the field widths and the alignment rule of the two
// have to stay the same.
class Writer {
 public:
  void Word(WORD v) { Raw(&v, 2); }
  void Dword(DWORD v) { Raw(&v, 4); }
  void Short(short v) { Raw(&v, 2); }
  void Byte(BYTE v) { Raw(&v, 1); }
  void Raw(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  // An empty name becomes the single zero unit written by String, which Reader::Name reads back as
  // an empty name.
  void Name(const BwDialogName& n) {
    if (n.isOrdinal) {
      Word(0xFFFF);
      Word(n.ordinal);
    } else {
      String(n.text);
    }
  }
  void AlignDword() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::vector<BYTE> Take() { return std::move(bytes_); }

 private:
  std::vector<BYTE> bytes_;
};

// Rounds to the nearest integer, with halves going away from zero: 10/4 gives (10 + 2) / 4 = 3 and
// -10/4 gives -3. The product is 64-bit so that it cannot overflow before the division. The
// denominator has to be positive.
int MulDivRound(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

bool HasFont(DWORD style) { return (style & DS_SETFONT) != 0; }

}  // namespace

bool BwParseDialogTemplate(const void* data, size_t size, BwDialogTemplate* out) {
  if (!data || !out) return false;
  Reader r(static_cast<const BYTE*>(data), size);
  // Everything is read into a local template and moved to `out` at the end, so a failed parse
  // leaves the caller's object untouched.
  BwDialogTemplate t;
  WORD first = 0, second = 0;
  if (!r.Word(&first) || !r.Word(&second)) return false;
  WORD count = 0;
  // The extended form has 0xFFFF as its second word. In the classic form the same two words are
  // the low and high halves of the style: 0x0000 and 0x80C8 make 0x80C80000.
  if (second == 0xFFFF) {
    t.extended = true;
    t.version = first;
    if (!r.Dword(&t.helpId) || !r.Dword(&t.exStyle) || !r.Dword(&t.style)) return false;
  } else {
    t.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
    if (!r.Dword(&t.exStyle)) return false;
  }
  if (!r.Word(&count) || !r.Short(&t.x) || !r.Short(&t.y) || !r.Short(&t.cx) || !r.Short(&t.cy))
    return false;
  if (!r.Name(&t.menu) || !r.Name(&t.windowClass) || !r.String(&t.title)) return false;
  // The font fields are present only when the style has DS_SETFONT; reading them without it would
  // take the first item's bytes for a font.
  if (HasFont(t.style)) {
    if (!r.Word(&t.pointSize)) return false;
    // Weight, italic and character set exist only in the extended form; a classic template goes
    // from the point size straight to the face name.
    if (t.extended && (!r.Word(&t.weight) || !r.Byte(&t.italic) || !r.Byte(&t.charSet)))
      return false;
    if (!r.String(&t.face)) return false;
  }
  for (WORD i = 0; i < count; ++i) {
    BwDialogItem item;
    // Items start on a four-byte boundary. The padding is skipped before each item and not after
    // the last one, so a template may end unpadded.
    if (!r.AlignDword()) return false;
    // The two forms order these fields differently: the extended one has the extended style before
    // the style, the classic one after it.
    if (t.extended) {
      if (!r.Dword(&item.helpId) || !r.Dword(&item.exStyle) || !r.Dword(&item.style)) return false;
    } else {
      if (!r.Dword(&item.style) || !r.Dword(&item.exStyle)) return false;
    }
    if (!r.Short(&item.x) || !r.Short(&item.y) || !r.Short(&item.cx) || !r.Short(&item.cy))
      return false;
    if (t.extended) {
      if (!r.Dword(&item.id)) return false;
    } else {
      // A classic item stores a 16-bit id, which is widened here; the extended form stores 32
      // bits.
      WORD id = 0;
      if (!r.Word(&id)) return false;
      item.id = id;
    }
    if (!r.Name(&item.windowClass) || !r.Name(&item.title)) return false;
    // Counts the bytes of creation data that follow. The cursor moves past them, so the next
    // item's alignment starts from their end.
    WORD extra = 0;
    if (!r.Word(&extra)) return false;
    item.creationData.resize(extra);
    if (extra && !r.Bytes(item.creationData.data(), extra)) return false;
    t.items.push_back(std::move(item));
  }
  *out = std::move(t);
  return true;
}

// Writes the fields in the order in which BwParseDialogTemplate reads them, with the same choices
// for `extended` and DS_SETFONT. A change to the layout in one of the two needs the same change in
// the other.
std::vector<BYTE> BwWriteDialogTemplate(const BwDialogTemplate& t) {
  Writer w;
  const WORD count = static_cast<WORD>(t.items.size());
  if (t.extended) {
    w.Word(t.version);
    w.Word(0xFFFF);
    w.Dword(t.helpId);
    w.Dword(t.exStyle);
    w.Dword(t.style);
  } else {
    w.Dword(t.style);
    w.Dword(t.exStyle);
  }
  w.Word(count);
  w.Short(t.x);
  w.Short(t.y);
  w.Short(t.cx);
  w.Short(t.cy);
  w.Name(t.menu);
  w.Name(t.windowClass);
  w.String(t.title);
  if (HasFont(t.style)) {
    w.Word(t.pointSize);
    if (t.extended) {
      w.Word(t.weight);
      w.Byte(t.italic);
      w.Byte(t.charSet);
    }
    w.String(t.face);
  }
  for (const BwDialogItem& item : t.items) {
    w.AlignDword();
    if (t.extended) {
      w.Dword(item.helpId);
      w.Dword(item.exStyle);
      w.Dword(item.style);
    } else {
      w.Dword(item.style);
      w.Dword(item.exStyle);
    }
    w.Short(item.x);
    w.Short(item.y);
    w.Short(item.cx);
    w.Short(item.cy);
    if (t.extended) {
      w.Dword(item.id);
    } else {
      // The classic form has room for only the low 16 bits of the id.
      w.Word(static_cast<WORD>(item.id));
    }
    w.Name(item.windowClass);
    w.Name(item.title);
    w.Word(static_cast<WORD>(item.creationData.size()));
    if (!item.creationData.empty()) w.Raw(item.creationData.data(), item.creationData.size());
  }
  return w.Take();
}

// Gives the number of bytes from `data` to the end of the memory that holds it, which becomes the
// parser's limit. For null it is 0, and the parser then fails on its first read.
size_t BwKnownTemplateExtent(const void* data) {
  if (!data) return 0;
  if (HGLOBAL block = GlobalHandle(data)) {
    const BYTE* start = static_cast<const BYTE*>(GlobalLock(block));
    const size_t size = GlobalSize(block);
    GlobalUnlock(block);
    const BYTE* at = static_cast<const BYTE*>(data);
    // A template may start inside the block: 40 bytes into a block of 200 leaves 160. A pointer
    // just at the end gives 0.
    if (start && at >= start && at <= start + size) return size - static_cast<size_t>(at - start);
  }
  return win::detail::ResourceExtentAt(data);
}

namespace {

// What a dialog window needs between messages. The entry is made after the window exists and goes
// away on WM_NCDESTROY, so having an entry is what makes a window a dialog for the functions here.
struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  // Set when the font was created from the template, in which case DefDlgProcW deletes it with the
  // dialog.
  bool ownsFont = false;
  // Pixels per 4 horizontal dialog units, with baseY the pixels per 8 vertical ones. They are kept
  // so that MapDialogRect scales as the creation did.
  int baseX = 0;
  int baseY = 0;
  // Enter stands for IDOK until DM_SETDEFID names another control.
  WORD defId = IDOK;
  bool ended = false;
  // Tells EndDialog that DialogBoxIndirectParamW is running the dialog and will destroy it.
  bool modal = false;
  INT_PTR result = 0;
};

struct ButtonState {
  LRESULT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  // True from a mouse press until its release; `pushed` may change in between as the pointer
  // leaves the button and comes back.
  bool captured = false;
  HFONT font = nullptr;
};

struct ControlTables {
  std::map<HWND, DialogState> dialogs;
  std::map<HWND, ButtonState> buttons;
  std::map<HWND, HFONT> staticFonts;
};

ControlTables& Tables() {
  // The tables are never deleted, so a window message that comes while static objects are being
  // destroyed still finds them.
  static ControlTables* tables = new ControlTables;
  return *tables;
}

DialogState* DialogOf(HWND hwnd) {
  auto& t = Tables();
  auto it = t.dialogs.find(hwnd);
  return it == t.dialogs.end() ? nullptr : &it->second;
}

// Makes a default entry on first use, so a button needs no set-up message. The reference stays
// good until WM_NCDESTROY erases the entry.
ButtonState& ButtonOf(HWND hwnd) { return Tables().buttons[hwnd]; }

DWORD ControlStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// Base units of a font: the average width of the 52 Latin letters, rounded,
// and the character height.
void BaseUnitsOf(HFONT font, int* baseX, int* baseY) {
  *baseX = 8;
  *baseY = 16;
  // The 8 by 16 defaults stay in force when there is no device context or the font cannot be
  // measured, so callers always get non-zero units.
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  SIZE extent{};
  static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Dividing by 26 gives twice the average width, and adding one before halving rounds it: a total
  // of 390 gives 15, then 16 / 2 = 8, for an average of 7.5.
  if (GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kLetters, 52, &extent) &&
      extent.cx > 0 && metrics.tmHeight > 0) {
    *baseX = static_cast<int>((extent.cx / 26 + 1) / 2);
    *baseY = static_cast<int>(metrics.tmHeight);
  }
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
}

// Gives null for an ordinal outside the six built-in ones; the caller then takes the number as a
// class atom.
LPCWSTR PredefinedClass(WORD ordinal) {
  switch (ordinal) {
    case kDialogClassButton:
      return WC_BUTTONW;
    case kDialogClassEdit:
      return WC_EDITW;
    case kDialogClassStatic:
      return WC_STATICW;
    case kDialogClassListBox:
      return u"ListBox";
    case kDialogClassScrollBar:
      return u"ScrollBar";
    case kDialogClassComboBox:
      return u"ComboBox";
    default:
      return nullptr;
  }
}

// Converts the edges and not the width, so controls that touch in dialog units also touch in
// pixels. With baseX 7, x 1 and cx 2, the left edge is 7/4, rounded to 2, and the right edge is
// 21/4, rounded to 5: the width is 3, though 2 units alone would round to 4.
RECT ToPixels(int x, int y, int cx, int cy, int baseX, int baseY) {
  RECT r{x, y, x + cx, y + cy};
  r.left = MulDivRound(r.left, baseX, 4);
  r.right = MulDivRound(r.right, baseX, 4);
  r.top = MulDivRound(r.top, baseY, 8);
  r.bottom = MulDivRound(r.bottom, baseY, 8);
  return r;
}

// Asks the control instead of comparing class names, so any control that reports DLGC_HASSETSEL is
// handled as an edit field.
bool IsEditWindow(HWND hwnd) {
  return (SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

// Keyboard moves select the whole text of an edit field, so typing replaces it; the range 0 to -1
// means all of it.
void FocusControl(HWND control) {
  if (!control) return;
  SetFocus(control);
  if (IsEditWindow(control)) SendMessageW(control, EM_SETSEL, 0, -1);
}

// The parent gets the id in the low word and the code in the high word. SendMessageW returns only
// after the parent has handled it, so by then the parent may have destroyed the control.
void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  BwDialogTemplate t;
  if (!BwParseDialogTemplate(dialogTemplate, BwKnownTemplateExtent(dialogTemplate), &t)) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return nullptr;
  }
  HFONT font = nullptr;
  if (HasFont(t.style)) {
    // Points become pixels at 96 per inch: 8 points give 768/72, rounded to 11. The minus sign
    // asks CreateFontW for a character height and not a cell height.
    const int height = -MulDivRound(t.pointSize, 96, 72);
    font = CreateFontW(height, 0, 0, 0, t.weight ? t.weight : 400, t.italic, 0, 0, t.charSet, 0, 0,
                       0, 0, t.face.c_str());
  }
  int baseX = 0, baseY = 0;
  // The units have to come from the font the controls will use, or the text would not fit the
  // layout; without a template font the system font is measured.
  BaseUnitsOf(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);

  // The place and the size are mapped each on its own, so the size does not
  // depend on the place's rounding.
  const RECT place = ToPixels(t.x, t.y, 0, 0, baseX, baseY);
  const RECT size = ToPixels(0, 0, t.cx, t.cy, baseX, baseY);
  const RECT client{place.left, place.top, place.left + size.right, place.top + size.bottom};
  // The window starts hidden, so neither the creation of the controls nor the changes made in
  // WM_INITDIALOG can be seen. WS_VISIBLE is looked up again in t.style at the end.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle;
  if (t.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  // The template gives the client area. The call widens the rectangle outwards, so with a 3-pixel
  // left border frame.left is -3, and adding it to origin.x puts the client area, not the border,
  // at the wanted place.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  POINT origin{client.left, client.top};
  // A child's position is already relative to its parent, while any other window needs screen
  // coordinates.
  if (parent && !(style & WS_CHILD)) ClientToScreen(parent, &origin);
  LPCWSTR className = u"#32770";
  std::u16string classText;
  if (t.windowClass.isOrdinal) {
    className = MAKEINTATOM(t.windowClass.ordinal);
  } else if (!t.windowClass.text.empty()) {
    classText = t.windowClass.text;
    className = classText.c_str();
  }
  HWND dialog = CreateWindowExW(exStyle, className, t.title.c_str(), style, origin.x + frame.left,
                                origin.y + frame.top, frame.right - frame.left,
                                frame.bottom - frame.top, parent, nullptr, instance, nullptr);
  if (!dialog) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  {
    // The entry follows CreateWindowExW, so messages sent during the creation find no state in
    // DefDlgProcW and the dialog procedure does not see them.
    DialogState& state = Tables().dialogs[dialog];
    state = DialogState{};
    state.proc = proc;
    state.font = font;
    state.ownsFont = font != nullptr;
    state.baseX = baseX;
    state.baseY = baseY;
  }
  for (const BwDialogItem& item : t.items) {
    LPCWSTR itemClass = nullptr;
    if (item.windowClass.isOrdinal) {
      itemClass = PredefinedClass(item.windowClass.ordinal);
      if (!itemClass) itemClass = MAKEINTATOM(item.windowClass.ordinal);
    } else {
      itemClass = item.windowClass.text.c_str();
    }
    const std::u16string title = item.title.isOrdinal ? std::u16string() : item.title.text;
    RECT r = ToPixels(item.x, item.y, item.cx, item.cy, baseX, baseY);
    // The creation data is passed as a pointer into the local template, so a control may use it
    // only while it is being created.
    HWND control = CreateWindowExW(
        item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass, title.c_str(), item.style | WS_CHILD,
        r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance,
        item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
    if (!control) {
      // The font is not deleted here, because it now belongs to the dialog's state and is deleted
      // on WM_NCDESTROY.
      DestroyWindow(dialog);
      return nullptr;
    }
    // A new child comes first in child order; the items keep template order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  if (font) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // The control offered to the dialog procedure as the coming focus; no focus has been set at this
  // point.
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const INT_PTR focus =
      proc ? proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
  // The procedure may have destroyed the dialog during WM_INITDIALOG, so the handle is tested
  // before it is used again.
  if (!IsWindow(dialog)) return nullptr;
  // A non-zero answer asks for the default focus; zero means that the procedure has set its own.
  // The tab item is looked up again, since the procedure may have disabled, hidden or removed the
  // first one.
  if (focus) FocusControl(GetNextDlgTabItem(dialog, nullptr, FALSE));
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  HWND dialog = CreateDialogIndirectParamW(instance, dialogTemplate, parent, proc, param);
  if (!dialog) return -1;
  // Remembers whether the owner was enabled before. An owner that was already disabled is left so
  // at the end and not enabled by accident.
  const bool disabledOwner = parent && IsWindowEnabled(parent);
  if (DialogState* state = DialogOf(dialog)) state->modal = true;
  INT_PTR result = 0;
  // EndDialog may already have been called in WM_INITDIALOG; then the dialog is never shown and no
  // message is awaited.
  if (!BwDialogEnded(dialog, &result)) {
    if (disabledOwner) EnableWindow(parent, FALSE);
    ShowWindow(dialog, SW_SHOW);
    MSG msg{};
    // Both tests are needed: EndDialog only sets a mark, while a dialog destroyed directly has
    // lost its state and ends with the result 0.
    while (IsWindow(dialog) && !BwDialogEnded(dialog, &result)) {
      if (!GetMessageW(&msg, nullptr, 0, 0)) {
        // A quit ends the run and stays for the outer loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // Keys the dialog takes for itself must not also be translated and dispatched, or the
      // focused control would act on them too.
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    // The owner is enabled before the dialog is destroyed, so that the activation can return to it
    // and does not go to another window.
    if (disabledOwner) EnableWindow(parent, TRUE);
  }
  BwDialogEnded(dialog, &result);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Only records the end. A modal dialog is destroyed by its loop, after the message being handled
// has returned; a modeless one is hidden and stays for its owner to destroy.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = DialogOf(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (!state->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// Leaves `result` unchanged when the dialog has not ended or has no state; the modal loop relies
// on this to keep its initial 0.
bool BwDialogEnded(HWND dialog, INT_PTR* result) {
  DialogState* state = DialogOf(dialog);
  if (!state || !state->ended) return false;
  if (result) *result = state->result;
  return true;
}

namespace {

// Makes `id` the default push button: the old default becomes an ordinary
// push button, the new one (when it is a push button) the default.
void SetDefaultId(HWND dialog, DialogState& state, WORD id) {
  // The old default is undone first. If `id` is the same control, it turns into an ordinary push
  // button here and is made the default again below.
  HWND old = GetDlgItem(dialog, state.defId);
  if (old && (SendMessageW(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessageW(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // The id is stored even when no such control exists; Enter then sends the command without a
  // control handle.
  state.defId = id;
  HWND now = GetDlgItem(dialog, id);
  if (now && (SendMessageW(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessageW(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

// Runs the dialog procedure first. A non-zero answer is returned as the message's result and ends
// the handling, while zero falls through to the defaults below.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogOf(dialog);
  if (state && state->proc && message != WM_NCDESTROY) {
    const INT_PTR answer = state->proc(dialog, message, wParam, lParam);
    if (answer) return answer;
    // The procedure may have destroyed the dialog, which erases its state, so the pointer is
    // looked up again and can now be null.
    state = DialogOf(dialog);
  }
  switch (message) {
    case WM_NCDESTROY: {
      if (state) {
        // The last message reaches the procedure from here and not from above, so that the state
        // is still there while it runs and is erased straight after.
        if (state->proc) state->proc(dialog, message, wParam, lParam);
        if (state->ownsFont && state->font) DeleteObject(state->font);
        Tables().dialogs.erase(dialog);
      }
      return DefWindowProcW(dialog, message, wParam, lParam);
    }
    case DM_GETDEFID:
      if (!state || !state->defId) return 0;
      // The high word marks the low one as a valid id; HandleDialogKey tests it before using the
      // id.
      return MAKELONG(state->defId, DC_HASDEFID);
    case DM_SETDEFID:
      if (!state) return FALSE;
      SetDefaultId(dialog, *state, static_cast<WORD>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // With a non-zero low word, wParam is the handle of the target. Otherwise wParam gives the
      // direction: zero for the next tab item, non-zero for the previous one.
      if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      }
      if (target && (target == dialog || IsChild(dialog, target))) FocusControl(target);
      return 0;
    }
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts as a click on Cancel, so the dialog procedure decides what happens. A
      // disabled Cancel button blocks it; without such a button the command is still sent, with a
      // null handle.
      if (!cancel || IsWindowEnabled(cancel))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* state = DialogOf(dialog);
  if (!state || !rect) return FALSE;
  *rect = ToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   state->baseX, state->baseY);
  return TRUE;
}

// Measures the system font, so the result applies to dialogs that set no font of their own; others
// need MapDialogRect. The horizontal unit is in the low word.
LONG GetDialogBaseUnits() {
  int baseX = 0, baseY = 0;
  BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
  return MAKELONG(baseX, baseY);
}

// Moves within one group: a run of children that starts at one with WS_GROUP and ends before the
// next such child. The move wraps at both ends and passes over hidden and disabled controls.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    children.push_back(c);
  if (children.empty()) return nullptr;
  size_t at = 0;
  while (at < children.size() && children[at] != control) ++at;
  // A null or foreign control has no group, so the first or last child of the dialog is given.
  if (at == children.size()) return previous ? children.back() : children.front();
  // Goes back to the start of the group. Children before the first WS_GROUP form a group of their
  // own, which starts at index 0.
  size_t start = at;
  while (start > 0 && !(ControlStyle(children[start]) & WS_GROUP)) --start;
  size_t end = at + 1;
  while (end < children.size() && !(ControlStyle(children[end]) & WS_GROUP)) ++end;
  const size_t count = end - start;
  for (size_t step = 1; step < count; ++step) {
    // For a group of three with the control at its third place, next gives (2 + 1) % 3 = 0 and
    // previous gives (2 + 3 - 1) % 3 = 1. Adding `count` keeps the unsigned value from going below
    // zero.
    const size_t offset =
        previous ? (at - start + count - step) % count : (at - start + step) % count;
    HWND candidate = children[start + offset];
    const DWORD s = ControlStyle(candidate);
    if ((s & WS_VISIBLE) && !(s & WS_DISABLED)) return candidate;
  }
  // No other control in the group can be used, so the answer is the starting one; callers take
  // this as the end of their walk.
  return control;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

// A missing control gives an empty string and not an untouched buffer, so the caller can read the
// buffer either way.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (buffer && max > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, buffer, max));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

// A missing control reads as 0, which is the same as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// TRUE means only that the control exists; a button of another type ignores BM_SETCHECK.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

namespace {

DWORD ButtonType(HWND hwnd) { return ControlStyle(hwnd) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// An auto radio button that is clicked checks itself and becomes the group's
// tab stop; the group's other auto radio buttons are unchecked.
void CheckAutoRadio(HWND button) {
  HWND parent = GetParent(button);
  if (parent) {
    // With usable buttons A, B and C in the group and B clicked, the walk visits C and A, then
    // comes back to B and stops. A button alone in its group is returned at once, so the body does
    // not run.
    for (HWND other = GetNextDlgGroupItem(parent, button, FALSE); other && other != button;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
      if (ButtonType(other) != BS_AUTORADIOBUTTON) continue;
      SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
      // Only the checked button keeps WS_TABSTOP, so Tab enters the group at the current choice.
      SetWindowLongW(other, GWL_STYLE, static_cast<LONG>(ControlStyle(other) & ~WS_TABSTOP));
    }
  }
  SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
  SetWindowLongW(button, GWL_STYLE, static_cast<LONG>(ControlStyle(button) | WS_TABSTOP));
}

// Mouse, space bar and BM_CLICK all end here. Only the auto types change their own check; for the
// others the parent is just notified and has to set the check itself.
void ClickButton(HWND hwnd) {
  const DWORD type = ButtonType(hwnd);
  const LRESULT check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
  switch (type) {
    case BS_AUTOCHECKBOX:
      SendMessageW(hwnd, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      // The three states go round in a ring: unchecked, checked, indeterminate, then unchecked
      // again.
      SendMessageW(hwnd, BM_SETCHECK,
                   check == BST_UNCHECKED ? BST_CHECKED
                   : check == BST_CHECKED ? BST_INDETERMINATE
                                          : BST_UNCHECKED,
                   0);
      break;
    case BS_AUTORADIOBUTTON:
      CheckAutoRadio(hwnd);
      break;
    default:
      break;
  }
  // The notice is sent after the check has changed, so a parent that asks for the state in its
  // handler gets the new one.
  Notify(hwnd, BN_CLICKED);
}

// Draws the text with "&" marking the underlined character; a disabled
// button's label is grey.
void DrawLabel(HDC dc, HWND hwnd, RECT rect, UINT format, HFONT font) {
  const int length = GetWindowTextLengthW(hwnd);
  // The extra unit makes room for the terminator that GetWindowTextW writes; the resize below
  // takes it off again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const bool disabled = (GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED) != 0;
  const COLORREF oldColour =
      SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextW(dc, text.c_str(), length, &rect, format);
  SetTextColor(dc, oldColour);
  if (old) SelectObject(dc, old);
}

void PaintButton(HWND hwnd, const ButtonState& state) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r{};
  GetClientRect(hwnd, &r);
  const DWORD type = ButtonType(hwnd);
  HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    FrameRect(dc, &r, frame);
    if (type == BS_DEFPUSHBUTTON) {
      RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      FrameRect(dc, &inner, frame);
    }
    DrawLabel(dc, hwnd, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, state.font);
  } else if (type == BS_GROUPBOX) {
    // The frame starts 6 pixels down, inside the 14-pixel caption strip, so its top line runs at
    // about the height of the caption.
    RECT box{r.left, r.top + 6, r.right, r.bottom};
    FrameRect(dc, &box, frame);
    RECT caption{r.left + 6, r.top, r.right, r.top + 14};
    DrawLabel(dc, hwnd, caption, DT_LEFT | DT_SINGLELINE, state.font);
  } else {
    // Check boxes and radio buttons stand on the dialog's face.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const int size = 12;
    // Centres the 12-pixel box vertically: in a control 20 pixels high it goes from 4 to 16.
    const int top = r.top + (r.bottom - r.top - size) / 2;
    RECT box{r.left, top, r.left + size, top + size};
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      // Radio buttons are round: a white circle, a black dot when checked.
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      Ellipse(dc, box.left, box.top, box.right, box.bottom);
      if (state.check) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
      }
      // The original pen and brush go back into the device context before it is given back by
      // EndPaint.
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    } else {
      FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      FrameRect(dc, &box, frame);
    }
    if (state.check && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) {
      // An inset of 3 on each side leaves a 6 by 6 mark in the box; grey shows the indeterminate
      // state.
      RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
      FillRect(dc, &mark,
               static_cast<HBRUSH>(
                   GetStockObject(state.check == BST_INDETERMINATE ? GRAY_BRUSH : BLACK_BRUSH)));
    }
    RECT text{r.left + size + 4, r.top, r.right, r.bottom};
    DrawLabel(dc, hwnd, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, state.font);
  }
  EndPaint(hwnd, &ps);
}

// Handles the messages of all button types. Since the type is read from the window style each
// time, a BM_SETSTYLE takes effect with the next message and needs no state of its own.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: {
      Tables().buttons.erase(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_GETDLGCODE:
      // The dialog code chooses its handling by these answers: the two push button codes drive
      // Enter and the default button, the radio code the arrow keys, and a group box counts as a
      // label.
      switch (ButtonType(hwnd)) {
        case BS_PUSHBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
          return DLGC_STATIC;
        default:
          return DLGC_BUTTON;
      }
    case BM_GETCHECK:
      return IsCheckType(ButtonType(hwnd)) ? ButtonOf(hwnd).check : BST_UNCHECKED;
    case BM_SETCHECK: {
      const DWORD type = ButtonType(hwnd);
      if (!IsCheckType(type)) return 0;
      LRESULT value = static_cast<LRESULT>(wParam);
      // A two-state button has no third state, so 2 becomes checked. Values above 2 become
      // unchecked for every type.
      if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        value = BST_CHECKED;
      if (value > BST_INDETERMINATE) value = BST_UNCHECKED;
      // A repaint is asked for only on a real change, so setting the same check again causes no
      // flicker.
      if (ButtonOf(hwnd).check != value) {
        ButtonOf(hwnd).check = value;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case BM_GETSTATE: {
      const ButtonState& s = ButtonOf(hwnd);
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      ButtonOf(hwnd).pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // Replaces only the type bits, so WS_TABSTOP, WS_DISABLED and the rest survive. SetDefaultId
    // uses this to switch a button between ordinary and default.
    case BM_SETSTYLE: {
      const DWORD style =
          (ControlStyle(hwnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) ClickButton(hwnd);
      return 0;
    case WM_ENABLE:
      // The label turns grey or back.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Only these types report a double click. For the others the second press is handled as an
      // ordinary one, so two quick clicks on a check box change it twice.
      if (ButtonType(hwnd) == BS_RADIOBUTTON || ButtonType(hwnd) == BS_AUTORADIOBUTTON ||
          ButtonType(hwnd) == BS_OWNERDRAW) {
        Notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN: {
      ButtonState& s = ButtonOf(hwnd);
      s.pushed = true;
      s.captured = true;
      // With the capture, the release arrives here even when the pointer has left the button, so
      // the pressed state cannot get stuck.
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ButtonState& s = ButtonOf(hwnd);
      if (!s.captured) return 0;
      RECT r{};
      GetClientRect(hwnd, &r);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The button looks pressed only while the pointer is over it: leaving and releasing outside
      // gives no click, and coming back restores it.
      const bool inside = PtInRect(&r, p) != 0;
      if (inside != s.pushed) {
        s.pushed = inside;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      ButtonState& s = ButtonOf(hwnd);
      if (!s.captured) return 0;
      // The answer is saved and the state cleared before ClickButton, because the parent may
      // destroy this button in its handler and `s` would then refer to an erased entry.
      const bool click = s.pushed;
      s.captured = false;
      s.pushed = false;
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      if (click) ClickButton(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        ButtonOf(hwnd).pushed = true;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      // The click comes with the release, and only if this button also saw the press, so a space
      // bar that was already down when the focus arrived does nothing.
      if (wParam == VK_SPACE && ButtonOf(hwnd).pushed) {
        ButtonOf(hwnd).pushed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        ClickButton(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      ButtonOf(hwnd).focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      ButtonOf(hwnd).focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      ButtonOf(hwnd).font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(ButtonOf(hwnd).font);
    case WM_PAINT:
      PaintButton(hwnd, ButtonOf(hwnd));
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY:
      Tables().staticFonts.erase(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      Tables().staticFonts[hwnd] = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      auto it = Tables().staticFonts.find(hwnd);
      return it == Tables().staticFonts.end() ? 0 : reinterpret_cast<LRESULT>(it->second);
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r{};
      GetClientRect(hwnd, &r);
      const DWORD style = ControlStyle(hwnd);
      const DWORD type = style & SS_TYPEMASK;
      // Covers the left, centred and right text types, with values 0 to 2. Other types paint
      // nothing but still go through BeginPaint and EndPaint, which mark the area as drawn.
      if (type <= SS_RIGHT) {
        UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        // Vertical centring works only for a single line in DrawTextW, so such a label does not
        // wrap; the others break at words.
        if (style & SS_CENTERIMAGE)
          format |= DT_VCENTER | DT_SINGLELINE;
        else
          format |= DT_WORDBREAK;
        // Uses find and not operator[], so painting a label that never got a font adds no entry.
        auto it = Tables().staticFonts.find(hwnd);
        DrawLabel(dc, hwnd, r, format, it == Tables().staticFonts.end() ? nullptr : it->second);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

namespace win::detail {

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(hwnd, message, wParam, lParam);
}
LRESULT ButtonClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ButtonProc(hwnd, message, wParam, lParam);
}
LRESULT StaticClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return StaticProc(hwnd, message, wParam, lParam);
}

}  // namespace win::detail

namespace {

bool KeyDown(BYTE key) { return (GetKeyState(key) & 0x8000) != 0; }

// Hands the message on to the control, so that its answer can depend on the key. Without a control
// the answer is 0, which claims no key.
LRESULT DlgCode(HWND control, const MSG* msg) {
  return control ? SendMessageW(control, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))
                 : 0;
}

// The character after the single "&" of text; 0 when there is none ("&&"
// stands for "&").
char16_t MnemonicOf(const std::u16string& text) {
  // Stops one unit early, so a lone "&" at the end marks nothing and empty text is skipped. In
  // "A&&B&C" the pair is jumped over and the result is "C".
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

std::u16string TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// Looks only at the control's own style bits, so the answer does not depend on whether the dialog
// is shown yet.
bool Usable(HWND hwnd) {
  const DWORD s = ControlStyle(hwnd);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// Alt+letter (or a letter where the focus takes no characters): the control
// whose text marks that letter. A label hands the focus to the next usable
// control after it; a button is clicked, unless another control marks the
// same letter, when the focus only moves to it.
bool HandleMnemonic(HWND dialog, HWND focus, char16_t key) {
  // Characters match when the same key types them (the low byte of
  // VkKeyScanW): "n" matches "&N".
  const auto keyOf = [](char16_t c) { return static_cast<BYTE>(VkKeyScanW(c) & 0xFF); };
  // A character that no key types gives -1, whose low byte is 0xFF. Two such characters would seem
  // to match, so they are excluded here and again for each mnemonic.
  if (VkKeyScanW(key) == -1) return false;
  std::vector<HWND> children;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    children.push_back(c);
  if (children.empty()) return false;
  size_t start = 0;
  // The search starts just after the focused control and wraps. With four children and the focus
  // on index 1 the order is 2, 3, 0, 1, so pressing a shared letter again moves on to the next
  // match.
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == focus) start = i + 1;
  std::vector<size_t> matches;
  for (size_t step = 0; step < children.size(); ++step) {
    const size_t i = (start + step) % children.size();
    HWND c = children[i];
    if (!Usable(c)) continue;
    const DWORD style = ControlStyle(c);
    const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
    const bool label = (code & DLGC_STATIC) != 0;
    // With SS_NOPREFIX the label shows its "&" as it is, so it marks no letter.
    if (label && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    const char16_t mnemonic = MnemonicOf(TextOf(c));
    if (mnemonic && VkKeyScanW(mnemonic) != -1 && keyOf(mnemonic) == keyOf(key))
      matches.push_back(i);
  }
  if (matches.empty()) return false;
  HWND target = children[matches.front()];
  const LRESULT code = SendMessageW(target, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    // Goes forward from the label without wrapping and passes over further labels. If nothing
    // follows, the key still counts as taken.
    for (size_t i = matches.front() + 1; i < children.size(); ++i) {
      HWND next = children[i];
      if (!Usable(next)) continue;
      if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) continue;
      FocusControl(next);
      return true;
    }
    return true;
  }
  FocusControl(target);
  // The code was read before the focus moved. A shared letter only moves the focus, so the user
  // can choose among the matches.
  if ((code & DLGC_BUTTON) && matches.size() == 1) SendMessageW(target, BM_CLICK, 0, 0);
  return true;
}

}  // namespace

namespace win::detail {

// The keys a dialog takes for itself before the focused control sees them:
// Tab and Shift+Tab, the arrows within a group, Enter for the default or
// focused push button, and mnemonics. A control keeps a key its
// WM_GETDLGCODE asks for.
bool HandleDialogKey(HWND dialog, const MSG* msg) {
  HWND focus = GetFocus();
  // A focus outside this dialog counts as none, so a foreign window's key wishes do not affect it.
  if (focus && focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
  const LRESULT code = DlgCode(focus, msg);
  if (msg->message == WM_SYSCHAR) {
    // With Alt held the focused control is not asked, so mnemonics work even from within an edit
    // field.
    return HandleMnemonic(dialog, focus, static_cast<char16_t>(msg->wParam));
  }
  if (msg->message == WM_CHAR) {
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
    // Space and control characters mark no control; they go on to the focused control.
    if (msg->wParam <= u' ') return false;
    return HandleMnemonic(dialog, focus, static_cast<char16_t>(msg->wParam));
  }
  if (msg->message != WM_KEYDOWN) return false;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, focus, KeyDown(VK_SHIFT));
      if (next) FocusControl(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      // The arrow is still taken when nothing in the dialog has the focus, but there is no group
      // to move in.
      if (!focus || focus == dialog) return true;
      const BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, previous);
      // Labels are passed over: they take no focus.
      HWND first = next;
      // Returning to `first` ends the walk, which could otherwise go round the labels for ever
      // without meeting `focus`.
      while (next && next != focus && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
        next = GetNextDlgGroupItem(dialog, next, previous);
        if (next == first) break;
      }
      if (!next || next == focus) return true;
      FocusControl(next);
      // Moving to an auto radio button also clicks it, so the choice follows the focus and the
      // parent is notified as for a mouse click.
      if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
          (ControlStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageW(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN: {
      // A focused push button wins over the default one. The code is non-zero only when `focus` is
      // set, so the handle is valid here.
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return true;
      }
      const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
      // Without a default id Enter does nothing, yet it is still taken from the focused control.
      if (HIWORD(def) != DC_HASDEFID) return true;
      const WORD id = LOWORD(def);
      HWND button = GetDlgItem(dialog, id);
      // A disabled default button blocks the command. A missing one does not: the command goes out
      // with its id and a null handle.
      if (button && !IsWindowEnabled(button)) return true;
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace win::detail

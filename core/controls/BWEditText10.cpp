#include "BWEditText10.h"

#include <algorithm>
#include <cstring>

#include "win/Clipboard.h"
#include "win/GlobalMemory.h"

namespace {
constexpr std::u16string_view kBreak = u"\r\n";

// Puts the text on the clipboard as Unicode text; false when the clipboard
// could not be opened or the block not made, and then nothing changed.
bool PutTextOnClipboard(HWND owner, std::u16string_view text) {
  const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return false;
  if (auto* data = static_cast<char16_t*>(GlobalLock(block))) {
    std::memcpy(data, text.data(), text.size() * sizeof(char16_t));
    GlobalUnlock(block);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  if (!put) GlobalFree(block);
  return put;
}

// The clipboard's Unicode text, read up to its end mark but never past its
// block; nothing when the clipboard holds none.
std::optional<std::u16string> ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::u16string> text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const SIZE_T units = GlobalSize(block) / sizeof(char16_t);
    if (const auto* data = static_cast<const char16_t*>(GlobalLock(block))) {
      SIZE_T length = 0;
      while (length < units && data[length] != 0) ++length;
      text.emplace(data, length);
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}
}  // namespace

int CBxTextEditor::LineCount() const {
  int lines = 1;
  for (size_t at = text.find(kBreak); at != std::u16string::npos; at = text.find(kBreak, at + 2)) {
    ++lines;
  }
  return lines;
}

LONG CBxTextEditor::LineStart(int line) const {
  if (line < 0) return -1;
  size_t start = 0;
  for (int i = 0; i < line; ++i) {
    const size_t at = text.find(kBreak, start);
    if (at == std::u16string::npos) return -1;
    start = at + 2;
  }
  return static_cast<LONG>(start);
}

LONG CBxTextEditor::LineLength(int line) const {
  const LONG start = LineStart(line);
  if (start < 0) return -1;
  const size_t end = text.find(kBreak, static_cast<size_t>(start));
  return static_cast<LONG>((end == std::u16string::npos ? text.size() : end) - start);
}

int CBxTextEditor::LineOf(LONG position) const {
  if (position < 0 || static_cast<size_t>(position) > text.size()) return -1;
  int line = 0;
  for (size_t at = text.find(kBreak);
       at != std::u16string::npos && at < static_cast<size_t>(position);
       at = text.find(kBreak, at + 2)) {
    if (at + 2 <= static_cast<size_t>(position)) ++line;
  }
  return line;
}

BOOL CBxTextEditor::SetNumeric(LONG value) {
  if (value < lowerBound || value > 0xFFFF || value == numeric) return FALSE;
  numeric = value;
  return TRUE;
}

void CBxTextEditor::SetTextAtLine(int line, std::u16string_view value) {
  const LONG start = LineStart(line);
  if (start < 0) return;
  std::u16string changed = text;
  changed.replace(static_cast<size_t>(start), static_cast<size_t>(LineLength(line)), value);
  SetText(std::move(changed));
}

void CBxTextEditor::SetText(std::u16string value) {
  text = std::move(value);
  selFirst = selLast = caret = 0;
}

void CBxTextEditor::MoveCaret(int line, LONG position) {
  const LONG start = LineStart(line);
  if (start < 0) return;
  caret = start + std::clamp<LONG>(position, 0, LineLength(line));
}

BOOL CBxTextEditor::Select(LONG first, LONG last) {
  if (text.empty()) return FALSE;
  const auto size = static_cast<LONG>(text.size());
  if (first == -1) {
    selFirst = selLast = caret;
    return TRUE;
  }
  if (first == 0 && last == -1) last = size;
  if (first < 0 || last < first || last > size) return FALSE;
  selFirst = first;
  selLast = last;
  return TRUE;
}

CString BWEditText10::Text() const {
  return CString(std::u16string_view(pending_ ? *pending_ : editor_.text));
}

void BWEditText10::NotifyOwner() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  SendMessageW(::GetParent(hwnd), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), EN_CHANGE),
               reinterpret_cast<LPARAM>(hwnd));
}

void BWEditText10::SetText(LPCWSTR text) {
  const std::u16string_view value(text ? text : u"");
  if (GetSafeHwnd()) {
    pending_.reset();
    editor_.SetText(std::u16string(value));
    Invalidate(TRUE);
    NotifyOwner();
  } else if (pending_) {
    pending_ = std::u16string(value);
  }
}

BOOL BWEditText10::SetLocked(BOOL locked) {
  if ((locked != 0) == editor_.locked) return FALSE;
  editor_.locked = locked != 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

void BWEditText10::SetSecondValue(SHORT value) {
  if (value == editor_.secondValue) return;
  editor_.secondValue = value;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void BWEditText10::ReplaceText(LPCWSTR text) {
  if (editor_.locked) return;
  editor_.SetText(text ? text : u"");
  editor_.changed = true;
}

HRESULT BWEditText10::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxLongVariant(setting1_);
      return S_OK;
    case 2:
      *value = BxLongVariant(editor_.numeric);
      return S_OK;
    case 3:
      *value = BxShortVariant(editor_.layoutValue);
      return S_OK;
    case 4:
    case 5:
      *value = BxTextVariant(texts_[id - 4]);
      return S_OK;
    case 6:
      *value = BxTextVariant(CString(std::u16string_view(editor_.text)));
      return S_OK;
    case 8:
    case 10:
      *value = BxLongVariant(values_[id == 8 ? 0 : 1]);
      return S_OK;
    case 9:
      *value = BxTextVariant(Text());
      return S_OK;
    case 11:
      *value = BxLongVariant(value11_);
      return S_OK;
    case 12:
      *value = BxShortVariant(editor_.secondValue);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWEditText10::PutOwnProperty(DISPID id, const VARIANT& value) {
  const LONG n = BxVariantLong(value);
  switch (id) {
    case 1:
      if (n != setting1_) {
        setting1_ = n;
        if (GetSafeHwnd()) Invalidate(TRUE);
      }
      return S_OK;
    case 2:
      editor_.SetNumeric(n);
      return S_OK;
    case 3:
      if (n < 0 || n > 3) return E_INVALIDARG;
      editor_.layoutValue = static_cast<SHORT>(n);
      return S_OK;
    case 4:
    case 5: {
      const CString text = BxVariantText(value);
      if (text.str() != texts_[id - 4].str()) texts_[id - 4] = text;
      return S_OK;
    }
    case 6:
      return E_INVALIDARG;  // read only
    case 8:
    case 10:
      values_[id == 8 ? 0 : 1] = n;
      return S_OK;
    case 9:
      SetText(BxVariantText(value));
      return S_OK;
    case 11:
      value11_ = n;
      return S_OK;
    case 12:
      SetSecondValue(static_cast<SHORT>(n));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWEditText10::CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                                    VARIANT* result) {
  if (!(flags & DISPATCH_METHOD) || id < 13 || id > 31) return DISP_E_MEMBERNOTFOUND;
  auto arg = [&](size_t i) { return i < args.size() ? BxVariantLong(args[i]) : 0; };
  auto need = [&](size_t count) { return args.size() == count; };
  switch (id) {
    case 13:
      if (!need(2)) return E_INVALIDARG;
      editor_.SetTextAtLine(static_cast<int>(arg(0)), BxVariantText(args[1]).str());
      return S_OK;
    case 14:
      *result = BxLongVariant(editor_.LineOf(editor_.caret));
      return S_OK;
    case 15:
      *result = BxLongVariant(editor_.LineCount());
      return S_OK;
    case 16:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(editor_.LineOf(arg(0)));
      return S_OK;
    case 17:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(editor_.LineStart(static_cast<int>(arg(0))));
      return S_OK;
    case 18:
      if (!need(1)) return E_INVALIDARG;
      *result = BxLongVariant(editor_.LineLength(static_cast<int>(arg(0))));
      return S_OK;
    case 19:
      if (!need(2)) return E_INVALIDARG;
      *result = BxBoolVariant(editor_.Select(arg(0), arg(1)));
      return S_OK;
    case 20:
      if (!need(1)) return E_INVALIDARG;
      ReplaceText(BxVariantText(args[0]));
      return S_OK;
    case 21: {
      if (!need(2)) return E_INVALIDARG;
      const LONG start = editor_.LineStart(static_cast<int>(arg(0)));
      const LONG length = editor_.LineLength(static_cast<int>(arg(0)));
      const LONG at = arg(1);
      *result = BxShortVariant(
          start < 0 || at < 0 || at >= length ? -1 : static_cast<SHORT>(editor_.text[start + at]));
      return S_OK;
    }
    case 22:
      *result = BxLongVariant(editor_.LineOf(editor_.caret));
      return S_OK;
    case 23:
      *result = BxLongVariant(static_cast<LONG>(editor_.text.size()));
      return S_OK;
    case 24: {
      if (!need(1)) return E_INVALIDARG;
      const int line = static_cast<int>(arg(0));
      const LONG start = editor_.LineStart(line);
      if (start < 0) {
        *result = BxTextVariant(u"");
        return S_OK;
      }
      std::u16string text = editor_.text.substr(start, editor_.LineLength(line));
      if (line + 1 < editor_.LineCount()) text += kBreak;
      *result = BxTextVariant(text.c_str());
      return S_OK;
    }
    case 25:
    case 29: {
      if (editor_.locked || editor_.selLast <= editor_.selFirst) return S_OK;
      const std::u16string_view selected =
          std::u16string_view(editor_.text)
              .substr(editor_.selFirst, editor_.selLast - editor_.selFirst);
      // A cut deletes only what reached the clipboard.
      if (id == 29 && !PutTextOnClipboard(GetSafeHwnd(), selected)) return S_OK;
      editor_.text.erase(editor_.selFirst, editor_.selLast - editor_.selFirst);
      editor_.caret = editor_.selLast = editor_.selFirst;
      editor_.changed = true;
      NotifyOwner();
      return S_OK;
    }
    case 26:
      return S_OK;
    case 27:
      if (!need(3)) return E_INVALIDARG;
      editor_.MoveCaret(static_cast<int>(arg(0)), arg(1));
      return S_OK;
    case 28: {
      if (!need(2)) return E_INVALIDARG;
      if (args[0].vt == (VT_I4 | VT_BYREF)) *args[0].plVal = editor_.LineOf(editor_.caret);
      if (args[1].vt == (VT_I4 | VT_BYREF)) {
        *args[1].plVal = static_cast<LONG>(editor_.text.size());
      }
      return S_OK;
    }
    case 30:
      if (editor_.selLast > editor_.selFirst &&
          PutTextOnClipboard(GetSafeHwnd(),
                             std::u16string_view(editor_.text)
                                 .substr(editor_.selFirst, editor_.selLast - editor_.selFirst))) {
        editor_.selFirst = editor_.caret = editor_.selLast;
      }
      return S_OK;
    case 31: {
      if (!GetSafeHwnd() || editor_.locked) return S_OK;
      const std::optional<std::u16string> pasted = ClipboardText(GetSafeHwnd());
      if (!pasted) return S_OK;
      editor_.text.replace(editor_.selFirst, editor_.selLast - editor_.selFirst, *pasted);
      editor_.caret = editor_.selLast = editor_.selFirst =
          editor_.selFirst + static_cast<LONG>(pasted->size());
      editor_.changed = true;
      Invalidate(TRUE);
      NotifyOwner();
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

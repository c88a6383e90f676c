#include "BuiltInControls.h"

#include "com/DataObject.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Paint.h"

namespace {
constexpr UINT kSelectionChange = 1;  // CBN_SELCHANGE
constexpr UINT kEditChange = 5;       // CBN_EDITCHANGE

void NotifyOwner(CWnd& control, UINT code) {
  HWND hwnd = control.GetSafeHwnd();
  if (!hwnd) return;
  SendMessageW(::GetParent(hwnd), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
               reinterpret_cast<LPARAM>(hwnd));
}
}  // namespace

HRESULT BWDispIcon10::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxLongVariant(labelShown);
      return S_OK;
    case 2:
      *value = BxTextVariant(labelText);
      return S_OK;
    case 3:
      *value = BxTextVariant(iconFile);
      return S_OK;
    case 4:
      *value = BxLongVariant(iconIndex);
      return S_OK;
    case 6:
      *value = BxLongVariant(value6);
      return S_OK;
    case 9:
      // A copy of the picture the caller owns; null while there is none.
      VariantInit(value);
      value->vt = VT_BYREF;
      value->byref = picture ? OleDuplicateData(picture, CF_METAFILEPICT, 0) : nullptr;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

BWDispIcon10::~BWDispIcon10() { ReleasePicture(); }

void BWDispIcon10::ReleasePicture() {
  if (!picture) return;
  if (auto* held = static_cast<METAFILEPICT*>(GlobalLock(picture))) {
    if (held->hMF) DeleteMetaFile(held->hMF);
    GlobalUnlock(picture);
  }
  GlobalFree(picture);
  picture = nullptr;
}

void BWDispIcon10::RebuildPicture() { ReleasePicture(); }

HRESULT BWDispIcon10::PutOwnProperty(DISPID id, const VARIANT& value) {
  auto changed = [this](bool rebuild) {
    if (rebuild) RebuildPicture();
    if (GetSafeHwnd()) Invalidate(TRUE);
    return S_OK;
  };
  switch (id) {
    case 1: {
      const LONG shown = BxVariantLong(value);
      if (shown == labelShown) return S_OK;
      labelShown = shown;
      return changed(true);
    }
    case 2:
      // Stored and rebuilt even when equal.
      labelText = BxVariantText(value);
      return changed(true);
    case 3:
      iconFile = BxVariantText(value);
      return changed(true);
    case 4: {
      const LONG index = BxVariantLong(value);
      if (index == iconIndex) return S_OK;
      iconIndex = index;
      return changed(true);
    }
    case 6: {
      const LONG shown = BxVariantLong(value);
      if (shown == value6) return S_OK;
      value6 = shown;
      return changed(false);
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

int BWDropDownList10::InsertText(LPCWSTR text, int position) {
  auto& items = list_.items;
  int index = position >= 1 && position <= Count() ? position - 1 : Count();
  items.insert(items.begin() + index, CString(text ? text : u""));
  if (list_.current >= index) ++list_.current;
  if (Count() == 1 && list_.current < 0) list_.current = 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return index + 1;
}

void BWDropDownList10::SetCurrentPosition(int position) {
  const int index = position >= 1 && position <= Count() ? position - 1 : -1;
  if (position != 0 && index < 0) return;
  if (index == list_.current) return;
  list_.current = index;
  if (GetSafeHwnd()) Invalidate(TRUE);
  NotifyOwner(*this, kSelectionChange);
}

void BWDropDownList10::DeleteItem(int position) {
  if (position < 1 || position > Count()) return;
  const int index = position - 1;
  list_.items.erase(list_.items.begin() + index);
  if (list_.current == index) {
    list_.current = -1;
  } else if (list_.current > index) {
    --list_.current;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void BWDropDownList10::Reset() {
  if (!list_.items.empty()) {
    list_.items.clear();
    list_.current = -1;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

int BWDropDownList10::CurrentPosition() const {
  if (list_.items.empty()) return -1;
  return list_.current + 1;
}

void BWCombo10::SetText(LPCWSTR text) {
  text_ = CString(text ? text : u"");
  if (GetSafeHwnd()) Invalidate(TRUE);
  NotifyOwner(*this, kEditChange);
}

#include "BxDialog.h"

#include <cstring>
#include <map>
#include <string>

#include "BxAccessibleItems.h"
#include "ResourceModules.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"
#include "zidu/Exceptions.h"

IMPLEMENT_DYNAMIC(CBxDialog, CDialog)

namespace {

constexpr WORD kDialogSelf = 0xFFFF;
constexpr WORD kExtraImeSetting = 0xC000;
constexpr WORD kExtraListString = 0xC002;
constexpr WORD kExtraButtonImage = 0xC003;
constexpr WORD kExtraComboString = 0xC004;
constexpr WORD kExtraStyle = 0xC006;
constexpr WORD kExtraExStyle = 0xC007;

DWORD ReadU32(const std::vector<BYTE>& data, size_t at) {
  DWORD v = 0;
  if (data.size() >= at + 4) std::memcpy(&v, data.data() + at, 4);
  return v;
}

WORD ReadU16(const std::vector<BYTE>& data, size_t at) {
  WORD v = 0;
  if (data.size() >= at + 2) std::memcpy(&v, data.data() + at, 2);
  return v;
}

// The text of an extras record: 0xFFFF and a string-resource id, or
// multibyte characters filling the data (a final NUL is optional).
std::u16string ExtraText(const std::vector<BYTE>& data) {
  if (data.size() >= 4 && ReadU16(data, 0) == 0xFFFF) {
    CString text;
    core::LoadResourceStringW(text, ReadU16(data, 2));
    return std::u16string(static_cast<LPCWSTR>(text));
  }
  std::string bytes(data.begin(), data.end());
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  return win::AnsiToWide(bytes).value_or(std::u16string());
}

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// Conversion modes of input-method settings 4 to 8 and 104 to 108.
constexpr LONG kConversionModes[] = {0x10001, 0x20001, 0x40001, 0x30001, 0x50001};
constexpr LONG kWideConversionModes[] = {0x60001, 0x70001, 0x90001, 0x80001, 0xA0001};
constexpr DWORD kImeOnBit = 0x80000000u;

DWORD& SharedIme() {
  static DWORD state = 1;
  return state;
}

// The windowed items of every framework dialog, with the procedure their
// window had before.
struct HookedItem {
  CBxDialog* dialog;
  WNDPROC previous;
};
std::map<HWND, HookedItem>& HookedItems() {
  static auto* items = new std::map<HWND, HookedItem>;
  return *items;
}

}  // namespace

void RaiseWinEvent(DWORD event, HWND window, LONG objectId, LONG childId) {
  HMODULE user = ::GetModuleHandleA("USER32.DLL");
  if (!user) return;
  auto notify = reinterpret_cast<NotifyWinEventProc>(::GetProcAddress(user, "NotifyWinEvent"));
  if (notify) notify(event, window, objectId, childId);
}

DWORD SharedImeState() { return SharedIme(); }

void SetSharedImeState(DWORD state) { SharedIme() = state; }

void ApplyImeSetting(HWND window, WORD setting) {
  HZEMACTX context = ZemaGetContext(window);
  if (!context) return;
  bool store = false;
  WORD value = setting;
  if (setting >= 200 && setting <= 299) {
    value = static_cast<WORD>(setting - 200);
    store = true;
  }
  auto switchOn = [&](LONG mode) {
    ZemaSetConversionMode(context, mode);
    ZemaSetOpenOn(context);
    if (store) SharedIme() = static_cast<DWORD>(mode) | kImeOnBit;
  };
  if (value == 0) {
    const DWORD shared = SharedIme();
    if (shared & kImeOnBit) {
      ZemaSetOpenOn(context);
    } else {
      ZemaSetOpenOff(context);
    }
    ZemaSetConversionMode(context, static_cast<LONG>(shared & ~kImeOnBit));
  } else if (value == 1) {
    ZemaSetOpenOn(context);
  } else if (value == 2) {
    ZemaSetOpenOff(context);
  } else if (value >= 4 && value <= 8) {
    switchOn(kConversionModes[value - 4]);
  } else if (value >= 104 && value <= 108) {
    switchOn(kWideConversionModes[value - 104]);
  }
  // Not built yet: setting 3 detaches the input method from the window,
  // which waits for ZemaAssociate.
  ZemaReleaseContext(window, context);
}

void SaveSharedImeState(HWND window) {
  HZEMACTX context = ZemaGetContext(window);
  if (!context) return;
  LONG mode = 0;
  ZemaGetConversionMode(context, &mode);
  SharedIme() =
      (static_cast<DWORD>(mode) & ~kImeOnBit) | (ZemaGetOpenStatus(context) ? kImeOnBit : 0);
  ZemaReleaseContext(window, context);
}

CBxDialog::CBxDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), frameworkFlags_(FrameworkFlags()) {}

BOOL CBxDialog::CreateDialogWindow(HWND parent) {
  return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kDefaultWidth, kDefaultHeight, parent, 0);
}

const void* CBxDialog::FindTemplate(DWORD* size, HMODULE* module) const {
  const UINT id = GetTemplateId();
  if (!id || id > 0xFFFF) return nullptr;
  LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(id));
  LPCSTR type = MAKEINTRESOURCEA(5);  // RT_DIALOG
  HMODULE found = core::FindResourceModule(name, type);
  if (!found) return nullptr;
  const void* data = core::GetRawResource(found, name, type, size);
  if (data) *module = found;
  return data;
}

INT_PTR CBxDialog::DoModal() {
  ended_ = false;
  result_ = IDCANCEL;
  DWORD size = 0;
  HMODULE module = nullptr;
  const void* dialogTemplate = FindTemplate(&size, &module);
  if (!dialogTemplate) {
    if (!CreateDialogWindow(::GetActiveWindow())) return IDCANCEL;
    try {
      OnInitDialog();
      if (!ended_) result_ = CDialog::DoModal();
    } catch (...) {
      // The window goes with the run, also when the run raises.
      DestroyWindow();
      throw;
    }
    DestroyWindow();
    return result_;
  }

  HWND parent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
  const bool disabledParent = parent && ::IsWindowEnabled(parent);
  if (disabledParent) ::EnableWindow(parent, FALSE);
  idle_ = false;
  INT_PTR result = -1;
  try {
    if (CreateDlgIndirect(dialogTemplate, size, parent, module)) {
      if (!ended_) {
        if (BwHasDialogResponder()) {
          // The responder stands for the user over the initialised dialog.
          result_ = CDialog::DoModal();
        } else {
          RunModalLoop();
        }
      }
      result = result_;
    }
  } catch (CException* e) {
    e->Delete();
    result = -1;
  } catch (...) {
    // The parent is enabled again and the window goes, also when the run
    // raises something else.
    if (disabledParent) ::EnableWindow(parent, TRUE);
    if (m_hWnd) DestroyWindow();
    idle_ = true;
    throw;
  }
  if (disabledParent) ::EnableWindow(parent, TRUE);
  if (m_hWnd) DestroyWindow();
  idle_ = true;
  return result;
}

void CBxDialog::RunModalLoop() {
  ::ShowWindow(m_hWnd, SW_SHOW);
  MSG msg{};
  while (!ended_ && m_hWnd && ::IsWindow(m_hWnd)) {
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
      // A quit ends the run and stays for the outer loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      if (!ended_) result_ = -1;
      return;
    }
    if (PreTranslateMessage(&msg)) continue;
    if (!::IsDialogMessageW(m_hWnd, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

BOOL CBxDialog::CreateFromTemplate(UINT templateId, HWND parent) {
  SetTemplateId(templateId);
  ended_ = false;
  DWORD size = 0;
  HMODULE module = nullptr;
  if (const void* dialogTemplate = FindTemplate(&size, &module))
    return CreateDlgIndirect(dialogTemplate, size, parent, module);
  if (!CreateDialogWindow(parent)) return FALSE;
  OnInitDialog();
  return TRUE;
}

BOOL CBxDialog::CreateModelessDialog() {
  return CreateFromTemplate(GetTemplateId(), m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

BOOL CBxDialog::CreateDlgIndirect(const void* dialogTemplate, size_t size, HWND parent,
                                  HINSTANCE instance) {
  BxPreparedTemplate prepared;
  // Windowless items are not built yet: every template keeps its buttons
  // and labels as windows.
  if (!PrepareDialogTemplate(dialogTemplate, size, instance, frameworkFlags_,
                             optionFlags_ | kDialogNoWindowless, &masks_, &prepared))
    return FALSE;
  templateModule_ = instance;
  items_.clear();
  for (const BxPreparedItem& item : prepared.items) {
    BxDialogItemInfo info;
    info.id = item.item.id;
    info.imeSetting = item.imeSetting;
    info.helpId = item.item.helpId;
    items_.push_back(info);
  }
  if (prepared.defaultId) defaultId_ = prepared.defaultId;
  const void* use = prepared.rewritten ? prepared.bytes.data() : dialogTemplate;
  HWND hwnd =
      ::CreateDialogIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(use), parent,
                                   &CBxDialog::DialogProcedure, reinterpret_cast<LPARAM>(this));
  if (!hwnd || !m_hWnd) {
    if (hwnd) ::DestroyWindow(hwnd);
    items_.clear();
    return FALSE;
  }
  // The masks hold for the window too.
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  if ((style & (masks_.styleAdd | masks_.styleRemove)) != masks_.styleAdd)
    ::SetWindowLongW(m_hWnd, GWL_STYLE,
                     static_cast<LONG>((style & ~masks_.styleRemove) | masks_.styleAdd));
  const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
  if ((exStyle & (masks_.exStyleAdd | masks_.exStyleRemove)) != masks_.exStyleAdd)
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE,
                     static_cast<LONG>((exStyle & ~masks_.exStyleRemove) | masks_.exStyleAdd));
  if (ended_ && idle_) {
    // Ended during initialisation: a modeless dialog goes at once.
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

INT_PTR CBxDialog::DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CBxDialog*>(lParam);
  if (!dialog || !dialog->SubclassWindow(hwnd)) return FALSE;
  return dialog->HandleInitDialog();
}

BOOL CBxDialog::HandleInitDialog() {
  for (BxDialogItemInfo& item : items_)
    item.window = ::GetDlgItem(m_hWnd, static_cast<int>(item.id));
  HookItemWindows();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  lastWidth_ = client.right;
  lastHeight_ = client.bottom;
  helpId_ = static_cast<DWORD>(-1);
  if (!ApplyExtras()) {
    EndDialog(-1);
    return FALSE;
  }
  // The variables reach the controls before the dialog's own
  // initialisation, as the class library's base initialisation does.
  UpdateData(FALSE);
  if (!OnInitDialog()) return FALSE;
  if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) {
    ::SetFocus(first);
    if (::SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
      ::SendMessageW(first, EM_SETSEL, 0, -1);
  }
  return FALSE;
}

BOOL CBxDialog::ApplyExtras() {
  if (!templateModule_) return TRUE;
  DWORD size = 0;
  const void* data =
      core::GetRawResource(templateModule_, MAKEINTRESOURCEA(static_cast<WORD>(GetTemplateId())),
                           MAKEINTRESOURCEA(kExtrasResourceType), &size);
  if (!data) return TRUE;
  std::vector<BxDialogExtra> records;
  if (!ParseDialogExtras(data, size, &records)) return FALSE;
  for (const BxDialogExtra& record : records) {
    if (record.code == kExtraHelpId) {
      SetItemHelpId(record.controlId, ReadU32(record.data, 0));
      continue;
    }
    if (record.controlId == kDialogSelf) {
      if (record.code == kExtraOptionFlags)
        SetOptionFlags(ReadU16(record.data, 0), ReadU16(record.data, 2));
      continue;
    }
    BxDialogItemInfo* item = nullptr;
    for (BxDialogItemInfo& candidate : items_)
      if (candidate.id == record.controlId && !item) item = &candidate;
    if (!item) continue;
    HWND window = item->window;
    switch (record.code) {
      case kExtraImeSetting:
        item->imeSetting = ReadU16(record.data, 0);
        break;
      case kExtraListString:
      case kExtraComboString: {
        const std::u16string text = ExtraText(record.data);
        if (window)
          ::SendMessageW(window, record.code == kExtraListString ? LB_ADDSTRING : CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(text.c_str()));
        break;
      }
      case kExtraButtonImage:
        if (record.data.size() == 4 && window)
          ::SendMessageW(window, BM_SETIMAGE, ReadU16(record.data, 0), ReadU16(record.data, 2));
        break;
      case kExtraStyle:
      case kExtraExStyle: {
        if (!window || record.data.size() < 8) break;
        const int index = record.code == kExtraStyle ? GWL_STYLE : GWL_EXSTYLE;
        const DWORD value = static_cast<DWORD>(::GetWindowLongW(window, index));
        ::SetWindowLongW(
            window, index,
            static_cast<LONG>((value & ~ReadU32(record.data, 0)) | ReadU32(record.data, 4)));
        break;
      }
      case kExtraOptionFlags:
        item->layout =
            static_cast<WORD>((item->layout | ReadU16(record.data, 0)) & ~ReadU16(record.data, 2));
        break;
      default:
        // Not built yet: waits for the tooltips (0xC005) and the wide-text
        // message of the receiving controls (0xC009).
        break;
    }
  }
  return TRUE;
}

void CBxDialog::EndDialog(INT_PTR result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (m_hWnd && idle_ && ::IsWindow(m_hWnd)) ::EndDialog(m_hWnd, result);
}

const BxDialogItemInfo* CBxDialog::FindItem(UINT id) const {
  if (!id || !m_hWnd || !::IsWindow(m_hWnd)) return nullptr;
  for (const BxDialogItemInfo& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

WORD CBxDialog::SetItemFlags(UINT id, WORD value) {
  for (BxDialogItemInfo& item : items_) {
    if (item.id != id) continue;
    const WORD old = item.imeSetting;
    item.imeSetting = value;
    return old;
  }
  return 0;
}

BOOL CBxDialog::SetItemHelpId(UINT id, DWORD helpId) {
  if (id == kDialogSelf) {
    helpId_ = helpId;
    return TRUE;
  }
  for (BxDialogItemInfo& item : items_) {
    if (item.id != id) continue;
    item.helpId = helpId;
    return TRUE;
  }
  return FALSE;
}

BOOL CBxDialog::UpdateData(BOOL save) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, save);
  DoDataExchange(&dx);
  return TRUE;
}

void CBxDialog::DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = CString(WindowText(control));
  } else if (WindowText(control) != std::u16string(static_cast<LPCWSTR>(value))) {
    ::SetWindowTextW(control, value);
  }
}

void CBxDialog::DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void CBxDialog::DDX_Radio(CDataExchange* dx, int id, int& index) {
  // The group runs from the item with the id to the next item with
  // WS_GROUP; only radio buttons count.
  size_t at = 0;
  while (at < items_.size() && items_[at].id != static_cast<UINT>(id)) ++at;
  if (at == items_.size()) return;
  if (dx->m_bSaveAndValidate) index = -1;
  int counted = 0;
  for (size_t i = at; i < items_.size(); ++i) {
    HWND control = items_[i].window;
    if (!control) continue;
    if (i > at && (::GetWindowLongW(control, GWL_STYLE) & WS_GROUP)) break;
    if (!(::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (index < 0 && ::SendMessageW(control, BM_GETCHECK, 0, 0)) index = counted;
    } else {
      ::SendMessageW(control, BM_SETCHECK, counted == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++counted;
  }
}

void CBxDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CBxDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CBxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID:
      return MAKELONG(defaultId_, DC_HASDEFID);
    case WM_GETOBJECT:
      return BxDialogGetObject(*this, wParam, lParam);
    case WM_NCDESTROY:
      BxDialogWindowGone(*this);
      break;
    case WM_SIZE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      constexpr WPARAM kMinimized = 1;
      if (wParam == kMinimized) return result;
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if ((lastWidth_ || lastHeight_) && (width != lastWidth_ || height != lastHeight_)) {
        for (const BxDialogItemInfo& item : items_)
          LayoutItemOnSize(item, width - lastWidth_, height - lastHeight_);
      }
      lastWidth_ = width;
      lastHeight_ = height;
      return result;
    }
    case DM_SETDEFID:
      defaultId_ = static_cast<WORD>(wParam);
      break;
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return 0;
      }
      if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return 0;
      }
      // A double click on a radio button accepts the dialog unless the
      // item's layout word says otherwise.
      if (code == BN_DOUBLECLICKED) {
        for (const BxDialogItemInfo& item : items_) {
          if (item.id != id || !(item.layout & 1) || !item.window) continue;
          if (::SendMessageW(item.window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CBxDialog::HookItemWindows() {
  for (const BxDialogItemInfo& item : items_) {
    if (!item.window || HookedItems().count(item.window)) continue;
    auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(item.window, GWLP_WNDPROC));
    HookedItems()[item.window] = HookedItem{this, previous};
    ::SetWindowLongPtrW(item.window, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(&CBxDialog::ItemWindowProc));
  }
}

BxDialogItemInfo* CBxDialog::ItemOfWindow(HWND window) {
  for (BxDialogItemInfo& item : items_)
    if (item.window == window) return &item;
  return nullptr;
}

LRESULT CBxDialog::ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = HookedItems().find(hwnd);
  if (found == HookedItems().end()) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const HookedItem hooked = found->second;
  if (message == WM_NCDESTROY) {
    HookedItems().erase(found);
    return ::CallWindowProcW(hooked.previous, hwnd, message, wParam, lParam);
  }
  BxDialogItemInfo* item = hooked.dialog->ItemOfWindow(hwnd);
  if (item && message == WM_KILLFOCUS && item->imeSetting == 0) SaveSharedImeState(hwnd);
  const LRESULT result = ::CallWindowProcW(hooked.previous, hwnd, message, wParam, lParam);
  if (item && message == WM_SETFOCUS) {
    // Screen readers follow the focus by the item's control id.
    if (item->id != 0 && item->id != kExtrasResourceType)
      RaiseWinEvent(EVENT_OBJECT_FOCUS, hooked.dialog->m_hWnd, OBJID_CLIENT,
                    static_cast<LONG>(item->id));
    ApplyImeSetting(hwnd, item->imeSetting);
  }
  return result;
}

void CBxDialog::LayoutItemOnSize(const BxDialogItemInfo& item, int dx, int dy) {
  constexpr WORD kMoveRight = 0x02, kStretchRight = 0x04, kMoveDown = 0x08, kStretchDown = 0x10;
  if (!item.window || !(item.layout & 0x1E)) return;
  RECT r{};
  ::GetWindowRect(item.window, &r);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  if (item.layout & kMoveRight) {
    r.left += dx;
    r.right += dx;
  } else if (item.layout & kStretchRight) {
    r.right += dx;
  }
  if (item.layout & kMoveDown) {
    r.top += dy;
    r.bottom += dy;
  } else if (item.layout & kStretchDown) {
    r.bottom += dy;
  }
  ::MoveWindow(item.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  ::InvalidateRect(item.window, nullptr, TRUE);
}

#include "BxDialog.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "../controls/BuiltInControls.h"
#include "../controls/BuiltInCtrl.h"
#include "BxAccessibleItems.h"
#include "DlgInitData.h"
#include "ResourceModules.h"
#include "WideString.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "win/SizeGrip.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/ToolTip.h"
#include "win/Version.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"
#include "zidu/DlgInitRecords.h"
#include "zidu/Exceptions.h"
#include "zidu/Frame.h"
#include "zidu/ModuleState.h"
#include "zidu/OleMessageFilter.h"
#include "zidu/WaitCursor.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CBxDialog, CDialog)

namespace {

constexpr WORD kIdHelp = 9;
constexpr WPARAM kVkCancel = 0x03;
constexpr WPARAM kVkExecute = 0x2B;
constexpr WORD kExtraImeSetting = 0xC000;
constexpr WORD kExtraListString = 0xC002;
constexpr WORD kExtraButtonImage = 0xC003;
constexpr WORD kExtraComboString = 0xC004;
constexpr WORD kExtraToolTip = 0xC005;
// Dialog-initialisation resources, and the 16-bit numbers of the list and
// combo string messages their records may carry.
constexpr WORD kDlgInitResourceType = 240;

// The core's control-container manager: the one its own module state
// holds, which the application object's start gives it (entering the
// module starts it). The dialogs' outside controls go through it.
COccManager* ModuleOccManager() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetOccManager();
}
constexpr WORD kWin16ListAddString = 0x0401;
constexpr WORD kWin16ComboAddString = 0x0403;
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

// The windows whose input method a dialog detached, and the input-method
// context of the last dialog window initialised, which they get back.
std::set<HWND>& DetachedImeWindows() {
  static std::set<HWND> windows;
  return windows;
}
HZEMACTX& DialogImeContext() {
  static HZEMACTX context = nullptr;
  return context;
}

DWORD& SharedIme() {
  static DWORD state = 1;
  return state;
}

std::map<HWND, CBxDialog*>& DialogMap() {
  static std::map<HWND, CBxDialog*> map;
  return map;
}

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Whether the window is a combo box of the framework: the standard combo
// class, which the framework's own and the registry's combo boxes use.
bool IsFrameworkComboBox(HWND hwnd) {
  WCHAR name[16] = {};
  const int length = hwnd ? ::GetClassNameW(hwnd, name, 16) : 0;
  std::u16string text(name, static_cast<size_t>(length > 0 ? length : 0));
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return text == u"COMBOBOX";
}

// Whether a window's double click on a list item may accept the dialog: a
// list box of the framework (the standard list class) or a built-in
// control that calls itself a list.
bool IsAcceptingList(HWND hwnd) {
  WCHAR name[16] = {};
  const int length = hwnd ? ::GetClassNameW(hwnd, name, 16) : 0;
  std::u16string text(name, static_cast<size_t>(length > 0 ? length : 0));
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  if (text == u"LISTBOX") return true;
  IBxCtrl* part = hwnd ? FindNativeControl(hwnd) : nullptr;
  return part && part->GetControlKind() == kBxKindList;
}

// The framework combo box a window is or lies in (its edit field); null
// when there is none.
HWND FrameworkComboOf(HWND hwnd) {
  if (IsFrameworkComboBox(hwnd)) return hwnd;
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  return IsFrameworkComboBox(parent) ? parent : nullptr;
}

// The window of an item when it is a framework combo box; null otherwise.
HWND ItemCombo(CBxDlgItem* item) {
  HWND window = item ? item->GetSafeHwnd() : nullptr;
  return IsFrameworkComboBox(window) ? window : nullptr;
}

LRESULT DlgCodeOf(HWND hwnd, const MSG* msg) {
  return hwnd ? ::SendMessageW(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0,
                               reinterpret_cast<LPARAM>(msg))
              : 0;
}

// The outermost framework dialog reached from the item's dialog through
// child dialogs.
CBxDialog* OutermostDialog(CBxDlgItem* item) {
  CBxDialog* dialog = item ? item->Dialog() : nullptr;
  while (dialog && dialog->GetSafeHwnd() &&
         (::GetWindowLongW(dialog->GetSafeHwnd(), GWL_STYLE) & WS_CHILD)) {
    CBxDialog* parent = CBxDialog::FromDialogWindow(::GetParent(dialog->GetSafeHwnd()));
    if (!parent) break;
    dialog = parent;
  }
  return dialog;
}

// The push button that shows as default while `item` has the focus: the
// item itself when it is a push button, else its dialog's default button.
CBxDlgItem* DefaultLookOf(CBxDlgItem* item) {
  if (!item) return nullptr;
  if (item->DlgCode() & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return item;
  CBxDialog* dialog = item->Dialog();
  if (!dialog || !dialog->GetSafeHwnd()) return nullptr;
  const LRESULT def = ::SendMessageW(dialog->GetSafeHwnd(), DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) {
    if (CBxDlgItem* button = dialog->FindItem(LOWORD(def))) return button;
  }
  // A child dialog that is part of its parent's keyboard interface (a
  // tabbed page) without a default button of its own shows its parent's.
  HWND window = dialog->GetSafeHwnd();
  if (!(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ||
      !(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
    return nullptr;
  CBxDialog* parent = CBxDialog::FromDialogWindow(::GetParent(window));
  if (!parent) return nullptr;
  const LRESULT parentDef = ::SendMessageW(parent->GetSafeHwnd(), DM_GETDEFID, 0, 0);
  return HIWORD(parentDef) == DC_HASDEFID ? parent->FindItem(LOWORD(parentDef)) : nullptr;
}

void SetFocusWithSelection(CBxDlgItem* item) {
  if (!item) return;
  if (item->DlgCode() & DLGC_HASSETSEL) item->SendMessage(EM_SETSEL, 0, -1);
  item->SetFocus();
}

// The class library's question whether a window takes part in enabling
// and disabling around modal states; 0 means it does.
constexpr UINT kWmDisableModal = 0x036C;

// The top-level window holding the application's main window; null
// without one.
HWND ApplicationTopLevel() {
  CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  HWND window = main ? main->GetSafeHwnd() : nullptr;
  while (window && (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && ::GetParent(window))
    window = ::GetParent(window);
  return window;
}

// The hidden window that owns the modeless dialogs a module makes without
// a parent: one per thread. Enabling or disabling it does the same to the
// framework windows it owns, directly or through other owners.
class CBxHiddenOwner : public CWnd {
 public:
  static CBxHiddenOwner*& OfThread() {
    static thread_local CBxHiddenOwner* owner = nullptr;
    return owner;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_ENABLE) FollowEnabled(wParam != 0);
    return result;
  }
  void PostNcDestroy() override {
    if (OfThread() == this) OfThread() = nullptr;
    delete this;
  }

 private:
  bool Owns(HWND window) const {
    int depth = 0;
    for (HWND owner = ::GetWindow(window, GW_OWNER); owner && depth < 64;
         owner = ::GetWindow(owner, GW_OWNER), ++depth)
      if (owner == m_hWnd) return true;
    return false;
  }
  void FollowEnabled(bool enabled) {
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      if (w == m_hWnd || !Owns(w)) continue;
      if ((::IsWindowEnabled(w) != FALSE) == enabled) continue;
      if (!CWnd::FromHandlePermanent(w)) continue;
      if (::SendMessageW(w, kWmDisableModal, 0, 0) != 0) continue;
      ::EnableWindow(w, enabled ? TRUE : FALSE);
    }
  }
};

// The thread's hidden owner, made (again, when the application's main
// window changed) under the application's module state; null when it
// cannot be made.
HWND HiddenOwnerWindow() {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  const HWND top = ApplicationTopLevel();
  CBxHiddenOwner*& owner = CBxHiddenOwner::OfThread();
  if (owner && owner->GetSafeHwnd() && ::GetWindow(owner->GetSafeHwnd(), GW_OWNER) != top) {
    // Its destruction clears the slot and deletes the object.
    owner->DestroyWindow();
  }
  if (owner && owner->GetSafeHwnd()) return owner->GetSafeHwnd();
  delete owner;
  owner = new CBxHiddenOwner;
  if (!owner->CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 0, 0, top, 0)) {
    delete owner;
    owner = nullptr;
    return nullptr;
  }
  return owner->GetSafeHwnd();
}

}  // namespace

HWND CBxDialog::DefaultOwner() {
  if (AfxGetModuleState() == AfxGetAppModuleState()) {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
  }
  return HiddenOwnerWindow();
}

DWORD SharedImeState() { return SharedIme(); }

void SetSharedImeState(DWORD state) { SharedIme() = state; }

void DetachIme(HWND window) {
  if (!window || !::IsWindow(window)) return;
  ZemaAssociate(window, nullptr);
  DetachedImeWindows().insert(window);
}

void ForgetDetachedIme(HWND window) { DetachedImeWindows().erase(window); }

void ApplyImeSetting(HWND window, WORD setting) {
  if (setting == kImeSettingOff) {
    // No input at all in the item.
    DetachIme(window);
    return;
  }
  if (DetachedImeWindows().erase(window)) {
    // Attached again with the context of the last dialog initialised.
    ZemaAssociate(window, DialogImeContext());
  }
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

CBxDlgItem* SetFocusItem(CBxDlgItem* item) {
  CBxDlgItem* previous = BxFocusItem();
  if (item == previous) return previous;
  if (item && item->Id() != 0 && item->Id() != kExtrasResourceType && item->Dialog())
    RaiseWinEvent(EVENT_OBJECT_FOCUS, item->Dialog()->GetSafeHwnd(), OBJID_CLIENT,
                  static_cast<LONG>(item->Id()));
  CBxDlgItem::focusItem_ = item;
  if (previous) {
    if (previous->Dialog() && OutermostDialog(previous) != OutermostDialog(item))
      previous->Dialog()->focusRestore_ = previous;
    if (previous->IsWindowless()) {
      HWND now =
          item ? (item->GetSafeHwnd() ? item->GetSafeHwnd()
                                      : (item->Dialog() ? item->Dialog()->GetSafeHwnd() : nullptr))
               : ::GetFocus();
      previous->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(now), 0);
    }
  }
  if (item && item->Dialog()) item->Dialog()->focusRestore_ = nullptr;
  if (!item && previous && !previous->IsWindowless() && previous->GetSafeHwnd() &&
      (::GetFocus() == previous->GetSafeHwnd() || ::IsChild(previous->GetSafeHwnd(), ::GetFocus())))
    return previous;
  // The focused push button shows as default, otherwise the dialog's
  // default button does.
  CBxDlgItem* oldLook = DefaultLookOf(previous);
  CBxDlgItem* newLook = DefaultLookOf(item);
  if (oldLook != newLook) {
    if (oldLook && (oldLook->DlgCode() & DLGC_DEFPUSHBUTTON))
      oldLook->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (newLook && newLook->IsVisibleAndEnabled() && (newLook->DlgCode() & DLGC_UNDEFPUSHBUTTON))
      newLook->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (CBxDialog* d = OutermostDialog(previous)) ::UpdateWindow(d->GetSafeHwnd());
    if (CBxDialog* d = OutermostDialog(item)) ::UpdateWindow(d->GetSafeHwnd());
  }
  return previous;
}

CBxDialog::CBxDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), frameworkFlags_(FrameworkFlags()) {}

CBxDialog::~CBxDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  DeleteItems();
}

CBxDialog* CBxDialog::FromDialogWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto found = DialogMap().find(hwnd);
  return found == DialogMap().end() ? nullptr : found->second;
}

std::vector<CBxDlgItem*> CBxDialog::Items() const {
  std::vector<CBxDlgItem*> items;
  for (CBxDlgItem* it = first_; it; it = it->next_) items.push_back(it);
  return items;
}

void CBxDialog::AppendItem(CBxDlgItem* item) {
  item->prev_ = last_;
  item->next_ = nullptr;
  if (last_) {
    last_->next_ = item;
  } else {
    first_ = item;
  }
  last_ = item;
}

void CBxDialog::UnlinkItem(CBxDlgItem* item) {
  if (item->prev_) {
    item->prev_->next_ = item->next_;
  } else if (first_ == item) {
    first_ = item->next_;
  }
  if (item->next_) {
    item->next_->prev_ = item->prev_;
  } else if (last_ == item) {
    last_ = item->prev_;
  }
  item->prev_ = item->next_ = nullptr;
}

void CBxDialog::MoveItemBehind(CBxDlgItem* item, CBxDlgItem* after) {
  if (!item || item == after || item->dialog_ != this || (after && after->dialog_ != this)) return;
  UnlinkItem(item);
  item->prev_ = after;
  item->next_ = after ? after->next_ : first_;
  if (item->next_) {
    item->next_->prev_ = item;
  } else {
    last_ = item;
  }
  if (after) {
    after->next_ = item;
  } else {
    first_ = item;
  }
}

void CBxDialog::DeleteItems() {
  while (first_) delete first_;
  capture_ = nullptr;
  focusRestore_ = nullptr;
}

BOOL CBxDialog::CreateDialogWindow(HWND parent) {
  return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kDefaultWidth, kDefaultHeight, parent, 0);
}

const void* CBxDialog::FindTemplate(DWORD* size, HMODULE* module) const {
  const UINT id = GetTemplateId();
  if (!id || id > 0xFFFF) return nullptr;
  LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(id));
  LPCSTR type = MAKEINTRESOURCEA(kResourceTypeDialog);
  HMODULE found = core::FindResourceModule(name, type);
  if (!found) return nullptr;
  const void* data = core::GetRawResource(found, name, type, size);
  if (data) *module = found;
  return data;
}

namespace {

// The busy state of an application that serves an embedding or automation
// client, for the time of one modal run: its message filter hears of the
// beginning at once and of the end however the run ends.
class ModalBusyState {
 public:
  ModalBusyState() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMessageFilter && (app->RunEmbedded() || app->RunAutomated())) {
      filter_ = app->m_pMessageFilter;
      filter_->BeginBusyState();
    }
  }
  ~ModalBusyState() {
    if (filter_) filter_->EndBusyState();
  }
  ModalBusyState(const ModalBusyState&) = delete;
  ModalBusyState& operator=(const ModalBusyState&) = delete;

 private:
  COleMessageFilter* filter_ = nullptr;
};

}  // namespace

INT_PTR CBxDialog::DoModal() {
  const ModalBusyState busy;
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
  bool wasActive = false;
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
      if (m_hWnd && ::IsWindow(m_hWnd)) {
        // Hiding may take the activation from the window here; it is
        // given to the parent below when the dialog held it.
        wasActive = ::GetActiveWindow() == m_hWnd;
        // The input method is told the dialog's run ended; the window goes
        // out of sight without moving or taking the activation.
        if (DialogImeContext()) ZemaDialogEnded(DialogImeContext());
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
      }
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
  // The activation goes back to the window the dialog belonged to.
  if (parent && m_hWnd && (wasActive || ::GetActiveWindow() == m_hWnd)) ::SetActiveWindow(parent);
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
    // The dialog's own keyboard interface takes the dialog keys; the
    // system's dialog manager cannot see the windowless items.
    if (PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

BOOL CBxDialog::CreateFromTemplate(UINT templateId, HWND parent) {
  SetTemplateId(templateId);
  ended_ = false;
  if (!parent) parent = DefaultOwner();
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
  if (!PrepareDialogTemplate(dialogTemplate, size, instance, frameworkFlags_, optionFlags_, &masks_,
                             &prepared))
    return FALSE;
  templateModule_ = instance;
  DeleteItems();
  substituted_.clear();
  // Every control gets its item, in template order; windowless ones live
  // only as items.
  for (const BxPreparedItem& entry : prepared.items) {
    CBxDlgItem* item = nullptr;
    if (entry.windowless) {
      if (entry.item.windowClass.ordinal == kDialogClassStatic) {
        item = new CBxWindowlessStatic(entry.item);
      } else {
        item = new CBxWindowlessButton(entry.item);
      }
    } else {
      item = new CBxDlgItemWindow(entry.item.id);
    }
    item->imeSetting_ = entry.imeSetting;
    item->dialog_ = this;
    AppendItem(item);
    if (entry.builtControl) substituted_.emplace_back(entry.item.id, entry.builtControl);
  }
  if (prepared.defaultId) defaultId_ = prepared.defaultId;
  const void* use = prepared.rewritten ? prepared.bytes.data() : dialogTemplate;
  // Old dialog faces (and a template without a font) take the system's
  // dialog font.
  std::vector<BYTE> systemFont;
  size_t useSize = prepared.rewritten ? prepared.bytes.size() : size;
  if (ReplaceOldDialogFont(use, useSize, &systemFont)) {
    use = systemFont.data();
    useSize = systemFont.size();
  }
  templateRewritten_ = prepared.rewritten;
  // Outside controls (items named by a class id the registry does not
  // hold) go to the class library's control container: the window is made
  // without them, and the initialisation data makes them.
  occInfo_ = COccDialogInfo{};
  hasOccInfo_ = false;
  if (COccManager* manager = ModuleOccManager()) {
    if (!manager->PreCreateDialog(&occInfo_, use, useSize)) {
      DeleteItems();
      return FALSE;
    }
    hasOccInfo_ = true;
    if (!occInfo_.newTemplate.empty()) use = occInfo_.newTemplate.data();
  }
  HWND hwnd =
      ::CreateDialogIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(use), parent,
                                   &CBxDialog::DialogProcedure, reinterpret_cast<LPARAM>(this));
  if (COccManager* manager = ModuleOccManager(); manager && hasOccInfo_)
    manager->PostCreateDialog(&occInfo_);
  if (!hwnd || !m_hWnd) {
    if (hwnd) ::DestroyWindow(hwnd);
    DeleteItems();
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
  DialogMap()[hwnd] = dialog;
  return dialog->HandleInitDialog();
}

BOOL CBxDialog::HandleInitDialog() {
  // Systems without a wheel message of their own (Windows 95 and 98, NT
  // 3.x) send the wheel driver's registered one, which the dialog turns
  // into WM_MOUSEWHEEL. The dialog takes its window over here, so this is
  // where it registers it.
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  wheelMessage_ = 0;
  if (::GetVersionExW(&version) &&
      ((version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMajorVersion < 5) ||
       (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 3)))
    wheelMessage_ = ::RegisterWindowMessageW(u"MSWHEEL_ROLLMSG");
  font_ = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  PreInitDialog();
  // A picker on a standard window takes its window before the item does,
  // as a control of a class of its own has it from creation.
  for (auto& [id, control] : substituted_) {
    HWND child = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!child || !control->SubclassWindow(child)) control.reset();
  }
  for (CBxDlgItem* it = first_; it; it = it->next_) it->Init();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  lastWidth_ = client.right;
  lastHeight_ = client.bottom;
  if (!ExecuteDialogInit()) {
    EndDialog(-1);
    return FALSE;
  }
  helpId_ = static_cast<DWORD>(-1);
  if (!ApplyExtras()) {
    EndDialog(-1);
    return FALSE;
  }
  // The dialog window's input-method context is kept for the windows that
  // get the input method back; the dialog window and the windowed items
  // with setting 3 lose it.
  if (HZEMACTX context = ZemaGetContext(m_hWnd)) {
    DialogImeContext() = context;
    ZemaReleaseContext(m_hWnd, context);
  }
  DetachIme(m_hWnd);
  for (CBxDlgItem* it = first_; it; it = it->next_)
    if (it->GetSafeHwnd() && it->ImeSetting() == kImeSettingOff) DetachIme(it->GetSafeHwnd());
  // The variables reach the controls before the dialog's own
  // initialisation, as the class library's base initialisation does.
  UpdateData(FALSE);
  const BOOL focusFirst = OnInitDialog();
  // A resizable dialog shows its size grip in the bottom-right corner; the
  // grip's item moves with that corner.
  if ((optionFlags_ & kDialogResizable) && !sizeGrip_ && ::IsWindow(m_hWnd)) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    sizeGrip_ = ::CreateWindowExW(
        0, WC_SCROLLBARW, u"", WS_CHILD | WS_GROUP | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        client.left, client.top, client.right - client.left, client.bottom - client.top, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(sizeGripId_)), templateModule_, nullptr);
    if (CBxDlgItemWindow* grip = CBxDlgItemWindow::FromHandle(sizeGrip_))
      grip->SetLayout(static_cast<WORD>(grip->Layout() | kLayoutMoveRight | kLayoutMoveDown));
    if (sizeGrip_ && !::IsZoomed(m_hWnd)) ::ShowWindow(sizeGrip_, SW_SHOW);
  }
  if (!focusFirst) return FALSE;
  if (CBxDlgItem* first = GetNextTabItem(nullptr, false)) SetFocusWithSelection(first);
  return FALSE;
}

BOOL CBxDialog::ExecuteDialogInit() {
  DWORD size = 0;
  const void* data =
      templateModule_ ? core::GetRawResource(templateModule_,
                                             MAKEINTRESOURCEA(static_cast<WORD>(GetTemplateId())),
                                             MAKEINTRESOURCEA(kDlgInitResourceType), &size)
                      : nullptr;
  if (!data) {
    // Outside controls are made even when the template has no data for
    // them.
    if (!hasOccInfo_ || occInfo_.items.empty()) return TRUE;
    size = 0;
  }
  return ExecuteDlgInitData(std::span<const BYTE>(static_cast<const BYTE*>(data), data ? size : 0));
}

BOOL CBxDialog::ExecuteDlgInitData(std::span<const BYTE> data) {
  // Built-in controls take their property records; the other records are
  // kept, in order, for the class library.
  std::vector<BYTE> kept;
  if (templateRewritten_ && !data.empty()) {
    if (!ExecuteBuiltInDlgInit(m_hWnd, data, &kept)) return FALSE;
  } else {
    kept.assign(data.begin(), data.end());
  }
  COccManager* manager = ModuleOccManager();
  if (!manager || !hasOccInfo_ || !manager->CreateDlgControls(this, kept, &occInfo_)) return FALSE;
  // The window items, last to first: an outside control's item takes the
  // window the container made and records its site.
  COleControlContainer* container = GetControlContainer();
  for (CBxDlgItem* it = last_; it; it = it->prev_) {
    auto* item = dynamic_cast<CBxDlgItemWindow*>(it);
    if (!item) continue;
    if (!item->GetSafeHwnd() && container && container->FindItem(item->Id())) item->Init();
    if (container) item->BindControlSite(container);
  }
  // The records the built-in controls did not take: strings for the list
  // and combo boxes (also in their 16-bit message numbers).
  std::vector<DlgInitRecord> records;
  if (!kept.empty() && !ParseDlgInitRecords(kept, &records)) return FALSE;
  for (const DlgInitRecord& record : records) {
    UINT sent = 0;
    if (record.message == LB_ADDSTRING || record.message == kWin16ListAddString)
      sent = LB_ADDSTRING;
    if (record.message == CB_ADDSTRING || record.message == kWin16ComboAddString)
      sent = CB_ADDSTRING;
    CBxDlgItem* item = FindItem(record.id);
    if (!sent || !item) continue;
    const std::u16string text =
        ExtraText(std::vector<BYTE>(record.body.begin(), record.body.end()));
    item->SendMessage(sent, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return TRUE;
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
    CBxDlgItem* item = nullptr;
    for (CBxDlgItem* it = first_; it && !item; it = it->next_)
      if (it->Id() == record.controlId) item = it;
    if (!item) continue;
    switch (record.code) {
      case kExtraImeSetting:
        item->SetImeSetting(ReadU16(record.data, 0));
        break;
      case kExtraListString:
      case kExtraComboString: {
        const std::u16string text = ExtraText(record.data);
        item->SendMessage(record.code == kExtraListString ? LB_ADDSTRING : CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(text.c_str()));
        break;
      }
      case kExtraButtonImage:
        if (record.data.size() == 4)
          item->SendMessage(BM_SETIMAGE, ReadU16(record.data, 0), ReadU16(record.data, 2));
        break;
      case kExtraStyle:
        if (record.data.size() >= 8)
          item->ModifyStyle(ReadU32(record.data, 0), ReadU32(record.data, 4));
        break;
      case kExtraExStyle:
        if (record.data.size() >= 8)
          item->ModifyStyleEx(ReadU32(record.data, 0), ReadU32(record.data, 4));
        break;
      case kExtraOptionFlags:
        item->SetLayout(static_cast<WORD>((item->Layout() | ReadU16(record.data, 0)) &
                                          ~ReadU16(record.data, 2)));
        break;
      case kExtraToolTip:
        AddToolTip(item, ExtraText(record.data).c_str(), FALSE);
        break;
      case kExtraWideText: {
        // What the text means is the receiving control's business.
        CBxWString text;
        if (record.data.size() >= 4 && ReadU16(record.data, 0) == 0xFFFF) {
          CString loaded;
          core::LoadResourceStringW(loaded, ReadU16(record.data, 2));
          text = static_cast<LPCWSTR>(loaded);
        } else {
          std::u16string units(record.data.size() / 2, u'\0');
          if (!units.empty()) std::memcpy(units.data(), record.data.data(), units.size() * 2);
          if (const size_t nul = units.find(u'\0'); nul != std::u16string::npos) units.resize(nul);
          text = units.c_str();
        }
        item->SendMessage(kWideTextMessage, 0, reinterpret_cast<LPARAM>(&text));
        break;
      }
      default:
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

CBxDlgItem* CBxDialog::FindItem(UINT id) const {
  if (!id || !m_hWnd || !::IsWindow(m_hWnd)) return nullptr;
  for (CBxDlgItem* it = first_; it; it = it->next_)
    if (it->Id() == id) return it;
  return nullptr;
}

WORD CBxDialog::SetItemFlags(UINT id, WORD value) {
  for (CBxDlgItem* it = first_; it; it = it->next_) {
    if (it->Id() != id) continue;
    const WORD old = it->ImeSetting();
    it->SetImeSetting(value);
    return old;
  }
  return 0;
}

BOOL CBxDialog::SetItemHelpId(UINT id, DWORD helpId) {
  if (id == kDialogSelf) {
    helpId_ = helpId;
    return TRUE;
  }
  for (CBxDlgItem* it = first_; it; it = it->next_) {
    if (it->Id() != id) continue;
    it->SetContextHelpId(helpId);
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
  CBxDlgItem* item = FindItem(static_cast<UINT>(id));
  if (!item) return;
  if (dx->m_bSaveAndValidate) {
    value = CString(item->GetWindowText());
  } else if (item->GetWindowText() != std::u16string(static_cast<LPCWSTR>(value))) {
    item->SetWindowText(value);
  }
}

void CBxDialog::DDX_Check(CDataExchange* dx, int id, int& value) {
  CBxDlgItem* item = FindItem(static_cast<UINT>(id));
  if (!item) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(item->SendMessage(BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    item->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void CBxDialog::DDX_Radio(CDataExchange* dx, int id, int& index) {
  // The group runs from the item with the id to the next item with
  // WS_GROUP; only radio buttons count.
  CBxDlgItem* start = FindItem(static_cast<UINT>(id));
  if (!start) return;
  if (dx->m_bSaveAndValidate) index = -1;
  int counted = 0;
  for (CBxDlgItem* it = start; it; it = it->next_) {
    if (it != start && (it->Style() & WS_GROUP)) break;
    if (!(it->DlgCode() & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (index < 0 && it->SendMessage(BM_GETCHECK, 0, 0)) index = counted;
    } else {
      it->SendMessage(BM_SETCHECK, counted == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++counted;
  }
}

void CBxDialog::DDX_ItemRef(CDataExchange* dx, int id, CBxDlgItemRef& ref) {
  if (ref.Item()) return;
  if (CBxDlgItem* item = FindItem(static_cast<UINT>(id))) ref.Bind(item);
}

void CBxDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CBxDialog::OnCancel() { EndDialog(IDCANCEL); }

CBxDlgItem* CBxDialog::ChildItemFromPoint(POINT point, UINT flags) {
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  for (CBxDlgItem* it = first_; it; it = it->next_) {
    if ((flags & 1) && !(it->Style() & WS_VISIBLE)) continue;
    if ((flags & 2) && (it->Style() & WS_DISABLED)) continue;
    if ((flags & 4) && ((it->ExStyle() & WS_EX_TRANSPARENT) ||
                        it->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) ==
                            static_cast<LRESULT>(-1)))
      continue;
    if (it->PtInItem(point)) return it;
  }
  return nullptr;
}

CBxDlgItem* CBxDialog::CaptureItem() {
  if (capture_ && ::GetCapture() == m_hWnd) return capture_;
  return CBxDlgItemWindow::FromHandle(::GetCapture());
}

void CBxDialog::SetCaptureItem(CBxDlgItem* item) {
  capture_ = item;
  if (item) {
    if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  } else if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
  }
}

CBxDlgItem* CBxDialog::ItemOfWindowOrAncestor(HWND window) {
  for (HWND w = window; w && w != m_hWnd; w = ::GetParent(w)) {
    CBxDlgItemWindow* item = CBxDlgItemWindow::FromHandle(w);
    if (item && item->Dialog() == this) return item;
  }
  return nullptr;
}

CBxDlgItem* CBxDialog::GetNextTabItem(CBxDlgItem* from, bool previous) {
  size_t count = 0;
  for (CBxDlgItem* it = first_; it; it = it->next_) ++count;
  CBxDlgItem* it = from;
  bool wrapped = false;
  for (size_t step = 0; step <= count + 1; ++step) {
    CBxDlgItem* next = it ? (previous ? it->prev_ : it->next_) : (previous ? last_ : first_);
    if (!next) {
      // Off the end: a child dialog that is part of its framework parent's
      // tab order continues there; otherwise wrap round.
      const HWND parentWindow = ::GetParent(m_hWnd);
      CBxDialog* parent = FromDialogWindow(parentWindow);
      CBxDlgItemWindow* own = CBxDlgItemWindow::FromHandle(m_hWnd);
      if (parent && own && (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) &&
          (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        return parent->GetNextTabItem(own, previous);
      if (wrapped) return nullptr;
      wrapped = true;
      next = previous ? last_ : first_;
      if (!next) return nullptr;
    }
    it = next;
    if (from && it == from) return nullptr;
    if (!it->IsVisibleAndEnabled()) continue;
    if (it->ExStyle() & WS_EX_CONTROLPARENT) {
      CBxDialog* inner = FromDialogWindow(it->GetSafeHwnd());
      if (!inner) return it;
      for (CBxDlgItem* in = previous ? inner->last_ : inner->first_; in;
           in = previous ? in->prev_ : in->next_)
        if (in->IsVisibleAndEnabled() && (in->Style() & WS_TABSTOP)) return in;
      continue;
    }
    if (it->Style() & WS_TABSTOP) return it;
  }
  return nullptr;
}

CBxDlgItem* CBxDialog::GetNextGroupItem(CBxDlgItem* from, bool previous) {
  if (!first_) return nullptr;
  if (!from) from = previous ? first_ : last_;
  auto groupStart = [this](CBxDlgItem* item) {
    while (item->prev_ && !(item->Style() & WS_GROUP)) item = item->prev_;
    return item;
  };
  auto groupEnd = [this](CBxDlgItem* item) {
    while (item->next_ && !(item->next_->Style() & WS_GROUP)) item = item->next_;
    return item;
  };
  CBxDlgItem* it = from;
  size_t count = 0;
  for (CBxDlgItem* c = first_; c; c = c->next_) ++count;
  for (size_t step = 0; step <= count; ++step) {
    if (!previous) {
      CBxDlgItem* next = it->next_ ? it->next_ : first_;
      it = (next->Style() & WS_GROUP) || !it->next_ ? groupStart(it) : next;
    } else if ((it->Style() & WS_GROUP) || !it->prev_) {
      it = groupEnd(it);
    } else {
      it = it->prev_;
    }
    if (it == from) return from;
    if (it->IsVisibleAndEnabled()) return it;
  }
  return from;
}

namespace {

bool MatchesMnemonic(CBxDlgItem* item, char16_t character) {
  if (item->DlgCode() & DLGC_WANTCHARS) return false;
  if ((item->DlgCode() & DLGC_STATIC) && (item->Style() & SS_NOPREFIX) &&
      !(item->DlgCode() & DLGC_BUTTON))
    return false;
  return item->IsMnemonic(character) != FALSE;
}

}  // namespace

CBxDlgItem* CBxDialog::FindMnemonicItem(CBxDlgItem* from, char16_t character) {
  if (!first_) return nullptr;
  // First once round the current item's group.
  if (from) {
    CBxDlgItem* start = from;
    while (start->prev_ && !(start->Style() & WS_GROUP)) start = start->prev_;
    CBxDlgItem* it = from;
    for (;;) {
      it = (it->next_ && !(it->next_->Style() & WS_GROUP)) ? it->next_ : start;
      if (it->IsVisibleAndEnabled() && MatchesMnemonic(it, character)) return it;
      if (it == from) break;
    }
  }
  // Then every item from the one after the current item, wrapping.
  CBxDlgItem* it = from;
  for (CBxDlgItem* c = first_; c; c = c->next_) {
    it = (it && it->next_) ? it->next_ : first_;
    if (!(it->Style() & WS_VISIBLE)) continue;
    if (CBxDialog* inner = FromDialogWindow(it->GetSafeHwnd())) {
      if (CBxDlgItem* found = inner->FindMnemonicItem(nullptr, character)) return found;
      continue;
    }
    if (MatchesMnemonic(it, character)) return it;
  }
  return nullptr;
}

BOOL CBxDialog::HandleMnemonicKey(const MSG* msg) {
  const char16_t character = static_cast<char16_t>(msg->wParam);
  if (character == u' ') return FALSE;
  CBxDlgItem* current = nullptr;
  if (FromDialogWindow(msg->hwnd) == this) {
    current = BxFocusItem();
    if (current && current->Dialog() != this) current = nullptr;
  } else {
    if (!::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    current = ItemOfWindowOrAncestor(msg->hwnd);
  }
  if (msg->message == WM_CHAR && (DlgCodeOf(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
    return FALSE;
  CBxDlgItem* match = FindMnemonicItem(current, character);
  if (!match) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    if (!(style & WS_CHILD)) return FALSE;
    CBxDialog* parent = FromDialogWindow(::GetParent(m_hWnd));
    if (parent && (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
      return parent->HandleMnemonicKey(msg);
    ::MessageBeep(0);
    return TRUE;
  }
  // A message-filter hook (a help or training mode) may take the key first.
  MSG filtered = *msg;
  if (::CallMsgFilterW(&filtered, MSGF_DIALOGBOX)) return TRUE;
  CBxDlgItem* first = match;
  while (match->Style() & WS_DISABLED) {
    match = FindMnemonicItem(match, character);
    if (!match || match == first) return TRUE;
  }
  CBxDialog* owner = match->Dialog() ? match->Dialog() : this;
  const LRESULT code = match->DlgCode();
  if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
    // A label hands on to the control after it; a combo box there opens
    // its list.
    CBxDlgItem* next = owner->GetNextTabItem(match, false);
    SetFocusWithSelection(next);
    if (HWND combo = ItemCombo(next)) ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    match->SendMessage(BM_CLICK, 0, 0);
  } else if (code & DLGC_BUTTON) {
    match->SetFocus();
    if (owner->FindMnemonicItem(match, character) == match) match->SendMessage(BM_CLICK, 0, 0);
  } else {
    SetFocusWithSelection(match);
    if (HWND combo = ItemCombo(match)) ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  }
  return TRUE;
}

BOOL CBxDialog::HandleTabKey(const MSG* msg) {
  if (DlgCodeOf(msg->hwnd, msg) & DLGC_WANTTAB) return FALSE;
  CBxDlgItem* current = nullptr;
  if (::GetFocus() == m_hWnd) {
    current = BxFocusItem();
    if (current && (current->Dialog() != this || (current->DlgCode() & DLGC_WANTTAB)))
      return current->Dialog() == this ? FALSE : TRUE;
  } else {
    current = ItemOfWindowOrAncestor(::GetFocus());
  }
  CBxDlgItem* next = GetNextTabItem(current, KeyHeld(VK_SHIFT));
  if (!next || next == current) return FALSE;
  SetFocusWithSelection(next);
  return TRUE;
}

BOOL CBxDialog::HandleArrowKey(const MSG* msg) {
  const WPARAM key = msg->wParam;
  // Up and Down open a closed combo box's list instead of leaving it.
  if (key == VK_UP || key == VK_DOWN) {
    if (HWND combo = FrameworkComboOf(msg->hwnd)) {
      if (!::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
        ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        return TRUE;
      }
    }
  }
  if (DlgCodeOf(msg->hwnd, msg) & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return FALSE;
  CBxDlgItem* current = nullptr;
  if (::GetFocus() == m_hWnd) {
    current = BxFocusItem();
    if (!current || current->Dialog() != this ||
        (current->DlgCode() & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)))
      return FALSE;
  } else {
    current = ItemOfWindowOrAncestor(::GetFocus());
    if (!current) return FALSE;
  }
  const bool previous = key == VK_LEFT || key == VK_UP;
  CBxDlgItem* it = current;
  for (;;) {
    it = GetNextGroupItem(it, previous);
    if (!it || it == current) return TRUE;
    if (it->IsVisibleAndEnabled() && !(it->DlgCode() & DLGC_STATIC)) break;
  }
  SetFocusWithSelection(it);
  if (it->DlgCode() & DLGC_RADIOBUTTON) it->SendMessage(BM_CLICK, 0, 0);
  return TRUE;
}

BOOL CBxDialog::HandleDialogKey(const MSG* msg) {
  const WPARAM key = msg->wParam;
  if (key == kVkCancel || key == VK_RETURN || key == VK_ESCAPE || key == kVkExecute) {
    const bool cancel = key == kVkCancel || key == VK_ESCAPE;
    if (DlgCodeOf(msg->hwnd, msg) & DLGC_WANTALLKEYS) {
      if (cancel || !KeyHeld(VK_MENU)) return FALSE;
    }
    if (!FromDialogWindow(msg->hwnd) && !CBxDlgItemWindow::FromHandle(msg->hwnd)) return FALSE;
    // An open list takes Enter and Escape itself.
    if (IsFrameworkComboBox(msg->hwnd) && ::SendMessageW(msg->hwnd, CB_GETDROPPEDSTATE, 0, 0))
      return FALSE;
    UINT id = IDCANCEL;
    if (!cancel) {
      CBxDlgItem* focus = BxFocusItem();
      const LRESULT code = focus && focus->Dialog() == this ? focus->DlgCode() : 0;
      if ((code & DLGC_BUTTON) && (code & DLGC_DEFPUSHBUTTON)) {
        if (focus->Style() & WS_DISABLED) return FALSE;
        id = focus->Id();
      } else {
        id = defaultId_;
      }
    }
    HWND target = m_hWnd;
    CBxDlgItem* item = FindItem(id);
    if (item && (item->Style() & WS_DISABLED)) {
      const bool childOfParent = (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) &&
                                 (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
      CBxDialog* parent = FromDialogWindow(::GetParent(m_hWnd));
      if (!childOfParent || !parent) return TRUE;
      target = parent->m_hWnd;
      if (!cancel) {
        const LRESULT def = ::SendMessageW(target, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        CBxDlgItem* parentButton = parent->FindItem(id);
        if (parentButton && (parentButton->Style() & WS_DISABLED)) return FALSE;
      }
    }
    ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return TRUE;
  }
  if (msg->message != WM_KEYDOWN) return FALSE;
  if (key == VK_TAB) return HandleTabKey(msg);
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)
    return HandleArrowKey(msg);
  return FALSE;
}

BOOL CBxDialog::WinHelp(DWORD_PTR data, UINT command) {
  // The user waits while the help engine starts; before it opens, modes
  // end: menus, captures and drags of the dialog, of the window holding
  // it and of every window inside them.
  const CWaitCursor wait;
  // The window holding the dialog is the top of its chain of parents and,
  // past a popup, owners: a dialog owned by the main frame sends its help
  // to the frame. The walk is bounded so a broken chain cannot loop.
  HWND top = m_hWnd;
  for (int depth = 0; depth < 64; ++depth) {
    const HWND next = (::GetWindowLongW(top, GWL_STYLE) & WS_CHILD) ? ::GetParent(top)
                                                                    : ::GetWindow(top, GW_OWNER);
    if (!next) break;
    top = next;
  }
  ::SendMessageW(m_hWnd, WM_CANCELMODE, 0, 0);
  AfxSendMessageToDescendants(m_hWnd, WM_CANCELMODE, 0, 0);
  if (top != m_hWnd) {
    ::SendMessageW(top, WM_CANCELMODE, 0, 0);
    AfxSendMessageToDescendants(top, WM_CANCELMODE, 0, 0);
  }
  if (HWND capture = ::GetCapture()) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
  // A topic opens in the help file's secondary window; other commands go
  // to the help file itself.
  std::string file = HelpFilePath();
  if (command == HELP_CONTEXT) file += ">proc1";
  if (::WinHelpA(top, file.c_str(), command, data)) return TRUE;
  // The user learns that no help came.
  AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
  return FALSE;
}

std::string CBxDialog::HelpFilePath() {
  // The application's help file: its program's name with the extension
  // ".HLP".
  char path[260] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string file(path, length);
  const size_t slash = file.find_last_of("/\\");
  const size_t dot = file.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
  return file + ".HLP";
}

HRESULT CBxDialog::AccGetRole(CBxDialogAccessible& object, VARIANT* role) {
  return object.DefaultRole(role);
}

HRESULT CBxDialog::AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                               VARIANT* end) {
  return object.DefaultNavigate(direction, start, end);
}

HRESULT CBxDialog::AccSelect(CBxDialogAccessible& object, LONG flags, VARIANT child) {
  return object.DefaultSelect(flags, child);
}

HWND CBxDialog::GetToolTip() {
  if (tooltip_ && ::IsWindow(tooltip_)) return tooltip_;
  if (!m_hWnd) return nullptr;
  InitCommonControls();
  tooltip_ = ::CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, m_hWnd, nullptr,
                               nullptr, nullptr);
  if (!tooltip_) return nullptr;
  ::SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
  ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN));
  return tooltip_;
}

BOOL CBxDialog::AddToolTip(CBxDlgItem* item, LPCWSTR text, BOOL centred) {
  HWND tip = item ? GetToolTip() : nullptr;
  if (!tip) return FALSE;
  TOOLINFOW info{};
  info.cbSize = 40;  // the short form of the record
  info.hwnd = m_hWnd;
  item->FillToolInfo(&info);
  if (centred) info.uFlags |= TTF_CENTERTIP;
  info.lpszText = const_cast<LPWSTR>(text);
  return ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

BOOL CBxDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || !msg || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
  switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      // The tooltip sees the mouse over the dialog and its descendants,
      // in the client coordinates of the window under it.
      if (tooltip_ && ::IsWindow(tooltip_)) {
        POINT screen = msg->pt;
        HWND under = reinterpret_cast<HWND>(
            ::SendMessageW(tooltip_, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&screen)));
        if (under && (under == m_hWnd || ::IsChild(m_hWnd, under))) {
          MSG relayed = *msg;
          relayed.hwnd = under;
          POINT client = screen;
          ::ScreenToClient(under, &client);
          relayed.lParam = MAKELPARAM(client.x, client.y);
          ::SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
      }
      break;
    default:
      break;
  }
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (HandleDialogKey(msg)) return TRUE;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      return HandleMnemonicKey(msg);
    default:
      break;
  }
  return PreTranslateHook(msg);
}

HBRUSH CBxDialog::CtlColorForItem(HDC dc, CBxDlgItem* item, UINT ctlType) {
  if (item && item->GetSafeHwnd())
    return reinterpret_cast<HBRUSH>(
        CDialog::WindowProc(WM_CTLCOLORMSGBOX + ctlType, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(item->GetSafeHwnd())));
  return reinterpret_cast<HBRUSH>(::SendMessageW(m_hWnd, WM_CTLCOLORMSGBOX + ctlType,
                                                 reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(m_hWnd)));
}

void CBxDialog::ExcludeChildWindowsFromClip(HDC dc, const RECT& paint) {
  if (!UsesWindowless()) return;
  for (CBxDlgItem* it = first_; it; it = it->next_) {
    if (it->IsWindowless() || !it->IsWindowVisible() || (it->ExStyle() & WS_EX_TRANSPARENT))
      continue;
    RECT r{};
    it->GetItemRect(&r);
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  for (CBxDlgItem* it = last_; it; it = it->prev_) it->Paint(dc, paint);
  ::SelectClipRgn(dc, nullptr);
}

LRESULT CBxDialog::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  ExcludeChildWindowsFromClip(dc, ps.rcPaint);
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

void CBxDialog::RestoreFocus() {
  if (skipRestore_) {
    skipRestore_ = false;
    focusRestore_ = nullptr;
    return;
  }
  if (CBxDlgItem* item = focusRestore_) {
    focusRestore_ = nullptr;
    item->SetFocus();
  }
}

void CBxDialog::TranslateWheel(WPARAM wParam, LPARAM lParam) {
  WPARAM keys = 0;
  const std::pair<int, WPARAM> held[] = {{VK_CONTROL, MK_CONTROL},
                                         {VK_SHIFT, MK_SHIFT},
                                         {VK_LBUTTON, MK_LBUTTON},
                                         {VK_RBUTTON, MK_RBUTTON},
                                         {VK_MBUTTON, MK_MBUTTON}};
  for (const auto& [key, bit] : held)
    if (::GetAsyncKeyState(key) & 0x8000) keys |= bit;
  const WPARAM wheel = (static_cast<WPARAM>(wParam & 0xFFFF) << 16) | keys;
  HWND focus = ::GetFocus();
  CBxDlgItem* item = BxFocusItem();
  if (focus == m_hWnd && UsesWindowless() && item) {
    item->SendMessage(WM_MOUSEWHEEL, wheel, lParam);
    return;
  }
  // The focus window first, then its parents, until one takes it or the
  // dialog is reached.
  for (HWND w = focus; w && w != m_hWnd; w = ::GetParent(w))
    if (::SendMessageW(w, WM_MOUSEWHEEL, wheel, lParam)) break;
}

void CBxDialog::OnNcDestroy() {
  CBxDlgItem* focus = BxFocusItem();
  if (focus && focus->Dialog() == this) CBxDlgItem::focusItem_ = nullptr;
  // The destroy events of the windowless items and of a child dialog, and
  // the accessible object let go.
  BxDialogWindowGone(*this);
  DialogMap().erase(m_hWnd);
  ForgetDetachedIme(m_hWnd);
  DeleteItems();
  if (tooltip_ && ::IsWindow(tooltip_)) ::DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  sizeGrip_ = nullptr;
}

void CBxDialog::LayoutItemOnSize(CBxDlgItem* item, int dx, int dy) {
  if (!(item->Layout() & 0x1E) || (!dx && !dy)) return;
  RECT r{};
  item->GetItemRect(&r);
  if (item->Layout() & kLayoutMoveRight) {
    r.left += dx;
    r.right += dx;
  } else if (item->Layout() & kLayoutStretchRight) {
    r.right += dx;
  }
  if (item->Layout() & kLayoutMoveDown) {
    r.top += dy;
    r.bottom += dy;
  } else if (item->Layout() & kLayoutStretchDown) {
    r.bottom += dy;
  }
  item->MoveItem(r);
  item->InvalidateRect(nullptr, TRUE);
}

LRESULT CBxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool windowless = UsesWindowless();
  if (wheelMessage_ && message == wheelMessage_) {
    TranslateWheel(wParam, lParam);
    return 0;
  }
  switch (message) {
    case DM_GETDEFID:
      return MAKELONG(defaultId_, DC_HASDEFID);
    case WM_GETOBJECT:
      return BxDialogGetObject(*this, wParam, lParam);
    case WM_PALETTECHANGED: {
      // The dialog's own controls realise their palettes too.
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
           child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, message, wParam, lParam);
      return result;
    }
    case DM_SETDEFID: {
      const WORD id = static_cast<WORD>(wParam);
      if (!windowless) {
        defaultId_ = id;
        break;
      }
      if (id == defaultId_) return TRUE;
      CBxDlgItem* old = FindItem(defaultId_);
      CBxDlgItem* now = FindItem(id);
      defaultId_ = id;
      CBxDlgItem* focus = BxFocusItem();
      if (!(focus && focus->Dialog() == this && focus == old)) {
        if (old && (old->DlgCode() & DLGC_BUTTON) && (old->DlgCode() & DLGC_DEFPUSHBUTTON))
          old->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (now && (now->DlgCode() & DLGC_BUTTON) && (now->DlgCode() & DLGC_UNDEFPUSHBUTTON))
          now->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    }
    case WM_SIZE: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      constexpr WPARAM kMinimized = 1;
      if (wParam == kMinimized) return result;
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if ((lastWidth_ || lastHeight_) && (width != lastWidth_ || height != lastHeight_)) {
        for (CBxDlgItem* it = first_; it; it = it->next_)
          LayoutItemOnSize(it, width - lastWidth_, height - lastHeight_);
      }
      lastWidth_ = width;
      lastHeight_ = height;
      constexpr WPARAM kMaximized = 2;
      // The window layer may report a maximised size as a plain one.
      const bool maximized = wParam == kMaximized || ::IsZoomed(m_hWnd);
      if (sizeGrip_) ::ShowWindow(sizeGrip_, maximized ? SW_HIDE : SW_SHOW);
      return result;
    }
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
      if (code == BN_CLICKED && id == kIdHelp) {
        // The dialog's own help topic, when it has one.
        if (helpId_ != 0 && helpId_ != static_cast<DWORD>(-1)) WinHelp(helpId_, HELP_CONTEXT);
        return 0;
      }
      // A double click on a radio button or on an item of a list accepts
      // the dialog unless the item's layout word says otherwise.
      if (code == BN_DOUBLECLICKED || code == LBN_DBLCLK) {
        for (CBxDlgItem* it = first_; it; it = it->next_) {
          if (it->Id() != id) continue;
          const bool doubleClick = code == BN_DOUBLECLICKED
                                       ? (it->DlgCode() & DLGC_RADIOBUTTON) != 0
                                       : IsAcceptingList(reinterpret_cast<HWND>(lParam));
          if ((it->Layout() & kLayoutDoubleClickAccepts) && doubleClick)
            ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          break;
        }
      }
      break;
    }
    case WM_ERASEBKGND: {
      // The dialog's face, as the system's dialogs have.
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_3DFACE));
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      const LRESULT answer = CDialog::WindowProc(message, wParam, lParam);
      if (answer) return answer;
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_PAINT:
      if (windowless) return OnPaint();
      break;
    case WM_SETFOCUS: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      RestoreFocus();
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      HWND gaining = reinterpret_cast<HWND>(wParam);
      if (!FromDialogWindow(gaining) && !CBxDlgItemWindow::FromHandle(gaining)) {
        CBxDlgItem* focus = BxFocusItem();
        if (focus && focus->IsWindowless()) SetFocusItem(nullptr);
      }
      if (capture_) SetCaptureItem(nullptr);
      return result;
    }
    case WM_NEXTDLGCTL: {
      CBxDlgItem* target = nullptr;
      if (LOWORD(lParam)) {
        target = ItemOfWindowOrAncestor(reinterpret_cast<HWND>(wParam));
      } else {
        CBxDlgItem* focus = BxFocusItem();
        if (focus && focus->Dialog() != this) focus = nullptr;
        CBxDlgItem* from = focusRestore_ ? focusRestore_ : focus;
        target = from ? GetNextTabItem(from, wParam != 0) : GetNextTabItem(nullptr, wParam != 0);
      }
      if (target) SetFocusWithSelection(target);
      return 0;
    }
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_CREATE) {
        HWND child = reinterpret_cast<HWND>(lParam);
        if (::GetParent(child) == m_hWnd && !CBxDlgItemWindow::FromHandle(child)) {
          // A child window made later becomes an item too: the first item
          // whose window was missing, else a new one at the end.
          CBxDlgItemWindow* item = nullptr;
          for (CBxDlgItem* it = first_; it && !item; it = it->next_)
            if (!it->IsWindowless() && !it->GetSafeHwnd() && !it->IsInitialised())
              item = static_cast<CBxDlgItemWindow*>(it);
          if (item && HIWORD(wParam)) item->id_ = HIWORD(wParam);
          if (!item) {
            item = new CBxDlgItemWindow(static_cast<UINT>(::GetDlgCtrlID(child)));
            item->dialog_ = this;
            AppendItem(item);
          }
          item->Attach(child);
          item->state_ |= 1;
        }
      }
      break;
    case WM_ENABLE:
      if (tooltip_ && ::IsWindow(tooltip_)) {
        ::EnableWindow(tooltip_, wParam ? TRUE : FALSE);
        ::SendMessageW(tooltip_, TTM_ACTIVATE, wParam ? TRUE : FALSE, 0);
      }
      break;
    case WM_NCDESTROY:
      OnNcDestroy();
      break;
    default:
      break;
  }
  if (windowless) {
    CBxDlgItem* focus = BxFocusItem();
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && focus && focus->IsWindowless() &&
        !(focus->Style() & WS_DISABLED)) {
      if (focus->Dialog() != this && focus->Dialog() &&
          !::IsChild(m_hWnd, focus->Dialog()->GetSafeHwnd()) &&
          !::IsChild(focus->Dialog()->GetSafeHwnd(), m_hWnd)) {
        // The focus item belongs to an unrelated dialog.
        if (focusRestore_) {
          RestoreFocus();
        } else {
          SetFocusItem(nullptr);
        }
      }
      focus = BxFocusItem();
      if (focus && focus->IsWindowless() && focus->Dialog() == this)
        return focus->SendMessage(message, wParam, lParam);
    }
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
      CBxDlgItem* target = CaptureItem();
      if (!target) {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        target = ChildItemFromPoint(p, 1 | 2 | 4);
        if (!target) target = ChildItemFromPoint(p, 1 | 2);
      }
      if (target && target->IsWindowless()) {
        if (message == WM_RBUTTONUP) {
          POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          ::ClientToScreen(m_hWnd, &screen);
          target->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                              MAKELPARAM(screen.x, screen.y));
        }
        return target->SendMessage(message, wParam, lParam);
      }
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

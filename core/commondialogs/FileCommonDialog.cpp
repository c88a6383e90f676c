#include "FileCommonDialog.h"

#include <algorithm>

#include "../controls/CatalogBrowser.h"
#include "../framework/ResourceModules.h"
#include "../framework/Toolbar.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "bwvda/VdaContainer.h"
#include "win/Text.h"

namespace {

// The name field's labels of the built-in templates.
constexpr UINT kSearchNameLabel = 65419;     // "ﾌｧｲﾙ名/検索(&N)"
constexpr UINT kFolderNameLabel = 65351;     // "ﾌｫﾙﾀﾞ名(&N)"
constexpr UINT kFolderAddressLabel = 65407;  // "ﾌｫﾙﾀﾞ名/URL(&N)"
constexpr UINT kFileNameLabel = 65404;       // "ﾌｧｲﾙ名(&N)"
constexpr UINT kFileAddressLabel = 65418;    // "ﾌｧｲﾙ名/URL(&N)"

// The engine's request to show an item again.
constexpr LONG kShowItemAgainRequest = 0x1700;
// SetItemHelpId's id of the dialog itself.
constexpr UINT kDialogHelpItem = 0xFFFF;

std::u16string ItemText(const CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? item->GetWindowText() : std::u16string();
}

}  // namespace

CBxFileCommonDialog::CBxFileCommonDialog(CWnd* parent) : CBxFileBaseDialog(0, parent) {
  flags |= kClassFlags;
}

CBxFileCommonDialog::CBxFileCommonDialog(UINT templateId, CWnd* parent)
    : CBxFileBaseDialog(templateId, parent),
      customTemplate(1),
      templateId(static_cast<int>(templateId)) {
  flags |= kClassFlags;
}

INT_PTR CBxFileCommonDialog::DoModal() {
  BeforeDoModal();
  LoadLayoutState(true, kLayoutPartOk);
  if (templateId == -1) {
    if (flags & FileDialogFlags::PlainLayout) {
      SetTemplateId(PlainTemplateId());
      paneMask = kPlainPaneMask;
      paneMask2 = kPlainPaneMask2;
      if (toolbarMask == kNoToolbarMask) toolbarMask = kPlainToolbarMask;
      if (kind == 1) toolbarMask &= ~kNewFolderButton;
      if (kind == 2 || kind == 3) paneMask2 = kPlainPaneMask2WithoutSearch;
      if (!(flags & FileDialogFlags::SearchEnabled)) toolbarMask &= ~kSearchButton;
    } else if (flags & FileDialogFlags::UrlMode) {
      SetTemplateId(kUrlTemplate);
      paneMask = kUrlPaneMask;
    } else {
      SetTemplateId(kOutsideViewTemplate);
      paneMask = kOutsideViewPaneMask;
    }
  } else {
    customTemplate = 1;
  }
  // A dialog centred over the main window is resizable; with SizeGrip the
  // framework's size grip stands in its lower right corner (the start-up
  // drops it again where the dialog cannot have one).
  // Without a desktop shell a sizing frame and a modal frame do not go
  // together: the resizable dialog drops the modal frame.
  BxStyleMasks masks;
  if (flags & FileDialogFlags::CenterOnMainWindow) {
    masks.styleAdd = WS_THICKFRAME;
    if (CCatalogBrowser::IsOldWindowsNT()) masks.styleRemove = DS_MODALFRAME;
  } else {
    masks.styleRemove = WS_THICKFRAME;
  }
  SetStyleMasks(masks);
  if ((flags & FileDialogFlags::CenterOnMainWindow) && (flags & FileDialogFlags::SizeGrip)) {
    SetOptionFlags(kDialogResizable, 0);
    SetSizeGripId(kSizeGripId);
  } else {
    SetOptionFlags(0, kDialogResizable);
  }
  // The template's toolbar window needs its class before the window is made.
  RegisterToolbarClass(AfxGetInstanceHandle());
  nameTyped_ = false;
  return CBxFileBaseDialog::DoModal();
}

BOOL CBxFileCommonDialog::OnInitDialog() {
  if (captionStringId == -1) captionStringId = DefaultCaptionStringId();
  if (caption.empty() && captionStringId != -1) {
    core::LoadResourceStringA(caption, static_cast<UINT>(captionStringId));
  }
  const BOOL result = CBxFileBaseDialog::OnInitDialog();
  // The proposed name.
  if (!fileName.empty() && NameFieldText().empty()) SetFileNameText(fileName.c_str());
  return result;
}

void CBxFileCommonDialog::ScaleInitialSize() {
  if (!(OptionFlags() & kDialogResizable)) return;
  CBxDlgItem* help = FindItem(kHelpButtonId);
  if (!help || CCatalogBrowser::IsOldWindowsNT()) {
    SetOptionFlags(0, kDialogResizable);
    return;
  }
  // The framework makes the grip in the client area's lower right corner
  // once the start-up is done.
  RECT button{};
  help->GetItemRect(&button);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int room = client.bottom - button.bottom;
  GrowInitialWindow(::GetSystemMetrics(SM_CYHSCROLL) - room);
}

void CBxFileCommonDialog::SetResizeRules() {
  CBxFileBaseDialog::SetResizeRules();
  // The buttons below the name rows follow the bottom edge; OK, Cancel and
  // Help the right edge too.
  for (UINT id : {kDetailsButtonId, kSearchAllButtonId}) {
    if (CBxDlgItem* item = FindItem(id)) {
      item->SetLayout((item->Layout() & ~kLayoutMoveRight) | kLayoutMoveDown);
    }
  }
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), kHelpButtonId}) {
    if (CBxDlgItem* item = FindItem(id)) {
      item->SetLayout(item->Layout() | kLayoutMoveRight | kLayoutMoveDown);
    }
  }
}

void CBxFileCommonDialog::ArrangeControls() {
  CBxFileBaseDialog::ArrangeControls();
  if ((flags & FileDialogFlags::FileNameEdit) && FindItem(kNameFieldId)) {
    FindItem(kNameFieldId)->ShowWindow(SW_HIDE);
    if (CBxDlgItem* edit = FindItem(kNameEditId)) edit->ShowWindow(SW_SHOW);
  }
  if (!BuiltInTemplate()) return;
  if (flags & FileDialogFlags::DetailsButton) {
    if (CBxDlgItem* details = FindItem(kDetailsButtonId)) {
      details->ShowWindow(SW_SHOW);
      // The outside-view layout has no search button: "詳細" takes its place.
      CBxDlgItem* search = FindItem(kSearchAllButtonId);
      if (!(flags & FileDialogFlags::PlainLayout) && search) {
        RECT place{};
        search->GetItemRect(&place);
        details->MoveItem(place);
      }
    }
  }
  if (flags & FileDialogFlags::PlainLayout) {
    SetNameLabel();
    if (CBxDlgItem* label = FindItem(kNameLabelId)) {
      AlignLabels(win::WideToAnsiLenient(label->GetWindowText()).c_str());
    }
  }
  if (kind == 11) WidenNameFields();
}

void CBxFileCommonDialog::SetNameLabel() {
  CBxDlgItem* label = FindItem(kNameLabelId);
  if (!label) return;
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  UINT text = 0;
  if (flags & FileDialogFlags::SearchEnabled) {
    // The template's own text names the address search.
    if (url) return;
    text = kSearchNameLabel;
  } else if (kind == 11) {
    text = url ? kFolderAddressLabel : kFolderNameLabel;
  } else {
    text = url ? kFileAddressLabel : kFileNameLabel;
  }
  std::string loaded;
  if (core::LoadResourceStringA(loaded, text) > 0) {
    label->SetWindowText(win::AnsiToWideLenient(loaded).c_str());
  }
}

void CBxFileCommonDialog::AlignLabels(const char* text) {
  WidenLabelColumn(text, {kNameLabelId, kKindLabelId},
                   {kNameFieldId, kNameEditId, kKindListId, kEditableKindListId});
}

int CBxFileCommonDialog::WidenLabelColumn(const char* text, std::initializer_list<UINT> labels,
                                          std::initializer_list<UINT> fields) {
  CBxDlgItem* first = nullptr;
  for (UINT id : labels) {
    if ((first = FindItem(id))) break;
  }
  if (!first || !text || !m_hWnd) return 0;
  // The label shows its text without the mnemonic's "&".
  std::u16string shown;
  for (const char16_t c : win::AnsiToWideLenient(text)) {
    if (c != u'&' || (!shown.empty() && shown.back() == u'&')) shown += c;
  }
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return 0;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ before = font ? ::SelectObject(dc, font) : nullptr;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
  if (before) ::SelectObject(dc, before);
  ::ReleaseDC(m_hWnd, dc);
  RECT column{};
  first->GetItemRect(&column);
  const int grow = extent.cx - (column.right - column.left);
  if (grow <= 0) return 0;
  for (UINT id : labels) {
    if (CBxDlgItem* label = FindItem(id)) {
      RECT r{};
      label->GetItemRect(&r);
      r.right += grow;
      label->MoveItem(r);
    }
  }
  for (UINT id : fields) {
    if (CBxDlgItem* field = FindItem(id)) {
      RECT r{};
      field->GetItemRect(&r);
      r.left = std::min<LONG>(r.left + grow, r.right);
      field->MoveItem(r);
    }
  }
  return grow;
}

void CBxFileCommonDialog::WidenNameFields() {
  CBxDlgItem* help = FindItem(kHelpButtonId);
  if (!help) return;
  RECT helpRect{};
  help->GetItemRect(&helpRect);
  for (UINT id : {kNameFieldId, kNameEditId, kKindListId, kEditableKindListId}) {
    if (CBxDlgItem* item = FindItem(id)) {
      RECT r{};
      item->GetItemRect(&r);
      if (r.left < helpRect.right) {
        r.right = helpRect.right;
        item->MoveItem(r);
      }
    }
  }
}

void CBxFileCommonDialog::ApplyTemplateHelpIds(DWORD dialogHelp, const TemplateHelpId* first,
                                               const TemplateHelpId* last) {
  SetItemHelpId(kDialogHelpItem, dialogHelp);
  for (const TemplateHelpId* pair = first; pair != last; ++pair)
    SetItemHelpId(pair->id, pair->help);
}

void CBxFileCommonDialog::ShowItemAgain(const std::string* itemPath) {
  CCatalogBrowser* browser = Browser();
  if (!browser) return;
  VdaObject item = nullptr;
  if (itemPath && !itemPath->empty() &&
      VdaObjectFromText(win::AnsiToWideLenient(*itemPath).c_str(), 1, 0, &item) < 0) {
    item = nullptr;
  }
  browser->Navigate(kShowItemAgainRequest, item);
  if (item) VdaFreeObject(item);
}

void CBxFileCommonDialog::SetOkButtonText(const char* text) {
  if (CBxDlgItem* ok = FindItem(IDOK)) {
    ok->SetWindowText(win::AnsiToWideLenient(text ? text : "").c_str());
  }
}

std::string CBxFileCommonDialog::NameFieldText() const {
  std::string name;
  if (!m_hWnd) {
    GetFileNameText(name);
    return name;
  }
  return win::WideToAnsi(ItemText(*this, NameFieldId())).value_or(std::string());
}

void CBxFileCommonDialog::FocusFileName() {
  BeforeNameFocus();
  SelectNameField();
}

int CBxFileCommonDialog::CheckTypedName() {
  ::KillTimer(m_hWnd, 2001);
  ::KillTimer(m_hWnd, 2002);
  // The OK command is held by the base window before it gets here; an OK
  // reached another way is held by the same download state.
  if (Download().DeferCommand(IDOK)) return 0;
  // A pattern typed into the kind list's edit field becomes the filter;
  // the file list takes the focus.
  if (CBxDlgItem* kinds = FindItem(kEditableKindListId)) {
    HWND focus = ::GetFocus();
    HWND list = kinds->GetSafeHwnd();
    if (list && focus && (focus == list || ::IsChild(list, focus))) {
      SetFilter(win::WideToAnsi(kinds->GetWindowText()).value_or(std::string()).c_str());
      if (CBxDlgItem* files = FindItem(kFileListId)) files->SetFocus();
      return 0;
    }
  }
  // A name the code page cannot hold would read as an empty name, and an
  // empty name takes the file selected in the list: refuse it.
  if (m_hWnd && FindItem(NameFieldId()) &&
      !win::WideToAnsi(ItemText(*this, NameFieldId())).has_value()) {
    core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
    SelectNameField();
    return 0;
  }
  std::string name = NameFieldText();
  if (win::AnsiToWideLenient(name).size() > kMostNameCharacters) {
    core::messages::ShowMessageBox(kNameTooLongMessage, nullptr, 1, 0, 0, nullptr);
    SelectNameField();
    return 0;
  }
  if (flags & FileDialogFlags::PlainLayout) return 1;
  if (name.empty()) {
    if (flags & FileDialogFlags::EmptyNameTakesFolder) {
      GetCurrentFolder(name);
      SetFileNameText(name.c_str());
    } else {
      core::messages::ShowMessageBox(kind == 11 ? kNoFolderNameMessage : kNoNameMessage, nullptr, 1,
                                     0, 0, nullptr);
      SelectNameField();
      return 0;
    }
  }
  if (flags & FileDialogFlags::UrlMode) {
    std::string folder;
    GetCurrentFolder(folder);
    const int nameKind = core::paths::GetPathKind(name);
    const bool fits =
        nameKind == core::paths::kAddressPathKind ||
        (nameKind == 5 && core::paths::GetPathKind(folder) == core::paths::kAddressPathKind);
    if (!fits) {
      core::messages::ShowMessageBox(kBadAddressMessage, nullptr, 1, 0, 0, nullptr);
      SelectNameField();
      return 0;
    }
  }
  // A typed ".ext" reads as the pattern "*.ext", as the filter takes it.
  if (core::paths::IsExtensionPattern(name)) {
    name.insert(0, "*");
    SetFileNameText(name.c_str());
  }
  return 1;
}

LRESULT CBxFileCommonDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    if (CanClose()) OnCancel();
    return 0;
  }
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kDetailsButtonId && code == BN_CLICKED) {
      FocusFileName();
      return 0;
    }
    if ((id == kNameFieldId && code == CBN_EDITCHANGE) || (id == kNameEditId && code == EN_CHANGE))
      nameTyped_ = true;
  }
  return CBxFileBaseDialog::WindowProc(message, wParam, lParam);
}

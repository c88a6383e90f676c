/*
 * Runs the two-page dialog that converts an OLE object to another class or activates it as one.
 * Each page fills its list box from the CBxOleUIItem while it initialises and calls back into the
 * dialog when it is shown or its selection changes. The icon controls belong to the dialog and
 * serve both pages, so pageState_ keeps what page 0 last showed while page 1 has them cleared.
 * firstState_ keeps the icon the object came with. OnOK copies the controls into the result
 * members, which the getters read once the dialog has ended.
 */
#include "ConvertDialog.h"

#include "../app/NameCompare.h"
#include "../controls/BuiltInCtrl.h"
#include "../controls/ControlHelpers.h"
#include "../framework/BxDlgItem.h"
#include "ChangeIcon.h"
#include "IconDisplayNumbers.h"
#include "OleDialogTexts.h"
#include "com/ComApi.h"
#include "ole/OleUIItems.h"
#include "win/Dialog.h"
#include "win/ListControls.h"

namespace core {

namespace {

constexpr UINT kClassList = 3024;
constexpr UINT kCurrentType = 3025;
constexpr UINT kResultText = 3027;
constexpr UINT kDisplayAsIconCheck = 3022;
constexpr UINT kIconDisplay = 3023;
constexpr UINT kChangeIconButton = 3026;
// The full user type name of a class.
constexpr DWORD kFullUserType = 1;
// The page numbers follow the order of the AddPage calls in the dialog's constructor; change both
// together.
constexpr int kConvertToPage = 0;
constexpr int kActivateAsPage = 1;

// Empty when the class has no ProgID. The string from ProgIDFromCLSID is the caller's to free, so
// it is copied before CoTaskMemFree.
std::u16string ProgIdOf(REFCLSID clsid) {
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return {};
  std::u16string text(progId);
  CoTaskMemFree(progId);
  return text;
}

// The text with each "%s" replaced by the next insertion in turn.
std::u16string Insert(const std::u16string& format, std::initializer_list<std::u16string> texts) {
  // Inserted text goes straight to the output and is not scanned again, so a type name that
  // contains "%s" stays as it is. A "%s" beyond the last insertion is dropped: "%s to %s" with
  // only "A" gives "A to ".
  std::u16string out;
  auto next = texts.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
      if (next != texts.end()) out += *next++;
      ++i;
      continue;
    }
    out += format[i];
  }
  return out;
}

IBxCtrl* ControlOf(CBxDialog& dialog, UINT id) {
  return FindNativeControl(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)));
}

}  // namespace

// ---- pages ----

void CBxConvertClassPage::AddEntry(Entry entry) {
  CBxDlgItem* list = FindItem(kClassList);
  if (!list) return;
  const LRESULT at =
      list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.userType.c_str()));
  // A string the list box refused gets no entry, so the item data cannot point at the wrong class.
  if (at < 0) return;
  // The data is the index the entry is about to get, taken before push_back. With "Zeta" added
  // first and "Alpha" second, a sorted list shows Alpha at position 0 with data 1 and Zeta at
  // position 1 with data 0.
  list->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(entries_.size()));
  entries_.push_back(std::move(entry));
}

// Goes from the list position through the item data to the entry. The pointer leads into entries_,
// so a later AddEntry may invalidate it.
const CBxConvertClassPage::Entry* CBxConvertClassPage::SelectedEntry() {
  CBxDlgItem* list = FindItem(kClassList);
  if (!list) return nullptr;
  const LRESULT at = list->SendMessage(LB_GETCURSEL, 0, 0);
  if (at < 0) return nullptr;
  const LRESULT entry = list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
  if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(entry)];
}

// Adds the object's own class first, so that it becomes entry 0, and then the classes the item
// lists. BeforeClasses has to run before the loop, because page 0 sets wasIcon_ there and its
// Offers reads it. Without an item the list stays empty and AfterFilled is not called.
BOOL CBxConvertClassPage::OnInitDialog() {
  const BOOL base = CBxTabbedPage::OnInitDialog();
  CBxOleUIItem* item = dialog_ ? dialog_->Item() : nullptr;
  if (!item) return base;
  std::u16string currentType;
  if (SUCCEEDED(item->GetUserTypeName(&currentType)) && !currentType.empty()) {
    Entry current{currentType, {}, {}};
    if (FAILED(item->GetClassId(&current.clsid))) current.clsid = CLSID{};
    current.progId = ProgIdOf(current.clsid);
    AddEntry(std::move(current));
    if (CBxDlgItem* field = FindItem(kCurrentType)) field->SetWindowText(currentType.c_str());
  }
  BeforeClasses(*item);
  BeginClassList(*item);
  for (;;) {
    // A class whose user type cannot be read is listed without one.
    CLSID clsid{};
    std::u16string userType;
    if (!item->NextListedClass(&clsid, &userType)) break;
    // The object's own class is already entry 0; this keeps it from appearing twice when the item
    // lists it too.
    if (SameNameIgnoringCase(userType, currentType)) continue;
    std::u16string progId = ProgIdOf(clsid);
    if (!Offers(progId)) continue;
    AddEntry(Entry{userType, std::move(progId), clsid});
  }
  // The object's own class is chosen first, wherever the sorting put it.
  if (CBxDlgItem* list = FindItem(kClassList)) {
    // Looks for item data 0, not position 0. LB_SETCURSEL sends no LBN_SELCHANGE, so
    // OnSelectionChanged does not run for this first choice.
    const LRESULT count = list->SendMessage(LB_GETCOUNT, 0, 0);
    for (LRESULT at = 0; at < count; ++at) {
      if (list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(at), 0) == 0) {
        list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        break;
      }
    }
  }
  AfterFilled();
  return base;
}

// The base handles the message first, so the hooks see the page after its normal processing. A
// WM_SHOWWINDOW with wParam zero means hiding and is passed over.
LRESULT CBxConvertClassPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CBxTabbedPage::WindowProc(message, wParam, lParam);
  if (message == WM_COMMAND && LOWORD(wParam) == kClassList && HIWORD(wParam) == LBN_SELCHANGE) {
    OnSelectionChanged();
  } else if (message == WM_SHOWWINDOW && wParam) {
    OnShown();
  }
  return result;
}

void CBxConvertToPage::BeginClassList(CBxOleUIItem& item) { item.BeginReadClassList(); }

bool CBxConvertToPage::Offers(const std::u16string& progId) {
  // Static pictures have no icon of their own to show.
  if (!dialog_->wasIcon_) return true;
  for (UINT text : {kStaticDibText, kStaticEnhancedMetafileText, kStaticMetaFileText}) {
    if (progId == BxResourceText(text)) return false;
  }
  return true;
}

// Puts the object's present icon into the dialog's controls and records in wasIcon_ whether it was
// shown as one. wasIcon_ stays true even when the icon cannot be read: it describes the object,
// not the controls.
void CBxConvertToPage::BeforeClasses(CBxOleUIItem& item) {
  CBxConvertDialog& dialog = *dialog_;
  if (!item.GetDisplayAsIcon()) {
    dialog.wasIcon_ = false;
    dialog.ResetIconControls(true);
    return;
  }
  dialog.wasIcon_ = true;
  CBxConvertDialog::IconState icon;
  const int index = item.GetIconInfo(&icon.file, &icon.label);
  // An icon that cannot be read shows nothing rather than the display's
  // own default icon under an unchecked box.
  if (index < 0) {
    dialog.ResetIconControls(true);
    return;
  }
  icon.index = index;
  icon.checked = true;
  icon.buttonEnabled = true;
  icon.shown = true;
  dialog.ApplyIconState(icon);
}

// Takes the state back from the controls, so both copies hold what is really shown. firstState_ is
// not written again after this; OnDisplayAsIconClicked takes the original icon from it.
void CBxConvertToPage::AfterFilled() {
  dialog_->pageState_ = dialog_->ReadIconState();
  dialog_->firstState_ = dialog_->pageState_;
}

void CBxConvertToPage::OnSelectionChanged() {
  CBxConvertDialog& dialog = *dialog_;
  dialog.pageState_ = dialog.ReadIconState();
  dialog.WriteResultText(kConvertToPage);
  // The icon and label depend on the chosen class, so a checked box is treated as if it had just
  // been clicked, which rebuilds both and stores pageState_ again.
  if (dialog.DisplayAsIconChecked()) dialog.OnDisplayAsIconClicked();
}

// Undoes what page 1 did to the shared controls: the check box is enabled again and the saved
// state put back. Until the dialog's OnInitDialog has set initialised_, the controls keep what the
// page set-up gave them.
void CBxConvertToPage::OnShown() {
  CBxConvertDialog& dialog = *dialog_;
  dialog.EnableItem(kDisplayAsIconCheck, true);
  if (dialog.initialised_) dialog.ApplyIconState(dialog.pageState_);
  dialog.WriteResultText(kConvertToPage);
}

void CBxActivateAsPage::BeginClassList(CBxOleUIItem& item) { item.BeginReadWriteClassList(); }

void CBxActivateAsPage::OnSelectionChanged() { dialog_->WriteResultText(kActivateAsPage); }

void CBxActivateAsPage::OnShown() {
  // Activating as another class keeps the object's own display.
  dialog_->ResetIconControls(false);
  dialog_->WriteResultText(kActivateAsPage);
}

// ---- the dialog ----

CBxConvertDialog::CBxConvertDialog(CBxOleUIItem* item, CWnd* parent)
    : CBxTabbedDialog(kTemplateId, parent),
      item_(item),
      convertTo_(new CBxConvertToPage(this)),
      activateAs_(new CBxActivateAsPage(this)) {
  AddPage(convertTo_);
  AddPage(activateAs_);
}

// Any index other than 1 gives the convert page. The cast gives the two sibling page types a
// common pointer type.
CBxConvertClassPage* CBxConvertDialog::Page(int index) const {
  return index == kActivateAsPage ? static_cast<CBxConvertClassPage*>(activateAs_) : convertTo_;
}

BOOL CBxConvertDialog::OnInitDialog() {
  const BOOL base = CBxTabbedDialog::OnInitDialog();
  initialised_ = true;
  EnableItem(kChangeIconButton, wasIcon_);
  WriteResultText(kConvertToPage);
  return base;
}

void CBxConvertDialog::EnableItem(UINT id, bool enable) {
  if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

bool CBxConvertDialog::DisplayAsIconChecked() {
  CBxDlgItem* check = FindItem(kDisplayAsIconCheck);
  return check && check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Reads the state from the controls themselves. A control that is missing leaves its fields at
// their defaults: unchecked, disabled, not shown, no file, index 0.
CBxConvertDialog::IconState CBxConvertDialog::ReadIconState() {
  IconState state;
  state.checked = DisplayAsIconChecked();
  if (CBxDlgItem* button = FindItem(kChangeIconButton))
    state.buttonEnabled = (button->Style() & WS_DISABLED) == 0;
  if (IBxCtrl* display = ControlOf(*this, kIconDisplay)) {
    LONG shown = 0;
    LONG index = 0;
    CString file;
    CString label;
    display->GetProperty(kDisplaySwitch, VT_I4, &shown);
    display->GetProperty(kIconFileNumber, VT_BSTR, &file);
    display->GetProperty(kIconIndexNumber, VT_I4, &index);
    display->GetProperty(kDisplayLabel, VT_BSTR, &label);
    state.shown = shown != 0;
    state.file = file.str();
    state.index = static_cast<int>(index);
    state.label = label.str();
  }
  return state;
}

// Writes the controls but not pageState_; a caller that wants the state to survive a page change
// has to store it. BM_SETCHECK sends no BN_CLICKED, so this does not lead back into
// OnDisplayAsIconClicked.
void CBxConvertDialog::ApplyIconState(const IconState& state) {
  if (CBxDlgItem* check = FindItem(kDisplayAsIconCheck))
    check->SendMessage(BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableItem(kChangeIconButton, state.buttonEnabled);
  if (IBxCtrl* display = ControlOf(*this, kIconDisplay)) {
    display->SetProperty(kDisplaySwitch, VT_I4, static_cast<LONG>(state.shown ? 1 : 0));
    display->SetProperty(kIconFileNumber, VT_BSTR, state.file.c_str());
    display->SetProperty(kIconIndexNumber, VT_I4, static_cast<LONG>(state.index));
    display->SetProperty(kDisplayLabel, VT_BSTR, state.label.c_str());
  }
}

void CBxConvertDialog::ResetIconControls(bool enableCheck) {
  ApplyIconState(IconState{});
  EnableItem(kDisplayAsIconCheck, enableCheck);
}

// The current type is taken from the convert page's entry 0 for both pages. The window test before
// SelectedEntry covers a call made before that page has been created.
void CBxConvertDialog::WriteResultText(int page) {
  CBxDlgItem* field = FindItem(kResultText);
  if (!field) return;
  const std::vector<CBxConvertClassPage::Entry>& entries = convertTo_->Entries();
  const std::u16string current = entries.empty() ? std::u16string() : entries.front().userType;
  std::u16string text;
  if (page == kActivateAsPage) {
    text = Insert(BxResourceText(kActivateResultText), {current});
  } else {
    const CBxConvertClassPage::Entry* chosen =
        convertTo_->GetSafeHwnd() ? convertTo_->SelectedEntry() : nullptr;
    text = Insert(BxResourceText(kConvertResultText),
                  {current, chosen ? chosen->userType : std::u16string()});
    if (DisplayAsIconChecked()) text += BxResourceText(kShownAsIconText);
  }
  field->SetWindowText(text.c_str());
}

// Builds the whole icon state anew from the check box and the class chosen on page 0. The label is
// that class's full user type name. Unchecking applies an empty state, which also disables the
// change-icon button.
void CBxConvertDialog::OnDisplayAsIconClicked() {
  if (DisplayAsIconChecked()) {
    IconState state;
    state.checked = true;
    state.buttonEnabled = true;
    state.shown = true;
    const CBxConvertClassPage::Entry* chosen = convertTo_->SelectedEntry();
    const CLSID clsid = chosen ? chosen->clsid : CLSID{};
    LPOLESTR userType = nullptr;
    if (registry_.GetUserTypeOfClass(clsid, &userType, kFullUserType) && userType) {
      state.label = userType;
    }
    CoTaskMemFree(userType);
    // An object that already was an icon keeps its original file and index whatever class is
    // chosen; otherwise the class's own icon source is used. Only the label follows the class in
    // both cases.
    if (wasIcon_) {
      state.file = firstState_.file;
      state.index = firstState_.index;
    } else {
      LPOLESTR file = nullptr;
      int index = 0;
      if (registry_.GetIconSource(clsid, &file, &index) && file) {
        state.file = file;
        state.index = index;
      }
      CoTaskMemFree(file);
    }
    ApplyIconState(state);
  } else {
    IconState cleared;
    cleared.checked = false;
    ApplyIconState(cleared);
  }
  // Comes after ApplyIconState because the text reads the check box.
  WriteResultText(GetActiveIndex());
  pageState_ = ReadIconState();
}

void CBxConvertDialog::OnChangeIconClicked() {
  const CBxConvertClassPage::Entry* chosen = convertTo_->SelectedEntry();
  const IconState shown = ReadIconState();
  CBxChangeIconDialog changeIcon(
      ChangeIconRequest{chosen ? chosen->clsid : CLSID{}, shown.file, shown.index, shown.label},
      this);
  if (changeIcon.DoModal() != IDOK) return;
  // Starting from the shown state keeps the check, button and display switches; just file, index
  // and label are replaced.
  IconState changed = shown;
  changed.file = changeIcon.GetIconFile();
  changed.index = changeIcon.GetIconIndex();
  changed.label = changeIcon.GetLabel();
  ApplyIconState(changed);
}

LRESULT CBxConvertDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kDisplayAsIconCheck) {
      // The base gets the click first; the handler then acts on the check box as it stands.
      const LRESULT result = CBxTabbedDialog::WindowProc(message, wParam, lParam);
      OnDisplayAsIconClicked();
      return result;
    }
    if (LOWORD(wParam) == kChangeIconButton) {
      OnChangeIconClicked();
      return 0;
    }
  }
  return CBxTabbedDialog::WindowProc(message, wParam, lParam);
}

// Collects the answer from the controls before the base ends the dialog. The icon members are
// written just when the box is checked, and no selection gives the null class.
void CBxConvertDialog::OnOK() {
  resultPage_ = GetActiveIndex() == kActivateAsPage ? kActivateAsPage : kConvertToPage;
  resultAsIcon_ = DisplayAsIconChecked();
  if (resultAsIcon_) {
    const IconState shown = ReadIconState();
    resultIconFile_ = shown.file;
    resultIconIndex_ = shown.index;
    resultLabel_ = shown.label;
  }
  const CBxConvertClassPage::Entry* chosen = Page(resultPage_)->SelectedEntry();
  chosenClass_ = chosen ? chosen->clsid : CLSID{};
  CBxTabbedDialog::OnOK();
}

void CBxConvertDialog::OnCancel() {
  chosenClass_ = CLSID{};
  CBxTabbedDialog::OnCancel();
}

// The page picks the pair and the box the member of it: page 0 with the box checked gives
// ConvertAsIcon, 2.
ConvertAction CBxConvertDialog::GetResultKind() const {
  if (resultPage_ == kActivateAsPage)
    return resultAsIcon_ ? ConvertAction::ActivateAsIcon : ConvertAction::ActivateAs;
  return resultAsIcon_ ? ConvertAction::ConvertAsIcon : ConvertAction::Convert;
}

void CBxConvertDialog::GetChosenProgId(std::u16string* progId) const {
  if (!progId) return;
  const std::u16string chosen = ProgIdOf(chosenClass_);
  if (!chosen.empty()) *progId = chosen;
}

}  // namespace core

/*
 * Shows the detail panes of the save dialog and carries the user's changes back to it.
 * RunSaveDetailsPane picks the pane by start mode, copies the dialog's values into a record and
 * runs the pane on its own copy. OnInitDialog fills the controls from that record and OnOK reads
 * them back, so the dialog is written only after IDOK. The dialog's results are narrow text and
 * the records wide, so folder, name, heading and style are converted on the way. The text code
 * helpers ask a document utility object made anew for each call.
 */
#include "SavePanes.h"

#include <algorithm>
#include <vector>

#include "../app/CoreErrors.h"
#include "../app/DialogValueRecord.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/NameCompare.h"
#include "../app/ObjectCreation.h"
#include "../commondialogs/PathUtilities.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentSaving.h"
#include "PaneItems.h"
#include "SaveAsDialog.h"
#include "win/Dialog.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::ScriptArg;
using namespace paneitems;

// Pane 310's items.
constexpr int kFolderText = 1013;
constexpr int kNameEdit = 1002;
constexpr int kHeadingEdit = 1003;
constexpr int kKeywordEdit = 1004;
constexpr int kPasswordCheck = 1005;
constexpr int kPasswordEdit = 1006;
constexpr int kReferenceCheck = 1008;
constexpr int kWorkspaceCheck = 1009;
constexpr int kAllPlanesRadio = 1010;
constexpr int kShownPlanesRadio = 1011;
constexpr int kPlaneGroup = 1017;
constexpr int kUnusedReferCheck = 1018;
constexpr int kHelpButton = 9;
// Pane 311's items.
constexpr int kTextFolderText = 1009;
constexpr int kTextNameEdit = 1000;
constexpr int kTextReferenceCheck = 1001;
constexpr int kTextCodeList = 1007;

constexpr char16_t kTextCodeKind[] = u"GeneralSave";

// Exact match, so a style that differs only in case is not native and loses the heading, keyword
// and password fields.
bool IsNativeStyle(const std::u16string& style) {
  for (const char16_t* s : kNativeSaveStyles) {
    if (style == s) return true;
  }
  return false;
}

// An item the template lacks gives an all-zero rectangle.
RECT ItemRect(CBxDialog& dialog, int id) {
  RECT r{};
  if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&r);
  return r;
}

// Moves the buttons up to just below the reference-only check and shrinks
// the pane by the height gained.
void CloseUpBelowReferenceCheck(CBxDialog& dialog) {
  const RECT reference = ItemRect(dialog, kReferenceCheck);
  const RECT ok = ItemRect(dialog, IDOK);
  // The buttons end half a check's height below the check. With the check at 200 to 220 and OK at
  // 300, the new top is 220 + 10 = 230 and 70 is gained. Zero or less means there is no gap to
  // close.
  const int gained = ok.top - (reference.bottom + (reference.bottom - reference.top) / 2);
  if (gained <= 0) return;
  for (int id : {IDOK, IDCANCEL, kHelpButton}) {
    // Each button moves by the same amount, so their spacing stays as the template has it.
    RECT r = ItemRect(dialog, id);
    ::OffsetRect(&r, 0, -gained);
    if (CBxDlgItem* item = dialog.FindItem(id)) item->MoveItem(r);
  }
  RECT window{};
  ::GetWindowRect(dialog.m_hWnd, &window);
  ::SetWindowPos(dialog.m_hWnd, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top - gained, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

// A failed call gives an empty list, which pane 311 takes as a reason to leave its code list
// unfilled.
std::vector<std::u16string> TextCodeNames(const char16_t* kind) {
  std::vector<std::u16string> names;
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue list;
  if (TryCallWith(utility.Object(), u"GetCodeList",
                  {ScriptArg::InitLong(1), ScriptArg::InitWideString(kind)},
                  &list) != kCallDone) {
    return names;
  }
  return UtilityListTexts(list);
}

// Turns the name shown in the list into the code name that the save dialog keeps in textCodeSet.
std::u16string LookUpTextCodeName(const std::u16string& shown, const char16_t* kind) {
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue code;
  if (TryCallWith(utility.Object(), u"LookUpCodeNameByName",
                  {ScriptArg::InitWideString(shown.c_str()), ScriptArg::InitLong(1),
                   ScriptArg::InitWideString(kind)},
                  &code) != kCallDone) {
    return std::u16string();
  }
  shared::CScriptString text;
  code.ToScriptString(text);
  return std::u16string(text.View());
}

// First come the settings common to the start modes, then those of one mode. Modes without a case
// keep the common ones, and the focus goes to the name unless a password is already set.
BOOL CSaveDetailsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  CBxDialog& w = *this;
  Check(w, kWorkspaceCheck, record.saveWorkspace != 0);
  Check(w, record.saveAllPlanes ? kAllPlanesRadio : kShownPlanesRadio, true);
  if (!record.fileName.empty()) SetItemText(w, kNameEdit, record.fileName);
  if (!record.heading.empty()) SetItemText(w, kHeadingEdit, record.heading);
  if (!record.keyword.empty()) SetItemText(w, kKeywordEdit, record.keyword);
  SetItemText(w, kFolderText, record.folder);
  if (!IsNativeStyle(record.styleName)) {
    for (int id : {kHeadingEdit, kKeywordEdit, kPasswordCheck, kPasswordEdit}) {
      EnableItem(w, id, false);
    }
  }
  // A folder that is an address rather than a file path cannot take the reference-only flag, so
  // the check is greyed.
  if (paths::GetPathKind(win::WideToAnsiLenient(record.folder)) == paths::kAddressPathKind) {
    EnableItem(w, kReferenceCheck, false);
  }
  int focus = kNameEdit;
  switch (record.startMode) {
    case kSaveAsStartMode:
      SetItemHelpId(kOwnHelpItem, 20202);
      // Hidden, but the all-planes radio stays checked underneath, so OnOK still reads a plane
      // choice.
      for (int id : {kPlaneGroup, kAllPlanesRadio, kShownPlanesRadio}) HideItem(w, id);
      Check(w, kUnusedReferCheck, record.saveUnusedReferFig != 0);
      Check(w, kReferenceCheck, record.referenceOnly != 0);
      if (record.hasPassword) {
        Check(w, kPasswordCheck, true);
        SetItemText(w, kPasswordEdit, record.password);
        EnableItem(w, kPasswordEdit, true);
        // A password already set takes the focus in place of the name.
        focus = kPasswordEdit;
      } else {
        EnableItem(w, kPasswordEdit, false);
      }
      break;
    case kSaveSelectionMode:
    case kSaveReferFigMode:
      SetItemHelpId(kOwnHelpItem, 20279);
      EnableItem(w, kPasswordEdit, false);
      // Hiding these leaves empty space under the reference-only check, which the call after the
      // loop closes up.
      for (int id : {kPlaneGroup, kAllPlanesRadio, kShownPlanesRadio, kWorkspaceCheck}) {
        HideItem(w, id);
      }
      CloseUpBelowReferenceCheck(w);
      break;
    case kSavePageMode:
      SetItemHelpId(kOwnHelpItem, 20214);
      EnableItem(w, kPasswordEdit, false);
      break;
    default:
      break;
  }
  if (CBxDlgItem* item = FindItem(focus)) {
    item->SetFocus();
    // Start and end both 0 put the caret before the first character with nothing selected.
    item->SendMessage(EM_SETSEL, 0, 0);
  }
  // FALSE tells Windows that the focus was set here; TRUE would move it to the default control.
  return FALSE;
}

// The password field can be typed in only while its check is on, so each click on the check sets
// the field's state again.
LRESULT CSaveDetailsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kPasswordCheck && HIWORD(wParam) == BN_CLICKED) {
    EnableItem(*this, kPasswordEdit, Checked(*this, kPasswordCheck));
    return 0;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

// Reads the controls into the record. The record may be half updated when the empty password stops
// it, but the pane stays open and the next OK reads everything again.
void CSaveDetailsDialog::OnOK() {
  CBxDialog& w = *this;
  record.fileName = ItemText(w, kNameEdit);
  record.heading = ItemText(w, kHeadingEdit);
  record.keyword = ItemText(w, kKeywordEdit);
  record.hasPassword = Checked(w, kPasswordCheck) ? 1 : 0;
  const std::u16string typed = ItemText(w, kPasswordEdit);
  // A checked password needs text. The message is shown, the focus goes to the field and the base
  // OnOK is not reached.
  if (record.hasPassword && typed.empty()) {
    ReportError(kEmptyPasswordMessage, kSaveQuestionButtons, nullptr);
    if (CBxDlgItem* item = FindItem(kPasswordEdit)) item->SetFocus();
    return;
  }
  record.password = typed;
  record.referenceOnly = Checked(w, kReferenceCheck) ? 1 : 0;
  record.saveWorkspace = Checked(w, kWorkspaceCheck) ? 1 : 0;
  record.saveAllPlanes = Checked(w, kAllPlanesRadio) ? 1 : 0;
  record.saveUnusedReferFig = Checked(w, kUnusedReferCheck) ? 1 : 0;
  CBxDialog::OnOK();
}

BOOL CTextSaveDetailsDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  CBxDialog& w = *this;
  SetItemText(w, kTextFolderText, record.folder);
  SetItemText(w, kTextNameEdit, record.fileName);
  Check(w, kTextReferenceCheck, record.referenceOnly != 0);
  const std::vector<std::u16string> names = TextCodeNames(kTextCodeKind);
  if (!names.empty()) {
    AddListTexts(w, kTextCodeList, names);
    NumbersRecord<1> kept(kTextCodeRecord);
    kept.Load();
    // The kept number is the list index plus one, so 0 means nothing kept. A kept 3 selects index
    // 2; 0 selects the first entry.
    SendToItem(w, kTextCodeList, CB_SETCURSEL,
               static_cast<WPARAM>(kept.values[0] > 0 ? kept.values[0] - 1 : 0), 0);
    SetItemHelpId(kOwnHelpItem, 20216);
  }
  // The focus is left to Windows here, unlike in pane 310.
  return TRUE;
}

void CTextSaveDetailsDialog::OnOK() {
  CBxDialog& w = *this;
  record.fileName = ItemText(w, kTextNameEdit);
  record.referenceOnly = Checked(w, kTextReferenceCheck) ? 1 : 0;
  const auto index = static_cast<int>(SendToItem(w, kTextCodeList, CB_GETCURSEL, 0, 0));
  // Cleared first, so that without a selection an earlier code name is not handed back.
  record.textCodeName.clear();
  if (index >= 0) {
    record.textCodeName = LookUpTextCodeName(ListItemText(w, kTextCodeList, index), kTextCodeKind);
    NumbersRecord<1> kept(kTextCodeRecord);
    // Stored one higher than the index, as OnInitDialog expects: index 2 is kept as 3.
    kept.values[0] = index + 1;
    kept.Save();
  }
  CBxDialog::OnOK();
}

// Moves values from the dialog to a pane and back. Cancelling returns before the first write, so
// the dialog then keeps what it had.
void RunSaveDetailsPane(CDocumentSaveDialog& dialog) {
  std::string folder, name, heading, style;
  dialog.GetResults(&folder, &name, &heading, &style, nullptr);
  // The name typed since the last accepted one.
  if (name.empty()) name = dialog.TypedName();
  // Text saves have their own pane and record; the other start modes share pane 310.
  if (dialog.startMode == kSaveTextMode) {
    TextSaveDetailsRecord record{win::AnsiToWideLenient(folder), win::AnsiToWideLenient(name),
                                 dialog.referenceOnly, dialog.textCodeSet};
    CTextSaveDetailsDialog pane(record, &dialog);
    if (pane.DoModal() != IDOK) return;
    dialog.SetResults(folder.c_str(), win::WideToAnsiLenient(pane.record.fileName).c_str(),
                      nullptr, nullptr, -1);
    dialog.referenceOnly = pane.record.referenceOnly;
    dialog.textCodeSet = pane.record.textCodeName;
    return;
  }
  SaveDetailsRecord record;
  record.startMode = dialog.startMode;
  record.folder = win::AnsiToWideLenient(folder);
  record.fileName = win::AnsiToWideLenient(name);
  record.heading = win::AnsiToWideLenient(heading);
  record.styleName = win::AnsiToWideLenient(style);
  record.keyword = dialog.keyword;
  record.password = dialog.password;
  record.hasPassword = dialog.hasPassword;
  record.referenceOnly = dialog.referenceOnly;
  record.saveWorkspace = dialog.saveWorkspace;
  // The pane opens on all planes whatever savePlane holds, so an earlier choice is not shown
  // again.
  record.saveAllPlanes = 1;
  record.saveUnusedReferFig = dialog.saveUnusedReferFig;
  CSaveDetailsDialog pane(record, &dialog);
  if (pane.DoModal() != IDOK) return;
  dialog.SetResults(nullptr, win::WideToAnsiLenient(pane.record.fileName).c_str(),
                    win::WideToAnsiLenient(pane.record.heading).c_str(), nullptr, -1);
  dialog.hasPassword = pane.record.hasPassword;
  // With the check off only the flag changes; the dialog's password text stays as it was.
  if (pane.record.hasPassword) dialog.password = pane.record.password;
  dialog.referenceOnly = pane.record.referenceOnly;
  dialog.saveWorkspace = pane.record.saveWorkspace;
  dialog.saveUnusedReferFig = pane.record.saveUnusedReferFig;
  dialog.keyword = pane.record.keyword;
  // 1 saves all planes, 2 the shown ones.
  dialog.savePlane = pane.record.saveAllPlanes ? 1 : 2;
}

}  // namespace core

/*
 * Offers to hang up dial-up lines by running one dialog for each usable line.
 * DialupDisconnectPrompt fills the dialog's public fields before it runs, since OnInitDialog
 * chooses texts and check box from them, and the dialog hangs up its own line when the button is
 * clicked. A closing dialog leaves its check box in the process-wide flag, which the loop reads
 * again before the next line.
 */
#include "DialupPrompt.h"

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectCreation.h"
#include "../framework/BxDlgItem.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentSaving.h"
#include "bwvda/VdaDialup.h"
#include "shared/CommandTableEntry.h"
#include "win/Image.h"

namespace core {

namespace {

constexpr char16_t kSavedLine[] = u"文書の保存を完了しました。";
constexpr char16_t kQuestionLine[] = u"回線を切断しますか？";
constexpr UINT kSetIconMessage = 0x0170;

void SetMember(shared::ScriptValue& record, const char16_t* name, const shared::ScriptArg& value) {
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&record, value, 1, keys);
}

}  // namespace

bool& DialupDoNotShowAgain() {
  static bool doNotShow = false;
  return doNotShow;
}

BOOL CDialupDisconnectDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (CBxDlgItem* icon = FindItem(kIcon))
    icon->SendMessage(kSetIconMessage, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_EXCLAMATION)),
                      0);
  // The texts depend on occasion. After an open neither branch below runs, so the dialog
  // template's own two lines stay.
  CBxDlgItem* first = FindItem(kFirstLine);
  CBxDlgItem* second = FindItem(kSecondLine);
  if (occasion == kDialupAfterSave && first) first->SetWindowText(kSavedLine);
  if (occasion == kDialupOnRequest && first && second) {
    // The question alone, midway between the two lines' places.
    RECT upper{}, lower{};
    first->GetItemRect(&upper);
    second->GetItemRect(&lower);
    first->SetWindowText(kQuestionLine);
    second->SetWindowText(u"");
    // The line keeps its height and moves halfway down. With tops at 20 and 40 and a height of 12,
    // it lands at 30 to 42.
    const LONG top = (upper.top + lower.top) / 2;
    first->MoveItem(RECT{upper.left, top, upper.right, top + (upper.bottom - upper.top)});
  }
  if (showCheck == 0)
    if (CBxDlgItem* check = FindItem(kDoNotShowCheck)) check->ShowWindow(SW_HIDE);
  return TRUE;
}

LRESULT CDialupDisconnectDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kDisconnectButton &&
      HIWORD(wParam) == BN_CLICKED) {
    // The line is hung up while the dialog still holds handle and entryName. The IDCANCEL answer
    // carries no meaning, as DialupDisconnectPrompt ignores it.
    Disconnect();
    EndDialog(IDCANCEL);
    return 0;
  }
  // WM_DESTROY reaches the dialog before its child windows are destroyed, so the check box can
  // still be read here, whichever way the dialog was closed.
  if (message == WM_DESTROY) {
    CBxDlgItem* check = FindItem(kDoNotShowCheck);
    DialupDoNotShowAgain() = check && check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CDialupDisconnectDialog::Disconnect() {
  shared::OwnedScriptValue record;
  record.InitRecord();
  SetMember(record, u"Handle", shared::ScriptArg::InitLong(static_cast<int32_t>(handle)));
  SetMember(record, u"EntryName", shared::ScriptArg::InitWideString(entryName.c_str()));
  CScriptObjectProxy utility(CreateDocumentUtility());
  TryCallWith(utility.Object(), u"DisconnectDialup", {shared::ScriptArg::InitRecord(&record)});
}

int32_t DialupDisconnectPrompt(int32_t occasion, int32_t value, int32_t force) {
  const int32_t showMessage = ReadKillDialupMessage();
  // Asked again after each prompt: ticking "do not show again" spares the
  // user the prompts of the other lines.
  const auto shown = [&] {
    // Force overrides both the setting and the flag. The on-request occasion overrides only the
    // flag, so a setting of 0 still keeps the prompt away.
    return force == 1 ||
           (showMessage != 0 && (!DialupDoNotShowAgain() || occasion == kDialupOnRequest));
  };
  if (!shown()) return 1;
  VdaDialupConnection* connections = nullptr;
  int32_t count = 0;
  if (VdaGetDialupConnections(force == 1 ? 0 : 1, &connections, &count) < 0) return 1;
  for (int32_t i = 0; i < count && shown(); ++i) {
    // A line without a handle could not be told apart when disconnecting.
    if (connections[i].handle == 0) continue;
    CDialupDisconnectDialog dialog;
    dialog.handle = connections[i].handle;
    dialog.entryName = connections[i].entryName;
    dialog.occasion = occasion;
    dialog.showCheck = value;
    RunDialogById(kDialupDisconnectDialogId, &dialog, nullptr);
  }
  // The loop reads its entries straight from this array, so it is freed only after the last
  // dialog.
  VdaFreeDialupConnections(connections);
  return 1;
}

int DialupDisconnectCommand(uint32_t) {
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue list;
  const bool listed =
      TryCallWith(utility.Object(), u"GetDialupConnectList", {}, &list) == kCallDone &&
      IsUtilityList(list);
  // The utility's list only decides whether there is anything to offer; the prompt then fetches
  // its own list from the library.
  if (listed)
    DialupDisconnectPrompt(kDialupOnRequest, 0, 1);
  else
    ReportError(kNoDialupConnection, 1, nullptr);
  return shared::kCommandDone;
}

}  // namespace core

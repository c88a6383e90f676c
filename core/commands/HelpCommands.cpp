/*
 * Carries out the help, version, web page and tips commands by handing them to a help service, a
 * dialog or the shell. Where a function serves several commands, the command number picks the
 * branch. The tips path goes from a folder in the registry to a page name in an ini file and on to
 * OpenPage. The status-bar help ids hang on one process-wide flag: SetStatusBarHelpIds works once
 * and then does nothing until ResetStatusBarHelpIds sets the flag again.
 */
#include "HelpCommands.h"

#include <array>
#include <optional>
#include <string>

#include "../app/DialogManager.h"
#include "../app/RegistryKeys.h"
#include "../app/StatusElements.h"
#include "../dialogs/VersionDialog.h"
#include "../maclib/HelpServices.h"
#include "../maclib/StatusBar.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "HelpContext.h"
#include "SmallCommands.h"
#include "WebLinks.h"
#include "shared/CommandTableEntry.h"
#include "win/Profile.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr uint32_t kContextHelpCommand = 169;
constexpr uint32_t kHelpContentsCommand = 170;
constexpr uint32_t kHelpSearchCommand = 171;
constexpr uint32_t kWhatsThisCommand = 176;
constexpr uint32_t kFirstTipsCommand = 3353;
constexpr uint32_t kInternetDiskPageCommand = 3868;

// The built-in addresses of the links a user may replace.
struct WebLink {
  uint32_t command;
  const char16_t* valueName;
  const char16_t* builtInAddress;
};
constexpr WebLink kWebLinks[] = {
    {2768, kProductPageLink, u"http://www.brindlewax.co.jp/dravik/"},
    {3268, kProductWebServiceLink, u"http://www.brindlewax.co.jp/dravik/web/"},
    {3808, kWordProcessorPageLink, u"http://www.brindlewax.co.jp/hollen/"},
};

constexpr std::array<const char16_t*, 12> kFunctionKeyItems = {
    u"F1_12", u"F2_12", u"F3_12", u"F4_12",  u"F5_12",  u"F6_12",
    u"F7_12", u"F8_12", u"F9_12", u"F10_12", u"F11_12", u"F12_12"};

bool statusBarHelpIdsPending = true;

constexpr char16_t kSetupKey[] = u"Common\\Setup";
constexpr char16_t kTipsFolderValue[] = u"Dravik11Tips";
constexpr size_t kTipsFolderBytes = 256;
constexpr char kTipsFile[] = "D11Tips.ini";
constexpr char kFirstPageSection[] = "TipsTop";
constexpr char kFirstPageKey[] = "File1";
constexpr char kPopupPageSection[] = "TipsFile";
constexpr char kDefaultPage[] = "Index.htm";
// Pages are read into 260 bytes.
constexpr DWORD kPageBytes = 260;
constexpr int16_t kNoPopupType = -1;

// The tips folder in the system code page, nothing when it is not set up
// or is empty or 256 bytes or longer.
std::optional<std::string> TipsFolder() {
  CBxCommonKey key;
  std::u16string folder;
  if (!key.Open(kSetupKey) || key.ReadText(nullptr, kTipsFolderValue, folder) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> bytes = win::WideToAnsi(folder);
  // The length is measured after conversion, in bytes: 255 pass, 256 do not, and a character that
  // takes two bytes counts twice.
  if (!bytes || bytes->empty() || bytes->size() >= kTipsFolderBytes) return std::nullopt;
  return bytes;
}

std::string TipsPage(const std::string& folder, const char* section, const char* key) {
  char page[kPageBytes] = {};
  const std::string ini = folder + "\\" + kTipsFile;
  // The default page stands in when the ini file, section or key is missing; a key present without
  // a value gives an empty text, which is why both callers test for it. A longer value is cut to
  // 259 bytes and the NUL.
  GetPrivateProfileStringA(section, key, kDefaultPage, page, kPageBytes, ini.c_str());
  return page;
}

// Opens a page of the system code page; false when there is none to open.
bool OpenPage(const std::string& address) {
  const std::optional<std::u16string> wide = win::AnsiToWide(address);
  if (!wide) return false;
  OpenWithShell(*wide);
  return true;
}

int OpenFirstTipsPage() {
  const std::optional<std::string> folder = TipsFolder();
  if (!folder) return shared::kCommandDone;
  const std::string page = TipsPage(*folder, kFirstPageSection, kFirstPageKey);
  // The folder is put in front in every case here, unlike in OpenPopupTipsPage, and the command
  // answers done whether or not a page was opened.
  if (!page.empty()) OpenPage("file://" + *folder + "\\" + page);
  return shared::kCommandDone;
}

int OpenPopupTipsPage() {
  // Answers cancelled at the first step that yields nothing: no folder, no pop-up type, an empty
  // page name or an address that cannot be converted.
  const std::optional<std::string> folder = TipsFolder();
  if (!folder) return shared::kCommandCancelled;
  const int16_t type = CDocumentProxy().GetShowPopupType();
  if (type == kNoPopupType) return shared::kCommandCancelled;
  const std::string page = TipsPage(*folder, kPopupPageSection, std::to_string(type).c_str());
  if (page.empty()) return shared::kCommandCancelled;
  // A page named by an address or a complete path stands as it is.
  const std::string address = ProbeDataFileKind(page.c_str()) ? page : *folder + "\\" + page;
  return OpenPage(address) ? shared::kCommandDone : shared::kCommandCancelled;
}

}  // namespace

void SetStatusBarHelpIds() {
  if (!statusBarHelpIdsPending) return;
  const shared::ScriptArg id = shared::ScriptArg::InitLong(kFunctionKeyHelpContext);
  const shared::ScriptArg* args[] = {&id};
  for (const char16_t* item : kFunctionKeyItems) {
    CScriptObjectProxy control(FindStatusBarControl(item));
    TryPutPropertyByName(control.Object(), u"HelpContextID", 1, args);
  }
  // Cleared after one pass over the items whatever the single puts answered, so a failed item is
  // not tried again until ResetStatusBarHelpIds.
  statusBarHelpIdsPending = false;
}

void ResetStatusBarHelpIds() { statusBarHelpIdsPending = true; }

int HelpCommand(uint32_t command) {
  switch (command) {
    case kContextHelpCommand:
      // A command without a help context of its own (-1) gets the contents
      // like one without a help id: the help engine has no topic -1.
      if (const int32_t context = GetHelpContextOfCurrentCommand();
          context != 0 && context != kNoHelpContext) {
        ShowHelpPopup(context, kProductHelpSelector);
      } else {
        ShowHelpTopic(kProductHelpSelector, 0);
      }
      SuppressNextCommandRefresh();
      break;
    case kHelpContentsCommand:
      ShowHelpTopic(kProductHelpSelector, kHelpContentsTopic);
      break;
    case kHelpSearchCommand:
      ShowHelpSearch(nullptr, kProductHelpSelector);
      break;
    case kWhatsThisCommand:
      // The ids go on before the mode starts, so the function-key items have been given their help
      // context by the time the user points at one.
      SetStatusBarHelpIds();
      EnterWhatsThisMode();
      SuppressNextCommandRefresh();
      break;
    default:
      break;
  }
  return shared::kCommandDone;
}

int VersionCommand(uint32_t) {
  CVersionDialog dialog;
  RunDialogById(kVersionDialogId, &dialog, nullptr);
  return shared::kCommandDone;
}

int WebPageCommand(uint32_t command) {
  // The internet disk is not looked up in kWebLinks: its entry is opened by name alone, with no
  // built-in address passed here.
  if (command == kInternetDiskPageCommand) {
    OpenHomePageEntry(kInternetDiskLink);
    return shared::kCommandDone;
  }
  // The loop runs on after a match; the command numbers in the table differ, so at most one link
  // opens, and an unknown number opens none but still answers done.
  for (const WebLink& link : kWebLinks) {
    if (link.command == command) OpenLink(link.valueName, link.builtInAddress);
  }
  return shared::kCommandDone;
}

int TipsCommand(uint32_t command) {
  // Any number other than 3353 is treated as the pop-up page.
  return command == kFirstTipsCommand ? OpenFirstTipsPage() : OpenPopupTipsPage();
}

}  // namespace core

/*
 * Turns a help selector into a file name and passes it with a command and its data to the root
 * object's "Help". The public display functions differ only in the command and data they choose,
 * and all go through CallHelp. That helper looks up the file and fetches the root object anew on
 * each call, so nothing is kept between calls.
 */
#include "HelpServices.h"

#include "../app/CoreNatives.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "Toolboxes.h"

namespace core {

namespace {

constexpr int32_t kApplicationHelpSelector = 0;
constexpr int32_t kCommonDialogHelpSelector = 1;
constexpr int32_t kFirstTableSelector = 101;
constexpr char16_t kCommonDialogHelpFile[] = u"COMDLG.HLP";

// The help engine's commands.
constexpr int32_t kHelpContext = 1;
constexpr int32_t kHelpContextPopup = 8;
constexpr int32_t kHelpCommand = 258;
constexpr int32_t kHelpPartialKey = 261;
constexpr char16_t kShowContentsMacro[] = u"NS()";

std::u16string ApplicationHelpFile() {
  CScriptObjectProxy root(GetRootObject());
  shared::OwnedScriptValue file;
  // Read on every call, so a changed "HelpFile" property takes effect at the next help request.
  GetPropertyByName(root.Object(), u"HelpFile", &file);
  shared::CScriptString text;
  file.ToScriptString(text);
  return std::u16string(text.View());
}

void CallHelp(int32_t selector, int32_t command, const shared::ScriptArg& data) {
  // The name stays in a local because the argument is built from its buffer and is used until the
  // call below returns.
  const std::u16string file = HelpFileOfSelector(selector);
  CScriptObjectProxy root(GetRootObject());
  const shared::ScriptArg fileArg = shared::ScriptArg::InitWideString(file.c_str());
  const shared::ScriptArg commandArg = shared::ScriptArg::InitLong(command);
  const shared::ScriptArg* args[] = {&fileArg, &commandArg, &data};
  CallMethodByName(root.Object(), u"Help", nullptr, 3, args);
}

}  // namespace

std::u16string HelpFileOfSelector(int32_t selector) {
  if (selector == kApplicationHelpSelector) return ApplicationHelpFile();
  if (selector == kCommonDialogHelpSelector) return kCommonDialogHelpFile;
  shared::CScriptString path;
  // Selectors from 2 to 100 and negative ones match no case: 50, for example, gives an empty name,
  // as does a table selector that HelpFileOfId does not know.
  if (selector >= kFirstTableSelector && HelpFileOfId(selector, path)) {
    return std::u16string(path.View());
  }
  return {};
}

void ShowHelpTopic(int32_t selector, int32_t context) {
  // The order matters: the macro runs first, then the topic is requested, so the topic is what the
  // user is left with.
  CallHelp(selector, kHelpCommand, shared::ScriptArg::InitWideString(kShowContentsMacro));
  CallHelp(selector, kHelpContext, shared::ScriptArg::InitLong(context));
}

void ShowHelpSearch(const char16_t* keyword, int32_t selector) {
  CallHelp(selector, kHelpPartialKey, shared::ScriptArg::InitWideString(keyword ? keyword : u""));
}

void ShowHelpPopup(int32_t context, int32_t selector) {
  CallHelp(selector, kHelpContextPopup, shared::ScriptArg::InitLong(context));
}

void EnterWhatsThisMode() {
  // Hints and guidance would cover what the user points at; they come back
  // however the mode ends.
  SetHintGuidanceForAll(false);
  struct HintsBack {
    ~HintsBack() { SetHintGuidanceForAll(true); }
  } hintsBack;
  CScriptObjectProxy root(GetRootObject());
  CallMethodByName(root.Object(), u"WhatsThisMode", nullptr);
}

}  // namespace core

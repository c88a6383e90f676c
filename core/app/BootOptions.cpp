/*
 * Carries out what a parsed command line asks for: opening and printing files, serving an editing
 * tool, running a macro file, or editing a partner's exchange file. ExecuteBootOptions works
 * through one start context in a fixed order, for the program's own start or for a further one.
 * OnApplicationExecuted takes a further start and either hands it to a new process or parses it
 * and runs it here. RunMacroByKind is a separate entry for macros started by text and kind.
 * Property writes and method calls on script objects go through Put and Call, which drop the
 * result, so a failed one does not stop the start.
 */
#include "BootOptions.h"

#include <exception>
#include <string>
#include <vector>

#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../commands/StartupCommands.h"
#include "../filefront/DocumentOpenPath.h"
#include "../filefront/FileFrontEnd.h"
#include "../filefront/TransparentEditLink.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "FrameServices.h"
#include "MacroEngineHost.h"
#include "ObjectAccessors.h"
#include "StartContext.h"
#include "WindowCaptions.h"
#include "bwpre/CommandLine.h"
#include "bwpre/Record.h"
#include "win/Process.h"

namespace core {

namespace {

constexpr int16_t kPrintLastPage = 99;
constexpr int32_t kMinimisedWindow = 2;
constexpr int32_t kEditExecModeToolStart = 3;
constexpr int32_t kReplaceAsNewDocument = 2;
constexpr char16_t kExistSwitch[] = u"/EXIST";
constexpr char16_t kSwitchMark = u'/';
constexpr char16_t kQuote = u'"';
constexpr char16_t kDefaultHostName[] = u"TallWave";
constexpr char16_t kStarterHostName[] = u"起動元";
constexpr char16_t kTransparencyHostName[] = u"Hollen";

using shared::ScriptArg;

void Put(IScriptObject* object, const char16_t* name, const ScriptArg& value) {
  const ScriptArg* args[] = {&value};
  TryPutPropertyByName(object, name, 1, args);
}

void Call(IScriptObject* object, const char16_t* name, std::initializer_list<ScriptArg> values) {
  std::vector<const ScriptArg*> args;
  // The pointers refer to the caller's braced list, which lives until the full call expression
  // ends; they must not be kept beyond it.
  for (const ScriptArg& value : values) args.push_back(&value);
  TryCallMethodByName(object, name, nullptr, static_cast<uint32_t>(args.size()), args.data());
}

void SetHostNames(const char16_t* name) {
  CScriptObjectProxy status(u"DravStatus");
  Call(status.Object(), u"SetHostNames",
       {ScriptArg::InitWideString(name), ScriptArg::InitWideString(name)});
}

void QuitAfterStart() {
  CScriptObjectProxy root(TryGetRootObject());
  // Marked before the call, since Quit may act on it at once.
  Put(root.Object(), u"IsQuitFromUI", ScriptArg::InitBool(true));
  Call(root.Object(), u"Quit", {ScriptArg::InitLong(kQuitAfterStart)});
}

void ReportCaught() {
  // Works only inside a catch block, where there is a current exception to turn into a code.
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// A decimal number at the start of text, 0 when there is none.
int32_t DecimalOf(const shared::CScriptString& text) {
  // Stops at the first character that is not a digit: "-12x" gives -12, and "x" or an empty text
  // gives 0. Leading blanks are not skipped.
  const std::u16string_view digits = text.View();
  size_t at = 0;
  const bool negative = at < digits.size() && digits[at] == u'-';
  if (negative || (at < digits.size() && digits[at] == u'+')) ++at;
  int64_t value = 0;
  for (; at < digits.size() && digits[at] >= u'0' && digits[at] <= u'9'; ++at) {
    value = value * 10 + (digits[at] - u'0');
    // Tested after each digit, so the 64-bit value cannot overflow. The test comes before the sign
    // is applied: 2147483648 gives 0, and so does -2147483648.
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

void PrintCurrentDocument() {
  CDocumentProxy document;
  CScriptObjectProxy control(document.GetControl());
  PrintOutArguments arguments;
  arguments.to = kPrintLastPage;
  arguments.pageNumber = true;
  // Emptied rather than set to a number, so the print job gets no initial page number from here.
  arguments.initialPageNumber.reset();
  PrintOut(control.Object(), arguments);
}

void OpenPlainItems(const StartContext& context) {
  // The items are keyed from 1, and a key without an item is passed over. Each file has its own
  // try block, so one that fails is reported and the next is still opened.
  for (int32_t i = 1; i <= context.itemCount; ++i) {
    shared::OwnedScriptValue key;
    key.SetLong(i);
    const SprValue* item = SprArrayFind(&context.items, &key);
    if (!item) continue;
    shared::CScriptString path;
    static_cast<const shared::ScriptValue*>(item)->ToScriptString(path);
    try {
      const uint32_t opened =
          OpenDocumentByPath(std::u16string(path.View()), 0, 0, kLoadModeNormal, 0, 0, 0, 0, 0);
      // 0 means the file was opened. Without this test a failed open would print whatever document
      // was current before it.
      if (context.Flag(StartSwitch::Print) && OpenDocumentCount() >= 1 && opened == 0) {
        PrintCurrentDocument();
      }
    } catch (...) {
      ReportCaught();
    }
  }
}

// A start by an outside editing tool: the document is the tool's.
void ExecuteToolStart(const StartContext& context, int32_t number) {
  // A further start finds the application in use, so it adds a document for the tool; the
  // program's own start takes the current one.
  if (number == kFurtherStart) {
    CScriptObjectProxy documents(u"Documents");
    shared::OwnedScriptValue added;
    TryCallMethodByName(documents.Object(), u"Add", &added);
  }
  CDocumentProxy document;
  IScriptObject* doc = document.Object();
  Put(doc, u"xbwBAM", ScriptArg::InitBool(true));
  // Held true around the load and cleared as the last step of this function, while xbwBAM stays
  // set.
  Put(doc, u"xbwSpecialBAM", ScriptArg::InitBool(true));
  int32_t execMode = 0;
  int32_t mode = kLoadModeNormal;
  if (context.editExecMode.given) {
    // Text that is not a number gives mode 0. "3" sets the execution mode to 3 and makes the load
    // below read-only.
    execMode = DecimalOf(context.editExecMode.text);
    Put(doc, u"xbwBAM9Spec", ScriptArg::InitBool(true));
    Put(doc, u"xbwBAM9ExecMode", ScriptArg::InitLong(execMode));
    if (execMode == kEditExecModeToolStart) mode = kLoadModeReadOnly;
  } else {
    Put(doc, u"xbwBAM9Spec", ScriptArg::InitBool(false));
    Put(doc, u"xbwBAM9ExecMode", ScriptArg::InitLong(0));
  }
  const shared::CScriptString& tool = context.editTool.text;
  if (context.Flag(StartSwitch::EditNew)) {
    // Nothing is loaded for a new figure: the document only takes on the tool's path, and the
    // recent-file entry is made here because no open takes place.
    Call(doc, u"xbwReplaceDocumentInformation",
         {ScriptArg::InitWideString(tool.Text()), ScriptArg::InitWideString(u""),
          ScriptArg::InitLong(kReplaceAsNewDocument)});
    AddRecentFile(doc, tool, false, false, kReplaceAsNewDocument);
  } else {
    // A figure editor's file opens as a new document based on it, in the
    // window at hand, without the auto macros.
    OpenDocumentByPath(std::u16string(tool.View()), 1, 0, mode, 0, 1, 1, 1, 0);
  }
  // Set after the load, which gave a new document merely based on the file; from here on it
  // carries the tool's own path.
  Put(doc, u"xbwFullName", ScriptArg::InitWideString(tool.Text()));
  if (!context.editClient.given) {
    SetHostNames(kDefaultHostName);
  } else {
    // The client's own name is shown only with a non-zero execution mode: a client with mode 3
    // gives its name, one with mode 0 or no mode gives kStarterHostName.
    SetHostNames(execMode != 0 ? context.editClient.text.Text() : kStarterHostName);
  }
  if (context.editParam.given) {
    Put(doc, u"xbwBwEditParam", ScriptArg::InitWideString(context.editParam.text.Text()));
  }
  Put(doc, u"xbwBwEditAsk", ScriptArg::InitBool(context.Flag(StartSwitch::EditAsk) != 0));
  RefreshWindowCaptions(doc, false);
  Put(doc, u"xbwSpecialBAM", ScriptArg::InitBool(false));
}

// The edit could not go on after the master heard that it started: the
// master hears, after the start, that it ended without a result, once,
// since the document is no longer marked as its figure for the quit to
// tell it again.
void FailTransparencyEdit(TransparentEditLink& link) {
  link.NotifyFailedAfterStart();
  ReportError(kTransparencyEditFailed, 1, nullptr);
  CDocumentProxy document;
  Put(document.Object(), u"xbwTEMngIACorRT", ScriptArg::InitBool(false));
  Put(document.Object(), u"xdeVizarud9Exec", ScriptArg::InitBool(false));
  QuitAfterStart();
}

// Transparency editing for a word processor: the document is the
// partner's exchange file.
void ExecuteTransparencyEdit(const StartContext& context) {
  CScriptObjectProxy root(TryGetRootObject());
  const shared::CScriptString& path = context.deVizArud.text;
  TransparentEditLink link;
  try {
    Call(root.Object(), u"RegisterMessage", {ScriptArg::InitWideString(kTransparencyEditMessage)});
    if (!link.Open(path.Text())) {
      // The start has not been announced yet, so the partner gets the plain failure; once
      // NotifyStarted was sent, a failure goes through FailTransparencyEdit instead.
      link.NotifyFailed();
      ReportError(kTransparencyEditFailed, 1, nullptr);
      QuitAfterStart();
      return;
    }
    shared::OwnedScriptValue window;
    TryGetPropertyByName(root.Object(), u"hWnd", &window);
    // The partner gets the main window's handle before the file is loaded, so a load that fails
    // afterwards has to be reported as a failure after the start.
    link.NotifyStarted(BwHandleFromValue<HWND>(static_cast<DWORD>(window.ToLong())));
    CDocumentProxy document;
    IScriptObject* doc = document.Object();
    Put(doc, u"xbwTEMngIACorRT", ScriptArg::InitBool(true));
    Put(doc, u"xdeVizarud9Exec", ScriptArg::InitBool(true));
    Put(doc, u"xbwFullName", ScriptArg::InitWideString(path.Text()));
    Put(root.Object(), u"RunDeVizArud", ScriptArg::InitBool(true));
    SetHostNames(kTransparencyHostName);
    Put(doc, u"xbwSpecialBAM", ScriptArg::InitBool(true));
    const uint32_t opened =
        OpenDocumentByPath(std::u16string(path.View()), 0, 0, kLoadModeNormal, 0, 1, 1, 0, 0);
    // Cleared before the result is looked at, so that a load that returns a failure does not leave
    // the mark set.
    Put(doc, u"xbwSpecialBAM", ScriptArg::InitBool(false));
    link.Close();
    // The link is used again here after Close, so its failure notice must not depend on the link
    // still being open.
    if (opened != 0) FailTransparencyEdit(link);
  } catch (...) {
    ReportCaught();
    FailTransparencyEdit(link);
  }
}

void RunMacroFunction(const char16_t* function, const shared::CScriptString& text) {
  // A named array, because the list below holds pointers into it during the call. The call is
  // unguarded, so the macro's exceptions reach whoever called this function.
  const ScriptArg args[] = {ScriptArg::InitWideString(text.Text()), ScriptArg::InitLong(1)};
  const ScriptArg* list[] = {&args[0], &args[1]};
  RunNamedFunctionUnguarded(function, nullptr, 2, list);
}

// The arguments of a further start as the new process gets them: the
// command line's items upper-cased, less the first "/EXIST" switch. A name
// that was quoted and begins with "/" keeps its quotes, which the program's
// start reads as a quoted item: bare, it would be a switch there.
std::vector<std::u16string> FurtherStartArguments(const shared::CScriptString& commandLine) {
  shared::CScriptString upper(commandLine);
  upper.MakeUpper();
  std::vector<std::u16string> arguments;
  bool existDropped = false;
  // With the line /exist "/a.txt" b.txt the switch is dropped, the second item goes back into
  // quotes as "/A.TXT" and the third is passed as B.TXT. A second /EXIST would be passed on. The
  // comparison relies on the line having been upper-cased above.
  for (SprCommandLineItem& item : SprSplitCommandLine(upper.View())) {
    if (item.switchMarked && item.text == kExistSwitch && !existDropped) {
      existDropped = true;
    } else if (!item.switchMarked && item.text.starts_with(kSwitchMark)) {
      arguments.push_back(kQuote + item.text + kQuote);
    } else {
      arguments.push_back(std::move(item.text));
    }
  }
  return arguments;
}

}  // namespace

void ExecuteBootOptions(int32_t number) {
  QueueBusyScope busy;
  const StartContext& context = GetStartContext(number);
  if (IsExistOnlyStart(number)) {
    // A further start that holds nothing but the switch gets a new document; for the program's own
    // start there is nothing to do here.
    if (number == kFurtherStart) RunCommandAndResetSource(kNewDocumentCommand);
    return;
  }
  OpenPlainItems(context);
  if (context.editTool.given) ExecuteToolStart(context, number);
  if (context.macroFile.given) RunFileMacro(context.macroFile.text);
  CScriptObjectProxy root(TryGetRootObject());
  // Cleared for each start, so a mark left by an earlier transparency edit does not carry over;
  // ExecuteTransparencyEdit sets it again, which is why this line has to come first.
  Put(root.Object(), u"RunDeVizArud", ScriptArg::InitBool(false));
  if (context.deVizArud.given) ExecuteTransparencyEdit(context);
  // Comes last, since the files were printed one by one while they were opened and the application
  // must stay up until the other options are done.
  if (context.Flag(StartSwitch::Print)) QuitAfterStart();
}

void RunMacroByKind(const shared::CScriptString& text, int32_t kind) {
  EnsureMacroExecLibrary();
  // A non-zero code means macros may not run now, and the code itself is raised as the error.
  if (const int32_t code = GetMacroRunBlockCode()) {
    RaiseMacroError(static_cast<uint32_t>(code), nullptr);
  }
  switch (kind) {
    case kSystemMacro:
      // Stands outside the try block, so the caller hears of an unknown name.
      if (!HasSystemMacro(text)) RaiseMacroError(kUnknownSystemMacro, nullptr);
      try {
        RunMacroFunction(u"MACLIB_RunSystemMacro", text);
      } catch (...) {
        // An error from a system macro ends here and the call returns normally; the statement and
        // file kinds let theirs through to the caller.
        ErrorCodeFromException(std::current_exception());
      }
      return;
    case kStatementMacro:
      RunMacroFunction(u"MACLIB_RunStatement", text);
      return;
    case kFileMacro:
      RunMacroFunction(u"MACLIB_RunFileMacro", text);
      return;
    default:
      RaiseMacroError(kUnknownMacroKind, nullptr);
  }
}

void OnApplicationExecuted() {
  QueueBusyScope busy;
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue automation;
  // A property that cannot be read counts as not automated.
  const bool forAutomation =
      TryGetPropertyByName(root.Object(), u"RunAutomation", &automation) == kCallDone &&
      automation.ToBoolean();
  // An instance that serves an automation client, or in which the new-document command has status
  // 0, does not take the start itself; a new process gets the arguments.
  if (forAutomation || GetCommandGrayoutStatus(kNewDocumentCommand) == 0) {
    ParseCommandLine(kFurtherStart);
    shared::OwnedScriptValue line;
    TryGetPropertyByName(root.Object(), u"CommandLine", &line);
    shared::CScriptString text;
    line.ToScriptString(text);
    if (!BwCreateProcess(kApplicationProgram, FurtherStartArguments(text), nullptr)) {
      ReportError(kGeneralMessage, 1, nullptr);
    }
    return;
  }
  Put(root.Object(), u"Active", ScriptArg::InitBool(true));
  shared::OwnedScriptValue state;
  // Only a minimised window is restored, from 2 to 0; other states stay as the user left them.
  if (TryGetPropertyByName(root.Object(), u"WindowState", &state) == kCallDone &&
      state.ToLong() == kMinimisedWindow) {
    Put(root.Object(), u"WindowState", ScriptArg::InitLong(0));
  }
  // Has to precede the next call, which reads its options from the context filled here.
  ParseCommandLine(kFurtherStart);
  ExecuteBootOptions(kFurtherStart);
}

void DravBootOptionExecute(shared::ArgFrame* frame, shared::ScriptValue*) {
  ExecuteBootOptions(frame->GetLongArg(0));
}

void DravAppRun(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::CScriptString text;
  frame->GetStringArg(0, text);
  RunMacroByKind(text, frame->GetLongArg(1));
}

void DravOnExecuted() { OnApplicationExecuted(); }

}  // namespace core

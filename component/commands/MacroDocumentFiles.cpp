// The document file commands of the macros. The component opens and
// writes no file for them: each load, insert and save goes by name to the
// core's file function of the same name on the host's script object, with
// the container's automation object last, while the document shows its
// wait guidance. Here the commands check their arguments, complete the
// file name and the save format, and ask the confirmations of a save.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "files/DravDocFile.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "geometry/PlaneMasks.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "win/Paths.h"

namespace {

using shared::ScriptArg;

// The save formats: code, extension (with its dot, as appended) and the
// format name the save functions take.
struct SaveFormat {
  int32_t code;
  const char16_t* extension;
  const char16_t* name;
};
constexpr SaveFormat kSaveFormats[] = {
    {0, u".BDD", u"DravikV9.0"},
    {1, u".BDT", u"DravikV9.0Template"},
    {5, u".BDDC", u"DravikV9.0Compress"},
    {6, u".BDTC", u"DravikV9.0CompressTemplate"},
    {310, u".BBD", u"DravikV3.1"},
    {311, u".BUD", u"DravikV3.1Template"},
    {1000, u".TXT", u"Text"},
    {2000, u".DXF", u"DXF"},
};
// The order in which a name's extension is looked up: rows of kSaveFormats.
constexpr size_t kExtensionLookupOrder[] = {0, 1, 4, 5, 6, 7, 2, 3};
constexpr int kCompareFoldCase = 1;

constexpr int32_t kFormatDocument = 0;
constexpr int32_t kFormatText = 1000;
constexpr int32_t kFormatDxf = 2000;
constexpr int kModeReplaceExtension = 0;
constexpr int kModeByExtension = 1;
constexpr const char16_t* kDocumentExtension = u".BDD";
constexpr const char16_t* kTextExtension = u".TXT";
constexpr const char16_t* kTextFormatName = u"Text";
constexpr const char16_t* kDxfFormatName = u"DXF";

// What the core's load is told of the document it loads into.
constexpr int32_t kLoadOpenMode = 4;
// The auto macro kind that runs a loaded document's "AutoLoad".
constexpr int32_t kAutoMacroAfterLoad = 5;
constexpr const char16_t* kAutoMacroFunction = u"AMAC_ExecuteAutoMacro";

// Confirmations of the saves.
constexpr LONG kMsgSaveReadOnly = 0x2021127;
constexpr LONG kMsgOverwriteOther = 0x2020E69;
constexpr LONG kMsgOverwriteSame = 0x2020ECC;
constexpr LONG kInquireButtons = 1;
constexpr LONG kAnswerYes = 5;
constexpr LONG kAnswerNo = 6;
constexpr LONG kAnswerCancel = -1;
constexpr int32_t kErrReadOnlyDeclined = 0x2020CE9;
constexpr int32_t kErrSaveAsProhibited = 0x2021233;
constexpr int32_t kErrNoFileYet = 0x2020CC5;
constexpr int32_t kErrEmbeddedNeedsName = 0x20211FB;
constexpr int32_t kErrNoReferenceFigures = 0x2020C12;
constexpr uint32_t kSaveAsCommandId = 0x202006C;
constexpr int kReferenceFigurePage = 0;

// The backup options: the core's settings record by key 1-5.
constexpr int32_t kReadBackupOptions = 50;
constexpr int32_t kWriteBackupOptions = 51;
constexpr const char16_t* kBackupOptionNames[] = {
    u"保存時バックアップ", u"自動バックアップ", u"確認", u"バックアップ間隔", u"操作を止めてから"};
constexpr int kBackupSwitchCount = 3;
constexpr int16_t kMaxBackupInterval = 120;
constexpr int16_t kMinBackupDelay = 3;

const SaveFormat* FormatOfCode(int32_t code) {
  for (const SaveFormat& format : kSaveFormats) {
    if (format.code == code) return &format;
  }
  return nullptr;
}

const SaveFormat* FormatOfExtension(const char16_t* extension) {
  for (size_t row : kExtensionLookupOrder) {
    const SaveFormat& format = kSaveFormats[row];
    if (MiscStrCmpW(reinterpret_cast<LPCWSTR>(extension),
                    reinterpret_cast<LPCWSTR>(format.extension + 1), kCompareFoldCase) == 0) {
      return &format;
    }
  }
  return nullptr;
}

const char16_t* ExtensionOf(const std::u16string& name) {
  return reinterpret_cast<const char16_t*>(
      MiscGetExtensionW(reinterpret_cast<LPCWSTR>(name.c_str())));
}

// The file test: the target exists (or cannot be told apart from one that
// does).
bool IsTargetPresent(const std::u16string& name) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(name);
  std::error_code error;
  return path && std::filesystem::exists(*path, error);
}

bool SameFileName(const std::u16string& a, const std::u16string& b) {
  return MiscStrCmpW(reinterpret_cast<LPCWSTR>(a.c_str()), reinterpret_cast<LPCWSTR>(b.c_str()),
                     kCompareFoldCase) == 0;
}

// The wait guidance shown while a file function runs, taken away also
// when it throws.
class WaitGuidanceScope {
 public:
  explicit WaitGuidanceScope(CDravDoc* document) : document_(document) {
    document_->FireWaitGuidance(1);
  }
  ~WaitGuidanceScope() { document_->FireWaitGuidance(0); }
  WaitGuidanceScope(const WaitGuidanceScope&) = delete;
  WaitGuidanceScope& operator=(const WaitGuidanceScope&) = delete;

 private:
  CDravDoc* document_;
};

}  // namespace

bool CMacroCommandSet::EnsureExtension(std::u16string* name, const char16_t* extension) {
  const char16_t* found = ExtensionOf(*name);
  if (!found) return false;
  if (*found) return true;
  // A name that ends with its dot takes the extension after that dot, not
  // a second one.
  const bool dotted = found > name->c_str() && found[-1] == u'.';
  *name += dotted && extension[0] == u'.' ? extension + 1 : extension;
  return true;
}

bool CMacroCommandSet::SaveFormatTable(std::u16string* name, int32_t code, int mode,
                                       std::u16string* formatName) {
  const char16_t* found = ExtensionOf(*name);
  if (!found) return false;
  const size_t at = static_cast<size_t>(found - name->c_str());
  const bool dotted = at > 0 && (*name)[at - 1] == u'.';
  if (!*found && dotted) return false;
  if (!*found || mode == kModeReplaceExtension) {
    const SaveFormat* format = FormatOfCode(!*found && mode == kModeByExtension ? 0 : code);
    if (!format) return false;
    if (*found) name->erase(at - 1);
    *name += format->extension;
    *formatName = format->name;
    return true;
  }
  const SaveFormat* format = FormatOfExtension(found);
  if (!format) return false;
  *formatName = format->name;
  return true;
}

// Argument i as the string argument of a call: given text (kept alive in
// keep), the fallback when omitted and one is given, else missing.
ScriptArg CMacroCommandSet::StringArgument(int16_t i, std::deque<std::u16string>* keep,
                                           const char16_t* fallback) const {
  const char16_t* text = args_->IsMissing(i) ? fallback : args_->GetString(i);
  if (!text) return ScriptArg::InitMissing();
  keep->emplace_back(text);
  return ScriptArg::InitWideString(keep->back().c_str());
}

namespace {

ScriptArg BoolArgument(IMacroCommandArgs* args, int16_t i) {
  return args->IsMissing(i) ? ScriptArg::InitMissing() : ScriptArg::InitBool(args->GetBool(i));
}

ScriptArg LongArgument(IMacroCommandArgs* args, int16_t i) {
  return args->IsMissing(i) ? ScriptArg::InitMissing() : ScriptArg::InitLong(args->GetShort(i));
}

}  // namespace

// Calls the core's function on the host's script object with the
// arguments (the container's object appended by the caller), inside the
// wait guidance; true when it returned. Without a host nothing is called
// (false); an error of the function passes on.
bool CMacroCommandSet::ForwardFileCommand(const char16_t* function,
                                          std::vector<ScriptArg> args) const {
  IScriptObject* host = document_->GetApp()->GetHostScriptObject();
  if (!host) return false;
  std::vector<const ScriptArg*> pointers;
  for (const ScriptArg& arg : args) pointers.push_back(&arg);
  const WaitGuidanceScope guidance(document_);
  shared::OwnedScriptValue answer;
  return shared::CallMethodByName(host, function, &answer, static_cast<uint32_t>(pointers.size()),
                                  pointers.data()) != 0;
}

// Argument 0, required, completed with extension when it has none
// (0x2020BE9 when it has no usable extension).
std::u16string CMacroCommandSet::ReadFileName(const char16_t* extension) const {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const char16_t* given = args_->GetString(0);
  std::u16string name = given ? given : u"";
  if (extension && !EnsureExtension(&name, extension)) Raise(kErrBadArgument);
  return name;
}

// 472: loads the document, then runs its auto macro when the load
// returned normally.
void CMacroCommandSet::LoadDocument() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kDocumentExtension);
  std::deque<std::u16string> keep;
  const bool loaded = ForwardFileCommand(
      u"xbwLoad",
      {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep), StringArgument(2, &keep),
       StringArgument(3, &keep), BoolArgument(args_, 5), BoolArgument(args_, 4),
       ScriptArg::InitLong(kLoadOpenMode), ScriptArg::InitObject(container.get())});
  if (!loaded) return;
  ForwardFileCommand(kAutoMacroFunction,
                     {ScriptArg::InitLong(kAutoMacroAfterLoad), ScriptArg::InitBool(false)});
}

void CMacroCommandSet::LoadDocumentFormat() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kDocumentExtension);
  const bool whole = args_->IsMissing(2) || args_->GetBool(2) != 0;
  const bool four = !args_->IsMissing(4) && args_->GetBool(4) != 0;
  const bool five = !args_->IsMissing(5) && args_->GetBool(5) != 0;
  if (!whole && !four && !five) return;
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwLoadFormat",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep),
                      ScriptArg::InitBool(whole), ScriptArg::InitBool(four),
                      ScriptArg::InitBool(five), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::InsertDocumentOverlap() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kDocumentExtension);
  ScriptArg x = ScriptArg::InitMissing();
  ScriptArg y = ScriptArg::InitMissing();
  if (!args_->IsMissing(2)) {
    CoordinateInput point{};
    if (!ReadPointObject(2, &point)) Raise(kErrBadArgument);
    x = ScriptArg::InitDouble(point.x);
    y = ScriptArg::InitDouble(point.y);
  }
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwInsertDocumentOverlap",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep), x, y,
                      StringArgument(3, &keep, u"P1"), StringArgument(4, &keep, u"P99"),
                      StringArgument(5, &keep, u"P1"), StringArgument(6, &keep),
                      StringArgument(7, &keep), ScriptArg::InitObject(container.get())});
}

// 420: the file as given; the plane letters of the input planes of the
// page named (per-page planes; a page text that names no page raises
// 0x2020BE9) or of the active pane, "A" without either.
void CMacroCommandSet::InsertDocumentOverlapHere() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(nullptr);
  std::deque<std::u16string> keep;
  const ScriptArg page = StringArgument(1, &keep, u"1");
  std::u16string planes;
  if (args_->IsMissing(5) || args_->GetBool(5) == 0) {
    std::optional<uint16_t> mask;
    if (document_->MemberState().pageRegist != 0) {
      const char16_t* pageText = args_->IsMissing(1) ? u"1" : args_->GetString(1);
      if (const PagePlaneSettings* settings =
              document_->GetPageObject(ParsePageArgument(pageText))) {
        mask = settings->inputPlanes;
      }
    } else if (CEditPane* pane = GetTargetPane()) {
      mask = pane->GetInputPlaneMask();
    }
    if (!mask || !FormatPlaneLetters(*mask, &planes)) planes = u"A";
  }
  const ScriptArg missing = ScriptArg::InitMissing();
  ForwardFileCommand(
      u"xbwInsertDocumentOverlap",
      {ScriptArg::InitWideString(file.c_str()), missing, missing, missing, missing, missing, page,
       missing, ScriptArg::InitWideString(planes.c_str()), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::InsertDocumentPage() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kDocumentExtension);
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwInsertDocumentPage",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep),
                      StringArgument(2, &keep, u"P1"), StringArgument(3, &keep, u"P99"),
                      StringArgument(4, &keep, u"P1"), StringArgument(5, &keep),
                      StringArgument(6, &keep), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::InsertDocumentText() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kTextExtension);
  ForwardFileCommand(u"xbwInsertDocumentText",
                     {ScriptArg::InitWideString(file.c_str()), ScriptArg::InitMissing(),
                      ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::InsertReferFig() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const std::u16string file = ReadFileName(kDocumentExtension);
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwInsertReferFig",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep, u""),
                      ScriptArg::InitObject(container.get())});
}

// The format of a save: the code of argument codeArg (by the name's
// extension when it is omitted), or the fixed code in the fixed mode.
std::u16string CMacroCommandSet::SaveFormatOf(std::u16string* file, int16_t codeArg, int32_t code,
                                              int mode) const {
  if (codeArg >= 0) {
    const bool given = !args_->IsMissing(codeArg);
    code = given ? args_->GetLong(codeArg) : kFormatDocument;
    mode = given ? kModeReplaceExtension : kModeByExtension;
  }
  std::u16string format;
  if (!SaveFormatTable(file, code, mode, &format)) Raise(kErrBadArgument);
  return format;
}

// The confirmations of a save, in order: the read-only question when
// argument readOnlyArg is given as 1 (declined: 0x2020CE9), then the
// overwrite question for a target that is present; false when the answer
// ends the command quietly.
bool CMacroCommandSet::ConfirmSave(const std::u16string& target, int16_t readOnlyArg,
                                   OverwriteRule rule) const {
  if (!args_->IsMissing(readOnlyArg) && args_->GetBool(readOnlyArg) == 1 &&
      document_->FireInquire(kMsgSaveReadOnly, kInquireButtons, kAnswerYes) != kAnswerYes) {
    Raise(kErrReadOnlyDeclined);
  }
  if (!IsTargetPresent(target)) return true;
  const bool same = SameFileName(target, document_->GetFile()->FullName());
  LONG answer = kAnswerYes;
  if (rule == OverwriteRule::kAskSameOrOther && same) {
    answer = document_->FireInquire(kMsgOverwriteSame, kInquireButtons, kAnswerYes);
  } else if (rule != OverwriteRule::kAskWhenOther || !same) {
    answer = document_->FireInquire(kMsgOverwriteOther, kInquireButtons, kAnswerNo);
  }
  return answer != kAnswerNo && answer != kAnswerCancel;
}

// 631: the file (the document's own when omitted), two strings, an
// integer, the format code and the read-only switch.
void CMacroCommandSet::SaveDocumentAs() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  const bool named = !args_->IsMissing(0);
  std::u16string file;
  if (named) {
    const char16_t* given = args_->GetString(0);
    file = given ? given : u"";
  } else {
    CDravView* view =
        document_->GetActiveView() ? document_->GetActiveView() : document_->GetAnyView();
    if (view && view->IsCommandProhibited(kSaveAsCommandId)) Raise(kErrSaveAsProhibited);
    if (document_->GetFile()->State().Has(CDocumentFileState::kIsNew)) Raise(kErrNoFileYet);
    file = document_->GetFile()->FullName();
  }
  const std::u16string format = SaveFormatOf(&file, 4, 0, 0);
  const bool embedded = document_->IsRunEmbedded();
  if (embedded && !named) Raise(kErrEmbeddedNeedsName);
  if (!ConfirmSave(file, 5, OverwriteRule::kAskSameOrOther)) return;
  std::deque<std::u16string> keep;
  ForwardFileCommand(
      embedded ? u"xbwSaveCopyAs" : u"xbwSaveAs",
      {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep), StringArgument(2, &keep),
       ScriptArg::InitMissing(), LongArgument(args_, 3), ScriptArg::InitWideString(format.c_str()),
       BoolArgument(args_, 5), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::SaveArea() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  std::u16string file = ReadFileName(nullptr);
  const std::u16string format = SaveFormatOf(&file, 4, 0, 0);
  if (!ConfirmSave(file, 5, OverwriteRule::kAskWhenOther)) return;
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwSaveArea",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep),
                      StringArgument(2, &keep), ScriptArg::InitWideString(u""),
                      LongArgument(args_, 3), ScriptArg::InitWideString(format.c_str()),
                      BoolArgument(args_, 5), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::SavePage() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  std::u16string file = ReadFileName(nullptr);
  const std::u16string format = SaveFormatOf(&file, 6, 0, 0);
  if (!ConfirmSave(file, 7, OverwriteRule::kAskWhenOther)) return;
  std::deque<std::u16string> keep;
  ForwardFileCommand(u"xbwSavePage",
                     {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep),
                      StringArgument(2, &keep), ScriptArg::InitWideString(u""),
                      StringArgument(3, &keep, u"P1"), StringArgument(4, &keep, u"P99"),
                      LongArgument(args_, 5), ScriptArg::InitWideString(format.c_str()),
                      BoolArgument(args_, 7), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::SaveText() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  std::u16string file = ReadFileName(nullptr);
  SaveFormatOf(&file, -1, kFormatText, kModeReplaceExtension);
  if (!ConfirmSave(file, 1, OverwriteRule::kAlwaysAsk)) return;
  ForwardFileCommand(u"xbwSaveText",
                     {ScriptArg::InitWideString(file.c_str()), ScriptArg::InitMissing(),
                      ScriptArg::InitMissing(), ScriptArg::InitWideString(kTextFormatName),
                      BoolArgument(args_, 1), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::SaveReferFig() {
  if (document_->GetFigureCount(kReferenceFigurePage) == 0) Raise(kErrNoReferenceFigures);
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  std::u16string file = ReadFileName(nullptr);
  const std::u16string format = SaveFormatOf(&file, -1, kFormatDocument, kModeByExtension);
  if (!ConfirmSave(file, 3, OverwriteRule::kAskWhenOther)) return;
  std::deque<std::u16string> keep;
  ForwardFileCommand(
      u"xbwSaveReferFig",
      {ScriptArg::InitWideString(file.c_str()), StringArgument(1, &keep), StringArgument(2, &keep),
       ScriptArg::InitWideString(u""), ScriptArg::InitWideString(format.c_str()),
       BoolArgument(args_, 3), ScriptArg::InitObject(container.get())});
}

void CMacroCommandSet::SaveDxf() {
  ScriptObjectRef container(GetHostDispatchObject(document_));
  if (!container) return;
  std::u16string file = ReadFileName(nullptr);
  SaveFormatOf(&file, -1, kFormatDxf, kModeReplaceExtension);
  if (!ConfirmSave(file, 1, OverwriteRule::kAskWhenOther)) return;
  const ScriptArg empty = ScriptArg::InitWideString(u"");
  ForwardFileCommand(u"xbwSaveArea",
                     {ScriptArg::InitWideString(file.c_str()), empty, empty, empty,
                      ScriptArg::InitMissing(), ScriptArg::InitWideString(kDxfFormatName),
                      BoolArgument(args_, 1), ScriptArg::InitObject(container.get())});
}

// 1426: selector 1 the file name, 2 the display name; an omitted selector
// is no selector either.
void CMacroCommandSet::GetDocumentFileName() {
  int16_t selector = 0;
  if (!args_->GetShortInRange(0, &selector, 1, 2)) Raise(kErrBadArgument);
  const CDravDocFile* file = document_->GetFile();
  result_->SetString(selector == 1 ? file->FullName() : file->Name());
}

// 32: the three switches 0 or 1, the interval 0-120 and the delay 3-120,
// each kept as it is when omitted; checked before the core is asked.
void CMacroCommandSet::SetBackupOptions() {
  int16_t given[5] = {};
  const int16_t minima[5] = {0, 0, 0, 0, kMinBackupDelay};
  const int16_t maxima[5] = {1, 1, 1, kMaxBackupInterval, kMaxBackupInterval};
  for (int16_t i = 0; i < 5; ++i) {
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &given[i], minima[i], maxima[i])) {
      Raise(kErrBadArgument);
    }
  }
  shared::OwnedScriptValue current;
  current.InitRecord();
  CallOldMacroInterface(kReadBackupOptions, &current);
  shared::OwnedScriptValue record;
  record.InitRecord();
  int32_t interval = 0;
  for (int32_t key = 1; key <= 5; ++key) {
    const ScriptArg keyArg = ScriptArg::InitLong(key);
    const ScriptArg* keys[] = {&keyArg};
    const int16_t i = static_cast<int16_t>(key - 1);
    int32_t value = 0;
    if (!args_->IsMissing(i)) {
      value = given[i];
    } else {
      shared::OwnedScriptValue stored;
      if (shared::GetRecordMember(current, &stored, 1, keys)) {
        value = stored.ToLong();
      } else if (key == 5) {
        value = interval;
      }
    }
    if (key == 4) interval = value;
    shared::SetRecordMember(&record, ScriptArg::InitLong(value), 1, keys);
  }
  CallOldMacroInterface(kWriteBackupOptions, &record);
}

void CMacroCommandSet::GetBackupOptions() {
  shared::OwnedScriptValue current;
  current.InitRecord();
  CallOldMacroInterface(kReadBackupOptions, &current);
  for (int32_t key = 1; key <= 5; ++key) {
    const ScriptArg keyArg = ScriptArg::InitLong(key);
    const ScriptArg* keys[] = {&keyArg};
    shared::OwnedScriptValue stored;
    int32_t value = shared::GetRecordMember(current, &stored, 1, keys) ? stored.ToLong() : 0;
    if (key <= kBackupSwitchCount) value = value == 1 ? 1 : 0;
    const MacroSubscript name = std::u16string(kBackupOptionNames[key - 1]);
    result_->SetArrayLong(value, 1, &name);
  }
}

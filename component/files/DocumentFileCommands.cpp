#include "files/DocumentFileCommands.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "bwpre/Errors.h"
#include "bwvda/VdaFormats.h"
#include "bwvda/VdaStorage.h"
#include "files/AutoBackup.h"
#include "files/DocumentFileContext.h"
#include "files/DravDocFile.h"
#include "files/FileCommandRules.h"
#include "files/NativeDocument.h"
#include "geometry/PlaneMasks.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "shell/DravDoc.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

namespace fs = std::filesystem;

// Context flags the commands here set: 0x2 means "becomes the document's
// file" for a load and "Readonly" for a save.
constexpr uint32_t kFlagBecomesFile = 0x2;
constexpr uint32_t kFlagReadonly = 0x2;
constexpr uint32_t kFlagOwnFile = 0x4;
constexpr uint32_t kFlagForm = 0x8;
constexpr int kFlagModeShift = 4;
constexpr uint32_t kFlagSaveCopy = 0x20;
constexpr uint32_t kFlagForced = 0x40;
constexpr uint32_t kFlagClearAndReset = 0x100;
constexpr uint32_t kFlagCleared = 0x400;

// Argument positions (0-based) of Load.
enum LoadArg : uint32_t {
  kLoadFileName,
  kLoadPassword,
  kFilePlane,
  kInputPlane,
  kForm,
  kForced,
  kMode
};
// Argument positions of SaveAs and SaveCopyAs.
enum SaveArg : uint32_t {
  kSaveFileName,
  kComment,
  kSavePassword,
  kKeyword,
  kSavePlane,
  kType,
  kReadonly
};

constexpr uint16_t kAllPlanes = 0x3FFF;
constexpr int32_t kAllPlanesSaved = 1;
constexpr int32_t kDisplayedPlanesSaved = 2;
// The new document state a cleared document starts from.
constexpr int kFullReset = 1;
constexpr int kNoRedraw = 0;

// A busy section held for the whole command.
class BusySection {
 public:
  BusySection() { ProhibitAutoBackup(); }
  ~BusySection() { ReleaseAutoBackup(); }
  BusySection(const BusySection&) = delete;
  BusySection& operator=(const BusySection&) = delete;
};

// Closes the context's open file on every path.
class OpenFileCloser {
 public:
  explicit OpenFileCloser(VdaHandle& file) : file_(file) {}
  ~OpenFileCloser() {
    if (file_ != kVdaNoHandle) VdaOrd61(file_);
    file_ = kVdaNoHandle;
  }
  OpenFileCloser(const OpenFileCloser&) = delete;
  OpenFileCloser& operator=(const OpenFileCloser&) = delete;

 private:
  VdaHandle& file_;
};

bool Given(const shared::ArgFrame* frame, uint32_t position) {
  return position < frame->count && !frame->PeekArg(position).IsMissing();
}

std::u16string TextArgument(const shared::ArgFrame* frame, uint32_t position) {
  if (!Given(frame, position)) return {};
  shared::CScriptString text;
  frame->GetStringArg(position, text);
  return std::u16string(text.View());
}

// The file name: required, a text (the document library's objects are not
// taken yet).
std::u16string FileNameArgument(const shared::ArgFrame* frame, uint32_t position) {
  if (!Given(frame, position)) ThrowDocumentError(file_rules::kErrNoArguments);
  std::u16string name = TextArgument(frame, position);
  if (name.empty()) ThrowDocumentError(file_rules::kErrBadArgument);
  return name;
}

std::u16string PasswordArgument(const shared::ArgFrame* frame, uint32_t position) {
  std::u16string password = TextArgument(frame, position);
  if (password.size() > file_rules::kMostPasswordUnits)
    ThrowDocumentError(file_rules::kErrBadArgument);
  return password;
}

uint16_t PlaneArgument(const shared::ArgFrame* frame, uint32_t position, uint16_t omitted) {
  if (!Given(frame, position)) return omitted;
  const std::u16string text = TextArgument(frame, position);
  if (text.empty()) return omitted;
  uint16_t mask = 0;
  if (!ParsePlaneLetters(&mask, text)) ThrowDocumentError(file_rules::kErrBadArgument);
  return mask;
}

std::string LinuxPath(const std::u16string& name) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(name);
  if (!path) ThrowDocumentError(CDocumentFileCommands::kErrFileNotFound);
  return *path;
}

// The extension after the name's last dot, without it; empty when none.
std::u16string ExtensionOf(const std::u16string& name) {
  const size_t dot = name.find_last_of(u'.');
  const size_t separator = name.find_last_of(u"\\/");
  if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator)) {
    return {};
  }
  return name.substr(dot + 1);
}

bool IsNativeWriterFormat(std::u16string_view format) {
  return VdaSameName(format, u"DravikV9.0") || VdaSameName(format, u"DravikV9.0Template");
}

// A path beside the target that no file has yet.
std::string TemporaryPathBeside(const std::string& target) {
  for (unsigned n = 0;; ++n) {
    std::string path = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(n);
    std::error_code error;
    if (!fs::exists(path, error)) return path;
  }
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void RunFileCommand(CDravDoc& document, FileMember member, shared::ArgFrame* frame,
                    shared::ScriptValue* result) {
  CDocumentFileCommands commands(&document);
  switch (member) {
    case FileMember::kLoad:
      commands.Load(frame, result);
      return;
    case FileMember::kSaveAs:
      commands.SaveAs(frame, result);
      return;
    case FileMember::kSaveCopyAs:
      commands.SaveCopyAs(frame, result);
      return;
    case FileMember::kSave:
      commands.Save(frame, result);
      return;
  }
}

// The native file library installs the commands when it is linked in.
[[maybe_unused]] const bool kInstalled = (CDocumentFileCommands::Install(), true);

}  // namespace

int32_t CDocumentFileCommands::AnswerFileProperty(CDravDoc& document, uint32_t property,
                                                  int32_t size, void* out) {
  constexpr int kRangePages = 1;
  constexpr int32_t kShortSizes = 2;
  constexpr int32_t kLongSizes = 4;
  if (property != kLastFigurePageProperty) return kErrUnknownProperty;
  if (size <= 0 || size > kLongSizes || !out) return kErrPropertySize;
  const int page = document.FindLastNonEmptyPage(kRangePages);
  const int32_t number = page < 0 ? 1 : page - file_rules::kBackgroundSlots;
  if (size <= kShortSizes) {
    const auto value = static_cast<uint16_t>(number);
    std::memcpy(out, &value, sizeof value);
  } else {
    std::memcpy(out, &number, sizeof number);
  }
  return 0;
}

void CDocumentFileCommands::Install() { SetFileMemberRunner(&RunFileCommand); }

template <class Parse, class Steps>
void CDocumentFileCommands::Run(DocumentFileContext& context, Parse parse, Steps steps) {
  BusySection busy;
  OpenFileCloser closer(context.file);
  // An argument the command refuses reaches the caller as it was raised.
  parse();
  try {
    steps();
  } catch (const CSprException& e) {
    const shared::DocumentErrorCode code = e.Number();
    const shared::DocumentErrorCode seen =
        file_rules::TranslateFileCommandError(context.kind, context.flags, code);
    if (seen == code) throw;
    SprClearErrorState();
    ThrowDocumentError(seen);
  } catch (CException* e) {
    // A framework exception carries no code of ours: the caller sees the
    // family's own failure.
    e->Delete();
    ThrowDocumentError(file_rules::TranslateFileCommandError(context.kind, context.flags, 0));
  }
}

void CDocumentFileCommands::Load(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kLoad, document_);
  Run(
      context, [&] { ParseLoadArguments(context, frame); }, [&] { RunLoad(context); });
  result->SetLong(context.result);
}

void CDocumentFileCommands::ParseLoadArguments(DocumentFileContext& context,
                                               shared::ArgFrame* frame) {
  context.flags |= kFlagClearAndReset | kFlagBecomesFile;
  if (Given(frame, kMode)) {
    const int32_t mode = frame->GetLongArg(kMode);
    if (mode < 1 || mode > file_rules::kMostLoadModes)
      ThrowDocumentError(file_rules::kErrBadArgument);
    context.flags |= static_cast<uint32_t>(mode - 1) << kFlagModeShift;
  }
  context.password = PasswordArgument(frame, kLoadPassword);
  context.options->filePlaneMask = PlaneArgument(frame, kFilePlane, kAllPlanes);
  context.options->inputPlaneMask = PlaneArgument(frame, kInputPlane, 0);
  if (Given(frame, kForm) && frame->GetBooleanArg(kForm)) context.flags |= kFlagForm;
  if (Given(frame, kForced) && frame->GetBooleanArg(kForced)) context.flags |= kFlagForced;
  context.fileName = FileNameArgument(frame, kLoadFileName);
}

void CDocumentFileCommands::RunLoad(DocumentFileContext& context) {
  const std::string path = LinuxPath(context.fileName);
  std::error_code error;
  if (!fs::is_regular_file(path, error)) ThrowDocumentError(kErrFileNotFound);
  // A file the compound-file reader does not take is of no format known.
  if (VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file) != 0) {
    context.file = kVdaNoHandle;
    ThrowDocumentError(kErrUnknownFormat);
  }
  context.foundFormat = kNativeFormat;

  CDravDocFile* file = document_->GetFile();
  // The document leaves its file before it is read again; from here a
  // failure leaves it empty and untitled, never partly read.
  const auto clear = [&] {
    document_->ResetDocumentContents(kFullReset, kNoRedraw);
    if (file) {
      file->State().Detach();
      file->SetFullName(u"");
    }
  };
  clear();
  context.flags |= kFlagCleared;
  shared::PageSetRecord set = document_->GetPageSet();
  int loaded = 0;
  try {
    loaded = LoadNativeDocument(context, &set);
  } catch (...) {
    clear();
    throw;
  }
  if (!loaded) {
    clear();
    ThrowDocumentError(kErrReadFailed);
  }
  if (file) {
    file->SetFullName(context.fileName);
    file->State().SetPassword(context.password);
    file->State().Set(CDocumentFileState::kIsNew, false);
  }
  document_->ClearModified(false);
  document_->FireRedisplayRefFigPalette();
  document_->RedrawAllPanes();
}

void CDocumentFileCommands::SaveAs(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveAs, document_);
  Run(
      context, [&] { ParseSaveAsArguments(context, frame); }, [&] { RunSave(context); });
  result->SetLong(0);
}

void CDocumentFileCommands::SaveCopyAs(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveAs, document_);
  context.flags |= kFlagSaveCopy;
  Run(
      context, [&] { ParseSaveAsArguments(context, frame); }, [&] { RunSave(context); });
  result->SetLong(0);
}

void CDocumentFileCommands::Save(shared::ArgFrame*, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSave, document_);
  context.flags |= kFlagOwnFile;
  const auto steps = [&] {
    CDravDocFile* file = document_->GetFile();
    // A document saved only under other names has no file of its own yet.
    if (!file || file->State().Has(CDocumentFileState::kIsNew) || file->FullName().empty()) {
      ThrowDocumentError(kErrSaveOfNewDocument);
    }
    context.fileName = file->FullName();
    if (IsReadOnlyFile(LinuxPath(context.fileName))) ThrowDocumentError(kErrReadOnlyFile);
    context.password = file->State().GetPassword();
    if (file->State().Has(CDocumentFileState::kReferenceSave)) context.flags |= kFlagReadonly;
    context.requestedFormat = kNativeFormat;
    RunSave(context);
  };
  Run(
      context, [] {}, steps);
  result->SetLong(0);
}

void CDocumentFileCommands::ParseSaveAsArguments(DocumentFileContext& context,
                                                 shared::ArgFrame* frame) {
  context.comment = TextArgument(frame, kComment);
  context.password = Given(frame, kSavePassword) ? PasswordArgument(frame, kSavePassword)
                     : document_->GetFile()      ? document_->GetFile()->State().GetPassword()
                                                 : std::u16string();
  context.keyword = TextArgument(frame, kKeyword);
  if (Given(frame, kSavePlane)) {
    const int32_t planes = frame->GetLongArg(kSavePlane);
    if (planes != kAllPlanesSaved && planes != kDisplayedPlanesSaved) {
      ThrowDocumentError(file_rules::kErrBadArgument);
    }
    context.options->displayedPlanesChosen = planes == kDisplayedPlanesSaved ? 1 : 0;
  }
  context.requestedFormat = TextArgument(frame, kType);
  if (context.requestedFormat.empty()) context.requestedFormat = kNativeFormat;
  if (!VdaFindFormat(context.requestedFormat)) ThrowDocumentError(file_rules::kErrBadArgument);
  if (Given(frame, kReadonly)) {
    if (frame->GetBooleanArg(kReadonly)) {
      context.flags |= kFlagReadonly;
    } else {
      context.flags &= ~kFlagReadonly;
    }
  }
  context.fileName = FileNameArgument(frame, kSaveFileName);
}

void CDocumentFileCommands::RunSave(DocumentFileContext& context) {
  CDravDocFile* file = document_->GetFile();
  // Every save, also a failed one, leaves the two one-save options on.
  struct OneSaveOptions {
    CDravDocFile* file;
    ~OneSaveOptions() {
      if (!file) return;
      file->State().xbwSaveWorkSpace = 1;
      file->State().xbwSaveUnusedReferFig = 1;
    }
  } oneSave{file};

  const VdaFormatRecord* format = VdaFindFormat(context.requestedFormat);
  if (!format) ThrowDocumentError(file_rules::kErrBadArgument);
  const std::u16string extension = format->extension;
  if (!extension.empty() && !VdaSameName(ExtensionOf(context.fileName), extension)) {
    ThrowDocumentError(kErrWrongExtension);
  }
  if (!IsNativeWriterFormat(format->name)) ThrowDocumentError(kErrNoWriter);

  const std::string target = LinuxPath(context.fileName);
  const std::string temporary = TemporaryPathBeside(target);
  struct TemporaryFile {
    const std::string& path;
    ~TemporaryFile() {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  } temporaryFile{temporary};

  if (VdaOpenFile(win::WindowsPathFromLinux(temporary).c_str(), kVdaFileCreate, &context.file) !=
      0) {
    context.file = kVdaNoHandle;
    ThrowDocumentError(file_rules::kErrSaveFailed);
  }
  shared::PageSetRecord set = document_->GetPageSet();
  if (!SaveNativeDocument(context, &set)) ThrowDocumentError(file_rules::kErrSaveFailed);
  if (VdaCommitFile(context.file) != 0) ThrowDocumentError(file_rules::kErrSaveFailed);
  VdaOrd61(context.file);
  context.file = kVdaNoHandle;

  std::error_code error;
  if (file && file->State().Has(CDocumentFileState::kMakeBackFile) && fs::exists(target, error)) {
    const std::u16string backupExtension =
        *format->backupExtension ? format->backupExtension : kDefaultBackupExtension;
    fs::path backup(target);
    backup.replace_extension(win::WideToUtf8(backupExtension));
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
    if (error) ThrowDocumentError(file_rules::kErrSaveFailed);
  }
  fs::rename(temporary, target, error);
  if (error) ThrowDocumentError(file_rules::kErrSaveFailed);

  if (!file || (context.flags & kFlagSaveCopy)) return;
  CDocumentFileState& state = file->State();
  if (context.kind == file_command::kSaveAs) {
    state.SetPassword(context.password);
    state.xbwLastSaveType = format->name;
  }
  state.Set(CDocumentFileState::kReferenceSave, (context.flags & kFlagReadonly) != 0);
  state.Set(CDocumentFileState::kIsNew, false);
  document_->ClearModified(false);
}

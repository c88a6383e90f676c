#include "files/DocumentFileCommands.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "bwdoc/DocProp.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaBackup.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaFormats.h"
#include "bwvda/VdaStorage.h"
#include "edit/UndoManager.h"
#include "files/AutoBackup.h"
#include "files/DocFileLayer.h"
#include "files/DocumentFileContext.h"
#include "files/DocumentSettingsCopy.h"
#include "files/DravDocFile.h"
#include "files/FileCommandRules.h"
#include "files/FileCommandScopes.h"
#include "files/FilePassword.h"
#include "files/FileProperties.h"
#include "files/FileTransfer.h"
#include "files/FormatLoadUndo.h"
#include "files/HtmlExport.h"
#include "files/NativeDocument.h"
#include "files/PageTransfer.h"
#include "files/PictureExport.h"
#include "files/StorageErrors.h"
#include "files/TemporaryPath.h"
#include "files/TextFrameFiles.h"
#include "geometry/PlaneMasks.h"
#include "interaction/MouseMode.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/services/HostCalls.h"
#include "view/errors/LibraryErrors.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

namespace fs = std::filesystem;

// The old file becomes the backup before the new one takes its name. The
// backup is a second name of the old file, given beside it and then put in
// place of an earlier backup in one step, so the old bytes are neither read
// nor written again; where the file system has no second names, they are
// copied.
void KeepAsBackup(const std::string& target, const fs::path& backup) {
  std::error_code error;
  const std::string linked = TemporaryPathBeside(target);
  fs::create_hard_link(target, linked, error);
  if (!error) {
    fs::rename(linked, backup, error);
    // A backup that already is a name of the old file (a save that failed
    // after making it) leaves the rename nothing to do and the new name
    // behind.
    std::error_code ignored;
    fs::remove(linked, ignored);
    if (!error) return;
    error.clear();
  }
  fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
  if (error) ThrowDocumentError(file_rules::kErrSaveFailed);
}

// Context flags the commands here set: 0x2 means "becomes the document's
// file" for a load and "Readonly" for a save.
constexpr uint32_t kFlagBecomesFile = 0x2;
constexpr uint32_t kFlagReadonly = 0x2;
constexpr uint32_t kFlagOwnFile = 0x4;
constexpr uint32_t kFlagTemplateAsNew = 0x4;
constexpr uint32_t kFlagForm = 0x8;
constexpr int kFlagModeShift = 4;
constexpr uint32_t kFlagBackUp = 0x8;
constexpr uint32_t kFlagPartialSave = 0x10;
constexpr uint32_t kFlagSaveCopy = 0x20;
constexpr uint32_t kFlagForced = 0x40;
constexpr uint32_t kFlagKeepsFile = 0x80;
constexpr uint32_t kFlagClearAndReset = 0x100;
constexpr uint32_t kFlagClearKeepingFile = 0x200;
constexpr uint32_t kFlagCleared = 0x400;
constexpr uint32_t kFlagFormatsUndone = 0x800;
constexpr uint32_t kFlagUndoOpen = 0x1000;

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

// Argument positions of LoadCopy, LoadFormat and the inserts.
enum LoadCopyArg : uint32_t { kCopyFileName, kCopyPassword, kCopyFilePlane, kCopyInputPlane };
enum LoadFormatArg : uint32_t {
  kFormatFileName,
  kFormatPassword,
  kFormatPrintStyle,
  kFormatWindowInfo,
  kFormatAssistLine
};
enum OverlapArg : uint32_t {
  kOverlapFileName,
  kOverlapPassword,
  kOverlapX,
  kOverlapY,
  kOverlapStartPage,
  kOverlapEndPage,
  kOverlapInputPage,
  kOverlapFilePlane,
  kOverlapInputPlane
};
enum PageInsertArg : uint32_t {
  kPageFileName,
  kPagePassword,
  kPageStartPage,
  kPageEndPage,
  kPageInputPage,
  kPageFilePlane,
  kPageInputPlane
};
enum TextInsertArg : uint32_t { kTextFileName, kTextCodeSet };
enum ReplaceArg : uint32_t { kReplaceFileName, kReplacePassword, kReplaceMode };
// Argument positions of the partial saves.
enum SaveAreaArg : uint32_t {
  kAreaFileName,
  kAreaComment,
  kAreaPassword,
  kAreaKeyword,
  kAreaCode,
  kAreaType,
  kAreaReadonly
};
enum SavePageArg : uint32_t {
  kSavePageFileName,
  kSavePageComment,
  kSavePagePassword,
  kSavePageKeyword,
  kSaveStartPage,
  kSaveEndPage,
  kSavePagePlane,
  kSavePageType,
  kSavePageReadonly
};
enum SaveTextArg : uint32_t {
  kSaveTextFileName,
  kSaveTextComment,
  kSaveTextCodeSet,
  kSaveTextType,
  kSaveTextReadonly
};
enum SaveReferFigArg : uint32_t {
  kReferFileName,
  kReferComment,
  kReferPassword,
  kReferKeyword,
  kReferType,
  kReferReadonly
};

// What LoadFormat's switches add to the part mask.
constexpr uint32_t kPrintStyleParts = 0x20;
constexpr uint32_t kWindowInfoParts = 0xF00640;
constexpr uint32_t kAssistLineParts = 0x10;
// What the partial saves and the inserts transfer.
constexpr uint32_t kOverlapParts = 15;
constexpr uint32_t kPageInsertParts = 0xF00F;
constexpr uint32_t kPartialSaveParts = 0xFFFFFEFF;
constexpr uint32_t kReferenceSaveParts = 0xFEFFFEFF;
// X and Y of an overlap insert are positions, kept as their distance from
// the page's top-left corner (-16384, -16384): the figures move by it.
constexpr int32_t kOffsetOrigin = 16384;
// Texts a text file's code set may be named by.
constexpr const char16_t* kInsertCodeSets[] = {u"Through", u"Auto", u"ShiftJis",
                                               u"Jis",     u"Euc",  u"UniCode"};
constexpr const char16_t* kSaveCodeSets[] = {u"ShiftJis", u"Jis", u"Euc", u"UniCode"};
// Formats whose extension a text or RTF file may not carry.
constexpr const char16_t* kNativeFormats[] = {
    u"DravikV9.0",         u"DravikV9.0Template", u"DravikV3.1",
    u"DravikV3.1Template", u"DravikV3.0",         u"DravikV3.0Template",
    u"DravikV2.0",         u"DravikV9.0Compress", u"DravikV9.0CompressTemplate"};
constexpr uint32_t kAbsent = UINT32_MAX;
// The document library's text item that keeps the format a file was
// saved as.
using file_properties::kFormatItem;

constexpr uint16_t kAllPlanes = 0x3FFF;
constexpr int32_t kAllPlanesSaved = 1;
constexpr int32_t kDisplayedPlanesSaved = 2;
// The new document state a cleared document starts from.
constexpr int kFullReset = 1;
constexpr int kKeepState = 0;
constexpr int kNoRedraw = 0;

// Closes the use of a file a load took unless the document took it over.
class FileUseCloser {
 public:
  explicit FileUseCloser(VdaHandle& use) : use_(use) {}
  ~FileUseCloser() {
    if (use_ != kVdaNoHandle) VdaCloseFileUse(use_);
    use_ = kVdaNoHandle;
  }
  FileUseCloser(const FileUseCloser&) = delete;
  FileUseCloser& operator=(const FileUseCloser&) = delete;

 private:
  VdaHandle& use_;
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

// The file name: required; a text, or a document-property object (a
// document's Information), which stands for the file it describes. Any
// other object, and one that describes no file, is refused.
std::u16string FileNameArgument(const shared::ArgFrame* frame, uint32_t position) {
  if (!Given(frame, position)) ThrowDocumentError(file_rules::kErrNoArguments);
  const shared::ScriptValue& given = frame->PeekArg(position);
  if (given.Type() == shared::ScriptType::Object) {
    IScriptObject* object = given.GetObject();
    const HDOCPROP properties = DocPropOfHostObject(object);
    if (object) object->Release();
    std::u16string name;
    if (!properties || DocPropGetFileName(properties, &name) != 0 || name.empty()) {
      ThrowDocumentError(file_rules::kErrBadArgument);
    }
    return name;
  }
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

// The open mode argument (1 to 4, 0x2020BE9 otherwise) as context flags:
// mode - 1 in the mode bits; omitted is mode 1.
uint32_t ModeFlags(const shared::ArgFrame* frame, uint32_t position) {
  if (!Given(frame, position)) return 0;
  const int32_t mode = frame->GetLongArg(position);
  if (mode < 1 || mode > file_rules::kMostLoadModes)
    ThrowDocumentError(file_rules::kErrBadArgument);
  return static_cast<uint32_t>(mode - 1) << kFlagModeShift;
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

// The file a command reads or writes here: the local copy of a remote file.
const std::u16string& LocalNameOf(const DocumentFileContext& context) {
  return context.remote ? context.remote->LocalName() : context.fileName;
}

// Whether two names name one file: remote names by their text.
bool SameFile(const std::u16string& a, const std::u16string& b) {
  if (VdaIsRemoteName(a) || VdaIsRemoteName(b)) return a == b;
  return LinuxPath(a) == LinuxPath(b);
}

// The window a transfer dialog belongs to: the active view's, else the
// host application's main window.
HWND TransferParent(CDravDoc& document) {
  if (CDravView* view = document.GetActiveView()) return view->GetSafeHwnd();
  return GetHostMainWindow();
}

// The writers of the save family, chosen by the format and, for formats
// no other writer takes, the transfer kind.
enum class SaveWriter { kNone, kNative, kRtf, kUnicodeText, kText, kHtml, kPicture };

SaveWriter WriterOf(std::u16string_view format, int32_t transferKind) {
  if (VdaSameName(format, u"DravikV9.0") || VdaSameName(format, u"DravikV9.0Template")) {
    return SaveWriter::kNative;
  }
  if (VdaSameName(format, u"RTFV1.0")) return SaveWriter::kRtf;
  if (VdaSameName(format, u"UnicodeText")) return SaveWriter::kUnicodeText;
  if (VdaSameName(format, u"Text")) return SaveWriter::kText;
  if (VdaSameName(format, u"Html")) return SaveWriter::kHtml;
  // Not built yet: the older version 3.1 writer; its formats have no
  // writer.
  if (VdaSameName(format, u"DravikV3.1") || VdaSameName(format, u"DravikV3.1Template")) {
    return SaveWriter::kNone;
  }
  return transferKind == transfer_kind::kArea ? SaveWriter::kPicture : SaveWriter::kNone;
}

// Writes the target's plain bytes with a writer other than the native one.
void RunPlainWriter(DocumentFileContext& context, SaveWriter writer) {
  switch (writer) {
    case SaveWriter::kRtf:
      text_frame_files::SaveTextFrameRtf(context);
      break;
    case SaveWriter::kUnicodeText:
      text_frame_files::SaveTextFrameUnicode(context);
      break;
    case SaveWriter::kText:
      text_frame_files::SaveTextFrameText(context);
      break;
    case SaveWriter::kHtml:
      html_export::ExportHtml(context);
      break;
    case SaveWriter::kPicture:
      picture_export::ExportPicture(context);
      break;
    case SaveWriter::kNone:
    case SaveWriter::kNative:
      break;
  }
}

// Closes the plain target's stream on every path.
class PlainTargetCloser {
 public:
  explicit PlainTargetCloser(VdaHandle& stream) : stream_(stream) {}
  ~PlainTargetCloser() {
    if (stream_ != kVdaNoHandle) VdaOrd73(stream_);
    stream_ = kVdaNoHandle;
  }
  PlainTargetCloser(const PlainTargetCloser&) = delete;
  PlainTargetCloser& operator=(const PlainTargetCloser&) = delete;

 private:
  VdaHandle& stream_;
};

// Open states of a file: whether it can be edited.
enum OpenState : int32_t {
  kEditable = 0,
  kInUse = 1,
  kReadOnlyFile = 2,
  kReadOnlyFolder = 3,
  kWriteProtectedDisk = 4,
};

// The open state a file's state word gives.
OpenState OpenStateOfWord(uint32_t word) {
  switch (word & kVdaStateMask) {
    case 0:
      return kEditable;
    case kVdaStateReadOnlyFolder:
      return kReadOnlyFolder;
    case kVdaStateReadOnlyFile:
      return kReadOnlyFile;
    case kVdaStateProtectedDisk:
      return kWriteProtectedDisk;
    default:
      return kInUse;
  }
}

// The access and share codes of the open modes 1 to 4: others may read
// (1 and 4), nobody else (2), reading only (3).
struct ModeCodes {
  uint32_t access;
  uint32_t share;
};
constexpr ModeCodes kModeCodes[] = {{kVdaAccessShared, kVdaShareDenyWrite},
                                    {kVdaAccessExclusive, kVdaShareExclusive},
                                    {kVdaAccessRead, kVdaShareReading},
                                    {kVdaAccessShared, kVdaShareDenyWrite}};

// What the open check asks for each open state. A file in use is asked
// about by who holds it: the current user (another document of this
// program, or the user's other program), another user named by the
// record beside the file, or a user nobody recorded.
struct OpenQuestion {
  const char16_t* text;
  LONG message;
};
constexpr OpenQuestion kInUseByUnknownUser = {u"他で編集されています。読込を続けますか？",
                                              0x2020C4E};
// "%s" stands for the other user's name.
constexpr OpenQuestion kInUseByNamedUser = {u"%sさんが編集しています。読込をを続けますか？",
                                            0x2021203};
constexpr OpenQuestion kOpenQuestions[] = {
    {nullptr, 0},
    {u"既に開いてます。読込をを続けますか？", 0x2021216},
    {u"参照専用ファイルです。読込を続けますか？", 0x2020C75},
    {u"参照専用フォルダのファイルです。読込を続けますか？", 0x2020C76},
    {u"ディスクが保護されているため、参照専用で読み込みます。読み込みますか？", 0x2020C77},
};
// The question about a file in use: by the current user (a use of this
// process other than ownUse, or the user's record), by another user whose
// name goes into *holder, or by a user nobody recorded.
const OpenQuestion* InUseQuestion(const std::u16string& fileName, VdaHandle ownUse,
                                  std::u16string* holder) {
  int32_t here = 0;
  if (VdaFileUsedHere(fileName.c_str(), ownUse, &here) == 0 && here) {
    return &kOpenQuestions[kInUse];
  }
  std::u16string recorded;
  if (VdaFileHolder(fileName.c_str(), &recorded) != 0 || recorded.empty()) {
    return &kInUseByUnknownUser;
  }
  if (recorded == MiscGetUserName()) return &kOpenQuestions[kInUse];
  *holder = std::move(recorded);
  return &kInUseByNamedUser;
}

constexpr LONG kInquireButtons = 1;
constexpr LONG kInquireFirstAnswer = 3;
constexpr LONG kInquireCancel = 4;
constexpr LONG kInquireClosed = -1;
constexpr int32_t kAskingMode = 4;
// Told after a load that left something out: figures that could not be
// converted, reference figure definitions past the most a document holds.
constexpr LONG kTellLoadLeftOut = 0x2020CEA;
constexpr LONG kTellFirstAnswer = 1;

// The document library's property object of one command, freed with it.
class PropertyObject {
 public:
  PropertyObject() : properties_(DocPropCreate()) {}
  ~PropertyObject() { DocPropFree(properties_); }
  PropertyObject(const PropertyObject&) = delete;
  PropertyObject& operator=(const PropertyObject&) = delete;
  HDOCPROP get() const { return properties_; }

 private:
  HDOCPROP properties_;
};

bool OneOf(std::u16string_view text, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names) {
    if (VdaSameName(text, name)) return true;
  }
  return false;
}

template <size_t N>
const char16_t* NamedIn(std::u16string_view text, const char16_t* const (&names)[N]) {
  for (const char16_t* name : names) {
    if (VdaSameName(text, name)) return name;
  }
  return nullptr;
}

bool TruthArgument(const shared::ArgFrame* frame, uint32_t position) {
  return Given(frame, position) && frame->GetBooleanArg(position);
}

// What a load tells the document library it is about to do with a file,
// and for which application.
constexpr char16_t kLoadingApplication[] = u"Dravik";
const char16_t* LoadPurposeOf(uint32_t kind) {
  switch (kind) {
    case file_command::kInsertDocumentOverlap:
      return u"DravikV11.0InsertLoad";
    case file_command::kInsertDocumentText:
      return u"DravikV11.0TextLoad";
    case file_command::kInsertReferFig:
      return u"DravikV11.0ReferenceLoad";
    default:
      return u"DravikV11.0Load";
  }
}

// A read that left something out tells the user once it has succeeded; the
// answer changes nothing.
void TellWhatTheLoadLeftOut(CDravDoc& document, const DocumentFileContext& context) {
  if (context.options->notice && context.options->transferKind != transfer_kind::kInternal) {
    document.FireInquire(kTellLoadLeftOut, kInquireButtons, kTellFirstAnswer);
  }
}

// Leaves a document that a command reads into in place (LoadFormat, the
// inserts) as it was, undo history included, when the read or the page
// move fails. The settings the read may change are copied first and put
// back. The figures and pages are rolled back by an undo level held around
// the read: LoadFormat's own group, which also makes a LoadFormat that
// succeeded undoable, or an operation for the overlap and reference
// inserts. A page insert makes its room as an undo group of its own, which
// stays undoable after a success; after a failure it is undone and
// dropped, with the figures moved into the room.
class StayingDocumentGuard {
 public:
  StayingDocumentGuard(CDravDoc& document, DocumentFileContext& context)
      : document_(document),
        context_(context),
        undo_(document.GetUndoManager()),
        before_(document, context.options->partMask),
        modified_(document.IsModified()) {
    if (!undo_) return;
    if (context.flags & kFlagFormatsUndone) {
      undo_->AddRecord(std::make_unique<CFormatLoadUndo>(before_));
      context.flags |= kFlagUndoOpen;
    } else if (context.kind == file_command::kInsertDocumentPage) {
      if (CUndoList* list = undo_->GetActiveList()) newestBefore_ = list->GetUndoHead();
    } else {
      undo_->BeginOperation();
      context.flags |= kFlagUndoOpen;
    }
  }
  StayingDocumentGuard(const StayingDocumentGuard&) = delete;
  StayingDocumentGuard& operator=(const StayingDocumentGuard&) = delete;

  void Succeeded() {
    if (!(context_.flags & kFlagUndoOpen)) return;
    context_.flags &= ~kFlagUndoOpen;
    if (context_.flags & kFlagFormatsUndone) {
      undo_->EndGroup();
    } else {
      undo_->EndOperation();
    }
  }

  // The failure that called for it goes on: a failure here is swallowed.
  void Failed() noexcept {
    try {
      before_.PutBack(document_);
    } catch (const CSprException&) {
      SprClearErrorState();
    } catch (CException* e) {
      e->Delete();
    }
    if (context_.flags & kFlagUndoOpen) {
      context_.flags &= ~kFlagUndoOpen;
      undo_->AbortGroup();
    } else if (CUndoList* list = undo_ ? undo_->GetActiveList() : nullptr;
               list && list->GetUndoHead() != newestBefore_) {
      undo_->Undo(0);
      list->DiscardRedo();
      list->UpdateCommandStates();
    }
    if (modified_) {
      document_.SetModified();
    } else {
      document_.ClearModified(true);
    }
    document_.RedrawAllPanes();
  }

 private:
  CDravDoc& document_;
  DocumentFileContext& context_;
  CUndoManager* undo_;
  CDocumentSettingsCopy before_;
  bool modified_;
  CUndoRecord* newestBefore_ = nullptr;
};

void RunFileCommand(CDravDoc& document, FileMember member, shared::ArgFrame* frame,
                    shared::ScriptValue* result) {
  CDocumentFileCommands commands(&document);
  using Command = void (CDocumentFileCommands::*)(shared::ArgFrame*, shared::ScriptValue*);
  static constexpr Command kCommands[] = {
      &CDocumentFileCommands::Load,
      &CDocumentFileCommands::LoadCopy,
      &CDocumentFileCommands::LoadFormat,
      &CDocumentFileCommands::InsertDocumentOverlap,
      &CDocumentFileCommands::InsertDocumentPage,
      &CDocumentFileCommands::InsertDocumentText,
      &CDocumentFileCommands::InsertReferFig,
      &CDocumentFileCommands::SaveAs,
      &CDocumentFileCommands::SaveCopyAs,
      &CDocumentFileCommands::Save,
      &CDocumentFileCommands::SaveArea,
      &CDocumentFileCommands::SavePage,
      &CDocumentFileCommands::SaveText,
      &CDocumentFileCommands::SaveReferFig,
      &CDocumentFileCommands::ReplaceDocumentInformation,
      &CDocumentFileCommands::ReleaseDocumentHandle,
      &CDocumentFileCommands::SaveBackUp,
  };
  (commands.*kCommands[static_cast<size_t>(member)])(frame, result);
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

int32_t CDocumentFileCommands::AnswerPropertyOf(void* document, uint32_t property, int32_t size,
                                                void* out) {
  return AnswerFileProperty(*static_cast<CDravDoc*>(document), property, size, out);
}

void CDocumentFileCommands::Install() { SetFileMemberRunner(&RunFileCommand); }

template <class Parse, class Steps>
void CDocumentFileCommands::Run(DocumentFileContext& context, Parse parse, Steps steps) {
  // The current mouse mode lets go of any input it is in the middle of;
  // the backup, which runs between the user's operations, and the binding
  // to another file, which changes no content, leave it alone.
  if (context.kind != file_command::kSaveBackUp &&
      context.kind != file_command::kReplaceDocumentInformation) {
    if (CMouseMode* mode = document_->GetCurrentMode()) mode->Cancel();
  }
  BusySection busy;
  OpenFileCloser closer(context.file);
  FileUseCloser useCloser(context.fileUse);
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
  context.flags |= ModeFlags(frame, kMode);
  context.password = PasswordArgument(frame, kLoadPassword);
  context.options->filePlaneMask = PlaneArgument(frame, kFilePlane, kAllPlanes);
  context.options->inputPlaneMask = PlaneArgument(frame, kInputPlane, 0);
  if (Given(frame, kForm) && frame->GetBooleanArg(kForm)) context.flags |= kFlagForm;
  if (Given(frame, kForced) && frame->GetBooleanArg(kForced)) context.flags |= kFlagForced;
  context.fileName = FileNameArgument(frame, kLoadFileName);
}

std::string CDocumentFileCommands::FetchForReading(DocumentFileContext& context) {
  // A remote file is read from its local copy once it is downloaded.
  if (VdaIsRemoteName(context.fileName) && !context.remote) {
    context.remote = std::make_unique<file_transfer::RemoteFile>(context.fileName);
    const CDravDocFile* file = document_->GetFile();
    file_transfer::Download(*context.remote, TransferParent(*document_),
                            file && file->State().Has(CDocumentFileState::kProhibitURLCache));
  }
  std::string path = LinuxPath(LocalNameOf(context));
  std::error_code error;
  if (!fs::is_regular_file(path, error)) ThrowDocumentError(kErrFileNotFound);
  return path;
}

void CDocumentFileCommands::OpenForReading(DocumentFileContext& context) {
  const std::string path = FetchForReading(context);
  // A file the compound-file reader does not take is of no format known.
  if (VdaOpenFile(win::WindowsPathFromLinux(path).c_str(), kVdaFileRead, &context.file) != 0) {
    context.file = kVdaNoHandle;
    ThrowDocumentError(kErrUnknownFormat);
  }
  PropertyObject properties;
  // The file's properties, its password among them; a file whose
  // properties cannot be read is of no format known.
  if (!ReadFileProperties(context.file, properties.get())) ThrowDocumentError(kErrUnknownFormat);
  // The password is checked before the file is identified, so a protected
  // file tells nothing about itself to a caller without its password.
  CheckPassword(context, properties.get());
  const int identified =
      DocPropIdentify(properties.get(), LoadPurposeOf(context.kind), kLoadingApplication);
  if (identified == kDocPropErrOtherProgram) ThrowDocumentError(kErrOtherProgramsFile);
  if (identified != 0 && context.kind != file_command::kInsertDocumentText) {
    ThrowDocumentError(kErrUnknownFormat);
  }
  // The format the file was saved as; files saved before the library kept
  // it are documents.
  std::u16string format;
  if (DocPropGetText(properties.get(), kFormatItem, &format) != 0 || !VdaFindFormat(format)) {
    format = kNativeFormat;
  }
  context.foundFormat = VdaFindFormat(format)->name;
}

void CDocumentFileCommands::CheckPassword(DocumentFileContext& context, HDOCPROP properties) {
  switch (CheckFilePassword(properties, context.password)) {
    case FilePasswordCheck::kOpens:
      return;
    case FilePasswordCheck::kRefused:
      ThrowDocumentError(kErrWrongPassword);
    case FilePasswordCheck::kMissing: {
      // The host's handler gives the password; it is checked like a given
      // one and kept as the one the file was opened with.
      std::optional<std::u16string> given = AskFilePassword(*document_, properties);
      if (!given) ThrowDocumentError(kErrCancelled);
      if (given->size() > file_rules::kMostPasswordUnits ||
          CheckFilePassword(properties, *given) != FilePasswordCheck::kOpens) {
        ThrowDocumentError(kErrWrongPassword);
      }
      context.password = std::move(*given);
      return;
    }
  }
}

int32_t CDocumentFileCommands::OwnUseOf(const std::u16string& fileName) const {
  CDravDocFile* file = document_->GetFile();
  if (!file || file->State().GetOpenFile() == kVdaNoHandle) return kVdaNoHandle;
  if (VdaIsRemoteName(fileName)) return kVdaNoHandle;
  const std::optional<std::string> own = win::LinuxPathFromWindows(file->FullName());
  const std::optional<std::string> named = win::LinuxPathFromWindows(fileName);
  if (!own || !named) return kVdaNoHandle;
  std::error_code error;
  return fs::equivalent(*own, *named, error) ? file->State().GetOpenFile() : kVdaNoHandle;
}

int32_t CDocumentFileCommands::OpenStateFor(const std::u16string& fileName) const {
  uint32_t word = 0;
  const VdaHandle own = OwnUseOf(fileName);
  const VdaResult result =
      own != kVdaNoHandle ? VdaFileUseState(own, &word) : VdaFileState(fileName.c_str(), &word);
  if (result == STG_E_FILENOTFOUND) ThrowDocumentError(kErrFileNotFound);
  if (result != 0) ThrowDocumentError(MapStorageError(result));
  return OpenStateOfWord(word);
}

void CDocumentFileCommands::TakeFileUse(DocumentFileContext& context) {
  // The remote side keeps no uses the document could hold.
  if (context.remote) return;
  const uint32_t mode = (context.flags >> kFlagModeShift) & 3;
  const ModeCodes codes = kModeCodes[mode];
  uint32_t share = codes.share;
  if (share != kVdaShareReading && (context.flags & kFlagForced)) share |= kVdaShareForced;
  const VdaResult opened =
      VdaOpenFileUse(context.fileName.c_str(), codes.access, share, &context.fileUse);
  if (opened == STG_E_FILENOTFOUND) ThrowDocumentError(kErrFileNotFound);
  if (opened != 0) ThrowDocumentError(MapStorageError(opened));
  uint32_t word = 0;
  if (VdaFileUseState(context.fileUse, &word) != 0) ThrowDocumentError(kErrReadFailed);
  context.result = OpenStateOfWord(word);
  // Others are told who writes the file; a use that only reads tells
  // nobody, and a record that cannot be written leaves the user unknown.
  int32_t writes = 0;
  const std::u16string user = MiscGetUserName();
  if (!user.empty() && VdaFileUseWrites(context.fileUse, &writes) == 0 && writes) {
    VdaRecordFileHolder(context.fileUse, user.c_str());
  }
}

void CDocumentFileCommands::HandFileUseOver(DocumentFileContext& context, CDravDocFile& file) {
  // The document holds no use of a remote file (TakeFileUse).
  if (!context.remote) {
    try {
      file.State().Attach(std::exchange(context.fileUse, kVdaNoHandle), &AnswerPropertyOf,
                          document_);
    } catch (const CSprException&) {
      // The file read (or checked) fine: the failure is the load's own.
      SprClearErrorState();
      ThrowDocumentError(file_rules::kErrLoadFailed);
    }
  }
  // The document's information answers for the file it is now bound to:
  // the use (whose heading and keywords become the document's) and the
  // style the file was read in.
  HDOCPROP own = file.GetDocumentProperties();
  if (own && DocPropBindFile(own, file.State().GetOpenFile(), context.foundFormat.c_str()) != 0) {
    ThrowDocumentError(file_rules::kErrLoadFailed);
  }
}

void CDocumentFileCommands::CheckOpenState(DocumentFileContext& context) {
  // The remote side does not tell who has its files open: a remote file
  // counts as one that can be edited.
  if (context.remote) {
    context.result = kEditable;
    return;
  }
  const auto state = static_cast<OpenState>(OpenStateFor(context.fileName));
  context.result = state;
  const int32_t mode = static_cast<int32_t>((context.flags >> kFlagModeShift) & 3) + 1;
  if (mode != kAskingMode || state == kEditable) return;
  const OpenQuestion* question = &kOpenQuestions[state];
  std::u16string holder;
  if (state == kInUse)
    question = InUseQuestion(context.fileName, OwnUseOf(context.fileName), &holder);
  bool goOn = false;
  if (document_->MemberState().dravik) {
    const LONG answer =
        holder.empty()
            ? document_->FireInquire(question->message, kInquireButtons, kInquireFirstAnswer)
            : document_->FireInquire(question->message, kInquireButtons, kInquireFirstAnswer,
                                     {holder.c_str()});
    goOn = answer != kInquireCancel && answer != kInquireClosed;
  } else {
    std::u16string text = question->text;
    if (const size_t at = text.find(u"%s"); !holder.empty() && at != std::u16string::npos) {
      text.replace(at, 2, holder);
    }
    CDravView* view = document_->GetActiveView();
    goOn = ::MessageBoxW(view ? view->m_hWnd : nullptr, text.c_str(), u"",
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  if (!goOn) ThrowDocumentError(kErrCancelled);
}

void CDocumentFileCommands::LeaveFile() {
  CDravDocFile* file = document_->GetFile();
  if (!file) return;
  file->State().Detach();
  file->SetFullName(u"");
  if (HDOCPROP own = file->GetDocumentProperties()) DocPropClear(own);
}

void CDocumentFileCommands::ClearDocument(bool keepsFile) {
  document_->ResetDocumentContents(keepsFile ? kKeepState : kFullReset, kNoRedraw);
  // The document's reset keeps its reference figure definitions (slot 0);
  // a document read from a file has the file's alone, not those twice.
  HFDM store = document_->FigureStore();
  const FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  if (!FdmClearPage(store, &set, 0)) RaiseFigureStoreError(store);
  if (!keepsFile) BecomeUntitled();
}

void CDocumentFileCommands::BecomeUntitled() {
  LeaveFile();
  if (CDravDocFile* file = document_->GetFile()) file->State().Reset(true);
}

bool CDocumentFileCommands::TakeFileInformation(DocumentFileContext& context) {
  CDravDocFile* file = document_->GetFile();
  HDOCPROP own = file ? file->GetDocumentProperties() : nullptr;
  if (!own) return true;
  if (!ReadFileProperties(context.file, own)) return false;
  // The format is the one the file was found to have (a file saved before
  // the format was kept is a document); a new document made from a
  // template names it and is a document.
  const bool fromTemplate = (context.flags & kFlagTemplateAsNew) != 0;
  if (DocPropSetText(own, file_properties::kFormatItem,
                     fromTemplate ? kNativeFormat : context.foundFormat.c_str()) != 0 ||
      (fromTemplate &&
       DocPropSetText(own, file_properties::kTemplateItem, context.fileName.c_str()) != 0)) {
    return false;
  }
  return !(context.flags & kFlagForced) ||
         DocPropSetNumber(own, file_properties::kForceEditingItem, 1) == 0;
}

void CDocumentFileCommands::RunLoad(DocumentFileContext& context) {
  OpenForReading(context);
  // A template Load opens without Form is a new, untitled document: it
  // does not become the document's file.
  if ((context.flags & kFlagBecomesFile) && !(context.flags & kFlagForm) &&
      OneOf(context.foundFormat, {u"DravikV9.0Template", u"DravikV9.0CompressTemplate",
                                  u"DravikV3.1Template", u"DravikV3.0Template"})) {
    context.flags = (context.flags & ~kFlagBecomesFile) | kFlagTemplateAsNew;
  }
  if (!(context.flags & kFlagTemplateAsNew)) CheckOpenState(context);
  const bool keepsFile = (context.flags & kFlagKeepsFile) != 0;
  const bool becomesFile = (context.flags & kFlagBecomesFile) != 0;
  CDravDocFile* file = document_->GetFile();
  // The document keeps a use of the file it is bound to; its own file is
  // taken again only after the document let it go.
  const bool ownFile = OwnUseOf(context.fileName) != kVdaNoHandle;
  if (becomesFile && !ownFile) TakeFileUse(context);
  // The document leaves its file and becomes untitled (Load) or leaves only
  // its content (LoadCopy) before it is read again; from here a failure
  // leaves it empty, never partly read.
  const auto clear = [&] { ClearDocument(keepsFile); };
  clear();
  context.flags |= kFlagCleared;
  if (becomesFile && ownFile) TakeFileUse(context);
  shared::PageSetRecord set = document_->GetPageSet();
  int loaded = 0;
  try {
    loaded = LoadNativeDocumentIntoEmptied(context, &set);
  } catch (...) {
    clear();
    throw;
  }
  if (!loaded || (!keepsFile && !TakeFileInformation(context))) {
    clear();
    ThrowDocumentError(kErrReadFailed);
  }
  TellWhatTheLoadLeftOut(*document_, context);
  if (keepsFile) {
    // The copy is not what the document's file holds.
    document_->SetModified();
  } else {
    if (file && becomesFile) {
      // The document read whole but not bound to its file is no load.
      try {
        HandFileUseOver(context, *file);
      } catch (...) {
        clear();
        throw;
      }
      file->SetFullName(context.fileName);
      file->State().SetPassword(context.password);
      file->State().Set(CDocumentFileState::kIsNew, false);
    }
    document_->ClearModified(false);
  }
  EndLoad();
}

void CDocumentFileCommands::RunLoadIntoDocument(DocumentFileContext& context) {
  OpenForReading(context);
  shared::PageSetRecord target = document_->GetPageSet();
  StayingDocumentGuard guard(*document_, context);
  // The figures are read into a page set of their own and moved into the
  // document only after the whole file was read.
  int read = 0;
  try {
    read = LoadNativeDocumentInto(context, &target);
  } catch (...) {
    guard.Failed();
    throw;
  }
  if (!read) {
    guard.Failed();
    ThrowDocumentError(kErrReadFailed);
  }
  guard.Succeeded();
  TellWhatTheLoadLeftOut(*document_, context);
  document_->SetModified();
  EndLoad();
}

void CDocumentFileCommands::EndLoad() {
  // The readers write into the figure store directly: the code that holds
  // back the commands needing figures goes once there are figures.
  if (document_->HasFigures()) document_->CancelUpdateCode(CDravDoc::kEmptyDocumentCode);
  document_->UpdateUnitDigits();
  // Not built yet: waits for page setup and printing, which store the
  // printer name into the document's open file.
  document_->FireRedisplayRefFigPalette();
  document_->RedrawAllPanes();
  document_->UpdateOleItems();
  document_->RefreshOleCommandStates();
}

void CDocumentFileCommands::LoadCopy(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kLoad, document_);
  const auto parse = [&] {
    context.flags = (context.flags | kFlagClearKeepingFile | kFlagKeepsFile) & ~kFlagClearAndReset;
    context.password = PasswordArgument(frame, kCopyPassword);
    context.options->filePlaneMask = PlaneArgument(frame, kCopyFilePlane, kAllPlanes);
    context.options->inputPlaneMask = PlaneArgument(frame, kCopyInputPlane, 0);
    context.fileName = FileNameArgument(frame, kCopyFileName);
  };
  Run(context, parse, [&] { RunLoad(context); });
  result->SetLong(context.result);
}

void CDocumentFileCommands::LoadFormat(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kLoadFormat, document_);
  const auto parse = [&] {
    context.flags |= kFlagKeepsFile | kFlagFormatsUndone;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kFormatsOnly;
    options.partMask = 0;
    context.password = PasswordArgument(frame, kFormatPassword);
    if (TruthArgument(frame, kFormatPrintStyle)) {
      options.partMask |= kPrintStyleParts;
      options.redraw = 1;
    }
    if (TruthArgument(frame, kFormatWindowInfo)) {
      options.partMask |= kWindowInfoParts;
      options.redraw = 1;
    }
    if (TruthArgument(frame, kFormatAssistLine)) options.partMask |= kAssistLineParts;
    context.fileName = FileNameArgument(frame, kFormatFileName);
    if (options.partMask == 0) ThrowDocumentError(file_rules::kErrBadArgument);
  };
  Run(context, parse, [&] { RunLoadIntoDocument(context); });
  result->SetLong(context.result);
}

void CDocumentFileCommands::RunInsert(DocumentFileContext& context, shared::ArgFrame* frame,
                                      uint32_t startAt, uint32_t endAt, uint32_t inputAt) {
  DocumentTransferOptions& options = *context.options;
  const file_rules::PageRange range = file_rules::ParseInsertPages(frame, startAt, endAt, inputAt);
  options.firstPage = range.first;
  options.lastPage = range.last;
  options.inputPage = range.input;
}

void CDocumentFileCommands::InsertDocumentOverlap(shared::ArgFrame* frame,
                                                  shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kInsertDocumentOverlap, document_);
  const auto parse = [&] {
    context.flags = (context.flags | kFlagKeepsFile) & ~kFlagFormatsUndone;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kOverlapInsert;
    options.partMask = kOverlapParts;
    context.password = PasswordArgument(frame, kOverlapPassword);
    if (Given(frame, kOverlapX)) {
      options.offsetX = document_->FromUserX(frame->GetRealArg(kOverlapX)) + kOffsetOrigin;
    }
    if (Given(frame, kOverlapY)) {
      options.offsetY = document_->FromUserY(frame->GetRealArg(kOverlapY)) + kOffsetOrigin;
    }
    RunInsert(context, frame, kOverlapStartPage, kOverlapEndPage, kOverlapInputPage);
    options.filePlaneMask = PlaneArgument(frame, kOverlapFilePlane, kAllPlanes);
    options.inputPlaneMask = PlaneArgument(frame, kOverlapInputPlane, 0);
    context.fileName = FileNameArgument(frame, kOverlapFileName);
  };
  Run(context, parse, [&] { RunLoadIntoDocument(context); });
  result->SetLong(context.result);
}

void CDocumentFileCommands::InsertDocumentPage(shared::ArgFrame* frame,
                                               shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kInsertDocumentPage, document_);
  const auto parse = [&] {
    context.flags = (context.flags | kFlagKeepsFile) & ~kFlagFormatsUndone;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kPages;
    options.partMask = kPageInsertParts;
    context.password = PasswordArgument(frame, kPagePassword);
    RunInsert(context, frame, kPageStartPage, kPageEndPage, kPageInputPage);
    options.filePlaneMask = PlaneArgument(frame, kPageFilePlane, kAllPlanes);
    options.inputPlaneMask = PlaneArgument(frame, kPageInputPlane, 0);
    context.fileName = FileNameArgument(frame, kPageFileName);
  };
  Run(context, parse, [&] { RunLoadIntoDocument(context); });
  result->SetLong(context.result);
}

void CDocumentFileCommands::InsertDocumentText(shared::ArgFrame* frame,
                                               shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kInsertDocumentText, document_);
  const auto parse = [&] {
    context.flags = (context.flags | kFlagKeepsFile) & ~kFlagFormatsUndone;
    context.options->transferKind = transfer_kind::kText;
    context.options->partMask = kOverlapParts;
    const std::u16string codeSet = TextArgument(frame, kTextCodeSet);
    if (!codeSet.empty()) {
      const char16_t* named = NamedIn(codeSet, kInsertCodeSets);
      if (!named) ThrowDocumentError(file_rules::kErrBadArgument);
      context.textCodeSet = named;
    }
    context.fileName = FileNameArgument(frame, kTextFileName);
  };
  // A container file is a document, not text (0x2020CD9), or one of no
  // format known when the storage library cannot read it.
  Run(context, parse, [&] {
    const std::u16string path = win::WindowsPathFromLinux(FetchForReading(context));
    if (!text_frame_files::IsPlainFile(path)) {
      OpenForReading(context);
      ThrowDocumentError(kErrNotNativeDocument);
    }
    text_frame_files::InsertTextFile(context, path);
    document_->SetModified();
  });
  result->SetLong(context.result);
}

void CDocumentFileCommands::InsertReferFig(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kInsertReferFig, document_);
  const auto parse = [&] {
    context.flags = (context.flags | kFlagKeepsFile) & ~kFlagFormatsUndone;
    context.options->transferKind = transfer_kind::kReferenceFigures;
    context.options->partMask = transfer_parts::kFigures & 1;
    context.password = PasswordArgument(frame, 1);
    context.fileName = FileNameArgument(frame, 0);
  };
  Run(context, parse, [&] { RunLoadIntoDocument(context); });
  result->SetLong(context.result);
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
    // A remote file has no use here; the upload tells whether the remote
    // side takes it.
    if (!VdaIsRemoteName(context.fileName)) CheckOwnFileWritable(*file);
    context.password = file->State().GetPassword();
    if (file->State().Has(CDocumentFileState::kReferenceSave)) context.flags |= kFlagReadonly;
    // The document's own information and format are written again.
    context.comment = OwnText(file_properties::kTitleItem);
    context.keyword = OwnText(file_properties::kKeywordItem);
    context.requestedFormat = OwnText(file_properties::kFormatItem);
    if (context.requestedFormat.empty()) context.requestedFormat = kNativeFormat;
    RunSave(context);
  };
  Run(
      context, [] {}, steps);
  result->SetLong(0);
}

void CDocumentFileCommands::CheckOwnFileWritable(CDravDocFile& file) {
  // Only the document whose use of the file holds the write saves onto
  // it: others read it beside the user who writes it.
  const auto state = static_cast<OpenState>(OpenStateFor(file.FullName()));
  if (state == kReadOnlyFile || state == kReadOnlyFolder) ThrowDocumentError(kErrReadOnlyFile);
  if (state == kWriteProtectedDisk) ThrowDocumentError(file_rules::kErrSaveFailed);
  int32_t writes = 0;
  const VdaHandle use = file.State().GetOpenFile();
  if (use == kVdaNoHandle || VdaFileUseWrites(use, &writes) != 0 || !writes) {
    ThrowDocumentError(kErrReadOnlyFile);
  }
}

// Where a save member keeps each of its arguments; kAbsent for one it
// does not take.
struct SaveArgumentPlaces {
  uint32_t fileName;
  uint32_t comment;
  uint32_t password;
  uint32_t keyword;
  uint32_t savePlane;
  uint32_t type;
  uint32_t readonly;
};

void CDocumentFileCommands::ParseSaveAsArguments(DocumentFileContext& context,
                                                 shared::ArgFrame* frame) {
  ParseSaveArguments(
      context, frame,
      {kSaveFileName, kComment, kSavePassword, kKeyword, kSavePlane, kType, kReadonly});
}

void CDocumentFileCommands::ParseSaveArguments(DocumentFileContext& context,
                                               shared::ArgFrame* frame,
                                               const SaveArgumentPlaces& at) {
  // An omitted Comment or Keyword is the document's own.
  context.comment = Given(frame, at.comment) ? TextArgument(frame, at.comment)
                                             : OwnText(file_properties::kTitleItem);
  context.password = at.password != kAbsent && Given(frame, at.password)
                         ? PasswordArgument(frame, at.password)
                     : document_->GetFile() ? document_->GetFile()->State().GetPassword()
                                            : std::u16string();
  context.keyword = at.keyword != kAbsent && Given(frame, at.keyword)
                        ? TextArgument(frame, at.keyword)
                        : OwnText(file_properties::kKeywordItem);
  if (Given(frame, at.savePlane)) {
    const int32_t planes = frame->GetLongArg(at.savePlane);
    if (planes != kAllPlanesSaved && planes != kDisplayedPlanesSaved) {
      ThrowDocumentError(file_rules::kErrBadArgument);
    }
    context.options->displayedPlanesChosen = planes == kDisplayedPlanesSaved ? 1 : 0;
  }
  context.requestedFormat = TextArgument(frame, at.type);
  if (context.requestedFormat.empty()) {
    context.requestedFormat =
        context.options->transferKind == transfer_kind::kText ? u"Text" : kNativeFormat;
  }
  if (!VdaFindFormat(context.requestedFormat)) ThrowDocumentError(file_rules::kErrBadArgument);
  if (Given(frame, at.readonly)) {
    if (frame->GetBooleanArg(at.readonly)) {
      context.flags |= kFlagReadonly;
    } else {
      context.flags &= ~kFlagReadonly;
    }
  }
  context.fileName = FileNameArgument(frame, at.fileName);
}

void CDocumentFileCommands::SaveArea(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveArea, document_);
  const auto parse = [&] {
    context.flags |= kFlagPartialSave;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kArea;
    options.partMask = kPartialSaveParts;
    options.inputPage = file_rules::kFirstNormalSlot;
    if (Given(frame, kAreaCode)) options.areaCode = frame->GetLongArg(kAreaCode);
    ParseSaveArguments(context, frame,
                       {kAreaFileName, kAreaComment, kAreaPassword, kAreaKeyword, kAbsent,
                        kAreaType, kAreaReadonly});
  };
  Run(context, parse, [&] {
    // The area lies on the active pane's page.
    const int16_t page = GetPaneCurrentPage(context);
    context.options->firstPage = page;
    context.options->lastPage = page;
    RunSave(context);
  });
  result->SetLong(0);
}

void CDocumentFileCommands::SavePage(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSavePage, document_);
  const auto parse = [&] {
    context.flags |= kFlagPartialSave;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kPages;
    options.partMask = kPartialSaveParts;
    options.inputPage = file_rules::kFirstNormalSlot;
    const file_rules::PageRange range =
        file_rules::ParseInsertPages(frame, kSaveStartPage, kSaveEndPage, kAbsent);
    options.firstPage = range.first;
    options.lastPage = range.last;
    options.pageCount = range.last - range.first + 1;
    options.backgroundPageCount = 0;
    ParseSaveArguments(context, frame,
                       {kSavePageFileName, kSavePageComment, kSavePagePassword, kSavePageKeyword,
                        kSavePagePlane, kSavePageType, kSavePageReadonly});
  };
  Run(context, parse, [&] { RunSave(context); });
  result->SetLong(0);
}

void CDocumentFileCommands::SaveText(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveText, document_);
  const auto parse = [&] {
    context.flags |= kFlagPartialSave;
    context.options->transferKind = transfer_kind::kText;
    context.options->inputPage = 1;
    context.options->firstPage = 1;
    ParseSaveArguments(context, frame,
                       {kSaveTextFileName, kSaveTextComment, kAbsent, kAbsent, kAbsent,
                        kSaveTextType, kSaveTextReadonly});
    const std::u16string codeSet = TextArgument(frame, kSaveTextCodeSet);
    const char16_t* named = codeSet.empty() ? u"ShiftJis" : NamedIn(codeSet, kSaveCodeSets);
    if (!named) ThrowDocumentError(file_rules::kErrBadArgument);
    context.textCodeSet = named;
    if (VdaSameName(context.requestedFormat, u"UnicodeText")) context.textCodeSet = u"UniCode";
    if (VdaSameName(context.requestedFormat, u"Text") && context.textCodeSet == u"UniCode") {
      context.requestedFormat = u"UnicodeText";
    }
  };
  Run(context, parse, [&] { RunSave(context); });
  result->SetLong(0);
}

void CDocumentFileCommands::SaveReferFig(shared::ArgFrame* frame, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveReferFig, document_);
  const auto parse = [&] {
    context.flags |= kFlagPartialSave;
    DocumentTransferOptions& options = *context.options;
    options.transferKind = transfer_kind::kReferenceFigures;
    options.partMask = kReferenceSaveParts;
    options.inputPage = 1;
    options.firstPage = 0;
    options.lastPage = 0;
    ParseSaveArguments(context, frame,
                       {kReferFileName, kReferComment, kReferPassword, kReferKeyword, kAbsent,
                        kReferType, kReferReadonly});
  };
  Run(context, parse, [&] { RunSave(context); });
  result->SetLong(0);
}

void CDocumentFileCommands::RunSave(DocumentFileContext& context) {
  // Text typed into an open frame goes into the figures before they are
  // written.
  if (context.options->transferKind != transfer_kind::kText) document_->EndTextEditing(true);
  CDravDocFile* file = document_->GetFile();
  const VdaFormatRecord* format = VdaFindFormat(context.requestedFormat);
  if (!format) ThrowDocumentError(file_rules::kErrBadArgument);
  const bool backUp = (context.flags & kFlagBackUp) != 0;
  const std::u16string extension = format->extension;
  if (!backUp && !extension.empty() && !HasExtension(context.fileName, extension)) {
    ThrowDocumentError(kErrWrongExtension);
  }
  if (OneOf(format->name, {u"Text", u"RTFV1.0"})) {
    for (const char16_t* native : kNativeFormats) {
      if (HasExtension(context.fileName, VdaFindFormat(native)->extension)) {
        ThrowDocumentError(kErrWrongExtension);
      }
    }
  }
  const bool partial = (context.flags & kFlagPartialSave) != 0;
  if (partial && file && !file->State().Has(CDocumentFileState::kIsNew) &&
      SameFile(file->FullName(), context.fileName)) {
    ThrowDocumentError(kErrPartialSaveOfOwnFile);
  }
  // From here the save goes to its writer: whatever happens, the two
  // one-save options are on again afterwards. A save refused by the checks
  // above never reached a writer and leaves them as the host set them.
  struct OneSaveOptions {
    CDravDocFile* file;
    ~OneSaveOptions() {
      if (!file) return;
      file->State().xbwSaveWorkSpace = 1;
      file->State().xbwSaveUnusedReferFig = 1;
    }
  } oneSave{file};
  const SaveWriter writer = WriterOf(format->name, context.options->transferKind);
  if (writer == SaveWriter::kNone) ThrowDocumentError(kErrNoWriter);

  // A file another user has open is not written over; the document's own
  // file only while its use holds the write.
  const VdaHandle ownUse = backUp ? kVdaNoHandle : OwnUseOf(context.fileName);
  if (ownUse != kVdaNoHandle) {
    int32_t writes = 0;
    if (VdaFileUseWrites(ownUse, &writes) != 0 || !writes) {
      ThrowDocumentError(file_rules::kErrSaveFailed);
    }
  } else if (!backUp && !VdaIsRemoteName(context.fileName)) {
    uint32_t word = 0;
    if (VdaFileState(context.fileName.c_str(), &word) == 0 && OpenStateOfWord(word) == kInUse) {
      ThrowDocumentError(file_rules::kErrSaveFailed);
    }
  }

  // A remote file is written as its local copy and uploaded after the
  // commit.
  if (VdaIsRemoteName(context.fileName)) {
    context.remote = std::make_unique<file_transfer::RemoteFile>(context.fileName);
  }
  const std::string target = LinuxPath(LocalNameOf(context));
  const std::string temporary = TemporaryPathBeside(target);
  struct TemporaryFile {
    const std::string& path;
    ~TemporaryFile() {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  } temporaryFile{temporary};

  if (writer == SaveWriter::kNative) {
    if (VdaOpenFile(win::WindowsPathFromLinux(temporary).c_str(), kVdaFileCreate, &context.file) !=
        0) {
      context.file = kVdaNoHandle;
      ThrowDocumentError(file_rules::kErrSaveFailed);
    }
    shared::PageSetRecord set = document_->GetPageSet();
    if (!SaveNativeDocument(context, &set)) ThrowDocumentError(file_rules::kErrSaveFailed);
    WriteProperties(context);
    if (VdaCommitFile(context.file) != 0) ThrowDocumentError(file_rules::kErrSaveFailed);
    VdaOrd61(context.file);
    context.file = kVdaNoHandle;
  } else {
    PlainTargetCloser plainCloser(context.plainTarget);
    if (VdaOrd20(win::WindowsPathFromLinux(temporary).c_str(), kVdaPlainCreate,
                 &context.plainTarget) != 0) {
      context.plainTarget = kVdaNoHandle;
      ThrowDocumentError(file_rules::kErrSaveFailed);
    }
    RunPlainWriter(context, writer);
    if (VdaOrd53(context.plainTarget, 0) != 0) ThrowDocumentError(file_rules::kErrSaveFailed);
  }

  std::error_code error;
  if (!backUp && !context.remote && file && file->State().Has(CDocumentFileState::kMakeBackFile) &&
      fs::exists(target, error)) {
    const std::u16string backupExtension =
        *format->backupExtension ? format->backupExtension : kDefaultBackupExtension;
    fs::path backup(target);
    backup.replace_extension(win::WideToUtf8(backupExtension));
    KeepAsBackup(target, backup);
  }
  fs::rename(temporary, target, error);
  if (error) ThrowDocumentError(file_rules::kErrSaveFailed);
  // The document's use follows its file to the one now in its place; the
  // saved file stays saved when that fails.
  if (ownUse != kVdaNoHandle) VdaRenewFileUse(ownUse);
  if (context.remote) file_transfer::Upload(*context.remote, TransferParent(*document_));
  // Not built yet: waits for the writers of older versions, the only ones
  // that leave something out and ask the user about it (0x2021099).

  if (backUp) {
    document_->SetChangedSinceBackup(false);
    return;
  }
  // Only SaveAs and Save mark the document saved; a copy or a part of it
  // elsewhere leaves its state alone. Whoever embeds or links the document
  // hears of every save.
  if (file && !(context.flags & (kFlagSaveCopy | kFlagPartialSave))) {
    CDocumentFileState& state = file->State();
    if (context.kind == file_command::kSaveAs) {
      state.SetPassword(context.password);
      state.xbwLastSaveType = format->name;
    }
    state.Set(CDocumentFileState::kReferenceSave, (context.flags & kFlagReadonly) != 0);
    state.Set(CDocumentFileState::kIsNew, false);
    document_->ClearModified(false);
  }
  document_->NotifySaved();
}

void CDocumentFileCommands::WriteProperties(DocumentFileContext& context) {
  using file_properties::kFormatItem;
  using file_properties::kKeywordItem;
  using file_properties::kTitleItem;
  PropertyObject properties;
  const bool written =
      DocPropSetText(properties.get(), kTitleItem, context.comment.c_str()) == 0 &&
      DocPropSetText(properties.get(), kKeywordItem, context.keyword.c_str()) == 0 &&
      DocPropSetText(properties.get(), kFormatItem, context.requestedFormat.c_str()) == 0 &&
      DocPropSetPassword(properties.get(), context.password.c_str()) == 0 &&
      WriteFileProperties(context.file, properties.get());
  if (!written) ThrowDocumentError(file_rules::kErrSaveFailed);
}

std::u16string CDocumentFileCommands::OwnText(int item) const {
  CDravDocFile* file = document_->GetFile();
  HDOCPROP own = file ? file->GetDocumentProperties() : nullptr;
  std::u16string text;
  if (!own || DocPropGetText(own, item, &text) != 0) text.clear();
  return text;
}

void CDocumentFileCommands::ReplaceDocumentInformation(shared::ArgFrame* frame,
                                                       shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kReplaceDocumentInformation, document_);
  const auto parse = [&] {
    context.flags |= kFlagBecomesFile;
    context.password = PasswordArgument(frame, kReplacePassword);
    context.flags |= ModeFlags(frame, kReplaceMode);
    context.fileName = FileNameArgument(frame, kReplaceFileName);
  };
  // The document leaves its file first; a refusal leaves it untitled. The
  // content is neither read nor changed.
  Run(context, parse, [&] {
    BecomeUntitled();
    try {
      OpenForReading(context);
      CheckOpenState(context);
      TakeFileUse(context);
      if (!TakeFileInformation(context)) ThrowDocumentError(kErrReadFailed);
    } catch (...) {
      BecomeUntitled();
      throw;
    }
    CDravDocFile* file = document_->GetFile();
    if (!file) return;
    try {
      HandFileUseOver(context, *file);
    } catch (...) {
      BecomeUntitled();
      throw;
    }
    file->SetFullName(context.fileName);
    file->State().SetPassword(context.password);
    file->State().Set(CDocumentFileState::kIsNew, false);
  });
  result->SetLong(0);
}

void CDocumentFileCommands::SaveBackUp(shared::ArgFrame*, shared::ScriptValue* result) {
  DocumentFileContext context(file_command::kSaveBackUp, document_);
  context.flags |= kFlagBackUp;
  const auto steps = [&] {
    CDravDocFile* file = document_->GetFile();
    if (!file || file->State().GetOpenFile() == kVdaNoHandle) {
      ThrowDocumentError(file_rules::kErrSaveFailed);
    }
    // The backup goes to the product's backup folder, never beside or over
    // the document's own file.
    context.fileName = VdaBackupFileName(kVdaBackupProduct, file->FullName());
    if (context.fileName.empty()) ThrowDocumentError(file_rules::kErrSaveFailed);
    context.requestedFormat = kNativeFormat;
    context.password = file->State().GetPassword();
    context.comment = OwnText(file_properties::kTitleItem);
    context.keyword = OwnText(file_properties::kKeywordItem);
    RunSave(context);
  };
  Run(
      context, [] {}, steps);
  result->SetLong(0);
}

void CDocumentFileCommands::ReleaseDocumentHandle(shared::ArgFrame*, shared::ScriptValue* result) {
  BecomeUntitled();
  result->SetLong(0);
}

// CDocumentFileCommands: the document's file commands as its members run
// them over the native document file: Load (and xbwLoad), LoadCopy,
// LoadFormat, the inserts, SaveAs, SaveCopyAs, Save and the partial saves.
// Each command builds a DocumentFileContext, holds a busy section (no
// automatic backup while it runs), parses its arguments, runs its steps and
// translates whatever failed into the code its caller sees
// (file_rules::TranslateFileCommandError).
//
// Loads are all or nothing. Load and LoadCopy clear the document before
// reading and clear it again when the read fails, so no half-read document
// remains. LoadFormat and the inserts change a document that stays: they
// copy the settings the read may change first and put them back when the
// read or the page move fails, and roll the figures back through undo, so
// the document and its undo history stay as they were
// (DocumentSettingsCopy.h); a LoadFormat that succeeded is one undo step
// (FormatLoadUndo.h). Saves write a temporary file beside the target and
// rename it over the target only after the writer and the commit
// succeeded, so a failed save leaves the old file byte for byte and no
// temporary file. With xbwMakeBackFile the old file is copied to the
// format's backup extension ("BAK" when it has none) just before.
//
// A save keeps the comment, the keyword, the format and the password (as
// the document library's salted hash) in the file; a load of a protected
// file needs the password (given, or given by the host's handler of the
// password request), a template opens as a new document unless Form is
// set, and Load and LoadCopy answer the file's open state (asking in mode
// 4 before the document changes). A document bound to a file (by Load or
// xbwReplaceDocumentInformation) holds the file's information as its own;
// saves without a Comment or Keyword, and Save with its format, write it
// again.
//
// Load and xbwReplaceDocumentInformation bind the document to the file
// and keep a use of it open (bwvda/VdaFileUse.h) until the document leaves
// it: by the open mode (1 and 4 others may read, 2 nobody else, 3 reading
// only) other documents and other programs that open the file see it in
// use, and only a document whose use holds the write saves onto the file.
// SaveBackUp writes the whole document into its backup in the product's
// backup folder on drive C: (bwvda/VdaBackup.h), through a temporary file
// renamed over the previous backup, leaving the file and the document's
// saved state alone; a failed write leaves the previous backup.
//
// A remote file (a URL, bwvda/VdaTransfer.h) is downloaded into a local
// copy before it is read and uploaded after its local copy was written,
// each through the transfer dialog; the remote side does not tell who has
// a file open, so a remote file counts as one that can be edited and the
// document holds no use of it, and no backup copy is made of it.
//
// The readers and writers of older versions, RTF, text and pictures wait
// for their own issue; such files answer as an unknown format (0x2020CE6),
// such formats as having no writer (0x2020CD8), and the text insert is
// refused.
#pragma once

#include <string>

#include "bwvda/VdaData.h"
#include "files/FileCommandsHook.h"
#include "shared/DocumentErrorCode.h"
#include "shared/PageSetRecord.h"
#include "shared/ScriptValue.h"

class CDravDoc;
struct IStorage;
class CDravDocFile;
struct DocumentFileContext;
struct SaveArgumentPlaces;
struct DocPropObject;

class CDocumentFileCommands {
 public:
  static constexpr shared::DocumentErrorCode kErrFileNotFound = 0x2020CC9;
  static constexpr shared::DocumentErrorCode kErrReadFailed = 0x2020CD1;
  static constexpr shared::DocumentErrorCode kErrUnknownFormat = 0x2020CE6;
  static constexpr shared::DocumentErrorCode kErrOtherProgramsFile = 0x2020CE5;
  static constexpr shared::DocumentErrorCode kErrWrongExtension = 0x2020CD7;
  static constexpr shared::DocumentErrorCode kErrNoWriter = 0x2020CD8;
  static constexpr shared::DocumentErrorCode kErrSaveOfNewDocument = 0x2020CDA;
  static constexpr shared::DocumentErrorCode kErrReadOnlyFile = 0x2020CDB;
  static constexpr char16_t kNativeFormat[] = u"DravikV9.0";
  static constexpr char16_t kDefaultBackupExtension[] = u"BAK";

  explicit CDocumentFileCommands(CDravDoc* document) : document_(document) {}

  static constexpr shared::DocumentErrorCode kErrNotNativeDocument = 0x2020CD9;
  static constexpr shared::DocumentErrorCode kErrWrongPassword = 0x2020CC8;
  static constexpr shared::DocumentErrorCode kErrCancelled = 0x2020CE9;
  static constexpr shared::DocumentErrorCode kErrPartialSaveOfOwnFile = 0x2020F83;

  void Load(shared::ArgFrame* frame, shared::ScriptValue* result);
  void LoadCopy(shared::ArgFrame* frame, shared::ScriptValue* result);
  void LoadFormat(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InsertDocumentOverlap(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InsertDocumentPage(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InsertDocumentText(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InsertReferFig(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveAs(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveCopyAs(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Save(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveArea(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SavePage(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveText(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveReferFig(shared::ArgFrame* frame, shared::ScriptValue* result);
  // Writes the document into the backup copy of its file; 0x2020CE8 for a
  // document bound to no file.
  void SaveBackUp(shared::ArgFrame* frame, shared::ScriptValue* result);
  // Binds the document to the named file without reading it: the file's
  // password and open state are checked as a load checks them, and the
  // document takes the file's name, password and information. The
  // document leaves its old file first, so a refusal leaves it untitled;
  // its content never changes.
  void ReplaceDocumentInformation(shared::ArgFrame* frame, shared::ScriptValue* result);
  // The document leaves its file and becomes a new untitled document.
  void ReleaseDocumentHandle(shared::ArgFrame* frame, shared::ScriptValue* result);

  // The document's answer to the virtual-data library's property question
  // about its open file: property 0x3100000E is the number of the last
  // normal page that holds figures (1 when none does), written as 16 bits
  // for a size of 1 or 2 and as 32 bits for 3 or 4; any other size answers
  // 0x800F002E, any other property 0x800F0023, success 0.
  static constexpr uint32_t kLastFigurePageProperty = 0x3100000E;
  static constexpr int32_t kErrPropertySize = static_cast<int32_t>(0x800F002E);
  static constexpr int32_t kErrUnknownProperty = static_cast<int32_t>(0x800F0023);
  static int32_t AnswerFileProperty(CDravDoc& document, uint32_t property, int32_t size, void* out);
  // The same answer in the library's callback shape; the context is the
  // document (installed by the file state's Attach).
  static int32_t AnswerPropertyOf(void* document, uint32_t property, int32_t size, void* out);

  // Installs the commands as the file members' runner.
  static void Install();

  // ---- Transfers inside the component (InternalTransfers.cpp) ----
  // Whole documents or pages moved through the native reader and writer
  // without a file name or a dialog: no backup copy, upload or change of
  // the document's name. The formats are "DravikV9.0" (a storage holding a
  // native document) and "DravikV3.1" (an element in the typed-data
  // library's element form of figures). Failures answer 0, never raise.
  //
  // The document cleared and read whole from the storage (part mask -1 for
  // all); a failed read leaves it empty.
  int LoadFromStorage(IStorage* storage, shared::PageSetRecord* pageSet, const char16_t* format,
                      uint32_t partMask);
  // The storage's pages read into the page set (part mask 0x1000F: their
  // figures); the document stays as it is but for what the mask asks.
  int LoadFromStorageInto(IStorage* storage, shared::PageSetRecord* pageSet, const char16_t* format,
                          uint32_t partMask);
  // The element's figures appended to the page set's slots; with
  // updateItems the OLE items then update themselves.
  int LoadFromDataElement(HVDAELEM element, shared::PageSetRecord* pageSet, const char16_t* format,
                          uint32_t partMask, bool updateItems);
  // The page set written as a native document whose elements replace every
  // element of the storage. The document is written aside first, and the
  // storage's old elements come back when it cannot take the new ones, so
  // a failure leaves the storage as it was.
  int SaveToStorage(IStorage* storage, shared::PageSetRecord* pageSet, const char16_t* format,
                    uint32_t partMask);
  // The page set's figures written into the element, replacing its bytes.
  int SaveToDataElement(HVDAELEM element, shared::PageSetRecord* pageSet, const char16_t* format,
                        uint32_t partMask);
  // Copies the file at source to the destination name in blocks of 4096
  // bytes (a block written shorter than read raises 0x2020CCD); with
  // deleteSource 1 the source is deleted whatever happened. Raises as a
  // save command; answers 1.
  int CopyFileToName(const char16_t* source, const char16_t* destination, int32_t deleteSource);

 private:
  void ParseLoadArguments(DocumentFileContext& context, shared::ArgFrame* frame);
  // The document leaves its file: no name, password or information.
  void LeaveFile();
  // LeaveFile, and the file state's full reset (a new untitled document).
  void BecomeUntitled();
  // The document's contents cleared before and after a whole read: a
  // document that keeps its file keeps its state, any other becomes
  // untitled.
  void ClearDocument(bool keepsFile);
  // After a whole-document read: the document's own information becomes
  // the file's (a template opened as a new document names the template and
  // is a document; Forced marks the document forced for editing); false
  // when the file's information cannot be read.
  bool TakeFileInformation(DocumentFileContext& context);
  // A text item of the document's own information; empty when absent.
  std::u16string OwnText(int item) const;
  // The local file the command reads (a remote file downloaded first);
  // 0x2020CC9 when there is none.
  std::string FetchForReading(DocumentFileContext& context);
  // Opens the named file for reading: 0x2020CC9 when there is none,
  // 0x2020CE6 when it is not a document file; runs the password step, then
  // has the document library identify the file for the command's purpose
  // (0x2020CE5 for a file of another program, 0x2020CE6 for one it cannot
  // identify; the text insert goes on) and reads the format it was saved
  // as (a template or a document).
  void OpenForReading(DocumentFileContext& context);
  // The password step: a file the document library reports protected opens
  // only with its password (0x2020CC8 for a wrong one); without one the
  // host is asked (xbwInquirePassword) and the password its handler gives
  // is checked the same way (none given: 0x2020CE9).
  void CheckPassword(DocumentFileContext& context, DocPropObject* properties);
  // The open check of Load and LoadCopy: the file's open state becomes the
  // result (0 editable, 1 in use by another user, 2 read-only file,
  // 3 read-only folder, 4 write-protected disk); in mode 4 any state but 0
  // is put to the user (xbwInquire while xbwDravik is on), whose No
  // refuses with 0x2020CE9 before the document changes. The document's own
  // use of the file is not another user.
  void CheckOpenState(DocumentFileContext& context);
  // Takes the use of the file the document is to keep, with the access and
  // share codes of the open mode; the open state is the one the use sees.
  // A file another user has to itself refuses (0x2020CF2).
  void TakeFileUse(DocumentFileContext& context);
  // The file state takes over the use TakeFileUse took (none for a remote
  // file), and the document's information is bound to it and to the style
  // read; a refusal of either is the load's failure (0x2020CE7) and leaves
  // the document on no file.
  void HandFileUseOver(DocumentFileContext& context, CDravDocFile& file);
  // The document's use of the named file; kVdaNoHandle when it holds none.
  int32_t OwnUseOf(const std::u16string& fileName) const;
  // The open state of the named file for this document.
  int32_t OpenStateFor(const std::u16string& fileName) const;
  // Keeps the comment, the keyword and the password's hash in the file.
  void WriteProperties(DocumentFileContext& context);
  // Load and LoadCopy: the document cleared, the file read whole.
  void RunLoad(DocumentFileContext& context);
  // LoadFormat and the inserts: the file read into a document that stays,
  // put back as it was when the read or the page move fails.
  void RunLoadIntoDocument(DocumentFileContext& context);
  // After a read that succeeded: the commands that need figures allowed
  // when there are some, the unit's decimals shown for the unit read, the
  // reference figure palette and the panes drawn again.
  void EndLoad();
  void RunInsert(DocumentFileContext& context, shared::ArgFrame* frame, uint32_t startAt,
                 uint32_t endAt, uint32_t inputAt);
  void ParseSaveAsArguments(DocumentFileContext& context, shared::ArgFrame* frame);
  void ParseSaveArguments(DocumentFileContext& context, shared::ArgFrame* frame,
                          const SaveArgumentPlaces& at);
  void RunSave(DocumentFileContext& context);
  // The context of an internal transfer of the kind (internal load or
  // save) with the options of its operation.
  void SetUpInternalTransfer(DocumentFileContext& context, shared::PageSetRecord* pageSet,
                             const char16_t* format, uint32_t partMask, int32_t transferKind);
  // Runs an internal transfer's steps: 1 when they answered nonzero, 0 when
  // they answered 0 or raised an error of the run time or the framework.
  template <class Steps>
  int RunInternal(DocumentFileContext& context, Steps steps);
  // Save onto the document's own local file: 0x2020CDB unless its use
  // holds the write.
  void CheckOwnFileWritable(CDravDocFile& file);
  // Runs one command inside a busy section: the arguments parsed, then the
  // steps, whose failures are translated.
  template <class Parse, class Steps>
  void Run(DocumentFileContext& context, Parse parse, Steps steps);

  CDravDoc* document_;
};

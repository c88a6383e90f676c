// CDocumentFileCommands: the document's file commands as its members run
// them: Load (and xbwLoad), SaveAs, SaveCopyAs and Save over the native
// document file. Each command builds a DocumentFileContext, holds a busy
// section (no automatic backup while it runs), parses its arguments, runs
// its steps and translates whatever failed into the code its caller sees
// (file_rules::TranslateFileCommandError).
//
// Loads are all or nothing: the document is cleared, the file read, and a
// read that fails clears the document again, so no half-read document
// remains. Saves write a temporary file beside the target and rename it
// over the target only after the writer and the commit succeeded, so a
// failed save leaves the old file byte for byte and no temporary file.
//
// Not built yet: waits for the document library's property objects and the
// virtual-data library's open files, shares and transfers (password-
// protected files, the open check and its questions, remote files and the
// transfer dialog), and for the other file members (LoadCopy, LoadFormat,
// the inserts, SaveBackUp, SaveArea, SavePage, SaveText, SaveReferFig),
// which still only make their checks. The readers of older versions, RTF,
// text and pictures wait for their own issue; such files answer as an
// unknown format.
#pragma once

#include <string>

#include "files/FileCommandsHook.h"
#include "shared/DocumentErrorCode.h"
#include "shared/ScriptValue.h"

class CDravDoc;
struct DocumentFileContext;

class CDocumentFileCommands {
 public:
  static constexpr shared::DocumentErrorCode kErrFileNotFound = 0x2020CC9;
  static constexpr shared::DocumentErrorCode kErrReadFailed = 0x2020CD1;
  static constexpr shared::DocumentErrorCode kErrUnknownFormat = 0x2020CE6;
  static constexpr shared::DocumentErrorCode kErrWrongExtension = 0x2020CD7;
  static constexpr shared::DocumentErrorCode kErrNoWriter = 0x2020CD8;
  static constexpr shared::DocumentErrorCode kErrSaveOfNewDocument = 0x2020CDA;
  static constexpr shared::DocumentErrorCode kErrReadOnlyFile = 0x2020CDB;
  static constexpr char16_t kNativeFormat[] = u"DravikV9.0";
  static constexpr char16_t kDefaultBackupExtension[] = u"BAK";

  explicit CDocumentFileCommands(CDravDoc* document) : document_(document) {}

  void Load(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveAs(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SaveCopyAs(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Save(shared::ArgFrame* frame, shared::ScriptValue* result);

  // The document's answer to the virtual-data library's property question
  // about its open file: property 0x3100000E is the number of the last
  // normal page that holds figures (1 when none does), written as 16 bits
  // for a size of 1 or 2 and as 32 bits for 3 or 4; any other size answers
  // 0x800F002E, any other property 0x800F0023, success 0.
  static constexpr uint32_t kLastFigurePageProperty = 0x3100000E;
  static constexpr int32_t kErrPropertySize = static_cast<int32_t>(0x800F002E);
  static constexpr int32_t kErrUnknownProperty = static_cast<int32_t>(0x800F0023);
  static int32_t AnswerFileProperty(CDravDoc& document, uint32_t property, int32_t size, void* out);

  // Installs the commands as the file members' runner.
  static void Install();

 private:
  void ParseLoadArguments(DocumentFileContext& context, shared::ArgFrame* frame);
  void RunLoad(DocumentFileContext& context);
  void ParseSaveAsArguments(DocumentFileContext& context, shared::ArgFrame* frame);
  void RunSave(DocumentFileContext& context);
  // Runs one command inside a busy section: the arguments parsed, then the
  // steps, whose failures are translated.
  template <class Parse, class Steps>
  void Run(DocumentFileContext& context, Parse parse, Steps steps);

  CDravDoc* document_;
};

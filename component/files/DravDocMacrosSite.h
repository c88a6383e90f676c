// CDravDocMacrosSite: the document's macro holder. It holds the macro site
// (CMacrosSite of engine kind 2) whose engine keeps the document's macros,
// answers whether the macros have changes not yet saved, and keeps them in
// the document's compound file:
//
//   storage "DocumentMacro"
//     storage "Macros"        the engine's own storage
//     storage "V6Data"        only while a macro block of older product
//       stream "Data"         versions is kept: that block byte for byte
//
// The obsolete element "BaseStorage0" is removed by every save. The loader
// finds a kept block inside "DocumentMacro", where the saver puts it, and
// directly under the root in files of older versions, so a save and a load
// keep it. A save that fails after "Macros" was created removes that
// half-written element again, so no broken macros are left in the file.
//
// Older product versions kept the macros as one block of 72-byte records
// (name, comment, the directory entry of the script text) behind a
// directory of entries; the block is kept byte for byte, and converted
// into the engine's macros on request through the outside text converter
// "D11SMFC.DLL". Documents of the older figure format hold the block in the
// root stream "BWSG_0002001D00011".
//
// Made with macros requested, it creates its site at once and makes the run
// time's global object "Document" the engine's parent. Made through its
// run-time creation it holds no site; its macros are never dirty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "com/Persist.h"
#include "shared/DocumentErrorCode.h"
#include "shared/ScriptValue.h"

class CDravDoc;
class CMacrosSite;
struct IStorage;
struct IStream;

class CDravDocMacrosSite {
 public:
  static constexpr int kEngineKind = 2;
  static constexpr char16_t kParentObjectName[] = u"Document";
  static constexpr char16_t kMacroStorage[] = u"DocumentMacro";
  static constexpr char16_t kEngineStorage[] = u"Macros";
  static constexpr char16_t kOlderBlockStorage[] = u"V6Data";
  static constexpr char16_t kOlderBlockStream[] = u"Data";
  static constexpr char16_t kObsoleteStorage[] = u"BaseStorage0";
  // A save that failed for any other reason than a mapped storage error.
  static constexpr shared::DocumentErrorCode kErrSaveFailed = 0x2020CF2;
  static constexpr shared::DocumentErrorCode kErrCannotRead = 0x20209BD;
  // The questions and notes about older macros (asked with button set 1).
  static constexpr shared::DocumentErrorCode kNoteOnlyOlderBlockSaved = 0x2020BC5;
  static constexpr shared::DocumentErrorCode kNoteMacrosNotSaved = 0x2020BC6;
  static constexpr shared::DocumentErrorCode kNoteRecordsSkipped = 0x2020BC7;
  static constexpr shared::DocumentErrorCode kNoteConversionFailed = 0x2020BC8;
  static constexpr shared::DocumentErrorCode kAskConvert = 0x2020BC9;
  static constexpr shared::DocumentErrorCode kNoteConverted = 0x2020BCA;
  static constexpr int32_t kAnswerConvert = 5;
  static constexpr uint32_t kOlderRecordBytes = 72;
  // Bit 2 of a record's flags: a record that cannot be converted.
  static constexpr uint8_t kRecordNotConvertible = 0x04;
  // A stream of this size or less holds no macros.
  static constexpr uint32_t kEmptyOlderBlockBytes = 12;

  CDravDocMacrosSite() = default;
  // The site's construction failure passes on as the framework's OLE
  // exception.
  CDravDocMacrosSite(CDravDoc* document, bool createSite);
  ~CDravDocMacrosSite();
  CDravDocMacrosSite(const CDravDocMacrosSite&) = delete;
  CDravDocMacrosSite& operator=(const CDravDocMacrosSite&) = delete;

  CDravDoc* GetDocument() const { return document_; }
  // How the holder asks the user (the document's inquiry with button set 1
  // and answer 1 preset): the message number in, the answer out.
  using Inquiry = std::function<int32_t(shared::DocumentErrorCode message)>;
  static constexpr int32_t kAnswerNone = 1;
  void SetInquiry(Inquiry inquiry) { inquiry_ = std::move(inquiry); }
  // Null while the holder has no site.
  CMacrosSite* GetSite() const { return site_; }

  // True when the engine keeps itself in a storage and reports unsaved
  // changes (IPersistStorage::IsDirty answers S_OK); false without a site.
  bool IsDirty() const;
  // Sets the engine's "Saved" when it reports changes.
  void MarkSavedIfDirty();

  // Writes "DocumentMacro" into the root storage: 0, or the error code of
  // the failure (storage results mapped, anything else 0x2020CF2). A save
  // that fails takes back the "Macros" and "V6Data" it began.
  shared::DocumentErrorCode SaveToStorage(IStorage* root);
  // Reads the macros of the root storage; a file without "DocumentMacro"
  // gets a new, empty engine whose "Parent" is "Document". 0, or 0x20209BD
  // when the engine's storage or the kept block cannot be read.
  shared::DocumentErrorCode LoadFromStorage(IStorage* root);

  // The older macro block kept byte for byte (empty when none).
  const std::vector<uint8_t>& GetKeptBlock() const { return keptBlock_; }

  // The document's DocumentMacros: without an argument the engine (with a
  // reference for the result; Nothing without one), with one what the
  // engine's default member answers for it (a macro by number or name). A
  // holder without a site makes one first, whose engine gets no parent.
  void GetMacros(shared::ArgFrame* frame, shared::ScriptValue* result);
  // The engine's "Count": 0 without a site, -1 when the engine fails.
  int GetCount() const;
  // Adds a macro through the engine's "Add" and gives it its "Script" and
  // "Comments"; a site is made when there is none.
  void AddMacro(std::u16string_view name, std::u16string_view comments, std::u16string_view script);

  // Keeps the stream's older block and, with *convert set (or, with ask,
  // when the user answers the question 0x2020BC9 with 5), adds its
  // convertible records to the engine as macros. A block of 12 bytes or
  // less is neither kept nor converted (*convert becomes 0). 0, 0x2020BC7
  // when records marked unconvertible were skipped, 0x2020BC8 when the
  // converter is missing or a record could not be added.
  shared::DocumentErrorCode ConvertOlderBlock(IStream* stream, int* convert, int ask);
  // Reads the older figure format's block: kept, and converted when the
  // user agrees. 0, or an error reading the stream.
  shared::DocumentErrorCode LoadOlderFormat(IStorage* root);
  // Writes the kept block back as the older figure format's stream. Macros
  // of the engine cannot go there: with a kept block the user is told
  // (0x2020BC5) and the block is written; without one nothing is (the
  // note 0x2020BC6 when the engine holds macros). 0, 0x2020CF2 when the
  // engine cannot count its macros while a block is kept, or the mapped
  // storage error.
  shared::DocumentErrorCode SaveOlderFormat(IStorage* root);
  // Writes the kept block into the stream from its start: 0, 0x2020CE0 when
  // the stream takes less.
  shared::DocumentErrorCode WriteKeptBlock(IStream* stream);
  // "BWSG_" and the upper-case hexadecimal digits of a, b, c (4 each) and
  // d (1).
  static std::u16string MakeOlderStreamName(uint16_t a, uint16_t b, uint16_t c, uint8_t d);

  // The engine lets go of its parent. The parent ("Document") is the
  // document that holds this site, so while the engine keeps it neither
  // can go: the document calls this when it is closed.
  void ForgetParent();

 private:
  // Replaces the site by a new one, loaded from source when given, whose
  // engine's parent is "Document".
  void CreateSite(IStorage* source);
  void ReleaseSite();
  // The older block's stream "V6Data"/"Data" below the storage: true with
  // *stream null when there is no "V6Data", true with the stream when both
  // are there, false for a "V6Data" that lacks its stream.
  static bool OpenOlderBlockStream(IStorage* parent, IStream** stream);
  // Writes the kept block as "V6Data"/"Data" below "DocumentMacro", or
  // removes a "V6Data" there without one: 0, or the failure's code.
  shared::DocumentErrorCode SaveKeptBlock(IStorage* macroStorage);
  // Adds the convertible records of the kept block; false when the
  // converter is missing or a record failed, *skipped for records marked
  // unconvertible.
  bool ConvertRecords(bool* skipped);
  // The user's answer to a message (kAnswerNone without a way to ask).
  int32_t Inquire(shared::DocumentErrorCode message) const;

  CDravDoc* document_ = nullptr;
  CMacrosSite* site_ = nullptr;  // owned
  Inquiry inquiry_;
  std::vector<uint8_t> keptBlock_;
};

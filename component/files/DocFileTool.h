// CDocFileTool: the document's file tool, through which the container's
// storage receives the document. It holds nothing but its document. The
// file members load and save through the document file commands
// (files/DocumentFileCommands.h).
//
// The native document in a storage is the page set's figures in the
// typed-data library's storage form (bwvda/VdaFigures.h) under either
// version tag: every slot's figures with
// their marks, the reference figures' sources of slot 0 included. The write
// flags choose what the native format keeps beside the figures; figures
// are always written whole. Not built yet: waits for the document files'
// own format, which takes this one's place.
#pragma once

#include <cstdint>

#include "shared/DocumentErrorCode.h"
#include "shared/PageSetRecord.h"
#include "shared/ScriptValue.h"

class IFigureDocument;
struct IStorage;

class CDocFileTool {
 public:
  // The version tags of the native document: the current one, and the one
  // of documents whose own format code is 4.
  static constexpr char16_t kVersionTag[] = u"DravikV9.0";
  static constexpr char16_t kOlderVersionTag[] = u"DravikV3.1";
  // Read parts of a native load: whole figures (the low four bits) of the
  // document's pages.
  static constexpr uint32_t kReadParts = 0x1000F;

  explicit CDocFileTool(IFigureDocument* document) : document_(document) {}

  // 1 when the page set's figures were written into the storage; 0 for a
  // null storage, an unknown version tag or a refusal of the library.
  int WriteNativeDocument(IStorage* storage, const shared::PageSetRecord& pageSet,
                          const char16_t* versionTag, uint32_t writeFlags);
  // 1 when the storage's figures were appended to the same slots of the page
  // set; 0 when the storage holds none, they do not fit the page set, the
  // parts do not ask for whole figures or the tag is unknown.
  int ReadNativeDocument(IStorage* storage, const char16_t* versionTag, uint32_t parts,
                         const shared::PageSetRecord& pageSet);

  // Copies the file at from to the path to, replacing a file there; 1, or
  // 0 (the old file kept) when it cannot be copied.
  int CopyFileReplacing(const char16_t* from, const char16_t* to);

  IFigureDocument* GetDocument() const { return document_; }

 private:
  IFigureDocument* document_;
};

// The state of one running file command (DocumentFileContext) and what its
// readers and writers transfer (DocumentTransferOptions), with the initial
// values the commands start from. The commands build both on the stack and
// hand the context to every reader and writer of the native document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bwvda/VdaContainer.h"
#include "files/FileTransfer.h"
#include "files/PasswordText.h"
#include "shared/PageSetRecord.h"

class CDravDoc;
class CDravItemContainer;

// Files of this generation and later keep their figures at the root and use
// the current element names; earlier ones are read only.
inline constexpr int kFirstCurrentGeneration = 4;

// Bits of the part mask: which parts of a document are transferred.
namespace transfer_parts {
inline constexpr uint32_t kFigures = 0x0000000F;
inline constexpr uint32_t kAssistLines = 0x00000010;
inline constexpr uint32_t kPrintSettings = 0x00000020;
inline constexpr uint32_t kControlRecord = 0x00000040;
inline constexpr uint32_t kOlderBlock4 = 0x00000080;
inline constexpr uint32_t kViewObjects = 0x00000100;
inline constexpr uint32_t kSlideSettings = 0x00000200;
inline constexpr uint32_t kOlderPlaneNames = 0x00000400;
inline constexpr uint32_t kPagePlaneSettings = 0x0000F000;
inline constexpr uint32_t kAnimationSettings = 0x00020000;
inline constexpr uint32_t kDocumentInformation = 0x000FFFF0;
inline constexpr uint32_t kWindowLayout = 0x00F00000;
inline constexpr uint32_t kDocumentMacros = 0x01000000;
inline constexpr uint32_t kAll = 0xFFFFFFFF;
}  // namespace transfer_parts

// Transfer kinds.
namespace transfer_kind {
inline constexpr int32_t kWholeDocument = 1;
inline constexpr int32_t kArea = 2;
inline constexpr int32_t kPages = 3;
inline constexpr int32_t kOverlapInsert = 4;
inline constexpr int32_t kReferenceFigures = 5;
inline constexpr int32_t kText = 6;
inline constexpr int32_t kFormatsOnly = 7;
inline constexpr int32_t kInternal = 8;
}  // namespace transfer_kind

struct DocumentTransferOptions {
  shared::PageSetRecord* pageSet = nullptr;
  uint32_t partMask = transfer_parts::kAll;
  int32_t pageCount = 0;
  int32_t backgroundPageCount = 0;
  int32_t transferKind = transfer_kind::kWholeDocument;
  int32_t displayedPlanesChosen = 0;
  int32_t areaCode = 0;
  int32_t notice = 0;
  int32_t fitToPaper = 0;
  int32_t splitState = 0;
  int32_t redraw = 0;
  // The container the native reader loaded the OLE items into (its own,
  // held by loadedItems); the paste frames' items move from it into the
  // document's container as their frames are read.
  CDravItemContainer* itemContainer = nullptr;
  std::shared_ptr<CDravItemContainer> loadedItems;
  int32_t inputPage = 0;
  int32_t usedPageCount = 0;
  int32_t usedBackgroundPageCount = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t inputPlaneMask = 0;
  int32_t firstPage = 0;
  int32_t lastPage = 108;
  int32_t filePlaneMask = 0x3FFF;
  int32_t figureEdit = 0;
  int32_t lastWord = 10;

  bool Wants(uint32_t parts) const { return (partMask & parts) != 0; }
};

// Command kinds: 0 to 6 the load family, 16 to 22 the save family.
namespace file_command {
inline constexpr uint32_t kLoad = 0;
inline constexpr uint32_t kLoadFormat = 1;
inline constexpr uint32_t kInsertDocumentOverlap = 2;
inline constexpr uint32_t kInsertDocumentPage = 3;
inline constexpr uint32_t kInsertDocumentText = 4;
inline constexpr uint32_t kInsertReferFig = 5;
inline constexpr uint32_t kReplaceDocumentInformation = 6;
inline constexpr uint32_t kInternalLoad = 7;
inline constexpr uint32_t kSaveAs = 16;
inline constexpr uint32_t kSave = 17;
inline constexpr uint32_t kSaveBackUp = 18;
inline constexpr uint32_t kSaveArea = 19;
inline constexpr uint32_t kSavePage = 20;
inline constexpr uint32_t kSaveText = 21;
inline constexpr uint32_t kSaveReferFig = 22;
inline constexpr uint32_t kInternalSave = 23;
}  // namespace file_command

// Context flag: no question about same-named reference figures.
inline constexpr uint32_t kContextNoReferenceQuestion = 0x4000;

struct DocumentFileContext {
  DocumentFileContext(uint32_t kind, CDravDoc* document)
      : kind(kind),
        document(document),
        options(std::make_unique<DocumentTransferOptions>()),
        textCodeSet(kind >= file_command::kSaveAs && kind <= file_command::kInternalSave
                        ? u"ShiftJis"
                        : u"Through") {}

  uint32_t kind;
  CDravDoc* document;
  std::unique_ptr<DocumentTransferOptions> options;
  int32_t result = 0;
  // The open file's root storage; kVdaNoHandle when none.
  VdaHandle file = kVdaNoHandle;
  // The open target of a writer of plain bytes (pictures, texts): a
  // stream handle of the file's bytes; kVdaNoHandle when none.
  VdaHandle plainTarget = kVdaNoHandle;
  // The use of the file a load takes for the document to keep
  // (bwvda/VdaFileUse.h); kVdaNoHandle when none.
  VdaHandle fileUse = kVdaNoHandle;
  std::u16string requestedFormat;
  std::u16string foundFormat;
  int32_t fileSubKind = 0;
  std::u16string fileName;
  // The remote file a command reads or writes through its local copy; null
  // for a local file.
  std::unique_ptr<file_transfer::RemoteFile> remote;
  PasswordText password;
  std::u16string comment;
  std::u16string keyword;
  std::u16string textCodeSet;
  uint32_t flags = 0;
  // 1 for the internal loads and saves in memory.
  int32_t internalTransfer = 0;
  int32_t textFile = 0;
};

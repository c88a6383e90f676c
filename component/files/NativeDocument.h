// The native document file: a compound file whose root holds the
// generation record "PageCount", the figure data (written by the
// figure-file library "bwdrfl" into the root itself), and the storages
// "DocumentInfo" (the document's settings), "FigureWindow" (the window
// layout) and "DocumentMacro" (the macros). Files written are generation 4;
// generations 1 to 3 are read: they keep "PageCount" in "DocumentInfo" or
// the root, the figures in the storage "FigureData" (whose format version
// property must read 1 and 0), and use the older element names.
//
// Reading is not transactional: the settings go into the document as each
// stream is read, the figures into the target page set the caller merges
// after success. Both operations answer 1 on success and 0 on failure, and
// raise storage and record errors as the component's errors; every handle
// they open is closed on every path.
//
// The figures are saved through a scratch page set the page transfer fills
// (PageTransfer.h); the OLE items of the saved paste frames are written
// beside them (the item list "BWOleItems" and one storage per object, only
// when the document holds items) and read back into the document's item
// container.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"
#include "shared/PageSetRecord.h"

struct DocumentFileContext;

namespace native_document {
inline constexpr char16_t kPageCount[] = u"PageCount";
inline constexpr char16_t kDocumentInfo[] = u"DocumentInfo";
inline constexpr char16_t kFigureData[] = u"FigureData";
inline constexpr char16_t kEditInfo[] = u"EditInfo";
inline constexpr uint32_t kGenerationWritten = 4;
inline constexpr uint32_t kMostPagesWritten = 99;
inline constexpr uint32_t kMostBackgroundPagesWritten = 8;
// An area save of a document without figures.
inline constexpr int32_t kErrNothingToSave = 0x2020B21;
// A figure-edit load of a document without a figure-edit record.
inline constexpr int32_t kErrNoFigureEdit = 0x2020BC2;
// The figure-edit record's length: 556 bytes at least, the last word read
// only from 560 bytes on, nothing read past them.
inline constexpr uint32_t kEditInfoBytes = 556;
inline constexpr uint32_t kEditInfoFullBytes = 560;
}  // namespace native_document

int LoadNativeDocument(DocumentFileContext& context, shared::PageSetRecord* target);
int SaveNativeDocument(DocumentFileContext& context, shared::PageSetRecord* source);
// The load a command runs into a page set (the options' page set becomes
// it): every transfer kind but text and internal reads into a scratch page
// set of the same size, merged into the page set after a successful read
// (MergeLoadedPages) and freed whatever happens, so a failed read leaves
// the page set's figures untouched; text and internal loads read straight
// into it and are post-processed there. 1, or 0 when the read failed.
int LoadNativeDocumentInto(DocumentFileContext& context, shared::PageSetRecord* pageSet);
// The load of a whole document into a document its caller has just
// emptied and empties again when the load fails: the figures are read
// straight into the page set and settled there (SettleLoadedDocument), as
// a scratch set would only be copied into its empty pages. A load of
// another kind, or into a page set that still holds figures, goes through
// LoadNativeDocumentInto. 1, or 0 when the read failed.
int LoadNativeDocumentIntoEmptied(DocumentFileContext& context, shared::PageSetRecord* pageSet);

// 16 when all four words were read, 12 when three (generation 1 or a
// 12-byte stream), 0 when the stream is absent or shorter than 12 bytes.
// The generation goes into the document, the fourth word into the options'
// fit-to-paper word.
int ReadPageCount(DocumentFileContext& context, VdaHandle storage);
// The bytes written (16); a fit-to-paper word of 1 is written, and kept, as 0.
int WritePageCount(DocumentFileContext& context, VdaHandle storage);
// Reads the figure-edit record ("EditInfo") into the document's figure-edit
// record and sets the active pane's zoom, background and shown origin from
// it. A stream shorter than 556 bytes answers 0 (the load fails); at most
// 560 bytes are read, whatever the stream's length. 0x2020BC2 without a figure-edit
// record in the document.
int ReadEditInfo(DocumentFileContext& context, VdaHandle stream);
// Scales the loaded pages of a page or overlap insert to the document's
// paper: the source's paper area comes from the first 272 bytes of its
// "PrintStyle" (a printer block and the top, bottom, left and right margins
// in 1/100 mm; without one, 6800 x 10280), the scale from the sides of the
// document's paper that limit it. A source area of no height or width
// leaves the pages as they are.
void ApplyPaperFit(DocumentFileContext& context, shared::PageSetRecord* target,
                   VdaHandle documentInfo);

// The page transfer between a document and its files. Reading never writes
// into the document's figures directly: a reader fills a scratch page set,
// which is post-processed (planes, offsets, work area, OLE items) and moved
// page by page into the options' page set by the transfer kind, the
// reference figures (slot 0) merged by name. Writing copies the pages of
// the options' page set into a scratch set through the same filters
// (displayed planes, work area, OLE items) for the figure-file library.
//
// Pages are numbered in one index space: background pages 1 to 8, normal
// page n as n + 8 (9 to 107). A page set has slot 0 (reference figures),
// its background slots, then its normal slots.
//
// Not built yet: waits for the older document formats' readers and
// writers: the conversion of their text frames on the way in, and of text
// frames and composites on the way out.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"
#include "shared/PageSetRecord.h"

struct DocumentFileContext;

namespace page_transfer {
inline constexpr int kBackgroundPages = 8;
inline constexpr int kNormalPages = 99;
inline constexpr int kLastSlot = 107;
inline constexpr int32_t kErrNoRange = 0x2020BE9;
inline constexpr int32_t kErrPageNotInFile = 0x2020CED;
inline constexpr int32_t kErrDocumentFull = 0x2020E05;
inline constexpr int32_t kErrCancelled = 0x2020CE9;
inline constexpr int32_t kErrTooManyReferences = 0x2020DFF;
inline constexpr int32_t kErrNoReferencesToLoad = 0x2020C4D;
inline constexpr int32_t kErrNoReferencesToSave = 0x2020C12;
// A paste frame whose OLE item cannot be restored (load) or stored (save).
inline constexpr int32_t kErrItemNotRestored = 0x2020CE7;
inline constexpr int32_t kErrItemNotStored = 0x2020CE8;
// A loaded figure of an older form that the figure converter refuses.
inline constexpr int32_t kErrNotConverted = 0x2020CE7;
inline constexpr int32_t kErrNoSelection = 0x2020B21;
// Asked when the range is longer than the room at the input page.
inline constexpr int32_t kAskRangeCut = 0x2020CEE;
inline constexpr int32_t kButtonsRangeCut = 3;
// Asked once when a loaded reference figure has the name of one of the
// document's; the answer 6 cancels.
inline constexpr int32_t kAskSameReferenceName = 0x2020CEC;
// Asked once when a figure-edit save leaves figures out; 6 cancels.
inline constexpr int32_t kAskFiguresDropped = 0x20211F7;
inline constexpr int32_t kButtonsYesNo = 5;
inline constexpr int32_t kAnswerCancelQuestion = 6;
inline constexpr int kMostReferenceFigures = 1000;
inline constexpr int kMostFiguresPerSlot = 30000;
// SavePasteFrameItem's answers.
inline constexpr int kItemFailed = 0;
inline constexpr int kItemStored = 1;
inline constexpr int kItemLeftOut = 2;
}  // namespace page_transfer

// The used normal and background pages of a page set: the pages up to its
// last page of that kind holding a figure.
struct UsedPages {
  int normal = 0;
  int background = 0;
};
UsedPages CountUsedPages(const DocumentFileContext& context, const shared::PageSetRecord& set);

// Counts the loaded data's pages into the options and works out the range
// (DeriveRanges); 1, or raises the range errors (0x2020BE9, 0x2020CED,
// 0x2020E05, and 0x2020CE9 when the question about a cut range is
// declined).
int CountAndRange(DocumentFileContext& context, const shared::PageSetRecord& loaded);
void DeriveRanges(DocumentFileContext& context);
// A page insert (transfer kind 3) makes room for its range at the input
// page: empty pages inserted into the document, its last pages pushed out.
// 0 when the document refuses; 1, also for the other kinds.
int CheckTargetRange(DocumentFileContext& context);

// After a read into a scratch set: the reference figures merged by name,
// the figures post-processed, the pages moved into the target (a whole
// document page for page, other kinds the options' range to the input page
// on, empty pages taking no target page); in figure edit the leading
// figures of each target slot that carry the mark bit get the store's
// mark back. generation is the form of the file's figures: native files
// of every generation record give kFirstCurrentGeneration, files of the
// older formats their own. Raises the store's errors, the reference errors
// (0x2020DFF, 0x2020C4D), 0x2020CE7 for a figure the converter refuses and
// 0x2020CE9 when the question about a same-named reference figure is
// declined; 1.
int MergeLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                     const shared::PageSetRecord& target, int generation);
// What MergeLoadedPages does for a whole document, done in place on a
// whole document read straight into an emptied page set: the reference
// figures refreshed, the figures post-processed, 0x2020DFF when the
// reference figures reach the limit, the figures of the slots past the
// last page dropped (a move takes none of them), the store's marks given
// back in figure edit.
void SettleLoadedDocument(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                          int generation);
// The post-processing alone, for reads straight into the target: planes
// (255 becomes 1, planes outside the file plane mask deleted, the input
// plane mask's lowest plane given), the overlap offset, the store's mark
// cleared, paste frames tied to their items, figures outside the work area
// deleted for the inserting kinds; the planes met go into the document's
// used planes. Files of an older generation, and every load in figure
// edit, have their old splines, fills and composites converted to the
// current form in place.
void PostProcessLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                            int generation);

// Fills a writer's scratch set from the options' page set: the reference
// figures for a whole document, reference and internal saves, the range
// of pages to the input page on (0 taken as 1) through CopyPages; a whole
// document without xbwSaveUnusedReferFig drops the reference figures no
// page refers to.
void CopyPagesForSave(DocumentFileContext& context, const shared::PageSetRecord& scratch);
// Whether CopyPagesForSave would fill a scratch set of the shape given (its
// slot and background page counts) with the options' page set exactly as
// the store holds it, so that a writer may take that page set itself: a
// whole document whose page figures are all kept unchanged and unmarked,
// none a paste frame or a frame of the text block, whose pages all lie in
// the saved range, and that drops no reference figure. Reads each page's
// figures once; no side effect.
bool SavesPagesAsStored(DocumentFileContext& context, const shared::PageSetRecord& scratchShape);
// Copies count pages of the options' page set from firstSource into the
// target from firstTarget on, leaving out hidden paste frames, figures
// outside the work area (unless xbwSaveWorkSpace), figures on planes not
// chosen, and paste frames whose items are not stored.
void CopyPages(DocumentFileContext& context, const shared::PageSetRecord& target, int firstSource,
               int count, int firstTarget);
// Fills the scratch set's first normal page (slot 1 with toFirstPage) with
// the selected figures, moved so that the selection's top-left corner is
// the page origin when the area code is 0. 0x2020B21 without a selection.
void CopySelectionForSave(DocumentFileContext& context, const shared::PageSetRecord& scratch,
                          int toFirstPage);

// Ties a loaded paste frame to the OLE item its item number names in the
// options' item container: the item takes the frame's page and index and
// becomes present. 1, or 0 when no such item or container exists.
int RestorePasteFrameItem(DocumentFileContext& context, uint8_t* frame, int directoryIndex,
                          int page, int index);
// Marks the paste frame's item to be saved with the file: 1 (kItemStored),
// 2 (kItemLeftOut) for an item that is not kept, 0 when the frame names no
// item.
int SavePasteFrameItem(DocumentFileContext& context, VdaHandle directory, uint8_t* frame,
                       int number);
// The active pane's view planes and current page; the framework's memory
// exception without an active pane.
uint16_t GetPanePlaneMask(const DocumentFileContext& context);
int16_t GetPaneCurrentPage(const DocumentFileContext& context);
// In figure edit, the first figure left out asks 0x20211F7 once: 6
// cancels (0x2020CE9), any other answer sets the notice.
void NoteDroppedFigure(DocumentFileContext& context);

// What the marks and copies commands do with the division points.
#include <array>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/CommandRecords.h"
#include "edit/CopiedFrameItems.h"
#include "edit/DivideFigureCommand.h"
#include "edit/DuplicateUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

// Marks and copies may fill the page up to its 30000 figures.
constexpr int kAddedFigureLimit = 30000;
// A mark is one fixed 24-byte record: the 16-bit size fills bytes 8 and 9, the 32-bit colour bytes
// 10 to 13.
constexpr uint16_t kMarkBytes = 24;
constexpr int kMarkSizeAt = 8;
constexpr int kMarkColourAt = 10;
constexpr uint16_t kMarkKindBits = 0x007F;

// Whether division point i of count gets a mark or a copy.
bool TakesPoint(int i, int count, bool startFlag, bool atEnds) {
  // The start flag wins over atEnds, because the last point falls on the first and would be taken
  // twice. With 5 points it takes 0 to 3, atEnds takes 0 to 4, and neither takes 1 to 3.
  if (startFlag) return i < count - 1;
  return atEnds || (i != 0 && i != count - 1);
}

}  // namespace

CDivisionMarksCommand::CDivisionMarksCommand(CDravDoc* document, int partCount, int32_t sideMark,
                                             int16_t markKind, int16_t markSize,
                                             uint32_t markColour, int32_t startFlag,
                                             const FDMPOINT* startPoint)
    : CDivideFigureCommand(document, partCount, startFlag, startPoint),
      sideMark_(sideMark),
      markKind_(markKind),
      markSize_(markSize),
      markColour_(markColour) {}

void CDivisionMarksCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  // The head is added only when this command owns the group; run inside another command's group,
  // it leaves that group's records alone.
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CDuplicateExUndo>(static_cast<int16_t>(partCount_), startFlag_,
                                                       startPoint_, sideMark_, markKind_, markSize_,
                                                       static_cast<int32_t>(markColour_)));
  }
}

// Drops the divided figure from the selection, so that only the new marks end up selected.
void CDivisionMarksCommand::BeforeSelectResults() { GetTarget()->RemoveAll(); }

bool CDivisionMarksCommand::ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t*) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  // The pane supplies the input plane number for the marks, so without an active view nothing is
  // appended.
  if (!pane) ThrowDocumentError(edit_error::kCommandFailed);
  // One zero-filled record serves all marks; the loop changes only its point before each append.
  std::array<uint8_t, kMarkBytes> mark{};
  InitFigureRecordHeader(static_cast<int>(FigureKind::Point), mark.data(),
                         pane->GetInputPlaneNumber());
  shared::PutU16LE(mark.data() + figures::kLengthAt, kMarkBytes);
  // Kind and size are given from 1 but stored from 0: kind 1 is written as 0, and the mask keeps
  // the kind within the low seven bits.
  shared::PutU16LE(mark.data() + figures::kStyleAt,
                   static_cast<uint16_t>((markKind_ - 1) & kMarkKindBits));
  shared::PutI16LE(mark.data() + kMarkSizeAt, static_cast<int16_t>(markSize_ - 1));
  shared::PutU32LE(mark.data() + kMarkColourAt, markColour_);
  const int count = static_cast<int>(points.size());
  const int before = document->GetFigureCount(page_);
  if (before + count - 1 > kAddedFigureLimit) ThrowDocumentError(kPageFullError);
  // New figures go to the end of the page, so the old count is the index of the first mark. The
  // limit check above must come first, as it also keeps this value within 16 bits.
  firstNew_ = static_cast<int16_t>(before);
  const shared::PageSetRecord& pageSet = GetTarget()->GetPageSet();
  for (int i = 0; i < count; ++i) {
    if (!TakesPoint(i, count, startFlag_ == 1, sideMark_ != 0)) continue;
    figures::PutRecordPoint(mark.data() + figures::kPointXAt, points[static_cast<size_t>(i)]);
    if (!document->AppendFigureTo(&pageSet, page_, mark.data())) return false;
    // Counted only after a successful append, so firstNew_ and newCount_ describe the marks really
    // on the page even if a later one fails.
    ++newCount_;
  }
  return true;
}

CDivisionCopiesCommand::CDivisionCopiesCommand(CDravDoc* document, int copyCount, int sourceFigure,
                                               int32_t includeEnds, int32_t referenceFlag,
                                               const FDMPOINT* referencePoint, int32_t startFlag,
                                               const FDMPOINT* startPoint, int32_t copyEmbedded)
    : CDivideFigureCommand(document, copyCount + 1, startFlag, startPoint),
      copyCount_(copyCount),
      sourceFigure_(sourceFigure),
      includeEnds_(includeEnds),
      referenceFlag_(referenceFlag) {
  if (includeEnds) flags_ |= kCopyAtEnds;
  if (referenceFlag) flags_ |= kByReferencePoint;
  if (copyEmbedded) flags_ |= kCopyEmbedded;
  if (referenceFlag == 1 && referencePoint) reference_ = *referencePoint;
  // The part count gives exactly copyCount points that take a copy: the
  // inner points, all points with the ends, or all but the closing one
  // after a start point. One copy always goes to the middle.
  if (copyCount == 1) flags_ &= ~kCopyAtEnds;
  // For 5 copies the base starts with 6 parts, whose 7 points have 5 inner ones. A start point
  // makes it 5 parts and 6 points, the last not used; with the ends it is 4 parts and 5 points,
  // all used. A single copy at the ends would leave 2 - 2 = 0 parts, which is why that bit is
  // cleared first.
  if (startFlag == 1) {
    flags_ &= ~kCopyAtEnds;
    partCount_ -= 1;
  } else if (flags_ & kCopyAtEnds) {
    partCount_ -= 2;
  }
}

void CDivisionCopiesCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    // The record takes the copy count and the flag as given, not partCount_ and flags_, which the
    // constructor has already adjusted; adjusting them again on redo would give the wrong number
    // of points.
    undo->AddRecord(std::make_unique<CDuplicateOffsetUndo>(
        static_cast<int16_t>(copyCount_), static_cast<int16_t>(sourceFigure_), startFlag_,
        startPoint_, includeEnds_, referenceFlag_, reference_));
  }
}

void CDivisionCopiesCommand::BeforeSelectResults() { GetTarget()->RemoveAll(); }

bool CDivisionCopiesCommand::ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t*) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord& pageSet = GetTarget()->GetPageSet();
  HFDM store = document->FigureStore();
  const int before = document->GetFigureCount(page_);
  std::vector<uint8_t> source;
  std::array<uint8_t, FDM_BOUNDS_BYTES> bounds{};
  // The order matters: the index is checked before the figure is read, and the bounds need the
  // record that was read.
  if (sourceFigure_ < 0 || sourceFigure_ >= before ||
      !command_records::ReadWholeFigure(document, pageSet, page_, sourceFigure_, &source) ||
      !FdmGetFigureBounds(store, source.data(), bounds.data(), 0)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  const int count = static_cast<int>(points.size());
  if (before + count - 1 > kAddedFigureLimit) ThrowDocumentError(kPageFullError);
  FDMPOINT reference = reference_;
  // The sums are made in 64 bits because two large coordinates can overflow 32. The halves drop
  // the fraction: left 100 and right 301 give 200.
  if (!(flags_ & kByReferencePoint)) {
    // The centre of the source's extent.
    reference = {static_cast<int32_t>((int64_t{shared::ReadI32LE(bounds.data() + FDM_BOUNDS_LEFT)} +
                                       shared::ReadI32LE(bounds.data() + FDM_BOUNDS_RIGHT)) /
                                      2),
                 static_cast<int32_t>((int64_t{shared::ReadI32LE(bounds.data() + FDM_BOUNDS_TOP)} +
                                       shared::ReadI32LE(bounds.data() + FDM_BOUNDS_BOTTOM)) /
                                      2)};
  }
  firstNew_ = static_cast<int16_t>(before);
  std::vector<uint8_t> copy;
  for (int i = 0; i < count; ++i) {
    if (!TakesPoint(i, count, startFlag_ == 1, (flags_ & kCopyAtEnds) != 0)) continue;
    const FDMPOINT at = points[static_cast<size_t>(i)];
    // Each pass starts from the untouched source, since the move changes the record in place and
    // offsets would otherwise add up. With the reference at (200, 50) and a point at (500, 80) the
    // copy moves by (300, 30).
    copy = source;
    if (!FdmMoveFigure(store, copy.data(), at.x - reference.x, at.y - reference.y)) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    const FigureKind kind = figures::RecordKindOf(copy.data());
    COleUtlItem* item = nullptr;
    if (kind == FigureKind::PasteFrame || kind == FigureKind::OleFrame) {
      MarkCopiedPasteFrame(copy.data());
      // Without the embedded flag item stays null, and the location step after the append is
      // skipped.
      if (flags_ & kCopyEmbedded) item = DuplicateFrameItem(document, copy.data());
    }
    // Takes the vector itself and comes before the append, so the page receives the record as this
    // call leaves it; copy.data() is fetched again afterwards in case the buffer has moved.
    DuplicateCopiedImageBlock(document, &copy);
    if (!document->AppendFigureTo(&pageSet, page_, copy.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // The item can be given its place only now: the copy is the last figure, so its index is the
    // new count less one, 12 on a page that now has 13.
    if (item) SetOleItemFrameLocation(item, page_, document->GetFigureCount(page_) - 1);
    ++newCount_;
  }
  return true;
}

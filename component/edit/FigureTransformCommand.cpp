#include "edit/FigureTransformCommand.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/CommandRecords.h"
#include "edit/CopiedFrameItems.h"
#include "edit/PageStateMark.h"
#include "edit/PendingWrites.h"
#include "edit/WaitGuidance.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/OleItems.h"
#include "shell/services/DocumentError.h"

namespace {

// The message that asks the view to run the edit macros of the selected
// figures.
constexpr UINT kEditMacroRequestMessage = 0x500;
// Input modes and command words during which the view is not asked.
constexpr int kFirstQuietMode = 5;
constexpr int kLastQuietMode = 9;
constexpr uint16_t kQuietCommands[] = {2051, 2052, 2053, 2056, 2057};

bool IsMarked(const uint8_t* record) {
  return (shared::ReadU16LE(record) & figures::kFlagStoreMark) != 0;
}

// Inserts the record as figure index of the page with the store's mark
// set, as the leading block of marked figures keeps it.
bool InsertMarked(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int index,
                  uint8_t* record) {
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  return FdmSelectEditPage(store, &set, page) && FdmSelectPage(store, &set, page) &&
         FdmInsertFigure(store, index, record) && FdmSetFigureMark(store, index, 1);
}

}  // namespace

CFigureTransformCommand::CFigureTransformCommand(CDravDoc* document, int32_t copy, int16_t page,
                                                 int16_t multipleMode, int16_t copyCount)
    : CEditCommand(document),
      copy_(copy),
      page_(page),
      multipleMode_(multipleMode),
      copyCount_(multipleMode == kOneResult ? int16_t{1} : copyCount) {}

int CFigureTransformCommand::PrepareReference() {
  CSelection* target = GetTarget();
  if (!target) return 0;
  start_ = reference_ = target->GetPickPoint();
  return 1;
}

void CFigureTransformCommand::FinishRunContext(const TransformRunContext& context) {
  // A command built to keep its figures keeps them whatever the keys.
  copy_ = copy_ || context.copy ? 1 : 0;
  page_ = context.page;
}

int CFigureTransformCommand::PreviewFigureWith(CFigureObject* figure, int) {
  return figure && TransformFigure(figure) ? 1 : 0;
}

int64_t CFigureTransformCommand::CopyShare(int64_t whole) const {
  switch (multipleMode_) {
    case kDividedCopies:
      return copyCount_ > 0 ? whole * copyIndex_ / copyCount_ : whole;
    case kRepeatedCopies:
      return whole * copyIndex_;
    default:
      return whole;
  }
}

double CFigureTransformCommand::CopyShare(double whole) const {
  switch (multipleMode_) {
    case kDividedCopies:
      return copyCount_ > 0 ? whole * copyIndex_ / copyCount_ : whole;
    case kRepeatedCopies:
      return whole * copyIndex_;
    default:
      return whole;
  }
}

int CFigureTransformCommand::CopiesPerFigure(int16_t destination) const {
  CSelection* target = GetTarget();
  // A move to another page makes one copy whatever the mode.
  if (target && destination != target->GetPage()) return 1;
  return std::max<int>(copyCount_, 1);
}

int CFigureTransformCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  CSelection* target = GetTarget();
  const int16_t destination = page_ == kTargetPage ? target->GetPage() : page_;
  if (!copy_ && destination == target->GetPage()) return 1;
  // Every result of every target lands on the destination page.
  const int64_t results = int64_t{target->GetCount()} * CopiesPerFigure(destination);
  if (GetDocument()->GetFigureCount(destination) + results > kMaxPageFigures) {
    ThrowDocumentError(kPageFullError);
  }
  return 1;
}

bool CFigureTransformCommand::TransformedRecord(const shared::PageSetRecord& pageSet, int page,
                                                int n, std::vector<uint8_t>* before,
                                                std::vector<uint8_t>* out, bool* valid) {
  CDravDoc* document = GetDocument();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&pageSet, page, n, FDM_PART_WHOLE);
  if (!figure) return false;
  const uint32_t oldSize = figures::RecordByteSize(document->GetStore(), figure->GetRecord());
  if (oldSize == 0) return false;
  before->assign(figure->GetRecord(), figure->GetRecord() + oldSize);
  // The store refuses a result that leaves its coordinate range: that
  // result is invalid, which the caller reports or skips.
  bool transformed = false;
  try {
    transformed = TransformFigure(figure.get());
  } catch (const CSprException& e) {
    if (e.Number() != kInvalidResultError) throw;
    SprClearErrorState();
    *valid = false;
    return true;
  }
  if (!transformed) return false;
  *valid = true;
  if (!AfterFigure(figure.get()) || !RelayoutCompositeText(*before, figure.get())) return false;
  const uint8_t* changed = figure->GetRecord();
  const uint32_t size = figures::RecordByteSize(document->GetStore(), changed);
  if (size == 0) return false;
  out->assign(changed, changed + size);
  if (const uint8_t plane = GetPlaneByte()) (*out)[figures::kPlaneAt] = plane;
  return true;
}

int CFigureTransformCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  WaitGuidance wait(document);
  CSelection* target = GetTarget();
  if (!target || !document) ThrowDocumentError(kNoDocumentError);
  const int16_t page = page_ == kTargetPage ? target->GetPage() : page_;
  const int result =
      copy_ || page != target->GetPage() ? TransformToPage(target, page) : TransformInPlace(target);
  if (result != 1 || !proceed_) return result;
  // The figures moved: the target's regions are stale; its counts only when
  // a record changed its size (a special figure that became a plain one).
  if (resized_) {
    target->InvalidateCaches();
  } else {
    target->InvalidateRegions();
  }
  // The top-left corner of the results' extent (lines included) is the last
  // input point; the bounds were taken as the records were written.
  document->SetLastPoint(written_.left <= written_.right
                             ? FDMPOINT{written_.left, written_.top}
                             : FDMPOINT{kNoSelectionPoint, kNoSelectionPoint});
  if (!AfterTransform(target)) return 0;
  NotifyActiveView();
  return 1;
}

void CFigureTransformCommand::NoteWritten(const uint8_t* record) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(GetDocument()->GetStore(), record, bounds, FDM_BOUNDS_WITH_LINE)) return;
  const FDMRECT r{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  if (written_.left > written_.right) {
    written_ = r;
    return;
  }
  written_ = FDMRECT{std::min(written_.left, r.left), std::min(written_.top, r.top),
                     std::max(written_.right, r.right), std::max(written_.bottom, r.bottom)};
}

void CFigureTransformCommand::NotifyActiveView() {
  CDravDoc* document = GetDocument();
  const int mode = document->GetInputModeType();
  if (mode >= kFirstQuietMode && mode <= kLastQuietMode) return;
  const uint16_t command = document->GetCurrentCommand();
  if (std::find(std::begin(kQuietCommands), std::end(kQuietCommands), command) !=
      std::end(kQuietCommands)) {
    return;
  }
  CDravView* view = document->GetActiveView();
  if (view && view->GetSafeHwnd()) {
    PostMessageW(view->GetSafeHwnd(), kEditMacroRequestMessage, 0, 0);
  }
}

int CFigureTransformCommand::TransformInPlace(CSelection* target) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  // Records that keep their length wait to be written together, the page
  // chosen once for them all. Whatever reads the page again (a record
  // written by delete and insert, the layout of a text frame) comes after
  // the records waiting before it are written.
  command_records::PendingWrites pending(document, pageSet, page);
  const auto transformEach = [&] {
    for (CSelection::Position node = target->Head(); node != target->End();) {
      const int n = target->NextFigureNumber(node);
      if (n < 0) break;
      bool valid = false;
      if (!TransformedRecord(pageSet, page, n, &before, &after, &valid)) return false;
      if (!valid) ThrowDocumentError(kInvalidResultError);
      NoteWritten(after.data());
      // before holds exactly the old record's bytes.
      if (before.size() == after.size()) {
        pending.Add(n, after.data(), after.size());
      } else {
        resized_ = true;
        if (!pending.Flush() || !document->RewriteFigure(&pageSet, page, n, after.data())) {
          return false;
        }
      }
      FitChartItemToFrame(document, after.data());
      // Only text frames are laid out again.
      const shared::FigureKind kind = figures::RecordKindOf(before.data());
      if (kind == shared::FigureKind::TextFrame || kind == shared::FigureKind::LargeTextFrame) {
        if (!pending.Flush() || !RelayoutTextFrame(page, n, before)) return false;
      }
    }
    return true;
  };
  BeginCopy(1);
  // A run that stops half way leaves the figures changed before the stop
  // written, as a run writing each figure at once did.
  bool done = false;
  try {
    done = transformEach();
  } catch (...) {
    pending.Flush();
    throw;
  }
  const bool written = pending.Flush();
  return done && written ? 1 : 0;
}

int CFigureTransformCommand::DryRun(CSelection* source, const std::vector<int>& sources,
                                    int copies) {
  std::vector<uint8_t> before;
  std::vector<uint8_t> after;
  for (int k = 1; k <= copies; ++k) {
    BeginCopy(k);
    for (int n : sources) {
      bool valid = false;
      if (!TransformedRecord(source->GetPageSet(), source->GetPage(), n, &before, &after, &valid)) {
        return 0;
      }
      if (valid) continue;
      if (copies == 1) ThrowDocumentError(kInvalidResultError);
      if (GetDocument()->FireInquire(kInvalidCopiesInquiry, kInquiryButtons, kGoOnAnswer) !=
          kGoOnAnswer) {
        proceed_ = false;
      }
      // One question for the whole run.
      return 1;
    }
  }
  return 1;
}

int CFigureTransformCommand::TransformToPage(CSelection* target, int16_t page) {
  CDravDoc* document = GetDocument();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int16_t sourcePage = target->GetPage();
  std::vector<int> sources;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    const int n = target->NextFigureNumber(node);
    if (n < 0) break;
    sources.push_back(n);
  }
  const int copies = CopiesPerFigure(page);
  const int marked = CountLeadingMarkedFigures(pageSet, page);
  if (marked < 0) return 0;
  if (!DryRun(target, sources, copies)) return 0;
  if (!proceed_) return 1;
  const bool samePage = page == sourcePage;
  // The copies are written first; the target then names them.
  std::vector<int> written;
  // The item of each written paste frame (null for other figures), told its
  // frame's place once every copy stands where it stays.
  std::vector<COleUtlItem*> items;
  int markedInserted = 0;
  std::vector<uint8_t> before;
  std::vector<uint8_t> record;
  for (int k = 1; k <= copies; ++k) {
    BeginCopy(k);
    for (int n : sources) {
      // Marked copies inserted at the end of the leading block moved the
      // ordinary figures of the same page up.
      const int from = samePage && n >= marked ? n + markedInserted : n;
      bool valid = false;
      if (!TransformedRecord(pageSet, sourcePage, from, &before, &record, &valid)) return 0;
      // The dry run asked about the invalid copies already.
      if (!valid) continue;
      MarkCopiedPasteFrame(record.data());
      // A copy beside its source gets an item of its own; a frame moved to
      // another page keeps its item.
      COleUtlItem* item = copy_ ? DuplicateFrameItem(document, record.data())
                                : FindFrameRecordItem(document, record.data());
      if (copy_) DuplicateCopiedImageBlock(document, &record);
      FitChartItemToFrame(document, record.data());
      int at = 0;
      if (IsMarked(record.data())) {
        at = marked + markedInserted;
        if (!InsertMarked(document, pageSet, page, at, record.data())) return 0;
        // Copies written before it stand one place further on.
        for (int& w : written) w += w >= at ? 1 : 0;
        ++markedInserted;
      } else {
        if (!document->AppendFigureTo(&pageSet, page, record.data())) return 0;
        at = document->GetFigureCount(page) - 1;
      }
      written.push_back(at);
      items.push_back(item);
      NoteWritten(record.data());
      if (!RelayoutTextFrame(page, at, before)) return 0;
    }
  }
  if (!copy_) {
    // The originals leave their page from the highest number down, so that
    // the numbers still to delete stay valid.
    std::vector<int> originals = sources;
    std::sort(originals.begin(), originals.end());
    // The moved records name what they carry (an image frame's block, a
    // paste frame's item) on their new page: the deletions are not
    // reported for freeing at the end of the step.
    for (auto n = originals.rbegin(); n != originals.rend(); ++n) {
      const PageStateMark mark(document, pageSet, sourcePage);
      if (!document->DeleteFigureFrom(&pageSet, sourcePage, *n)) return 0;
    }
  }
  for (size_t i = 0; i < written.size(); ++i) {
    if (items[i]) SetOleItemFrameLocation(items[i], page, written[i]);
  }
  target->RemoveAll();
  target->SetPage(page);
  // Each figure was written at a number of its own: no item needs looking
  // for before it is added.
  for (int n : written) {
    if (!target->AddFigure(n, kItemAtTail, 0)) return 0;
  }
  return 1;
}

// Grouping the selected figures into one composite and taking composites
// apart again.
#include <algorithm>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/ReplayHeadUndo.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "text/TextFrameArea.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

using namespace command_records;

// The head, and the offset entry of each child, of the running size.
constexpr int64_t kCompositeHeadBytes = 52;
// Each child is charged this on top of its size rounded up to an even number.
constexpr int64_t kOffsetEntryBytes = 2;
// A child moved out of a nested composite keeps these first-word bits.
constexpr uint16_t kMovedChildBits = 0xEC00;
constexpr uint16_t kChildPlane = 0x00FF;
// Compared with the page count while the composite is still on the page, so it is one above the
// final maximum. With 29990 figures and 11 children the sum is 30001 and passes, and the page ends
// at 30000.
constexpr int kUngroupPageLimit = 30001;

// Removes every attached block of a composite and lays it out again.
bool DropAttachedBlocks(HFDM store, Record& composite) {
  // Grown to the largest composite size while blocks are edited in place; the record's own length
  // field then gives the size to cut back to.
  composite.resize(shared::kMaxCompositeBytes);
  for (int key = figures::kFirstAttachedKey; key <= figures::kLastAttachedKey; ++key) {
    if (!figures::SetAttachedBlock(store, composite.data(), key, {})) return false;
  }
  shared::PutU16LE(composite.data() + figures::kCompositeAttachedKeysAt, 0);
  composite.resize(shared::ReadU16LE(composite.data() + figures::kLengthAt));
  return true;
}

// Keeps the selection's order, which later becomes the order of the children in a new group.
// NextFigureNumber moves the node on, hence the loop without a step.
std::vector<int> TargetNumbers(CSelection* target) {
  std::vector<int> numbers;
  for (CSelection::Position node = target->Head(); node != target->End();) {
    numbers.push_back(target->NextFigureNumber(node));
  }
  return numbers;
}

}  // namespace

// Counts selected figures only. Nested composites can still bring in more children, so Execute
// checks the upper limit again as it splices.
int CGroupCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  const int count = GetTarget()->GetCount();
  if (count < 2) ThrowDocumentError(kTooFewError);
  if (count > static_cast<int>(shared::kMaxCompositeChildren)) ThrowDocumentError(kTooManyError);
  return 1;
}

// Asks at most once per command: a yes is remembered for later figures. Execute calls this only
// before the page is touched, so a refusal leaves the drawing as it was.
bool CGroupCommand::Confirm() {
  if ((flags_ & kDoNotAsk) != 0 || confirmed_) return true;
  const LONG answer = GetDocument()->FireInquire(kAskDropInformation, 1, 1);
  if (answer != kAnswerGoOn) return false;
  confirmed_ = true;
  return true;
}

// Works in two passes. The first checks kinds and sizes, the second builds the group in memory;
// only then is the group inserted and the originals deleted, so an early return or a refusal
// leaves the page's figures alone.
int CGroupCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  const std::vector<int> numbers = TargetNumbers(target);
  // Checked by the headers before anything changes.
  int64_t running = kCompositeHeadBytes;
  for (int n : numbers) {
    if (n < 0) return 0;
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, &set, page, n, &kind, &size)) return 0;
    if (IsFrameKind(kind)) ThrowDocumentError(kFrameError);
    if (kind == KindCode(FigureKind::Reference)) {
      Record reference;
      if (!ReadWholeFigure(document, pageSet, page, n, &reference)) return 0;
      const int source = shared::ReadU16LE(reference.data() + figures::kReferenceSourceAt);
      const FDMPAGESET own = ToStorePageSet(document->GetPageSet());
      // Overwrites kind and size with those of the referred figure, because that figure, not the
      // short reference, is what gets copied into the group. It is looked up in the document's own
      // page set, whatever page set the target is on.
      if (!FdmGetFigureInfo(store, &own, kReferredPage, source, &kind, &size)) return 0;
    } else if (kind != KindCode(FigureKind::Composite) &&
               size > static_cast<int>(shared::kMaxSimpleFigureBytes)) {
      ThrowDocumentError(kFigureTooLargeError);
    }
    // Sizes of 101 and 60 give 52 + 102 + 2 + 60 + 2 = 218. A nested composite counts with its
    // whole stored size, though only its children move.
    running += size + size % 2 + kOffsetEntryBytes;
    if (running > shared::kMaxCompositeBytes) ThrowDocumentError(figures::kCompositeTooLargeError);
  }
  if (!document->OnBeforeGroupFigure()) return 0;

  Record group(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(group.data());
  int children = 0;
  uint16_t lastMark = 0;
  for (int n : numbers) {
    Record record;
    if (!ReadWholeFigure(document, pageSet, page, n, &record)) return 0;
    // Read before a reference is replaced by its source, so the mark is the reference's own. Each
    // round overwrites it, so the last figure in selection order decides.
    lastMark = shared::ReadU16LE(record.data()) & figures::kFlagStoreMark;
    if (RecordKind(record.data()) == KindCode(FigureKind::Reference)) {
      if (!Confirm()) return Cancel();
      const int source = shared::ReadU16LE(record.data() + figures::kReferenceSourceAt);
      if (!ReadWholeFigure(document, document->GetPageSet(), kReferredPage, source, &record))
        return 0;
      flags_ |= kExpandedOrDropped;
    }
    // Tested on the record after a reference was expanded, so a reference to a composite goes on
    // to be opened like a nested one.
    if (RecordKind(record.data()) != KindCode(FigureKind::Composite)) {
      if (++children > static_cast<int>(shared::kMaxCompositeChildren)) {
        ThrowDocumentError(kTooManyError);
      }
      if (!figures::SpliceCompositeChild(store, group.data(), children - 1, record.data(),
                                         figures::kChildFirstWord)) {
        ThrowDocumentError(figures::kCompositeTooLargeError);
      }
      continue;
    }
    if (CarriesGroupInfo(record.data())) {
      if (!Confirm()) return Cancel();
      // Changes only the copy in memory. It must come before the children are read, as the count
      // and the child positions are taken from the shortened record.
      if (!DropAttachedBlocks(store, record)) return 0;
      flags_ |= kExpandedOrDropped;
    }
    // A nested composite gives its children (less its generated parts).
    const int count = shared::ReadU16LE(record.data() + figures::kCompositeCountAt);
    // Opens one level only: a child is moved as it is, without a test of its own kind.
    for (int i = 0; i < count; ++i) {
      const uint8_t* child = CompositeChildAt(record.data(), i);
      const uint16_t first = shared::ReadU16LE(child);
      if (first & figures::kFlagGeneratedPart) continue;
      if (++children > static_cast<int>(shared::kMaxCompositeChildren)) {
        ThrowDocumentError(kTooManyError);
      }
      // Clears the bits 0x1300 and sets the low byte to 0xFF, so a first word of 0x3405 would give
      // 0x24FF.
      const uint16_t moved = static_cast<uint16_t>((first & kMovedChildBits) | kChildPlane);
      if (!figures::SpliceCompositeChild(store, group.data(), children - 1, child, moved)) {
        ThrowDocumentError(figures::kCompositeTooLargeError);
      }
    }
  }
  CEditPane* pane = document->GetActiveViewPane();
  group[figures::kPlaneAt] = static_cast<uint8_t>(pane ? pane->GetInputPlaneNumber() : 1);
  shared::PutU16LE(group.data(), static_cast<uint16_t>(shared::ReadU16LE(group.data()) | lastMark));
  if (!FdmRefreshFigure(store, group.data(), 0)) return 0;
  // The earlier total was reckoned from the stored sizes; this checks the length the finished
  // record really has after the refresh.
  if (shared::ReadU16LE(group.data() + figures::kLengthAt) > shared::kMaxCompositeBytes) {
    ThrowDocumentError(figures::kCompositeTooLargeError);
  }
  // The group goes in behind the highest original, so the numbers of the originals still hold
  // while they are deleted.
  const int last = *std::max_element(numbers.begin(), numbers.end());
  if (!document->InsertFigureTo(&pageSet, page, last + 1, group.data())) {
    document->RaiseLastStoreError();
  }
  std::vector<int> sorted = numbers;
  // Deleting from the highest number down keeps the lower ones valid. Originals 3, 5 and 8 put the
  // group at 9, and after three deletions it stands at 6, which is last + 1 less the count.
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  for (int n : sorted) {
    if (!document->DeleteFigureFrom(&pageSet, page, n)) document->RaiseLastStoreError();
  }
  target->RemoveAll();
  target->AddFigure(last + 1 - static_cast<int>(numbers.size()), kItemAtTail, 1);
  return 1;
}

// Returns 1 as a finished run does; only the result code tells that the user declined.
int CGroupCommand::Cancel() {
  SetResult(kDeclined);
  return 1;
}

// Takes the figures in ascending order and replaces each composite by its children at the same
// place. shift carries the change in numbering: if 2 and 5 are composites of three children, the
// first becomes 2 to 4, the second is then found at 7 and becomes 7 to 9.
int CUngroupCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  std::vector<int> numbers = TargetNumbers(target);
  std::sort(numbers.begin(), numbers.end());
  if (!document->OnBeforeUngroupFigure()) return 0;
  bool confirmed = doNotAsk_ != 0;
  int shift = 0;
  std::vector<int> result;
  for (int original : numbers) {
    // Negative numbers sort first, so this returns before any composite has been taken apart.
    if (original < 0) return 0;
    const int n = original + shift;
    Record record;
    if (!ReadWholeFigure(document, pageSet, page, n, &record)) return 0;
    if (RecordKind(record.data()) != KindCode(FigureKind::Composite)) {
      // A figure that is no composite is left alone but stays in the new selection.
      result.push_back(n);
      continue;
    }
    if (CarriesGroupInfo(record.data()) && !confirmed) {
      if (document->FireInquire(CGroupCommand::kAskDropInformation, 1, 1) !=
          CGroupCommand::kAnswerGoOn) {
        // Declined: what is left stays as it is, and selected.
        for (int rest : numbers) {
          // Composites opened before the refusal stay apart, and their children are already in
          // result. The rest, from the declined one on, need only the shift gathered so far.
          if (rest >= original) result.push_back(rest + shift);
        }
        break;
      }
      confirmed = true;
    }
    const std::vector<Record> children = figures::BreakUpComposite(store, record.data(), true);
    const int count = FdmGetFigureCount(store, &set, page);
    if (count + static_cast<int>(children.size()) > kUngroupPageLimit) {
      ThrowDocumentError(kPageFullError);
    }
    // A member frame whose text lies in the text block names an area the
    // composite gives back when it goes: the children take their texts
    // along and are stored with areas of their own.
    std::vector<Record> held = children;
    for (Record& child : held) {
      textarea::HoldTextInRecord(&set, &child);
    }
    if (!document->DeleteFigureFrom(&pageSet, page, n)) document->RaiseLastStoreError();
    for (size_t i = 0; i < held.size(); ++i) {
      Record& child = held[i];
      if (!document->InsertFigureTo(&pageSet, page, n + static_cast<int>(i), child.data())) {
        document->RaiseLastStoreError();
      }
      result.push_back(n + static_cast<int>(i));
    }
    // One figure went and its children came, so three children add 2, and a composite without
    // children gives -1.
    shift += static_cast<int>(children.size()) - 1;
  }
  target->RemoveAll();
  // Children beyond kMaxNewFigures are on the page all the same, only not selected.
  for (size_t i = 0; i < result.size() && i < kMaxNewFigures; ++i) {
    target->AddFigure(result[i], kItemAtTail, 1);
  }
  return 1;
}

void CGroupCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(undo_category::kGroupFigures, nullptr);
  }
}

void CUngroupCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(undo_category::kUngroupFigures, nullptr);
  }
}

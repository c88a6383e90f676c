// Breaking point sets, polylines and Bezier curves into one figure per
// point or per segment.
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/ReplayHeadUndo.h"
#include "edit/ShapeCommands.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

constexpr int kPageFigureLimit = 30000;
// A Bezier curve keeps one such control entry for each segment, behind all its points.
constexpr int kBezierControlBytes = 16;
// Style bits a piece does not keep: the closure of a polyline, the closed
// flag of a Bezier curve and the per-point type bytes.
constexpr uint16_t kPolylineDroppedBits = 0x0C00 | figures::kStyleVertexArray;
constexpr uint16_t kBezierDroppedBits = figures::kBezierClosed | figures::kStyleVertexArray;

int PointCount(const Record& r) { return shared::ReadU16LE(r.data() + figures::kCountAt); }
uint16_t StyleWord(const Record& r) { return shared::ReadU16LE(r.data() + figures::kStyleAt); }

// The user line style at the record's end, when it has one.
Record UserStyleOf(const Record& r) {
  if (!(StyleWord(r) & figures::kStyleUserLine)) return {};
  // The style is taken from the last bytes, so the record must already be cut to its real length;
  // spare buffer bytes behind it would be read as the pattern.
  return Record(r.end() - figures::kUserLineStyleBytes, r.end());
}

// A piece: the head of the source, the style without the dropped bits, the
// body given and the source's user style behind.
Record Piece(const Record& source, FigureKind kind, uint16_t dropped, const Record& body) {
  Record piece(source.begin(), source.begin() + figures::kAttributeHeadBytes);
  const uint16_t word = shared::ReadU16LE(piece.data() + figures::kKindWordAt);
  // Only the kind bits are exchanged; the other bits of the kind word stay as in the source.
  shared::PutU16LE(piece.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((word & ~shared::kFigureKindMask) | KindCode(kind)));
  shared::PutU16LE(piece.data() + figures::kStyleAt,
                   static_cast<uint16_t>(StyleWord(source) & ~dropped));
  piece.insert(piece.end(), body.begin(), body.end());
  const Record user = UserStyleOf(source);
  piece.insert(piece.end(), user.begin(), user.end());
  // The length can be written only now, when the body and the user style are both in place.
  shared::PutU16LE(piece.data() + figures::kLengthAt, static_cast<uint16_t>(piece.size()));
  return piece;
}

// Point i's 8 bytes of a point list from byte 18.
Record PointBytes(const Record& r, int i) {
  const auto at = r.begin() + figures::kListPointsAt + figures::kRecordPointBytes * i;
  return Record(at, at + figures::kRecordPointBytes);
}

}  // namespace

// Returns the pieces in the order of the points, or an empty list when there is nothing to break,
// which Execute takes as a sign to leave the figure alone. The record must be cut to its real
// length, as UserStyleOf reads from its end.
std::vector<Record> CBreakApartCommand::Split(HFDM store, const Record& record) {
  std::vector<Record> pieces;
  const int count =
      RecordKind(record.data()) == KindCode(FigureKind::Fill) ? 0 : PointCount(record);
  switch (static_cast<FigureKind>(RecordKind(record.data()))) {
    case FigureKind::PointSet:
      if (count < 2) break;
      for (int i = 0; i < count; ++i) {
        pieces.push_back(
            Piece(record, FigureKind::Point, figures::kStyleUserLine, PointBytes(record, i)));
        // A point carries no user line style.
        pieces.back().resize(figures::kPointXAt + figures::kRecordPointBytes);
        // Piece wrote a length that may include the user style just cut off, so it is written
        // again.
        shared::PutU16LE(pieces.back().data() + figures::kLengthAt,
                         static_cast<uint16_t>(pieces.back().size()));
      }
      break;
    case FigureKind::Polyline:
      if (count < 2) break;
      // Neighbouring pieces share a point: 4 points give the 3 pieces 0-1, 1-2 and 2-3.
      for (int i = 0; i + 1 < count; ++i) {
        // The body starts with the point count 2, low byte first, and the two points follow it.
        Record body{2, 0};
        for (int k : {i, i + 1}) {
          const Record p = PointBytes(record, k);
          body.insert(body.end(), p.begin(), p.end());
        }
        pieces.push_back(Piece(record, FigureKind::Polyline, kPolylineDroppedBits, body));
      }
      break;
    case FigureKind::Bezier: {
      // A curve of two points is already a single segment.
      if (count < 3) break;
      // The controls start behind all the points: with 4 points from byte 18 that is byte 50, and
      // segment 1 takes the 16 bytes from 66.
      const auto controls =
          record.begin() + figures::kListPointsAt + figures::kRecordPointBytes * count;
      for (int i = 0; i + 1 < count; ++i) {
        Record body{2, 0};
        for (int k : {i, i + 1}) {
          const Record p = PointBytes(record, k);
          body.insert(body.end(), p.begin(), p.end());
        }
        body.insert(body.end(), controls + kBezierControlBytes * i,
                    controls + kBezierControlBytes * (i + 1));
        pieces.push_back(Piece(record, FigureKind::Bezier, kBezierDroppedBits, body));
      }
      break;
    }
    case FigureKind::Fill: {
      // Only a fill with a single outline is broken; the pieces come from that outline, so the
      // fill's interior is not kept.
      if (ContainerChildCount(record.data()) != 1) break;
      Record outline;
      if (!CopyContainerChild(store, record.data(), 0, &outline)) break;
      // The copy is cut to its stored length before the recursive call, so that the user style is
      // found at its end.
      outline.resize(shared::ReadU16LE(outline.data() + figures::kLengthAt));
      pieces = Split(store, outline);
      break;
    }
    default:
      break;
  }
  return pieces;
}

int CBreakApartCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  namespace counter = selection_counter;
  CSelection* target = GetTarget();
  // Fills are counted here whatever their outline is; PrepareTargets looks at the outline and
  // drops the ones that cannot be split.
  if (target->CountKind(counter::kPointSets) + target->CountKind(counter::kPolylines) +
          target->CountKind(counter::kFills) + target->CountKind(counter::kBeziers) ==
      0) {
    ThrowDocumentError(kNothingToSplitError);
  }
  return 1;
}

// Narrows the target list to figures of the kinds Split can handle: point sets, polylines, Bezier
// curves, and fills whose one child is one of these. Figures whose record cannot be read are
// dropped too.
int CBreakApartCommand::PrepareTargets() {
  const int answer = CEditCommand::PrepareTargets();
  if (answer != kPrepared) return answer;
  CSelection* target = GetTarget();
  HFDM store = GetDocument()->GetStore();
  SelectionItemList& items = target->Items();
  Record record;
  for (auto it = items.begin(); it != items.end();) {
    bool keep = target->ReadRecord((*it)->GetNumber(), &record);
    if (keep) {
      const int kind = RecordKind(record.data());
      Record outline;
      if (kind == KindCode(FigureKind::Fill)) {
        keep = ContainerChildCount(record.data()) == 1 &&
               CopyContainerChild(store, record.data(), 0, &outline);
        if (keep) {
          const int own = RecordKind(outline.data());
          keep = own == KindCode(FigureKind::PointSet) || own == KindCode(FigureKind::Polyline) ||
                 own == KindCode(FigureKind::Bezier);
        }
      } else {
        keep = kind == KindCode(FigureKind::PointSet) || kind == KindCode(FigureKind::Polyline) ||
               kind == KindCode(FigureKind::Bezier);
      }
    }
    if (keep) {
      ++it;
    } else {
      // Erasing returns the following item, so the iterator is advanced by hand only for a kept
      // one.
      it = items.erase(it);
    }
  }
  // The list was changed directly through Items(), so what the selection derived from it before no
  // longer holds.
  target->InvalidateCaches();
  return kPrepared;
}

int CBreakApartCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return 0;
  if (!document->OnBeforeModifyFigure()) return 0;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const FDMPAGESET set = ToStorePageSet(pageSet);
  std::vector<int> numbers;
  // The numbers are collected before the page changes, because each split moves the figures behind
  // it.
  for (CSelection::Position node = target->Head(); node != target->End();) {
    numbers.push_back(target->NextFigureNumber(node));
  }
  std::vector<int> result;
  // Holds how far earlier splits have moved the figures still to come. If figures 3 and 7 are
  // selected and 3 becomes four pieces at 3 to 6, shift is 3 and the old 7 is read at 10. This
  // needs the numbers in ascending order.
  int shift = 0;
  for (int original : numbers) {
    if (original < 0) return 0;
    const int n = original + shift;
    Record record(CDravDoc::kFigureRecordBytes);
    if (document->ReadFigureFrom(&pageSet, page, n, record.data(), static_cast<int>(record.size()),
                                 FDM_PART_WHOLE) != 1) {
      return 0;
    }
    // Cuts the full-size read buffer down to the record, which Split relies on for the user style.
    record.resize(figures::RecordByteSize(store, record.data()));
    std::vector<Record> pieces = Split(store, record);
    if (pieces.empty()) {
      // A figure that gives no pieces stays in place and is selected again under its shifted
      // number.
      result.push_back(n);
      continue;
    }
    const int f = static_cast<int>(pieces.size());
    // The source goes away, so f pieces add f - 1 figures: on a page of 29998, three pieces reach
    // 30000 and pass, four would make 30001 and raise the error. The test comes before this figure
    // is deleted.
    if (FdmGetFigureCount(store, &set, page) + f - 1 > kPageFigureLimit) {
      ThrowDocumentError(kPageFullError);
    }
    if (!document->DeleteFigureFrom(&pageSet, page, n)) document->RaiseLastStoreError();
    for (int i = 0; i < f; ++i) {
      // The pieces fill the place of the deleted source from n upward, so they keep its position
      // among the page's figures and their own order.
      if (!document->InsertFigureTo(&pageSet, page, n + i, pieces[i].data())) {
        document->RaiseLastStoreError();
      }
      result.push_back(n + i);
    }
    shift += f - 1;
  }
  // The old items carry numbers from before the splits, so the selection is built anew from the
  // pieces and the figures left whole.
  target->RemoveAll();
  for (int n : result) target->AddFigure(n, kItemAtTail, 1);
  return 1;
}

void CBreakApartCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(undo_category::kBreakApart, nullptr);
  }
}

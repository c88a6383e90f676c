/*
 * Divides a composite by handing its children, one after another, to an inside and an outside
 * composite that start as empty copies of its head. TestWholeInside first settles the sources that
 * stay whole; any other source loses its attached chain and subtype in its own record, so the
 * blocks to be kept must be saved before that. Children below the frames cut themselves through
 * SplitInto, and a nested composite comes back to CutComposite that way. The source's work buffer
 * carries the saved blocks across the cut, and the exits either write them back or free them.
 */
#include "figures/CompositeCut.h"

#include <cstring>
#include <memory>
#include <utility>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace {

// Children of this kind and above (the frames) are never divided.
constexpr int kFirstWholeKind = static_cast<int>(shared::FigureKind::PasteFrame);

// Each test rules out only the opposite single-side mode, so mode 3 passes both.
bool KeepsInside(int16_t mode) { return mode != CFigureObject::kSplitKeepOutside; }
bool KeepsOutside(int16_t mode) { return mode != CFigureObject::kSplitKeepInside; }

HFDM StoreOf(IFigureDocument* document) { return document ? document->FigureStore() : nullptr; }

int ChildCountOf(const CCompositeFigure& composite) {
  return ReadU16LE(composite.GetRecord() + kCompositeCountAt);
}

// The end of the last child (the table's end without children); 0 when a
// child cannot be measured.
uint32_t ChildrenEnd(HFDM store, const uint8_t* composite) {
  const int count = ReadU16LE(composite + kCompositeCountAt);
  if (count == 0) return kCompositeTableAt;
  const uint8_t* last = CompositeChildAt(composite, count - 1);
  const uint32_t size = RecordByteSize(store, last);
  return size == 0 ? 0 : static_cast<uint32_t>(last - composite) + size;
}

// The attached chain lies behind the children: the record ends where it
// starts, so no orphaned chain bytes stay inside its length. Then the words
// naming the chain and the subtype are cleared.
void DetachComposite(HFDM store, uint8_t* composite) {
  const uint16_t chain = ReadU16LE(composite + kCompositeAttachedOffsetAt);
  const uint16_t length = ReadU16LE(composite + kLengthAt);
  const uint32_t childrenEnd = ChildrenEnd(store, composite);
  // The length is cut only when the chain starts at or behind the last child and inside the
  // record. With children ending at 300 and a length of 380, a chain at 300 shortens the record to
  // 300; an offset of 120 would cut into the children and leaves the length alone.
  if (chain != 0 && childrenEnd != 0 && chain >= childrenEnd && chain < length) {
    PutU16LE(composite + kLengthAt, chain);
  }
  PutU16LE(composite + kCompositeAttachedOffsetAt, 0);
  PutU16LE(composite + kCompositeAttachedSizeAt, 0);
  PutU16LE(composite + kCompositeAttachedKeysAt, 0);
  composite[kCompositeSubtypeAt] = kPlainGroup;
}

// A part starts as the source's head without children.
void StartEmptyPart(CCompositeFigure* part, const uint8_t* head) {
  uint8_t* r = part->GetRecord();
  // The copied head still carries the source's count and length. Unless both are rewritten, the
  // part would claim children it does not hold.
  std::memcpy(r, head, kNewCompositeBytes);
  PutU16LE(r + kCompositeCountAt, 0);
  PutU16LE(r + kLengthAt, kNewCompositeBytes);
}

// The geometry bounds of a record; false when the store cannot bound it.
bool GeometryBounds(IFigureDocument* document, const uint8_t* record, FDMRECT* out) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!record || !FdmGetFigureBounds(StoreOf(document), record, bounds, 0)) return false;
  *out = {ReadI32LE(bounds + FDM_BOUNDS_LEFT), ReadI32LE(bounds + FDM_BOUNDS_TOP),
          ReadI32LE(bounds + FDM_BOUNDS_RIGHT), ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  return true;
}

bool Within(const FDMRECT& box, const FDMRECT& area) {
  return box.left >= area.left && box.right <= area.right && box.top >= area.top &&
         box.bottom <= area.bottom;
}

}  // namespace

bool IsEnclosed(IFigureDocument* document, const uint8_t* record, const FDMRECT& area) {
  FDMRECT box;
  return GeometryBounds(document, record, &box) && Within(box, area);
}

bool SortWholeByBounds(IFigureDocument* document, const uint8_t* record, CCompositeFigure* inside,
                       CCompositeFigure* outside, const FDMRECT& area, int16_t mode) {
  FDMRECT box;
  if (!GeometryBounds(document, record, &box)) return false;
  // A record that only partly overlaps the area is not enclosed and therefore counts as outside.
  const bool enclosed = Within(box, area);
  if (enclosed ? !KeepsInside(mode) : !KeepsOutside(mode)) return true;
  CCompositeFigure* target = enclosed ? inside : outside;
  return target && AppendCompositeChild(StoreOf(document), target->GetRecord(), record,
                                        ChildPlacement{.forced = true});
}

int16_t TestWholeInside(IFigureDocument* document, CCompositeFigure* source,
                        CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT& area,
                        int16_t mode) {
  if (!source || (KeepsInside(mode) && !inside) || (KeepsOutside(mode) && !outside)) {
    return kCompositeCutFailed;
  }
  const HFDM store = StoreOf(document);
  uint8_t* record = source->GetRecord();
  if (FdmHitRect(store, record, &area, FDM_HIT_INSIDE)) {
    if (KeepsInside(mode) && !inside->SetRecord(record)) return kCompositeCutFailed;
    if (KeepsOutside(mode)) outside->ResetRecord();
    return kCompositeWhollyInside;
  }
  // This test has to come before DetachComposite, which clears the subtype it reads.
  if (record[kCompositeSubtypeAt] == kMeasureLine) {
    if (KeepsInside(mode)) inside->ResetRecord();
    if (!KeepsOutside(mode)) return kCompositeWhollyOutside;
    return outside->SetRecord(record) ? kCompositeWhollyOutside : kCompositeCutFailed;
  }
  // This changes the source itself, and the child loop of CutComposite then reads the detached
  // record.
  DetachComposite(store, record);
  return kCompositeDivided;
}

int16_t CutComposite(IFigureDocument* document, CCompositeFigure* source, CCompositeFigure* inside,
                     CCompositeFigure* outside, const FDMRECT& area, int16_t mode) {
  if (!document || !source || (KeepsInside(mode) && !inside) || (KeepsOutside(mode) && !outside)) {
    return kCompositeCutFailed;
  }
  // A part the mode does not ask for still receives the empty head.
  std::unique_ptr<CCompositeFigure> unasked;
  // At most one side can be missing here: the check above has refused a null for a side the mode
  // asks for, and each mode asks for at least one.
  if (!inside || !outside) {
    unasked = std::make_unique<CCompositeFigure>();
    unasked->SetDocument(document);
    (inside ? outside : inside) = unasked.get();
  }
  // The blocks are saved before TestWholeInside because that step may cut the chain off. With the
  // inside part alone wanted nothing is saved, and a divided source ends without its blocks.
  const uint32_t saved = KeepsOutside(mode) ? source->SaveAttachedBlocks() : 0;
  const int16_t first = TestWholeInside(document, source, inside, outside, area, mode);
  if (first != kCompositeDivided) {
    source->FreeWorkBuffer();
    return first;
  }
  auto fail = [&] {
    source->FreeWorkBuffer();
    return kCompositeCutFailed;
  };
  const uint8_t* record = source->GetRecord();
  // Both parts take the head after the source was detached, so neither names a chain or a special
  // subtype.
  StartEmptyPart(inside, record);
  if (!outside->SetRecord(inside->GetRecord())) return fail();
  const int count = ReadU16LE(record + kCompositeCountAt);
  for (int i = 0; i < count; ++i) {
    const uint8_t* child = CompositeChildAt(record, i);
    if (static_cast<int>(RecordKindOf(child)) >= kFirstWholeKind) {
      if (!SortWholeByBounds(document, child, inside, outside, area, mode)) return fail();
      continue;
    }
    const std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document, child);
    if (!figure || !figure->SplitInto(inside, outside, &area, mode)) return fail();
  }
  int16_t result = kCompositeCutFailed;
  if (KeepsOutside(mode)) {
    // The blocks go back into the source's record only; the two parts stay without them.
    if (saved > 0 && !source->RestoreAttachedBlocks()) return fail();
    result = ChildCountOf(*outside) == 0 ? kCompositeWhollyInside : kCompositeDivided;
  }
  // An inside part with children answers 1 even when the outside part is empty. An empty inside
  // part answers -1, except that 2 stands when the outside part was asked for and is empty as
  // well. When only the outside is wanted, the result set above is final.
  if (KeepsInside(mode)) {
    if (ChildCountOf(*inside) > 0) {
      result = kCompositeDivided;
    } else if (result != kCompositeWhollyInside) {
      result = kCompositeWhollyOutside;
    }
  }
  return result;
}

bool CCompositeFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                                 const FDMRECT* area, int16_t mode) {
  if (!area || (KeepsInside(mode) && !inside) || (KeepsOutside(mode) && !outside)) return false;
  // The parts are cut into composites of their own and join the given ones
  // as one child each, so a nested group stays a group on each side and
  // the pieces the given composites already hold stay there.
  const auto ownInside = std::make_unique<CCompositeFigure>();
  const auto ownOutside = std::make_unique<CCompositeFigure>();
  ownInside->SetDocument(Document());
  ownOutside->SetDocument(Document());
  if (CutComposite(Document(), this, ownInside.get(), ownOutside.get(), *area, mode) ==
      kCompositeCutFailed) {
    return false;
  }
  const HFDM store = StoreOf(Document());
  const std::pair<CCompositeFigure*, CCompositeFigure*> sides[] = {{ownInside.get(), inside},
                                                                   {ownOutside.get(), outside}};
  for (const auto& [part, target] : sides) {
    // The child counts decide here, not the kind of answer from CutComposite, so a group lying
    // wholly on one side adds a child to that side only. If the second append fails, the child
    // added to the first side stays there.
    if (!target || ChildCountOf(*part) == 0) continue;
    if (!AppendCompositeChild(store, target->GetRecord(), part->GetRecord(),
                              ChildPlacement{.forced = true})) {
      return false;
    }
  }
  return true;
}

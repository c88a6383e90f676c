/*
 * Edits and queries one composite record: a head, a table, the children and, behind them, attached
 * blocks such as the group name and the special-figure parameters. Adding, inserting and removing
 * children goes through ChangeChildren, which takes the blocks out, lets the children move, puts
 * the blocks back and undoes the lot on failure. Attribute queries walk the children and merge
 * their answers until two disagree. The special-figure methods rest on the parameters block; once
 * that is dropped, the composite becomes a plain group or gives way to its only child. FillInfo
 * and ApplyInfo exchange the same data with a CShapeInfo.
 */
#include "figures/CompositeFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "figures/SpecialFigureTextRelayout.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::FigureKind;
using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

IMPLEMENT_DYNAMIC(CCompositeFigure, CFigureObject)

namespace {

// Attached-block flags (u16 at 18): any of bits 0-3 means group
// information; bit 1 block 2, bit 4 block 5.
constexpr uint16_t kGroupInfoFlags = 0x000F;
constexpr uint16_t kGroupInfoBlockFlag = AttachedKeyBit(kGroupInfoKey);
constexpr uint16_t kParametersBlockFlag = AttachedKeyBit(kParametersKey);
constexpr int kGroupInfoSizeHead = kAttachedEntryHeadBytes;
constexpr int kSpecialKindAt = 0;
constexpr int kSpecialAngleAt = 4;
constexpr int kAttachedBlock1Bytes = kGroupNameBytes;
constexpr uint16_t kChildHiddenFlag = kFlagGeneratedPart;
// Special kinds whose reference point the special-figure object answers.
constexpr int kFirstSelfPlacedSpecialKind = 23;
constexpr int kLastSelfPlacedSpecialKind = 27;
// Mode values of DropSpecialFigureParameters that drop every special
// figure's parameters, turned or not.
constexpr int16_t kDropAlwaysModes[] = {0, 2};
constexpr double kPlacementScaleOne = 1024.0;
constexpr double kStoreUnitsPerDegree = 64.0;

// Placement records: offset x and y, scale x and y, angle.
constexpr int kPlacementOffsetXAt = 10;
constexpr int kPlacementOffsetYAt = 14;
constexpr int kPlacementScaleXAt = 18;
constexpr int kPlacementScaleYAt = 20;
constexpr int kPlacementAngleAt = 22;
// A placement scale of 1024 is 100 %: percent = scale x 25 / 256.
constexpr int kPercentPerPlacementScale = 25;
constexpr int kPlacementScaleUnits = 256;
// The text scaling mode in which the two axes scale apart.
constexpr int kAxesApartScaling = 2;
// The page's top-left corner in document coordinates.
constexpr int32_t kPageOriginUnits = -16384;

// Both ends belong to the range.
struct KindRange {
  uint16_t first;
  uint16_t last;
};
constexpr KindRange kSpecialKindsSetA[] = {{1, 4}, {6, 7}, {17, 22}, {30, 43}};
constexpr uint16_t kAxisAngles[] = {0, shared::kQuarterTurn, shared::kHalfTurn,
                                    shared::kThreeQuarterTurn};

int CompositeChildKind(const uint8_t* record) {
  return record[kKindWordAt] & shared::kFigureKindMask;
}
bool IsCompositeRecord(const uint8_t* record) {
  return CompositeChildKind(record) == static_cast<int>(FigureKind::Composite);
}
uint16_t CompositeLength(const uint8_t* record) { return ReadU16LE(record + kLengthAt); }
uint16_t AttachedTotal(const uint8_t* record) {
  return ReadU16LE(record + kCompositeAttachedSizeAt);
}
uint16_t AttachedFlags(const uint8_t* record) {
  return ReadU16LE(record + kCompositeAttachedKeysAt);
}
// Size and key flags must both be set. ChangeChildren looks at the size alone, so it notices a
// chain that has bytes but no flags.
bool HasAttachedBlocks(const uint8_t* record) {
  return AttachedTotal(record) != 0 && AttachedFlags(record) != 0;
}

bool IsOutlineKind(int kind) {
  return kind == static_cast<int>(FigureKind::Circle) ||
         kind == static_cast<int>(FigureKind::Polyline) ||
         kind == static_cast<int>(FigureKind::FreeCurve) ||
         kind == static_cast<int>(FigureKind::Bezier);
}

// Kinds whose line attributes a group merges: all but points, point sets
// and the kinds after the composite.
bool CarriesMergedLine(int kind) {
  return kind != static_cast<int>(FigureKind::Point) &&
         kind != static_cast<int>(FigureKind::PointSet) &&
         kind <= static_cast<int>(FigureKind::Composite);
}

// Kinds 1-4 and 6-10: figures drawn with a line of their own or, for
// fills, of their outlines.
bool HasLineChildKind(int kind) {
  return (kind >= static_cast<int>(FigureKind::Line) &&
          kind <= static_cast<int>(FigureKind::Circle)) ||
         (kind >= static_cast<int>(FigureKind::Polyline) &&
          kind <= static_cast<int>(FigureKind::Fill));
}

// Fills and composites tell their line attributes through their figure
// objects.
bool AnswersThroughObject(int kind) {
  return kind == static_cast<int>(FigureKind::Fill) ||
         kind == static_cast<int>(FigureKind::Composite);
}

FDMMATRIX Identity() {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  return m;
}

// The shift sits in the third column, so a point (x, y) goes to (x + dx, y + dy).
FDMMATRIX Translation(double dx, double dy) {
  FDMMATRIX m = Identity();
  m.m02 = dx;
  m.m12 = dy;
  return m;
}

}  // namespace

// A new object already holds an initialised composite record, so children can be added without a
// further call.
CCompositeFigure::CCompositeFigure() { ResetRecord(); }
CCompositeFigure::~CCompositeFigure() = default;

void CCompositeFigure::ResetRecord() { InitCompositeRecord(GetRecord()); }

HFDM CCompositeFigure::FigureStore() const {
  return Document() ? Document()->FigureStore() : nullptr;
}

int16_t CCompositeFigure::ChildCount() const {
  return static_cast<int16_t>(ReadU16LE(GetRecord() + kCompositeCountAt));
}

// The pointer leads into the record itself and the index is not checked here. Adding, inserting or
// removing a child can move the others, so fetch the pointer again after such a change.
uint8_t* CCompositeFigure::GetChild(int16_t index) { return CompositeChildAt(GetRecord(), index); }

// The caller's buffer must have room for the whole child. A child whose size cannot be measured is
// refused before a byte is written.
bool CCompositeFigure::CopyChild(int16_t index, uint8_t* out) {
  if (!out || index < 0 || index >= ChildCount()) return false;
  const uint8_t* child = GetChild(index);
  const uint32_t size = RecordByteSize(FigureStore(), child);
  if (size == 0) return false;
  std::copy_n(child, size, out);
  return true;
}

bool CCompositeFigure::ExtractChild(int16_t index, uint8_t* out) {
  return ExtractCompositeChild(FigureStore(), GetRecord(), index, out) != 0;
}

// Runs one change of the child list as a transaction. The change gets the record without its
// attached blocks and answers whether it worked; on any false answer from it or from a later step,
// the old bytes are copied back and the work buffer is freed.
template <typename Change>
bool CCompositeFigure::ChangeChildren(Change change, bool refresh) {
  uint8_t* record = GetRecord();
  const HFDM store = FigureStore();
  // The copy covers the record's present length, which includes the attached blocks, so refusing
  // restores them together with the children.
  const std::vector<uint8_t> before(record, record + CompositeLength(record));
  FreeWorkBuffer();
  auto refuse = [&] {
    FreeWorkBuffer();
    std::copy(before.begin(), before.end(), record);
    return false;
  };
  // Blocks that cannot be saved (a chain without its key flags) refuse.
  const bool withBlocks = AttachedTotal(record) != 0;
  if (withBlocks) {
    if (SaveAttachedBlocks() == 0) return refuse();
    // The blocks have to leave the record before the children move, because they lie behind the
    // last child. Setting a key to null with size 0 removes its block.
    for (int key = kFirstAttachedKey; key <= kLastAttachedKey; ++key) {
      if (!FdmSetFigureData(store, record, key, nullptr, 0)) return refuse();
    }
  }
  if (!change(record)) return refuse();
  // The blocks return only after the change, when the children have their final end. A block that
  // cannot be written back undoes the change as well.
  if (withBlocks && !RestoreAttachedBlocks()) return refuse();
  if (refresh && !RefreshCompositeBounds(store, record)) return refuse();
  return true;
}

bool CCompositeFigure::AddChild(const uint8_t* record, int force, int hidden, int refresh) {
  const HFDM store = FigureStore();
  if (!CanTakeCompositeChild(store, GetRecord(), record, force != 0, false)) return false;
  // Both switches are exact tests: a value of hidden or refresh other than 1 counts as off.
  const uint16_t firstWord = hidden == 1 ? kGeneratedChildFirstWord : kChildFirstWord;
  return ChangeChildren(
      [&](uint8_t* composite) {
        // The present count as index puts the record behind the last child.
        return SpliceCompositeChild(store, composite, ChildCount(), record, firstWord);
      },
      refresh == 1);
}

// Works on a bare target record and, unlike AddChild, neither takes attached blocks out first nor
// restores the old bytes on failure. A force other than 0 lifts the limit on the count but not the
// one on the bytes.
bool CCompositeFigure::AppendChildTo(HFDM store, uint8_t* target, const uint8_t* record,
                                     int force) {
  if (!target || !record || !IsCompositeRecord(target)) return false;
  const int count = ReadU16LE(target + kCompositeCountAt);
  if (!force && count >= static_cast<int>(shared::kMaxCompositeChildren)) return false;
  const uint32_t size = RecordByteSize(store, record);
  // An odd child is followed by its pad byte.
  const uint32_t room = size + (size & 1);
  // A record that cannot be measured has size 0 and is refused here. An odd one is counted with
  // its pad byte, so 51 bytes need room for 52.
  if (size == 0 || room + CompositeLength(target) + 2 > shared::kMaxCompositeBytes) return false;
  return SpliceCompositeChild(store, target, count, record, std::nullopt) &&
         RefreshCompositeBounds(store, target);
}

// An index at or past the count appends instead of inserting, so a caller can pass a large index
// to mean the end.
bool CCompositeFigure::InsertChild(int16_t index, uint8_t* record, int force) {
  if (!record || index < 0) return false;
  const HFDM store = FigureStore();
  if (!CanTakeCompositeChild(store, GetRecord(), record, force != 0, true)) return false;
  const bool done =
      index >= ChildCount()
          ? AddChild(record, 0, 0, 1)
          : ChangeChildren(
                [&](uint8_t* composite) {
                  return SpliceCompositeChild(store, composite, index, record, kChildFirstWord);
                },
                true);
  // On success the caller's own record is changed too: its first word becomes the one the child
  // was stored with.
  if (done) PutU16LE(record, kChildFirstWord);
  return done;
}

bool CCompositeFigure::RemoveChild(int16_t index) {
  if (index < 0 || index >= ChildCount()) return false;
  const HFDM store = FigureStore();
  return ChangeChildren(
      [&](uint8_t* composite) { return CutCompositeChild(store, composite, index); }, true);
}

// Overwrites the child in place, without the detour through ChangeChildren. That works only
// because kind and byte size must match: the other children and the attached blocks stay where
// they are, and just the bounds need a refresh. The child's first word is replaced along with the
// rest.
bool CCompositeFigure::ReplaceChild(int16_t index, const uint8_t* record) {
  if (!record || index < 0 || index >= ChildCount()) return false;
  const HFDM store = FigureStore();
  uint8_t* child = GetChild(index);
  const uint32_t size = RecordByteSize(store, record);
  if (CompositeChildKind(child) != CompositeChildKind(record) ||
      size != RecordByteSize(store, child)) {
    return false;
  }
  std::copy_n(record, size, child);
  return RefreshCompositeBounds(store, GetRecord());
}

// Writes the children as figures of their own from firstIndex on. Hidden children and those that
// cannot be extracted are passed over and use up no index. With five children, one of them hidden,
// and firstIndex 10, the figures go to 10 to 13 and the answer is still 5, the number of children.
int CCompositeFigure::WriteChildrenToStore(int page, int16_t firstIndex, int keepOwnPlanes) {
  const HFDM store = FigureStore();
  const uint8_t* record = GetRecord();
  std::vector<uint8_t> child(shared::kMaxCompositeBytes);
  int index = firstIndex;
  const int count = ChildCount();
  for (int i = 0; i < count; ++i) {
    if (!ExtractCompositeChild(store, record, i, child.data(), keepOwnPlanes == 0)) continue;
    if (ReadU16LE(CompositeChildAt(record, i)) & kChildHiddenFlag) continue;
    if (!Document()->InsertFigure(page, index++, child.data())) {
      Document()->RaiseLastStoreError();
    }
  }
  return count;
}

// A composite of another subtype has nothing to drop and answers true. Children added by force can
// exceed the normal limit, and such a measure line is refused.
bool CCompositeFigure::DropMeasureLineData() {
  if (GetRecord()[kCompositeSubtypeAt] != kMeasureLine) return true;
  if (ChildCount() > static_cast<int16_t>(shared::kMaxCompositeChildren)) return false;
  return MeasureLineToPlainGroup(FigureStore(), GetRecord());
}

// Copies the blocks into the work buffer and leaves the record as it is. What an earlier call
// saved is discarded first. An answer of 0 means that nothing was saved.
uint32_t CCompositeFigure::SaveAttachedBlocks() {
  FreeWorkBuffer();
  const uint8_t* record = GetRecord();
  if (!IsCompositeRecord(record) || !HasAttachedBlocks(record)) return 0;
  FigureRecordTool tool(FigureStore());
  return static_cast<uint32_t>(tool.ReadTextBlocks(record, &workBuffer_));
}

// An empty buffer means there is nothing to put back and counts as success. The buffer is freed
// even when the write fails, so the call cannot simply be repeated.
bool CCompositeFigure::RestoreAttachedBlocks() {
  if (workBuffer_.empty()) return true;
  FigureRecordTool tool(FigureStore());
  const bool written = tool.WriteTextBlocks(GetRecord(), &workBuffer_) != 0;
  FreeWorkBuffer();
  return written;
}

uint32_t CCompositeFigure::GetGroupInfoSize() const {
  const uint8_t* record = GetRecord();
  if (!(AttachedFlags(record) & kGroupInfoBlockFlag)) return 0;
  // A call without a buffer asks for the size only; a negative answer is reported as 0.
  const int size = FdmGetFigureData(FigureStore(), record, kGroupInfoKey, nullptr, 0);
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

bool CCompositeFigure::SetAttachedBlock1(const uint8_t data[16]) {
  return FdmSetFigureData(FigureStore(), GetRecord(), kGroupNameKey, data, kAttachedBlock1Bytes) !=
         0;
}

int CCompositeFigure::CopyAttachedBlocks(const uint8_t* source, uint16_t keyMask) {
  if (!source || !IsCompositeRecord(source) || AttachedTotal(source) == 0) return 0;
  // The qualifier is needed, because the plain name would find this member function. The answer is
  // 0 on each path and tells nothing about the outcome.
  figures::CopyAttachedBlocks(FigureStore(), GetRecord(), source, keyMask);
  return 0;
}

bool CCompositeFigure::IsSpecialFigure() const {
  return IsSpecialFigureWithParameters(GetRecord());
}

// The kind comes from the parameters block, so the subtype alone is not enough: the key flag must
// be set and the block must hold at least the two bytes of the kind.
uint16_t CCompositeFigure::GetSpecialFigureKind() const {
  if (!IsSpecialFigure() || !(AttachedFlags(GetRecord()) & kParametersBlockFlag)) {
    return kNoSpecialFigureKind;
  }
  uint8_t block[kMaxParametersBytes] = {};
  const int size =
      FdmGetFigureData(FigureStore(), GetRecord(), kParametersKey, block, sizeof block);
  if (size < kSpecialKindAt + 2) return kNoSpecialFigureKind;
  return ReadU16LE(block + kSpecialKindAt);
}

int32_t CCompositeFigure::GetSpecialFigureAngle() const {
  if (!IsSpecialFigure()) return kNoSpecialFigureAngle;
  // The buffer starts as zeros and the size read is not checked, so a block too short to reach the
  // angle gives angle 0, which IsRotatedOffAxis takes as unturned.
  uint8_t block[kMaxParametersBytes] = {};
  FdmGetFigureData(FigureStore(), GetRecord(), kParametersKey, block, sizeof block);
  return ReadI32LE(block + kSpecialAngleAt);
}

// The angle is compared exactly with the four axis values, so one unit beside a quarter turn is
// already off the axes, and so is a negative angle.
bool CCompositeFigure::IsRotatedOffAxis() const {
  if (!IsSpecialFigure()) return false;
  const int32_t angle = GetSpecialFigureAngle();
  return std::none_of(std::begin(kAxisAngles), std::end(kAxisAngles),
                      [angle](uint16_t axis) { return angle == axis; });
}

// Removes the block but leaves the subtype byte alone; callers such as DropSpecialFigureParameters
// set it afterwards. A composite without attached blocks answers false.
bool CCompositeFigure::RemoveSpecialFigureParameters() {
  const uint8_t* record = GetRecord();
  if (!IsCompositeRecord(record) || !HasAttachedBlocks(record)) return false;
  return FdmSetFigureData(FigureStore(), GetRecord(), kParametersKey, nullptr, 0) != 0;
}

// The gaps matter: kinds 5 and 8 to 16 are not in the set, while 17 is.
bool CCompositeFigure::IsSpecialKindInSetA() const {
  const uint16_t kind = GetSpecialFigureKind();
  return std::any_of(std::begin(kSpecialKindsSetA), std::end(kSpecialKindsSetA),
                     [kind](KindRange range) { return kind >= range.first && kind <= range.last; });
}

// Looks at the direct children only. A nested composite is passed over, even when it holds lines
// itself.
int16_t CCompositeFigure::FindFirstLineChild() const {
  const uint8_t* record = GetRecord();
  if (!IsCompositeRecord(record)) return -1;
  for (int16_t i = 0; i < ChildCount(); ++i) {
    if (HasLineChildKind(CompositeChildKind(CompositeChildAt(record, i)))) return i;
  }
  return -1;
}

int16_t CCompositeFigure::FindFirstFillChild() const {
  const uint8_t* record = GetRecord();
  for (int16_t i = 0; i < ChildCount(); ++i) {
    if (CompositeChildKind(CompositeChildAt(record, i)) == static_cast<int>(FigureKind::Fill))
      return i;
  }
  return -1;
}

// Outline figures count as one fill type and fills bring their own, so a circle beside a fill of
// another type is mixed. Other kinds are skipped; if none counts, the answer is kNoFillChild. A
// fill that is itself mixed ends the search at once.
int CCompositeFigure::GetCommonFillType(const uint8_t* record) {
  if (!record || !IsCompositeRecord(record)) return kMixedFillTypes;
  int common = kNoFillChild;
  const int count = ReadU16LE(record + kCompositeCountAt);
  for (int i = 0; i < count; ++i) {
    const uint8_t* child = CompositeChildAt(record, i);
    const int kind = CompositeChildKind(child);
    int type;
    if (IsOutlineKind(kind)) {
      type = kOutlineFillType;
    } else if (kind == static_cast<int>(FigureKind::Fill)) {
      type = GetFillType(child);
    } else {
      continue;
    }
    if (type == kMixedFillTypes || (common != kNoFillChild && type != common)) {
      return kMixedFillTypes;
    }
    common = type;
  }
  return common;
}

int CCompositeFigure::GetGroupObjectType(const uint8_t* record) {
  return GroupObjectType(record[kCompositeSubtypeAt]);
}

// Centres the inner rectangle in the outer one by size alone; their positions play no part. An
// inner 100 x 40 in an outer 200 x 100 gives the reference (50, 30) and the far corner (150, 70).
// An inner rectangle larger than the outer one gives negative references.
void CCompositeFigure::SetReferenceFromRects(const FDMRECT* inner, const FDMRECT* outer) {
  if (!inner || !outer) return;
  const int32_t innerWidth = inner->right - inner->left;
  const int32_t innerHeight = inner->bottom - inner->top;
  const int32_t x = ((outer->right - outer->left) - innerWidth) / 2;
  const int32_t y = ((outer->bottom - outer->top) - innerHeight) / 2;
  uint8_t* record = GetRecord();
  PutI32LE(record + kCompositeReferenceXAt, x);
  PutI32LE(record + kCompositeReferenceYAt, y);
  PutI32LE(record + kCompositeWidthAt, x + innerWidth);
  PutI32LE(record + kCompositeHeightAt, y + innerHeight);
}

// Each pointer is optional, and a null one leaves its pair of fields unchanged.
void CCompositeFigure::SetReferenceFields(const FDMPOINT* reference, const FDMPOINT* size) {
  uint8_t* record = GetRecord();
  if (reference) {
    PutI32LE(record + kCompositeReferenceXAt, reference->x);
    PutI32LE(record + kCompositeReferenceYAt, reference->y);
  }
  if (size) {
    PutI32LE(record + kCompositeWidthAt, size->x);
    PutI32LE(record + kCompositeHeightAt, size->y);
  }
}

// Merges the line attributes of the children into border. False means that a child could not be
// read; border and present may then already hold the result of the children before it. Without any
// child that has a line, the answer is true with present 0.
bool CCompositeFigure::GetBorder(CBorder* border, int* present) {
  if (present) *present = 0;
  if (!border) return false;
  const uint8_t* record = GetRecord();
  // A unit group answers with the first child that reports a line and does not look at the rest.
  const bool firstOnly = record[kCompositeSubtypeAt] == kUnitGroup;
  CBorder child;
  bool counted = false;
  for (int i = 0; i < ChildCount(); ++i) {
    const uint8_t* childRecord = CompositeChildAt(record, i);
    const int kind = CompositeChildKind(childRecord);
    if (!CarriesMergedLine(kind)) continue;
    // The child starts from what has been merged so far, so a field its reader leaves alone keeps
    // that value and brings in no difference.
    child.CopyFrom(*border);
    int childPresent = 0;
    if (AnswersThroughObject(kind)) {
      std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), childRecord);
      if (!figure || !figure->GetBorder(&child, &childPresent)) return false;
    } else if (!ReadLineAttributes(childRecord, &child, &childPresent)) {
      return false;
    }
    if (!childPresent) continue;
    if (present) *present = 1;
    // The first child that counts replaces the caller's values outright, so they do not take part
    // in the merge. A false answer from MergeWith ends the walk.
    if (!counted) border->CopyFrom(child);
    counted = true;
    if (!border->MergeWith(child) || firstOnly) break;
  }
  return true;
}

bool CCompositeFigure::GetDotAppearance(DotAttributes* dots, int* present) {
  if (present) *present = 0;
  if (!dots) return false;
  const uint8_t* record = GetRecord();
  bool counted = false;
  for (int i = 0; i < ChildCount(); ++i) {
    const uint8_t* childRecord = CompositeChildAt(record, i);
    // Kinds without dots of their own are skipped, nested composites included if HasOwnDots does
    // not name them. The merge then follows the pattern of GetBorder.
    if (!HasOwnDots(CompositeChildKind(childRecord))) continue;
    DotAttributes child = *dots;
    int childPresent = 0;
    if (!ReadDotAttributes(childRecord, &child, &childPresent)) return false;
    if (present) *present = 1;
    if (!counted) *dots = child;
    counted = true;
    if (!MergeDotAttributes(dots, child)) break;
  }
  return true;
}

// Outline children are handled here without a figure object, while fills are asked through theirs.
// Other kinds, nested composites among them, do not take part.
bool CCompositeFigure::GetInterior(CInterior* interior, int* present) {
  if (present) *present = 0;
  if (!interior) return false;
  const uint8_t* record = GetRecord();
  bool counted = false;
  for (int i = 0; i < ChildCount(); ++i) {
    const uint8_t* childRecord = CompositeChildAt(record, i);
    const int kind = CompositeChildKind(childRecord);
    if (IsOutlineKind(kind)) {
      if (present) *present = 1;
      if (!counted) {
        interior->m_interiorType = kOutlineFillType;
        counted = true;
      } else if (interior->m_interiorType != kOutlineFillType) {
        // An outline after a fill of another type leaves no common type. Further children could
        // not bring one back, so the walk stops.
        interior->m_interiorType = CInterior::kNotSet;
        break;
      }
    } else if (kind == static_cast<int>(FigureKind::Fill)) {
      std::unique_ptr<CFigureObject> fill = CreateFigureObjectFromRecord(Document(), childRecord);
      CInterior child;
      child.CopyFrom(*interior);
      int childPresent = 0;
      if (!fill || !fill->GetInterior(&child, &childPresent)) return false;
      if (childPresent && present) *present = 1;
      if (!counted) interior->CopyFrom(child);
      counted = true;
      if (!interior->MergeWith(child)) break;
    }
  }
  return true;
}

// Hands out the four corners of the stored bounds in the order top left, top right, bottom right,
// bottom left. The array belongs to this object: the next call overwrites it and the caller must
// not free it.
bool CCompositeFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const uint8_t* bounds = GetRecord() + kCompositeBoundsAt;
  const int32_t left = ReadI32LE(bounds);
  const int32_t top = ReadI32LE(bounds + 4);
  const int32_t right = ReadI32LE(bounds + 8);
  const int32_t bottom = ReadI32LE(bounds + 12);
  corners_[0] = {left, top};
  corners_[1] = {right, top};
  corners_[2] = {right, bottom};
  corners_[3] = {left, bottom};
  *points = corners_;
  *count = 4;
  return true;
}

bool CCompositeFigure::GetReferencePoint(FDMPOINT* out) {
  if (!out) return false;
  const uint8_t* record = GetRecord();
  const uint16_t special = GetSpecialFigureKind();
  const bool selfPlaced =
      special >= kFirstSelfPlacedSpecialKind && special <= kLastSelfPlacedSpecialKind;
  for (int i = 0; i < ChildCount(); ++i) {
    // Not built yet: waits for the figure objects of the special figures
    // that place themselves; the search ends as for any object that cannot
    // be made.
    if (selfPlaced) return false;
    std::unique_ptr<CFigureObject> figure =
        CreateFigureObjectFromRecord(Document(), CompositeChildAt(record, i));
    if (!figure) return false;
    if (figure->GetReferencePoint(out)) return true;
  }
  return false;
}

void CCompositeFigure::GetVertexDirections(const CSelectionItem* item, FDMPOINT* position,
                                           double* toPrevious, double* toNext) {
  // The base class answers first, so its result stands when the item names no valid child.
  CFigureObject::GetVertexDirections(item, position, toPrevious, toNext);
  const CSelectionItem* child = item ? item->FirstChild() : nullptr;
  if (!child || child->GetNumber() < 0 || child->GetNumber() >= ChildCount()) return;
  // The child's item is passed down with its figure, so a composite inside this one goes on with
  // the next level of the selection in the same way.
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(Document(), GetChild(child->GetNumber()));
  if (figure) figure->GetVertexDirections(child, position, toPrevious, toNext);
}

// The vertex is first added to a figure object made from the child, and the resulting record is
// then fitted back into the composite. Both the record and the selection item have to agree at the
// end, which is why the item is saved before either step.
bool CCompositeFigure::InsertVertex(FDMPOINT at, CSelectionItem* item) {
  CSelectionItem* child = item ? item->FirstChild() : nullptr;
  if (!child || child->GetNumber() < 0 || child->GetNumber() >= ChildCount()) return false;
  const int16_t index = child->GetNumber();
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), GetChild(index));
  if (!figure) return false;
  // Whatever refuses the vertex after the child's item took it (the child's
  // own container or this composite), the item is put back as it was.
  CSelectionItem before;
  before.TakeContentOf(*child);
  ChildResize resized = ChildResize::kRefused;
  try {
    if (figure->InsertVertex(at, child)) {
      resized = ResizeCompositeChild(FigureStore(), GetRecord(), index, figure->GetRecord());
    }
  } catch (...) {
    child->TakeContentOf(before);
    throw;
  }
  // If the child itself refused the vertex, the result still has its starting value kRefused. Only
  // a child that has grown too long raises a document error; other refusals just answer false.
  if (resized == ChildResize::kDone) return true;
  child->TakeContentOf(before);
  if (resized == ChildResize::kTooLong) ThrowDocumentError(kCompositeTooLargeError);
  return false;
}

// Builds one matrix that moves the reference point to the origin, scales, turns and moves back by
// the reference plus the offset. With bounds left at 1000, reference 200, scale 512, offset 100
// and no angle, a point at x = 1400 goes to 200, then 100, then 1300. Offset 0, scale 1024 and
// angle 0 leave the figure where it is.
int CCompositeFigure::ApplyPlacement(const uint8_t* placement) {
  if (!placement) return 0;
  const uint8_t* record = GetRecord();
  const double referenceX =
      ReadI32LE(record + kCompositeBoundsAt) + ReadI32LE(record + kCompositeReferenceXAt);
  const double referenceY =
      ReadI32LE(record + kCompositeBoundsAt + 4) + ReadI32LE(record + kCompositeReferenceYAt);
  FDMMATRIX matrix = Translation(-referenceX, -referenceY);

  FDMMATRIX scaling = Identity();
  scaling.m00 = scaling.scaleX = ReadU16LE(placement + kPlacementScaleXAt) / kPlacementScaleOne;
  scaling.m11 = scaling.scaleY = ReadU16LE(placement + kPlacementScaleYAt) / kPlacementScaleOne;
  FdmMatrixMultiply(&scaling, &matrix);

  // The angle counts 64 units to a degree, so 5760 is a quarter turn. Turning comes after scaling,
  // so that the two scales act along the figure's unturned axes.
  const uint16_t angle = ReadU16LE(placement + kPlacementAngleAt);
  const double radians = angle * std::numbers::pi / (180.0 * kStoreUnitsPerDegree);
  FDMMATRIX rotation = Identity();
  rotation.m00 = rotation.m11 = std::cos(radians);
  rotation.m01 = -std::sin(radians);
  rotation.m10 = std::sin(radians);
  rotation.rotation = angle / kStoreUnitsPerDegree;
  FdmMatrixMultiply(&rotation, &matrix);

  FDMMATRIX back = Translation(ReadI32LE(placement + kPlacementOffsetXAt) + referenceX,
                               ReadI32LE(placement + kPlacementOffsetYAt) + referenceY);
  FdmMatrixMultiply(&back, &matrix);
  return FdmTransformFigure(FigureStore(), GetRecord(), &matrix);
}

// The division drops the fraction: a scale of 512 gives 50 and 1000 gives 97. Unless the axes
// scale apart, the first value is the smaller of the two, so scales of 1024 and 512 give 50 and 50
// instead of 100 and 50.
CCompositeFigure::TextPercentages CCompositeFigure::PlacementTextPercentages(
    const uint8_t* placement, int textScalingMode) {
  const int x =
      ReadU16LE(placement + kPlacementScaleXAt) * kPercentPerPlacementScale / kPlacementScaleUnits;
  const int y =
      ReadU16LE(placement + kPlacementScaleYAt) * kPercentPerPlacementScale / kPlacementScaleUnits;
  return {textScalingMode == kAxesApartScaling ? x : std::min(x, y), y};
}

int CCompositeFigure::ApplyPlacementEx(const uint8_t* placement) {
  if (!placement || !Document()) return 0;
  std::unique_ptr<SpecialFigureTextRelayout> relayout = Document()->StartTextRelayout();
  if (!relayout) return 0;
  // The text part is looked up before the figure is transformed, so a composite without one is
  // refused unchanged.
  const int part = relayout->FindTextPart(GetRecord());
  if (part == SpecialFigureTextRelayout::kNoTextPart) return 0;
  if (!ApplyPlacement(placement)) return 0;
  const uint8_t* bounds = GetRecord() + kCompositeBoundsAt;
  // The corner is read after the transform and counted from the page's corner: a left bound of
  // -16000 is passed as 384. A refusal here answers 0 although the figure has already been
  // transformed.
  if (!relayout->TakeTopLeft(ReadI32LE(bounds) - kPageOriginUnits,
                             ReadI32LE(bounds + 4) - kPageOriginUnits)) {
    return 0;
  }
  if (part == SpecialFigureTextRelayout::kCompositeTextPart) {
    const TextPercentages percent =
        PlacementTextPercentages(placement, Document()->GetTextScalingMode());
    relayout->RelayoutText(percent.percent, percent.percentY);
  }
  return 1;
}

// Modes 0 and 2 drop the parameters at any angle; another mode drops them only from a figure
// turned off the axes. A composite that is no special figure has none to drop.
bool CCompositeFigure::DropsSpecialParameters(int16_t mode) const {
  const bool dropAlways = std::find(std::begin(kDropAlwaysModes), std::end(kDropAlwaysModes),
                                    mode) != std::end(kDropAlwaysModes);
  return IsSpecialFigure() && (dropAlways || IsRotatedOffAxis());
}

bool CCompositeFigure::DropSpecialFigureParameters(int16_t mode, int unwrap) {
  if (!DropsSpecialParameters(mode)) return true;
  if (!RemoveSpecialFigureParameters()) return false;
  uint8_t* record = GetRecord();
  // The parameters must be gone before this test, since their own bytes would keep the attached
  // total above 0. After unwrapping, the record is the former child and no longer a composite, so
  // the subtype byte must not be written any more.
  if (AttachedTotal(record) == 0 && ChildCount() == 1 && unwrap) return UnwrapSingleChild();
  record[kCompositeSubtypeAt] = kPlainGroup;
  return true;
}

bool CCompositeFigure::DropSpecialFigureParametersForPointEdit(CSelectionItem* item, int16_t mode) {
  if (!DropsSpecialParameters(mode)) return true;
  if (!RemoveSpecialFigureParameters()) return false;
  uint8_t* record = GetRecord();
  // Unlike DropSpecialFigureParameters, a failed unwrapping is no error here: the record then
  // becomes a plain group.
  if (AttachedTotal(record) == 0 && ChildCount() == 1 && UnwrapSingleChild()) {
    const CSelectionItem* child = item ? item->FindChild(0) : nullptr;
    // The composite level has disappeared, so the selection item takes over the content of its
    // child 0; otherwise it would lead one level too deep.
    if (child) item->TakeContentOf(*child);
    return true;
  }
  record[kCompositeSubtypeAt] = kPlainGroup;
  return true;
}

bool CCompositeFigure::UnwrapSingleChild() {
  return figures::UnwrapSingleChild(FigureStore(), GetRecord());
}

void CCompositeFigure::FillGroupInfo(CShapeInfo* info) {
  const uint8_t* record = GetRecord();
  const uint16_t flags = AttachedFlags(record);
  info->m_groupInfo = (flags & kGroupInfoFlags) != 0 ? 1 : 0;
  info->m_groupObjectType = static_cast<int16_t>(GetGroupObjectType(record));
  // The size includes the head of the block's entry and is given only when the block itself is
  // attached. m_groupInfo can therefore be 1 while the size is 0.
  info->m_groupInfoSize = (flags & kGroupInfoBlockFlag)
                              ? static_cast<int32_t>(GetGroupInfoSize()) + kGroupInfoSizeHead
                              : 0;
}

int CCompositeFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    // The record is refreshed before the group's fields are read from it.
    FdmRefreshFigure(FigureStore(), GetRecord(), 0);
    FillGroupInfo(info);
    info->m_groupFigCount = ChildCount();
  }
  if (part == kInfoAll || part == kInfoAttributes) Document()->TakeSelectedGroupTexts();
  return 1;
}

// Compares the snapshot with the document's present info and transforms the figure only if the
// geometry differs. The group texts are written in either case.
bool CCompositeFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  if (HasGeometryChanged(snapshot, current) && !ApplyGeometry(snapshot, current)) return false;
  Document()->WriteGroupTexts(GetRecord());
  // Mode 1 takes the parameters only from a figure turned off the axes, so an upright one stays a
  // special figure after a resize. This comes after the group texts, because unwrapping can
  // replace the composite by its single child.
  if (snapshot.m_width != current.m_width || snapshot.m_height != current.m_height) {
    DropSpecialFigureParameters(1, 1);
  }
  FdmRefreshFigure(FigureStore(), GetRecord(), 0);
  return true;
}

int CCompositeFigure::FillReferenceOriginInfo(CShapeInfo* info, int16_t part) {
  if (!info) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    const uint8_t* record = GetRecord();
    info->m_referOrgLeft = GetLeft();
    info->m_referOrgTop = GetTop();
    info->m_referOrgWidth = GetWidth();
    info->m_referOrgHeight = GetHeight();
    info->m_referOrgDataSize = GetRecordSize();
    const int32_t referenceX = ReadI32LE(record + kCompositeReferenceXAt);
    const int32_t referenceY = ReadI32LE(record + kCompositeReferenceYAt);
    const int32_t width = ReadI32LE(record + kCompositeWidthAt);
    const int32_t height = ReadI32LE(record + kCompositeHeightAt);
    const IFigureDocument* document = Document();
    // On a reversed axis the reference is counted from the opposite side: with a width of 1000 and
    // a reference of 300, 700 is converted to user units.
    info->m_referOrgCenterX =
        document->LengthToUser(document->IsXAxisReversed() ? width - referenceX : referenceX);
    info->m_referOrgCenterY =
        document->LengthToUser(document->IsYAxisReversed() ? height - referenceY : referenceY);
    info->m_referOrgFigCount = ChildCount();
    FillGroupInfo(info);
  }
  if (part == kInfoAll || part == kInfoAttributes) Document()->TakeSelectedGroupTexts();
  return 1;
}

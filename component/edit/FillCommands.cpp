// Fills made from the selected closed outlines, and the outline state the
// mouse modes and the blend ask of a record.
#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/ShapeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FillFigure.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

using shared::FigureKind;
using Record = std::vector<uint8_t>;

namespace {

using namespace command_records;

// Polyline trace bits in the style word. After masking, a polyline counts as closed when exactly
// one of them is set: 0x0400 or 0x0800. With neither (0) or both (0x0C00) it counts as open.
constexpr uint16_t kTraceMask = 0x0C00;
constexpr uint16_t kTraceClosedA = 0x0400;
constexpr uint16_t kTraceClosedB = 0x0800;
// The fill attributes used when the document has none set.
constexpr int16_t kDefaultFillStyle = 2;
constexpr uint32_t kDefaultFillColour = 0xFFFFFF;
constexpr uint32_t kDefaultFillBackground = 0;

// Tests the kind alone; whether such a figure is open or closed is GetOutlineState's answer. Lines
// are not among these kinds, so a fill is not built from them.
bool IsOutlineKind(int kind) {
  return kind == KindCode(FigureKind::Circle) || kind == KindCode(FigureKind::Polyline) ||
         kind == KindCode(FigureKind::Bezier);
}

// The outlines a record gives a fill: itself, or a fill's outlines.
std::vector<Record> OutlinesOf(HFDM store, const Record& record) {
  std::vector<Record> outlines;
  if (RecordKind(record.data()) != KindCode(FigureKind::Fill)) {
    outlines.push_back(record);
    return outlines;
  }
  // A fill is taken apart into its outlines, so that the new fill gets them side by side with the
  // others and not a fill nested in it.
  for (int i = 0; i < ContainerChildCount(record.data()); ++i) {
    Record outline;
    if (CopyContainerChild(store, record.data(), i, &outline)) outlines.push_back(outline);
  }
  return outlines;
}

}  // namespace

// Classifies one record and calls itself for the child of a container. insideFill tells that the
// direct parent is a fill, where an arc counts as closed whatever its sweep. A null or locked
// record is no outline, and that holds for a locked child too.
int GetOutlineState(HFDM store, const uint8_t* record, int insideFill) {
  if (!record || IsLockedRecord(record)) return kNotAnOutline;
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Line:
      return kOpenOutline;
    case FigureKind::Circle: {
      // Both words widen to int, so the difference does not wrap. Only a difference of exactly
      // kFullArc makes a circle closed outside a fill.
      const int turn = shared::ReadU16LE(record + figures::kArcEndAt) -
                       shared::ReadU16LE(record + figures::kArcStartAt);
      return insideFill || turn == figures::kFullArc ? kClosedOutline : kOpenOutline;
    }
    case FigureKind::Polyline: {
      const uint16_t trace = style & kTraceMask;
      return trace == kTraceClosedA || trace == kTraceClosedB ? kClosedOutline : kOpenOutline;
    }
    case FigureKind::Bezier:
      return (style & figures::kBezierClosed) ? kClosedOutline : kOpenOutline;
    case FigureKind::Fill:
    case FigureKind::Composite: {
      // A container has a state only through a single child; with none or several there is no one
      // outline to report.
      if (ContainerChildCount(record) != 1) return kNotAnOutline;
      std::vector<uint8_t> child;
      if (!CopyContainerChild(store, record, 0, &child)) return kNotAnOutline;
      const bool fill = RecordKind(record) == KindCode(FigureKind::Fill);
      return GetOutlineState(store, child.data(), fill ? 1 : 0);
    }
    default:
      return kNotAnOutline;
  }
}

// Builds the fill in a temporary figure object: the first outline sets it up, the others are added
// in order, then the interior is applied. The record is copied to out because the object is gone
// after the return. On false, out is unchanged.
bool CMakeFillCommand::BuildFill(const std::vector<Record>& outlines, const CInterior& interior,
                                 Record* out) const {
  std::unique_ptr<CFigureObject> made =
      CreateFigureObject(GetDocument(), KindCode(FigureKind::Fill), 0, 0);
  // The cast also gives null when the factory made nothing, so one test covers both cases.
  auto* fill = dynamic_cast<CFillFigure*>(made.get());
  if (!fill || outlines.empty() || !fill->SetOutline(outlines.front().data())) return false;
  for (size_t i = 1; i < outlines.size(); ++i) {
    if (!fill->AddOutline(outlines[i].data())) return false;
  }
  if (!fill->ApplyInterior(interior)) return false;
  const uint8_t* r = fill->GetRecord();
  out->assign(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  return true;
}

int CMakeFillCommand::Execute(void*) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) ThrowDocumentError(kNoDocumentError);
  HeldObject<CInterior> temporary;
  const CInterior* interior = document->GetInterior();
  // Interior type 0 is treated like a missing interior. The substitute is held outside this block
  // because the interior pointer is used until the last fill is built.
  if (!interior || interior->m_interiorType == 0) {
    temporary.reset(CreateInteriorObject(document));
    temporary->m_interiorType = CInterior::kPatternInterior;
    temporary->m_fillStyle = kDefaultFillStyle;
    temporary->Pattern().m_color = kDefaultFillColour;
    temporary->Pattern().m_backgroundColor = kDefaultFillBackground;
    interior = temporary.get();
  }
  if (!document->OnBeforeModifyFigure()) return 0;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();

  // Outline figures (in selection order) and composites.
  std::vector<int> outlineFigures;
  std::vector<Record> outlines;
  std::vector<int> composites;
  for (const auto& item : target->Items()) {
    const int n = item->GetNumber();
    Record record;
    if (n < 0 || !ReadWholeFigure(document, pageSet, page, n, &record)) return 0;
    const int kind = RecordKind(record.data());
    if (kind == KindCode(FigureKind::Composite)) {
      // A special figure drawn as one plain outline counts as that outline.
      const uint8_t* first =
          ContainerChildCount(record.data()) > 0 ? CompositeChildAt(record.data(), 0) : nullptr;
      // The outline child stands in for the composite from here on, but the number kept is the
      // composite's own, so a combined run deletes the whole composite.
      if (figures::GetCompositeFigureType(store, record.data()) != 0 && first &&
          RecordKind(first) <= KindCode(FigureKind::Fill)) {
        Record child;
        if (!CopyContainerChild(store, record.data(), 0, &child)) return 0;
        record = child;
      } else {
        composites.push_back(n);
        continue;
      }
    }
    // Figures of other kinds enter neither list and stay on the page as they are.
    if (!IsOutlineKind(RecordKind(record.data())) &&
        RecordKind(record.data()) != KindCode(FigureKind::Fill)) {
      continue;
    }
    outlineFigures.push_back(n);
    for (Record& outline : OutlinesOf(store, record)) outlines.push_back(std::move(outline));
  }

  std::vector<int> made;
  Record fill;
  // Outlines are counted, not figures: one selected fill with two outlines is enough to combine,
  // while a lone circle is not.
  const bool combine = outlines.size() > 1;
  if (combine) {
    if (!BuildFill(outlines, *interior, &fill)) return 0;
    Record first;
    if (!ReadWholeFigure(document, pageSet, page, outlineFigures.front(), &first)) return 0;
    fill[figures::kPlaneAt] = first[figures::kPlaneAt];
    // The fill is appended before the outlines are deleted, so the numbers gathered above still
    // hold for the composites read below.
    if (!document->AppendFigureTo(&pageSet, page, fill.data())) document->RaiseLastStoreError();
    made.push_back(document->GetFigureCount(page) - 1);
  }
  // Each composite, from the last: its outline children become one fill.
  for (auto it = composites.rbegin(); it != composites.rend(); ++it) {
    Record record;
    if (!ReadWholeFigure(document, pageSet, page, *it, &record)) return 0;
    std::vector<Record> childOutlines;
    Record rest(shared::kMaxCompositeBytes, 0);
    std::copy(record.begin(), record.end(), rest.begin());
    const int count = ContainerChildCount(record.data());
    // Children are read from the unchanged record and removed from rest. Going from the last to
    // the first keeps the lower indexes equal in both: after child 2 is removed, child 0 is still
    // child 0. Inserting at the front restores the original order of the outlines.
    for (int i = count - 1; i >= 0; --i) {
      const int kind = RecordKind(CompositeChildAt(record.data(), i));
      if (!IsOutlineKind(kind) && kind != KindCode(FigureKind::Fill)) continue;
      Record child;
      if (!CopyContainerChild(store, record.data(), i, &child)) return 0;
      std::vector<Record> own = OutlinesOf(store, child);
      childOutlines.insert(childOutlines.begin(), own.begin(), own.end());
      if (!figures::RemoveCompositeChild(store, rest.data(), i)) return 0;
    }
    // With fewer than two outlines the edited copy is dropped and the composite on the page stays
    // untouched.
    if (childOutlines.size() < 2) continue;
    Record childFill;
    if (!BuildFill(childOutlines, *interior, &childFill)) return 0;
    if (shared::ReadU16LE(rest.data() + figures::kLengthAt) + childFill.size() + 2 >
        figures::kMaxInsertedCompositeBytes) {
      ThrowDocumentError(figures::kCompositeTooLargeError);
    }
    if (!figures::AppendCompositeChild(store, rest.data(), childFill.data())) {
      ThrowDocumentError(figures::kCompositeTooLargeError);
    }
    if (!document->ReplaceFigureIn(&pageSet, page, *it, rest.data())) {
      document->RaiseLastStoreError();
    }
    made.push_back(*it);
  }
  // An empty list means that nothing was appended or replaced, so the page is still unchanged
  // here.
  if (made.empty()) ThrowDocumentError(kNothingMadeError);
  if (combine) {
    // The outlines go; the numbers behind them move down.
    std::vector<int16_t> gone(outlineFigures.begin(), outlineFigures.end());
    std::sort(gone.begin(), gone.end());
    if (!document->DeleteFigureListFrom(&pageSet, page, gone)) document->RaiseLastStoreError();
    for (int& n : made) {
      // Each result moves down by the number of deleted figures before it. With ten figures,
      // outlines 2 and 5 and a composite 7, the fill was appended as 10 and becomes 8, and the
      // composite becomes 5.
      n -= static_cast<int>(std::count_if(gone.begin(), gone.end(), [&](int g) { return g < n; }));
    }
  }
  target->RemoveAll();
  // The combined fill was noted first and the composites from the last, so sorting puts the new
  // selection in page order.
  std::sort(made.begin(), made.end());
  for (int n : made) target->AddFigure(n, kItemAtTail, 1);
  return 1;
}

/*
 * Derives a set of command states from the current selection and sends each to the document as a
 * posted or cancelled update code. Most conditions are plain tests on the selection manager's
 * counts per figure kind; a few ask about point editing or the selection's region. Three need the
 * figures' records, which ScanRecordRows reads in a single walk. Nothing is kept between calls, so
 * each call works out the conditions afresh.
 */
#include "edit/SelectionGrayout.h"

#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecordReader.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;
namespace counter = selection_counter;
namespace code = selection_grayout;

namespace {

using namespace command_records;

bool IsKind(const uint8_t* record, FigureKind kind) { return RecordKind(record) == KindCode(kind); }

// Row 27's figure: unprotected, and a line, ellipse, polyline or Bezier
// curve, or a fill or composite whose only outline or child is one.
bool IsLineLike(HFDM store, const uint8_t* record) {
  if (IsLockedRecord(record)) return false;
  if (IsKind(record, FigureKind::Line) || IsKind(record, FigureKind::Circle) ||
      IsKind(record, FigureKind::Polyline) || IsKind(record, FigureKind::Bezier)) {
    return true;
  }
  // The rule applies again to the single child, protection included: a composite holding one fill
  // with one unprotected ellipse qualifies, while a composite of two lines or one with a locked
  // child does not. A child that cannot be copied makes the answer false.
  if (!IsContainerRecord(record) || ContainerChildCount(record) != 1) return false;
  std::vector<uint8_t> child;
  return CopyContainerChild(store, record, 0, &child) && IsLineLike(store, child.data());
}

// A composite whose figure macro (attached block 3) is a non-empty text.
bool CarriesFigureMacro(HFDM store, const uint8_t* record) {
  if (!IsKind(record, FigureKind::Composite)) return false;
  // The first call passes no buffer and only asks for the length; the second fetches the text. The
  // buffer starts as zeros, so it reads as empty if nothing is written.
  const int length = FdmGetFigureData(store, record, figures::kFigureMacroKey, nullptr, 0);
  if (length <= 0) return false;
  std::vector<uint8_t> text(static_cast<size_t>(length));
  FdmGetFigureData(store, record, figures::kFigureMacroKey, text.data(), length);
  return text[0] != 0;
}

// The answers of the three rows that look at every selected figure's
// record: whether every figure is line-like (row 27, for two figures or
// more), whether one has an editable outline, and whether one carries a
// figure macro (itself or, for a reference figure, its source). One walk
// reads each record once for all three and ends when all are settled; a
// record that cannot be read settles every open answer as false.
struct RecordRows {
  bool allLineLike = false;
  bool anyGuideFigure = false;
  bool anyFigureMacro = false;
};

RecordRows ScanRecordRows(CDravDoc* document, const CSelection& selection) {
  HFDM store = document->GetStore();
  RecordRows rows;
  bool lineLikeOpen = selection.GetCount() > 1;
  bool guideOpen = true;
  bool macroOpen = true;
  // This answer starts true and the first figure that fails settles it, while the other two start
  // false and the first hit settles them. For a single figure it starts false and is never tested.
  rows.allLineLike = lineLikeOpen;
  CSelectionRecordReader reader(selection);
  std::vector<uint8_t> referred;
  for (const auto& item : selection.Items()) {
    if (!lineLikeOpen && !guideOpen && !macroOpen) break;
    const uint8_t* record = reader.Read(item->GetNumber());
    if (!record) {
      if (lineLikeOpen) rows.allLineLike = false;
      break;
    }
    if (lineLikeOpen && !IsLineLike(store, record)) {
      rows.allLineLike = false;
      lineLikeOpen = false;
    }
    if (guideOpen && HasEditableOutline(store, record)) {
      rows.anyGuideFigure = true;
      guideOpen = false;
    }
    if (macroOpen) {
      if (CarriesFigureMacro(store, record)) {
        rows.anyFigureMacro = true;
        macroOpen = false;
      } else if (IsKind(record, FigureKind::Reference)) {
        const int source = shared::ReadU16LE(record + figures::kReferenceSourceAt);
        referred.assign(shared::kMaxCompositeBytes, 0);
        if (document->ReadFigure(kReferredPage, source, referred.data(),
                                 static_cast<int>(referred.size()), FDM_PART_WHOLE) != 1) {
          // An unreadable source closes only the macro question, as false, and later figures are
          // not asked about macros. The other two answers go on, since they depend on the figure's
          // own record.
          macroOpen = false;
        } else if (CarriesFigureMacro(store, referred.data())) {
          rows.anyFigureMacro = true;
          macroOpen = false;
        }
      }
    }
  }
  return rows;
}

}  // namespace

void UpdateSelectionGrayout(CDravDoc* document) {
  if (!document) return;
  CSelectionManager* manager = document->GetSelectionManager();
  if (!manager) return;
  constexpr int slot = CSelectionManager::kCurrentSlot;
  CSelection* selection = manager->GetSelection(slot);
  const int n = selection ? manager->GetSelectionCount(slot) : 0;
  // From here on a non-null selection means at least one figure, which the dereferences below rely
  // on behind their tests of any.
  if (n <= 0) selection = nullptr;
  const bool any = selection != nullptr;
  // Without a selection each count is 0, so rows of the form "count <= 0" are posted then, while
  // rows that begin with "any &&" are cancelled.
  auto k = [&](int index) { return any ? manager->CountKind(slot, index) : 0; };
  auto set = [&](uint32_t update, bool post) {
    if (post) {
      document->PostUpdateCode(update);
    } else {
      document->CancelUpdateCode(update);
    }
  };
  // With 5 figures selected and 2 locked this is 3, which posts kSeveralUnprotected; with all 5
  // locked it is 0, which posts kAllProtected.
  const int unprotected = n - k(counter::kLocked);
  const bool imageFrame = k(counter::kImageFrames) > 0 || k(counter::kLargeImageFrames) > 0;

  set(code::kOneUnprotected, any && unprotected == 1);
  set(code::kOneImageFrame, any && unprotected == 1 && imageFrame);
  set(code::kSeveralUnprotected, any && unprotected > 1);
  set(code::kAllProtected, any && n == k(counter::kLocked));
  set(code::kNothingSelected, !any);
  set(code::kNoProtected, k(counter::kLocked) <= 0);
  set(code::kNoComposite, k(counter::kComposites) <= 0);
  set(code::kNoSeveralParts, k(counter::kGroups) <= 0);
  set(code::kNoReference, k(counter::kReferences) <= 0);
  set(code::kNotOneImageFrame,
      !(n == 1 && (k(counter::kLargeImageFrames) == 1 || k(counter::kImageFrames) == 1)));
  set(code::kImageOrPasteFrame,
      !any || k(counter::kImageFrames) != 0 || k(counter::kPasteFrames) != 0);
  const int lines = k(counter::kLines);
  const int polylines = k(counter::kPolylines);
  const int ellipses = k(counter::kEllipses);
  const int beziers = k(counter::kBeziers);
  const int fills = k(counter::kFills);
  // In the kFewerThanTwoOutlines row a single composite is enough to cancel the code, although the
  // sum is then only 1. Lines do not enter that sum, so two selected lines still post it.
  const int composites = k(counter::kComposites);
  set(code::kNoPointFigure,
      polylines <= 0 && beziers <= 0 && k(counter::kPointSets) <= 0 && fills <= 0);
  set(code::kNoOutlineOrGroup, lines <= 0 && polylines <= 0 && ellipses <= 0 && beziers <= 0 &&
                                   fills <= 0 && composites <= 0);
  set(code::kNoCurve, lines <= 0 && polylines <= 0 && ellipses <= 0 && beziers <= 0);
  set(code::kNoCurveOrComposite,
      lines <= 0 && polylines <= 0 && ellipses <= 0 && beziers <= 0 && composites <= 0);
  set(code::kNoOpenableCurve,
      lines <= 0 && polylines <= 0 && beziers <= 0 && fills <= 0 && composites <= 0);
  set(code::kFewerThanTwoOutlines,
      polylines + ellipses + beziers + fills + composites <= 1 && composites == 0);
  set(code::kNoRoomForPoints, !any || selection->CanTakeMorePoints() != kPointsBelowLimit);
  // Outside point editing both Bezier codes are posted without asking the manager about selected
  // points.
  const bool pointEditing = manager->GetFeedbackState() == CSelectionManager::kPointEditingState;
  set(code::kNoBezierPoints, !(any && pointEditing && manager->HasSelectedBezierPoints()));
  set(code::kNoBezierRun, !(any && pointEditing && manager->HasSelectedBezierRun()));
  set(code::kNotExactlyOne, n != 1);
  set(code::kNoDrawnFigure, any && k(counter::kPoints) <= 0 && k(counter::kPointSets) <= 0 &&
                                k(counter::kLineLike) <= 0 && fills <= 0 &&
                                k(counter::kGroups) <= 0 && composites <= 0);
  set(code::kSeveralTextFrames, any && k(counter::kSimpleTextFrames) > 1);
  // The scan reads figure records, so it runs only with a selection. Otherwise all three answers
  // stay false, which posts the codes for no macro, not all line-like and no guide figure.
  const RecordRows rows = any ? ScanRecordRows(document, *selection) : RecordRows{};
  set(code::kNoFigureMacro, !any || !rows.anyFigureMacro);
  bool flat = false;
  if (any) {
    const FDMRECT region = manager->GetSelectionRegion(slot);
    // A region without width or without height is flat, such as one with left and right both at
    // 100. Without a selection the code is cancelled.
    flat = region.left == region.right || region.top == region.bottom;
  }
  set(code::kFlatRegion, flat);
  set(code::kNoLineExtent, any && k(counter::kWithLineExtent) == 0);
  set(code::kNoExtent, any && k(counter::kWithExtent) == 0);
  set(code::kNotAllLineLike, !(any && rows.allLineLike));
  set(code::kNoGuideFigure, !any || !rows.anyGuideFigure);
}

void RestoreReplaceEditGrayout(CDravDoc* document) {
  if (!document || !document->GetActiveView()) return;
  // In any other input mode the code is left as it stands, unlike the rows above, where a
  // condition that fails cancels its code.
  if (document->GetInputModeType() == selection_grayout::kReplaceEditMode) {
    document->PostUpdateCode(selection_grayout::kReplaceEditing);
  }
}

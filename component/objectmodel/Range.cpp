/*
 * Lets macros inspect and change the document's current selection. Handlers in range_members check
 * the document, then read the current slot of the selection manager, or the figure records behind
 * it, to answer questions about the selected figures. AddItem and Release prepare a change in the
 * working slot and commit it at the end, so a failure on the way leaves the current selection as
 * it was. Blending, effects, plane and line width run as edit commands through the selection
 * manager. RangeTables maps the macro names to the handlers and is what the CRange constructor
 * hands to m_xScript.
 */
#include "objectmodel/Range.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "edit/AttributeCommands.h"
#include "edit/BlendCommand.h"
#include "objectmodel/attributes/Border.h"
#include "edit/ChangePlaneCommand.h"
#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "edit/EffectCommands.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/SetupRecords.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/FigureKind.h"
#include "shared/ScriptString.h"
#include "win/Text.h"
#include "view/EditPane.h"

namespace range_members {

using namespace shared;

// Raised for a page or figure number outside the document, and for adding to a selection from
// another page.
constexpr DocumentErrorCode kRangeInvalidArgument = 0x2020BE9;
// Raised for an array argument of the wrong shape, as opposed to wrong numbers in it.
constexpr DocumentErrorCode kRangeWrongType = 0x2020CF7;
constexpr DocumentErrorCode kRangeCommandFailed = 0x2020BC2;
constexpr int kRangeCurrent = CSelectionManager::kCurrentSlot;
// Scratch slot: Release, AddItem and MacroTextOf overwrite it, so nothing may be kept there
// between calls.
constexpr int kRangeWorking = CSelectionManager::kWorkingSlot;
// The empty rectangle's edges, in document coordinates.
constexpr int32_t kRangeEmptyEdge = -16384;
// Selection methods: region (2), the second region method (4), pick (9).
constexpr int16_t kRangeRegionMethod = 2;
constexpr int16_t kRangeSecondMethod = 4;
constexpr int16_t kRangePickMethod = 9;
// Classification codes of the selection manager's per-kind counts.
constexpr int kRangeLastCode = 64;
constexpr int kRangeTextFrames = 36;
constexpr int kRangePoints = 12;
constexpr int kRangePointSets = 14;
// A composite's byte that tells whether it carries macros.
constexpr int kRangeMacroPresentAt = 18;
// The most of a figure record the walks read.
constexpr int kRangeRecordBytes = 28000;

// Raises 0x20209B9 for a range without a selection manager.
CSelectionManager& RequireSelection(CRange& range) {
  CSelectionManager* selection = range.GetSelectionManager();
  if (!selection) ThrowDocumentError(kErrNotConnected);
  return *selection;
}

// A missing selection manager counts as an empty selection here; handlers that must raise call
// RequireSelection first.
int CurrentCount(CRange& range) {
  CSelectionManager* selection = range.GetSelectionManager();
  return selection ? selection->GetSelectionCount(kRangeCurrent) : 0;
}

// The figure numbers of a slot in its order.
std::vector<int> SlotFigures(CSelectionManager& selection, int slot) {
  // The numbers are 0-based and copied out, so a caller can change the slot while going through
  // them. A slot without a selection gives an empty list.
  std::vector<int> numbers;
  if (CSelection* s = selection.GetSelection(slot)) {
    for (const auto& item : s->Items()) numbers.push_back(item->GetNumber());
  }
  return numbers;
}

// The records of the current selection in selection order.
std::vector<std::vector<uint8_t>> CurrentRecords(CRange& range) {
  std::vector<std::vector<uint8_t>> records;
  CSelectionManager* selection = range.GetSelectionManager();
  CSelection* current = selection ? selection->GetSelection(kRangeCurrent) : nullptr;
  if (!current) return records;
  for (const auto& item : current->Items()) {
    std::vector<uint8_t> record;
    // A record that cannot be read is left out, so the result can be shorter than the selection
    // count.
    if (current->ReadRecord(item->GetNumber(), &record)) records.push_back(std::move(record));
  }
  return records;
}

FigureKind KindOf(const uint8_t* record) { return figures::RecordKindOf(record); }

// Shows the selection feedback again when it goes out of scope, also when
// an exception passes.
class FeedbackHidden {
 public:
  // Create it after the argument checks and before the first change to a slot; the selection
  // manager must outlive it.
  explicit FeedbackHidden(CSelectionManager& selection) : selection_(selection) {
    selection_.HideSelection();
  }
  ~FeedbackHidden() { selection_.UpdateSelectionDisplay(); }
  // A copy would show the feedback a second time, and possibly while changes are still going on.
  FeedbackHidden(const FeedbackHidden&) = delete;
  FeedbackHidden& operator=(const FeedbackHidden&) = delete;

 private:
  CSelectionManager& selection_;
};

// The page slot of a macro page argument: missing gives the document's
// current page; 0x2020BE9 outside the document's slots.
int16_t PageSlotOf(CDravDoc& document, ArgFrame* frame, uint32_t index) {
  const int backPages = document.GetBackPageCount();
  // Macro numbers are shifted by the background page count to get slots: with 2 background pages,
  // page 3 is slot 5 and page -1 is slot 1. The document's current page number is taken as a slot
  // already, so it gets no shift.
  const int slot = frame->GetArg(index).IsMissing() ? document.GetCurrentPageNumber()
                                                    : frame->GetShortArg(index) + backPages;
  // Slot 0 is refused although it exists for reading: MacroTextOf finds the masters of reference
  // figures there. With 2 background pages, macro page -2 would land on it.
  if (slot <= 0 || slot > document.GetPageCount() + backPages) {
    ThrowDocumentError(kRangeInvalidArgument);
  }
  return static_cast<int16_t>(slot);
}

// An added-to selection must stay on its page.
void RequireSamePage(CSelectionManager& selection, int16_t slot) {
  // An empty selection has no page to keep to, so any slot is accepted then.
  if (selection.GetSelectionCount(kRangeCurrent) > 0 &&
      selection.GetSelectionPage(kRangeCurrent) != slot) {
    ThrowDocumentError(kRangeInvalidArgument);
  }
}

// The integer elements of an array argument: 0x2020CF7 for an argument that
// is no array or an element that is no short or long integer.
std::vector<int32_t> IntegerElements(ArgFrame* frame, uint32_t index) {
  // The copy serves to look at the argument's type before a record reader is built on it.
  OwnedScriptValue copy;
  frame->CopyArg(index, copy);
  if (copy.Type() != ScriptType::Record) ThrowDocumentError(kRangeWrongType);
  const setup_records::RecordReader record(frame, index);
  std::vector<int32_t> values;
  for (size_t i = 0; i < record.Count(); ++i) {
    const ScriptType type = record.At(i).Type();
    // Numbers of other types are refused, not rounded: an element 2.0 raises. An empty array is
    // accepted and gives an empty list.
    if (type != ScriptType::Short && type != ScriptType::Long) ThrowDocumentError(kRangeWrongType);
    values.push_back(record.At(i).ToLong());
  }
  return values;
}

void GetCount(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  RequireSelection(range);
  result->SetShort(static_cast<int16_t>(CurrentCount(range)));
}

void GetPage(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  // The selection's page is a slot; taking off the background pages gives the macro number. With 3
  // background pages, slot 4 is page 1.
  result->SetShort(static_cast<int16_t>(selection.GetSelectionPage(kRangeCurrent) -
                                        range.m_pDocument->GetBackPageCount()));
}

enum class Edge { kLeft, kTop, kRight, kBottom, kCenterX, kCenterY };

// Converts one edge of a rectangle from document coordinates to the user's units. Centres are
// worked out in document coordinates first and converted once.
double UserEdge(const CDravDoc& document, const FDMRECT& rect, Edge edge) {
  switch (edge) {
    case Edge::kLeft:
      return document.ToUserXReal(rect.left);
    case Edge::kTop:
      return document.ToUserYReal(rect.top);
    case Edge::kRight:
      return document.ToUserXReal(rect.right);
    case Edge::kBottom:
      return document.ToUserYReal(rect.bottom);
    case Edge::kCenterX:
      // The sum is made in 64 bits because two large edges can exceed 32 bits: 2000000000 +
      // 2000000000 does not fit, while their half does. Odd sums are cut toward zero.
      return document.ToUserXReal(static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2));
    case Edge::kCenterY:
      return document.ToUserYReal(static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2));
  }
  return 0;
}

enum class Area { kPick, kRegion, kDataRegion };

// One handler is generated for each area and edge that RangeTables names; the area decides at
// compile time which rectangle is asked for.
template <Area A, Edge E>
void GetEdge(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  // With nothing selected this rectangle is kept, and its edges still go through the unit
  // conversion. Its centre is the same point, since (-16384 - 16384) / 2 is -16384.
  FDMRECT rect{kRangeEmptyEdge, kRangeEmptyEdge, kRangeEmptyEdge, kRangeEmptyEdge};
  if (selection.GetSelectionCount(kRangeCurrent) > 0) {
    if constexpr (A == Area::kPick) rect = selection.GetSlotPickRect(kRangeCurrent);
    if constexpr (A == Area::kRegion) rect = selection.GetSelectionRegion(kRangeCurrent);
    if constexpr (A == Area::kDataRegion) rect = selection.GetSelectionDataRegion(kRangeCurrent);
  }
  result->SetDouble(UserEdge(*range.m_pDocument, rect, E));
}

void GetSelectMethod(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  // Translates the application's method into the macro numbering: 4 becomes 2, 9 becomes 3, and
  // anything else, the region method 2 included, becomes 1. It mirrors MethodOfMode, so the two
  // should change together.
  switch (range.m_pDocument->GetApp()->GetSelectMethod()) {
    case kRangeSecondMethod:
      result->SetShort(2);
      return;
    case kRangePickMethod:
      result->SetShort(3);
      return;
    default:
      result->SetShort(1);
  }
}

void GetIndexes(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  setup_records::RecordBuilder record(result);
  for (int number : SlotFigures(RequireSelection(range), kRangeCurrent)) {
    // Figures are counted from 1 toward macros, so the result suits AddItem. The order is that of
    // selection, unlike the figure order that Release counts in.
    record.AppendShort(static_cast<int16_t>(number + 1));
  }
}

void AddItem(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  CDravDoc& document = *range.m_pDocument;
  // Page and array are checked in full before any slot is touched, so an error leaves the
  // selection unchanged.
  const int16_t slot = PageSlotOf(document, frame, 0);
  RequireSamePage(selection, slot);
  const std::vector<int32_t> values = IntegerElements(frame, 1);
  // Set early so that an empty array answers true without changing anything.
  result->SetBoolean(true);
  if (values.empty()) return;
  const int count = document.GetFigureCount(slot);
  // Every number is checked before the first one is added: in an array such as 1, 2, 999 on a page
  // of 10 figures, 999 raises and neither 1 nor 2 gets selected.
  for (int32_t value : values) {
    if (value < 1 || value > count) ThrowDocumentError(kRangeInvalidArgument);
  }
  FeedbackHidden hidden(selection);
  // An empty selection may still be tied to another page, so the working slot is started afresh on
  // the requested one; otherwise it continues from a copy of what is selected.
  if (selection.GetSelectionCount(kRangeCurrent) == 0) {
    selection.ResetSlotToPage(kRangeWorking, slot);
  } else if (!selection.CopySlot(kRangeWorking, kRangeCurrent)) {
    result->SetBoolean(false);
    return;
  }
  // Added without a pane context, in the order given, after what is
  // selected already; a figure selected already stays selected.
  for (int32_t value : values) {
    // The toggle would deselect a figure that is selected already, so those are skipped. The test
    // looks at the working slot, so it also catches repeats: 3, 3 selects figure 3 once.
    if (selection.IsFigureSelected(kRangeWorking, slot, value - 1)) continue;
    if (!selection.ToggleFigureNoContext(kRangeWorking, value - 1, kItemAtTail)) {
      // Leaves before the commit, so the current selection keeps its old content.
      result->SetBoolean(false);
      return;
    }
  }
  // Only here does the prepared selection become the current one.
  selection.CommitWorkingSelection(1, 1);
}

// The selection method of AddSelect's mode: 2 the second region method, 3
// a pick, every other mode the region method.
int16_t MethodOfMode(int16_t mode) {
  // RangeTables admits modes 1 to 5, so 1, 4 and 5 end up in the default.
  switch (mode) {
    case 2:
      return kRangeSecondMethod;
    case 3:
      return kRangePickMethod;
    default:
      return kRangeRegionMethod;
  }
}

void AddSelect(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  CDravDoc& document = *range.m_pDocument;
  const bool replace = frame->GetBooleanArg(0);
  const int16_t slot = PageSlotOf(document, frame, 1);
  // A replacing selection may move to another page, an added one may not.
  if (!replace) RequireSamePage(selection, slot);
  FigureRecordTool points(document.GetStore());
  points.Bind(&document);
  const POINT last = document.GetLastInputPoint();
  // A missing first point falls back to the last point entered in the document.
  FDMPOINT first{last.x, last.y};
  // A point argument that is present but cannot be read answers 0 and leaves the selection alone.
  if (!frame->GetArg(2).IsMissing() && !points.ReadPointArgument(frame, 2, &first)) {
    result->SetShort(0);
    return;
  }
  int16_t method = MethodOfMode(frame->GetShortArg(4));
  // Starting from the first point means that a missing second point gives an empty rectangle,
  // which is turned into a pick below.
  FDMPOINT second = first;
  if (method != kRangePickMethod) {
    if (!frame->GetArg(3).IsMissing() && !points.ReadPointArgument(frame, 3, &second)) {
      result->SetShort(0);
      return;
    }
    // Two equal points span no area, so whichever region method was asked for, the figure at the
    // point is picked: (10, 10) to (10, 10) acts like mode 3.
    if (second.x == first.x && second.y == first.y) method = kRangePickMethod;
  }
  // Checked ahead of the block below, so a document without an active pane raises without its
  // feedback being touched.
  if (!document.GetActiveViewPane()) ThrowDocumentError(kRangeCommandFailed);
  {
    // The inner block ends the hiding before the count is read, so the feedback is back by the
    // time the macro gets its answer.
    FeedbackHidden hidden(selection);
    selection.SelectInRect(replace ? 1 : 0, slot, first, second, static_cast<uint32_t>(method));
  }
  result->SetShort(static_cast<int16_t>(selection.GetSelectionCount(kRangeCurrent)));
}

void SelectAll(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  // The pane may be null; it only supplies defaults for missing arguments, and 1 stands in for
  // each when there is no pane.
  CEditPane* pane = range.m_pDocument->GetActiveViewPane();
  const int16_t page =
      frame->GetArg(0).IsMissing() ? (pane ? pane->GetCurrentPage() : 1) : frame->GetShortArg(0);
  // Only the low 16 bits of the planes argument are used.
  const auto planes = static_cast<uint16_t>(
      frame->GetArg(1).IsMissing() ? (pane ? pane->GetSelectPlanes() : 1) : frame->GetLongArg(1));
  result->SetShort(static_cast<int16_t>(selection.SelectAllOnPage(page, planes, 1)));
}

void ClearSelect(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  // Hidden while the slot still holds the figures whose feedback is on display. The current slot
  // is then cleared directly, without the working slot.
  selection.HideSelection();
  selection.ClearSlot(kRangeCurrent);
  result->SetBoolean(true);
}

// Takes figures out of the selection by their position in figure order, not by figure number.
void Release(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CSelectionManager& selection = RequireSelection(range);
  result->SetBoolean(true);
  // With nothing selected the array is not looked at, so even an argument of the wrong type
  // answers true here.
  if (selection.GetSelectionCount(kRangeCurrent) == 0) {
    selection.UpdateSelectionDisplay();
    return;
  }
  const std::vector<int32_t> positions = IntegerElements(frame, 0);
  if (positions.empty()) return;
  FeedbackHidden hidden(selection);
  if (!selection.CopySlot(kRangeWorking, kRangeCurrent)) {
    result->SetBoolean(false);
    return;
  }
  // Sorting the copy gives positions a fixed meaning and leaves the current slot's order alone. If
  // figures 7, 2 and 5 were selected in that order, the sorted slot is 2, 5, 7 and position 2
  // releases figure 5.
  selection.SortSlot(kRangeWorking);
  const std::vector<int> ordered = SlotFigures(selection, kRangeWorking);
  std::vector<int> released;
  for (int32_t position : positions) {
    // Positions outside the selection are ignored, whereas AddItem raises for figure numbers that
    // do not exist.
    if (position >= 1 && position <= static_cast<int32_t>(ordered.size())) {
      released.push_back(ordered[position - 1]);
    }
  }
  // Positions were resolved to figure numbers before the first removal, so removing one figure
  // does not shift the meaning of the others.
  for (int figure : released) {
    if (!selection.RemoveFigure(kRangeWorking, figure)) {
      result->SetBoolean(false);
      return;
    }
  }
  selection.CommitWorkingSelection(1, 1);
}

void GetCountElement(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const int code = frame->GetShortArg(0);
  CSelectionManager* selection = range.GetSelectionManager();
  // Codes outside 0 to 64 answer 0 and are never passed to the selection manager.
  const bool known = selection && code >= 0 && code <= kRangeLastCode;
  result->SetShort(static_cast<int16_t>(known ? selection->CountKind(kRangeCurrent, code) : 0));
}

// Does not check the code's range; callers pass a constant or test it beforehand.
int CountCode(CRange& range, int code) {
  CSelectionManager* selection = range.GetSelectionManager();
  return selection ? selection->CountKind(kRangeCurrent, code) : 0;
}

void IsThereOpenText(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  result->SetBoolean(range.m_pDocument->IsTextEditing());
}

void IsSelectedTextFrame(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const int c = CountCode(range, kRangeTextFrames);
  // Answers 0 for none, 1 for one and 2 for several: a count of 5 becomes 2.
  result->SetLong(c <= 0 ? 0 : std::min(c, 2));
}

void IsSelectedDot(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const int n = CurrentCount(range);
  const int c = CountCode(range, kRangePoints) + CountCode(range, kRangePointSets);
  // Points and point sets must make up the whole selection. Two points and one point set give 3 of
  // 3, so 2; with a line added it is 3 of 4, so 0. The test for 0 is needed because an empty
  // selection would also match, 0 of 0.
  result->SetLong(c != n || n == 0 ? 0 : (n == 1 ? 1 : 2));
}

// Tells how far the selection consists of one kind: 0 for not at all, 1 for a single figure of it,
// 2 when all of several are, 3 when some are. Of four figures, four matches give 2 and one gives
// 3.
void IsSelectedElement(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const int code = frame->GetShortArg(0);
  const int n = CurrentCount(range);
  // An unknown code counts as no match, so the answer stays 0.
  const int c = code >= 0 && code <= kRangeLastCode ? CountCode(range, code) : 0;
  int16_t answer = 0;
  if (c > 0) {
    if (n == 1 && c == 1) answer = 1;
    if (n >= 2) answer = c == n ? 2 : 3;
  }
  result->SetShort(answer);
}

// Which attribute groups a figure takes.
struct AttributePresence {
  bool dots = false;
  bool lines = false;
  bool fills = false;
  // Lets the walks over figures stop as soon as further records could add nothing.
  bool All() const { return dots && lines && fills; }
};

// Flags are only ever switched on, so one presence can be carried through all selected figures.
// Composites are searched through their children, recursively, except for the two subtypes handled
// before the loop.
void AddPresence(const uint8_t* record, AttributePresence* presence) {
  switch (KindOf(record)) {
    case FigureKind::Point:
    case FigureKind::PointSet:
      presence->dots = true;
      return;
    case FigureKind::Line:
      presence->lines = true;
      return;
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
    case FigureKind::Fill:
      presence->lines = true;
      presence->fills = true;
      return;
    case FigureKind::Composite: {
      const uint8_t subtype = record[figures::kCompositeSubtypeAt];
      // A unit group counts as having lines without a look at its children.
      if (subtype == figures::kUnitGroup) {
        presence->lines = true;
        return;
      }
      // A measure line adds none of the three groups, whatever it is built from.
      if (subtype == figures::kMeasureLine) return;
      const int count = ReadU16LE(record + figures::kCompositeCountAt);
      for (int i = 0; i < count && !presence->All(); ++i) {
        // A child that cannot be located is passed over and the search goes on with the next one.
        if (const uint8_t* child = CompositeChildAt(record, i)) {
          AddPresence(child, presence);
        }
      }
      return;
    }
    default:
      return;
  }
}

// The three attribute questions share this walk; the member pointer picks the flag that is
// answered.
template <bool AttributePresence::*Group>
void IsSelectedAttribute(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  AttributePresence presence;
  for (const auto& record : CurrentRecords(range)) {
    AddPresence(record.data(), &presence);
    if (presence.All()) break;
  }
  result->SetLong(presence.*Group ? 1 : 0);
}

// The kind is tested first because the byte at the subtype position has this meaning in composite
// records only.
bool IsMeasureLineRecord(const uint8_t* record) {
  return KindOf(record) == FigureKind::Composite &&
         record[figures::kCompositeSubtypeAt] == figures::kMeasureLine;
}

void IsSelectedMeasureLine(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const HFDM store = range.m_pDocument->GetStore();
  int32_t answer = 0;
  for (const auto& record : CurrentRecords(range)) {
    // Guide posts are stored as measure-line composites as well, so they have to be told apart
    // here. IsSelectedGuidPost uses the opposite test, which means a figure is found by one of the
    // two and not by both.
    if (IsMeasureLineRecord(record.data()) && !figures::IsGuidePostFigure(store, record.data())) {
      answer = 1;
      break;
    }
  }
  result->SetLong(answer);
}

void IsSelectedGuidPost(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const HFDM store = range.m_pDocument->GetStore();
  int32_t found = 0;
  for (const auto& record : CurrentRecords(range)) {
    if (IsMeasureLineRecord(record.data()) && figures::IsGuidePostFigure(store, record.data())) {
      // Counting stops at two, so the answer 2 means two or more.
      if (++found == 2) break;
    }
  }
  result->SetLong(found);
}

// The line attributes come from the first selected figure that carries
// lines, else from the document's current ones.
bool CarriesLines(CDravDoc& document, const uint8_t* record) {
  // Decides by kind where that is enough. For fills and composites the document has to be asked,
  // since lines depend on the individual figure.
  switch (KindOf(record)) {
    case FigureKind::Point:
    case FigureKind::PointSet:
      return false;
    case FigureKind::Fill:
    case FigureKind::Composite: {
      // The probe merely receives the attributes; what counts is whether the call succeeds and
      // reports them as present.
      CBorder probe;
      int present = 0;
      return document.GetLineAttributes(record, &probe, &present) && present != 0;
    }
    default:
      // Relies on the order of FigureKind: kinds after Bezier count as having no lines, so a kind
      // inserted into the enumeration can change the answer.
      return static_cast<int>(KindOf(record)) <= static_cast<int>(FigureKind::Bezier);
  }
}

bool CarriesFill(CDravDoc& document, const uint8_t* record) {
  // A fill figure qualifies by its kind alone; a composite only if the document finds fill
  // attributes in it.
  const FigureKind kind = KindOf(record);
  if (kind == FigureKind::Fill) return true;
  if (kind != FigureKind::Composite) return false;
  CInterior probe;
  int present = 0;
  return document.GetFillAttributes(record, &probe, &present) && present != 0;
}

void GetBorder(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CDravDoc& document = *range.m_pDocument;
  // The deleter drops the new object's reference on the early return and when an exception passes;
  // release() at the end hands that reference over with the result.
  std::unique_ptr<CBorder, void (*)(CBorder*)> border(CreateBorderObject(&document),
                                                      [](CBorder* b) { b->InternalRelease(); });
  bool read = false;
  for (const auto& record : CurrentRecords(range)) {
    // Figures without lines are skipped, so the first suitable one in selection order decides,
    // even if others differ from it.
    if (!CarriesLines(document, record.data())) continue;
    int present = 0;
    // When attributes that should be there cannot be read, the macro gets the empty value; the
    // search does not move on to the next figure.
    if (!document.GetLineAttributes(record.data(), border.get(), &present)) {
      result->SetEmpty();
      return;
    }
    read = true;
    break;
  }
  // Nothing selected, or nothing with lines: the document's current border is copied, so the macro
  // never receives the document's own object.
  if (!read) {
    const CBorder* current = document.GetCurrentBorder();
    if (!current) ThrowDocumentError(kErrNotConnected);
    border->CopyFrom(*current);
  }
  border->m_ownerKind = CBorder::kRangeOwner;
  border->SetDocument(&document);
  // A macro may keep the border after the document has closed: it finds
  // the document through the range, which lets it go with the document.
  range.ExternalAddRef();
  // Takes over the reference added just above. It keeps the range alive as long as the border,
  // which the two lambdas below need because they capture the range by reference.
  border->m_documentOwner.reset(&range);
  // Looks up the document at each call instead of storing it, so the border sees null once the
  // range has let its document go.
  border->m_ownerDocument = [&range]() -> IAttributeDocument* { return range.m_pDocument; };
  border->m_makeParent = [&range](ScriptValue* parent) { ReturnObject(parent, &range); };
  ReturnNewObject(result, border.release());
}

void GetInterior(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CDravDoc& document = *range.m_pDocument;
  // Held the same way as the border in GetBorder: released on every early exit, handed over at the
  // end.
  std::unique_ptr<CInterior, void (*)(CInterior*)> interior(
      CreateInteriorObject(&document), [](CInterior* i) { i->InternalRelease(); });
  bool read = false;
  for (const auto& record : CurrentRecords(range)) {
    if (!CarriesFill(document, record.data())) continue;
    int present = 0;
    if (!document.GetFillAttributes(record.data(), interior.get(), &present)) {
      result->SetEmpty();
      return;
    }
    read = true;
    break;
  }
  // Without a selected figure that carries a fill, the document's current interior is copied.
  if (!read) {
    const CInterior* current = document.GetCurrentInterior();
    if (!current) ThrowDocumentError(kErrNotConnected);
    interior->CopyFrom(*current);
  }
  interior->m_ownerKind = CBorder::kRangeOwner;
  interior->SetDocument(&document);
  ReturnNewObject(result, interior.release());
}

// The macro text of attached block key of the selected figure at 0-based
// position num (in figure order); empty when there is none.
std::string MacroTextOf(CRange& range, int32_t num, int key) {
  CSelectionManager* selection = range.GetSelectionManager();
  // The figures are sorted in the working slot, so asking for a macro text does not disturb the
  // order of the current selection.
  if (!selection || !selection->CopySlot(kRangeWorking, kRangeCurrent)) return {};
  selection->SortSlot(kRangeWorking);
  const std::vector<int> ordered = SlotFigures(*selection, kRangeWorking);
  // Positions count from 0 here, unlike the 1-based ones of Release; one outside the selection
  // gives an empty text.
  if (num < 0 || num >= static_cast<int32_t>(ordered.size())) return {};
  CDravDoc& document = *range.m_pDocument;
  const CSelection* working = selection->GetSelection(kRangeWorking);
  std::vector<uint8_t> record(kRangeRecordBytes);
  if (!document.ReadFigureFrom(&working->GetPageSet(), working->GetPage(), ordered[num],
                               record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE)) {
    return {};
  }
  const FigureKind kind = KindOf(record.data());
  if (kind == FigureKind::Reference) {
    // A reference figure stands for its master on the reference page.
    constexpr int kRangeReferenceNumberAt = 8;
    constexpr int kRangeReferencePage = 0;
    // The master's number must be taken out first, since the next read overwrites the same buffer
    // with the master's record.
    const auto master = static_cast<int>(ReadU32LE(record.data() + kRangeReferenceNumberAt));
    if (!document.ReadFigureFrom(&working->GetPageSet(), kRangeReferencePage, master, record.data(),
                                 static_cast<int>(record.size()), FDM_PART_WHOLE)) {
      return {};
    }
  } else if (kind != FigureKind::Composite || record[kRangeMacroPresentAt] == 0) {
    return {};
  }
  std::vector<char> text(kRangeRecordBytes, 0);
  // The key chooses between the figure macro and the edit macro attached to the record;
  // GetMacroOne supplies it as a template argument.
  const int n = FdmGetFigureData(document.GetStore(), record.data(), key, text.data(),
                                 static_cast<int>(text.size()));
  if (n <= 0) return {};
  // Cuts at the first zero byte but never reads beyond the n bytes returned: with n = 10 and a
  // zero at index 6 the text has 6 bytes, without any zero it has all 10.
  return std::string(text.data(), strnlen(text.data(), static_cast<size_t>(n)));
}

template <int Key>
void GetMacroOne(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  const std::string text = MacroTextOf(range, frame->GetLongArg(0), Key);
  std::u16string wide;
  if (!text.empty()) {
    // The first call only measures. The byte count cannot be used as the length, because a
    // Shift-JIS character may take two bytes: two such characters are 4 bytes but 2 UTF-16 units.
    const int units = MultiByteToWideChar(CP_SHIFT_JIS, 0, text.data(),
                                          static_cast<int>(text.size()), nullptr, 0);
    // Keeps a negative count from turning into a huge size in the cast.
    wide.resize(static_cast<size_t>(std::max(units, 0)));
    MultiByteToWideChar(CP_SHIFT_JIS, 0, text.data(), static_cast<int>(text.size()),
                        reinterpret_cast<LPWSTR>(wide.data()), units);
  }
  // An empty or missing macro text ends up here as an empty string, not as the empty value.
  result->InitFromScriptString(CScriptString(wide.c_str()));
}

void GetLineWidth(CRange& range, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  // Stands for three cases alike: nothing selected, a figure without a width, and figures of
  // different widths.
  constexpr double kRangeNoWidth = -1.0;
  CSelectionManager* selection = range.GetSelectionManager();
  CSelection* current = selection ? selection->GetSelection(kRangeCurrent) : nullptr;
  double width = kRangeNoWidth;
  bool first = true;
  if (current) {
    for (const auto& item : current->Items()) {
      std::unique_ptr<CFigureObject> figure = range.m_pDocument->LoadFigureObject(
          &current->GetPageSet(), current->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
      if (!figure) break;
      const double weight = figure->GetLineWeight();
      // The first figure has nothing to be compared with, since width still holds -1, hence the
      // flag. Widths 0.5, 0.5, 0.3 end at the third figure with -1. The comparison is exact.
      if (weight == kRangeNoWidth || (!first && weight != width)) {
        width = kRangeNoWidth;
        break;
      }
      width = weight;
      first = false;
    }
  }
  result->SetDouble(width);
}

// Blend: 0 when the run did not succeed or the command's result word is
// not 0, else 2 when the blend grouped with the second kind of result, 1
// otherwise. The run's errors pass to the macro.
void Blend(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  constexpr int32_t kRangeBlendFailed = 0;
  constexpr int32_t kRangeBlendDone = 1;
  constexpr int32_t kRangeBlendGrouped = 2;
  CSelectionManager* selection = range.GetSelectionManager();
  // Answers failure as a number, where handlers that use RequireSelection would raise.
  if (!selection) {
    result->SetLong(kRangeBlendFailed);
    return;
  }
  CBlendCommand command(range.m_pDocument, static_cast<uint32_t>(frame->GetLongArg(0)),
                        frame->GetBooleanArg(1), frame->GetBooleanArg(2), frame->GetBooleanArg(3),
                        frame->GetBooleanArg(4), frame->GetBooleanArg(5),
                        CBlendCommand::kInputPlane);
  int32_t answer = kRangeBlendFailed;
  // The result word is looked at only after the run has succeeded.
  if (selection->ExecuteCommand(command, nullptr) && command.GetResult() == 0) {
    answer = (command.GetOptions() & CBlendCommand::kGroupedFlagBit) ? kRangeBlendGrouped
                                                                     : kRangeBlendDone;
  }
  result->SetLong(answer);
}

// The effects and the plane change: the command's result word. Errors of
// the run (an empty selection, a failed command) stay inside; a range
// without a selection manager answers the not-connected code as a number.
void RunKeepingErrors(CRange& range, CEditCommand& command, ScriptValue* result) {
  // No RequireSelection here, because that would raise, and these members report a missing manager
  // through their return value.
  CSelectionManager* selection = range.GetSelectionManager();
  if (!selection) {
    result->SetLong(kErrNotConnected);
    return;
  }
  try {
    selection->ExecuteCommand(command, nullptr);
  } catch (const CSprException&) {
    // Without this the error recorded for the caught exception would remain set after the macro
    // call has returned normally.
    SprClearErrorState();
  }
  // Read after a failed run too, so the macro sees whatever result word the command held when it
  // stopped.
  result->SetLong(command.GetResult());
}

void EffectRoad(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  // The last two macro arguments are bundled into one pattern value; the first is narrowed to 16
  // unsigned bits.
  const RoadPattern pattern{static_cast<uint16_t>(frame->GetShortArg(3)),
                            static_cast<uint32_t>(frame->GetLongArg(4))};
  CRoadEffectCommand command(range.m_pDocument, frame->GetRealArg(0), frame->GetLongArg(1),
                             frame->GetShortArg(2), pattern);
  RunKeepingErrors(range, command, result);
}

void EffectRail(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  CRailEffectCommand command(range.m_pDocument, frame->GetRealArg(0), frame->GetLongArg(1),
                             static_cast<int16_t>(frame->GetLongArg(2)));
  RunKeepingErrors(range, command, result);
}

void EffectPrivateRail(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  // The command takes its arguments in another order than the macro: macro arguments 0, 2, 1, 3.
  // The table declares them as double, long, double, double, so the two middle ones must not be
  // swapped back.
  CPrivateRailEffectCommand command(range.m_pDocument, frame->GetRealArg(0), frame->GetRealArg(2),
                                    frame->GetLongArg(1), frame->GetRealArg(3));
  RunKeepingErrors(range, command, result);
}

void ChangePlane(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  // The plane is declared as a long toward macros, but the command receives its low 16 bits.
  CChangePlaneCommand command(range.m_pDocument, static_cast<int16_t>(frame->GetLongArg(0)));
  RunKeepingErrors(range, command, result);
}

// SetLineWidth: a border keeping colour and line style with the weight
// given, applied to the selection; 1 when the run did not succeed, else
// the command's result word. The run's errors pass to the macro.
void SetLineWidth(CRange& range, ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(range.m_pDocument);
  constexpr int32_t kRangeWidthNotSet = 1;
  CSelectionManager& selection = RequireSelection(range);
  std::unique_ptr<CBorder, void (*)(CBorder*)> border(CreateBorderObject(range.m_pDocument),
                                                      [](CBorder* b) { b->InternalRelease(); });
  // The mixed values for colour and line style mean "leave as it is" to the command, so figures
  // keep their own and only the weight is applied.
  border->m_color = CBorder::kMixedColor;
  border->m_lineStyle = CBorder::kMixedLineStyle;
  border->m_weight = frame->GetRealArg(0);
  constexpr int32_t kRangeBorderValue = 0;
  // The command is given a plain pointer to the border, which is declared earlier and therefore
  // outlives it.
  CApplyAttributesCommand command(range.m_pDocument, border.get(), kRangeBorderValue);
  const int ran = selection.ExecuteCommand(command, nullptr);
  // A result word is meaningful only after a run that succeeded, so a failed run gets the fixed
  // answer instead.
  result->SetLong(ran ? command.GetResult() : kRangeWidthNotSet);
}

using R = CRange;
// Shorthands that keep the member table below readable; a handler's argument indexes must follow
// the order in which its entry lists them.
constexpr DeziParam kRangeShort = Arg(kDeziShort);
constexpr DeziParam kRangeLong = Arg(kDeziLong);
constexpr DeziParam kRangeBool = Arg(kDeziBoolean);
constexpr DeziParam kRangeDouble = Arg(kDeziDouble);

using RangeTables = DeziObjectClass<
    IID_IRange, DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<R>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<R>>,
    DeziProperty<u"Border", Arg(kDeziObject), &GetBorder>,
    DeziProperty<u"Count", Arg(kDeziLong), &GetCount>,
    DeziProperty<u"Interior", Arg(kDeziObject), &GetInterior>,
    DeziProperty<u"Page", Arg(kDeziShort), &GetPage>,
    DeziProperty<u"Point1X", Arg(kDeziDouble), &GetEdge<Area::kPick, Edge::kLeft>>,
    DeziProperty<u"Point1Y", Arg(kDeziDouble), &GetEdge<Area::kPick, Edge::kTop>>,
    DeziProperty<u"Point2X", Arg(kDeziDouble), &GetEdge<Area::kPick, Edge::kRight>>,
    DeziProperty<u"Point2Y", Arg(kDeziDouble), &GetEdge<Area::kPick, Edge::kBottom>>,
    DeziProperty<u"RegionLeft", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kLeft>>,
    DeziProperty<u"RegionRight", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kRight>>,
    DeziProperty<u"RegionTop", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kTop>>,
    DeziProperty<u"RegionBottom", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kBottom>>,
    DeziProperty<u"RegionCenterX", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kCenterX>>,
    DeziProperty<u"RegionCenterY", Arg(kDeziDouble), &GetEdge<Area::kRegion, Edge::kCenterY>>,
    DeziProperty<u"DataRegionLeft", Arg(kDeziDouble), &GetEdge<Area::kDataRegion, Edge::kLeft>>,
    DeziProperty<u"DataRegionRight", Arg(kDeziDouble), &GetEdge<Area::kDataRegion, Edge::kRight>>,
    DeziProperty<u"DataRegionTop", Arg(kDeziDouble), &GetEdge<Area::kDataRegion, Edge::kTop>>,
    DeziProperty<u"DataRegionBottom", Arg(kDeziDouble), &GetEdge<Area::kDataRegion, Edge::kBottom>>,
    DeziProperty<u"SelectMethod", Arg(kDeziShort), &GetSelectMethod>,
    DeziProperty<u"Indexes", Arg(kDeziRecord), &GetIndexes>,
    // The arrays and points are checked by the handlers, which answer
    // their own errors for values of another type.
    DeziMethod<u"AddItem", kDeziBoolean, &AddItem, kRangeShort, Arg(kDeziAny)>,
    DeziMethod<u"AddSelect", kDeziShort, &AddSelect, DefaultArg(kDeziBoolean, 1),
               OptionalArg(kDeziShort), OptionalArg(kDeziAny), OptionalArg(kDeziAny),
               DefaultArg(kDeziShort, 1).InRange(1, 5)>,
    DeziMethod<u"SelectAll", kDeziShort, &SelectAll, OptionalArg(kDeziShort),
               OptionalArg(kDeziLong)>,
    DeziMethod<u"ClearSelect", kDeziBoolean, &ClearSelect>,
    DeziMethod<u"Release", kDeziBoolean, &Release, Arg(kDeziAny)>,
    DeziMethod<u"GetCountElement", kDeziShort, &GetCountElement, kRangeShort>,
    DeziMethod<u"IsThereOpenText", kDeziBoolean, &IsThereOpenText>,
    DeziMethod<u"IsSelectedTextFrame", kDeziLong, &IsSelectedTextFrame>,
    DeziMethod<u"IsSelectedDot", kDeziLong, &IsSelectedDot>,
    DeziMethod<u"IsSelectedDotApp", kDeziLong, &IsSelectedAttribute<&AttributePresence::dots>>,
    DeziMethod<u"IsSelectedBorder", kDeziLong, &IsSelectedAttribute<&AttributePresence::lines>>,
    DeziMethod<u"IsSelectedInterior", kDeziLong, &IsSelectedAttribute<&AttributePresence::fills>>,
    DeziMethod<u"IsSelectedMeasureLine", kDeziLong, &IsSelectedMeasureLine>,
    DeziMethod<u"IsSelectedGuidPost", kDeziLong, &IsSelectedGuidPost>,
    DeziMethod<u"IsSelectedElement", kDeziShort, &IsSelectedElement, kRangeShort>,
    DeziMethod<u"Blend", kDeziLong, &Blend, kRangeLong, kRangeBool, kRangeBool, kRangeBool,
               kRangeBool, DefaultArg(kDeziBoolean, 0)>,
    DeziMethod<u"xbwGetFigMacroOne", kDeziString, &GetMacroOne<figures::kFigureMacroKey>,
               kRangeLong>,
    DeziMethod<u"xbwGetEditMacroOne", kDeziString, &GetMacroOne<figures::kEditMacroKey>,
               kRangeLong>,
    DeziMethod<u"EffectRoad", kDeziLong, &EffectRoad, kRangeDouble, kRangeLong, kRangeShort,
               kRangeShort, kRangeLong>,
    DeziMethod<u"EffectRail", kDeziLong, &EffectRail, kRangeDouble, kRangeLong,
               Arg(kDeziLong).InRange(1, 5)>,
    DeziMethod<u"EffectPrivateRail", kDeziLong, &EffectPrivateRail, kRangeDouble, kRangeLong,
               kRangeDouble, kRangeDouble>,
    DeziMethod<u"ChangePlane", kDeziLong, &ChangePlane, kRangeLong>,
    DeziMethod<u"GetLineWidth", kDeziDouble, &GetLineWidth>,
    DeziMethod<u"SetLineWidth", kDeziLong, &SetLineWidth, kRangeDouble>>;

}  // namespace range_members

// The interface map below answers IID_IScriptObject with m_xScript, which finds the handlers
// through the descriptor of RangeTables.
IMPLEMENT_DYNCREATE(CRange, CCmdTarget)
BEGIN_INTERFACE_MAP(CRange, CCmdTarget)
INTERFACE_PART(CRange, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CRange::CRange() : m_xScript(this, &range_members::RangeTables::descriptor) {}
CRange::~CRange() = default;
